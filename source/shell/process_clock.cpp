/*
 * Works out how long the process has been running, in milliseconds. It reads the start tick from
 * /proc/self/stat and compares it with the boot clock, converted to whole ticks.
 * StartTimeTicksFromStat parses the stat line, TickMillisecondsBetween does the tick arithmetic,
 * and MillisecondsSinceProcessStart links them to the kernel and sysconf. If any step fails, it
 * falls back to a steady clock counted from its own first call.
 */
#include "shell/process_clock.h"

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

namespace duvelin {

std::optional<uint64_t> StartTimeTicksFromStat(std::string_view statLine) {
  // The command name in brackets may hold blanks; fields are counted after its ")". The start
  // time is field 22, so the 20th after the bracket (field 3 is the first).
  const size_t bracket = statLine.rfind(')');
  // A line with no closing bracket has no fields that can be counted.
  if (bracket == std::string_view::npos) return std::nullopt;
  std::string_view rest = statLine.substr(bracket + 1);
  // The ")" ends field 2, the command name, so the first field found after it is counted as 3.
  int field = 2;
  size_t position = 0;
  while (position < rest.size()) {
    while (position < rest.size() && rest[position] == ' ') ++position;
    if (position >= rest.size()) break;
    // The last field has no blank after it, so find returns npos, which is clamped to the end of
    // the line.
    const size_t end = std::min(rest.find(' ', position), rest.size());
    ++field;
    if (field == 22) {
      uint64_t value = 0;
      for (size_t i = position; i < end; ++i) {
        // A field with any non-digit gives nothing rather than a partial number.
        if (rest[i] < '0' || rest[i] > '9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(rest[i] - '0');
      }
      return value;
    }
    position = end;
  }
  // Reached when the line has fewer than 22 fields.
  return std::nullopt;
}

std::optional<int64_t> TickMillisecondsBetween(uint64_t startTicks, int64_t nowNanoseconds, long ticksPerSecond) {
  if (ticksPerSecond <= 0 || nowNanoseconds < 0) return std::nullopt;
  // The present moment is cut down to a whole tick, like the start. Example: at 100 ticks per
  // second, one tick is 10,000,000 ns, so 12,345,678,000 ns gives tick 1234.
  const auto nowTicks = static_cast<uint64_t>(nowNanoseconds / (1000000000 / ticksPerSecond));
  if (nowTicks < startTicks) return std::nullopt;
  // Multiplies by 1000 before dividing, so fractions of a second are kept. Continuing the example:
  // start 1200, now 1234, gives 34 × 1000 / 100 = 340 ms.
  return static_cast<int64_t>((nowTicks - startTicks) * 1000 / static_cast<uint64_t>(ticksPerSecond));
}

int64_t MillisecondsSinceProcessStart() {
  // Fixed on the first call, so the fallback counts from there; this is why the earliest call
  // matters.
  static const auto firstCall = std::chrono::steady_clock::now();
  std::ifstream stat("/proc/self/stat");
  std::string line((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const long ticksPerSecond = sysconf(_SC_CLK_TCK);
  timespec now{};
  if (std::optional<uint64_t> ticks = StartTimeTicksFromStat(line);
      ticks && ticksPerSecond > 0 && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
    const int64_t nowNs = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    if (std::optional<int64_t> elapsed = TickMillisecondsBetween(*ticks, nowNs, ticksPerSecond)) return *elapsed;
  }
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - firstCall).count();
}

}  // namespace duvelin
