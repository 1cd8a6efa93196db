// How long the process has been running, for the start-up time that --exit-after-start
// prints: from the kernel's start time of the process (/proc/self/stat), or, where that cannot
// be read, from the first call of this function. The kernel gives the start only in whole clock
// ticks (10 ms), cut down to the tick; the present moment is counted in ticks the same way, so
// that the figure is right on average (a precise "now" against a start cut down would read
// half a tick high) and counted as /proc/uptime-based measures count it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace duvelin {

int64_t MillisecondsSinceProcessStart();

// Whole clock ticks between a start tick and a boot-clock moment, in milliseconds; nothing when
// the moment lies before the start.
std::optional<int64_t> TickMillisecondsBetween(uint64_t startTicks, int64_t nowNanoseconds, long ticksPerSecond);

// The start time field (clock ticks after boot) of a /proc/<pid>/stat line.
std::optional<uint64_t> StartTimeTicksFromStat(std::string_view statLine);

}  // namespace duvelin
