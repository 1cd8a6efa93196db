// Dates and times in the packed file-date form (the date in the high 16 bits: years since
// 1980, month, day; the time in the low 16 bits: hours, minutes, two-second units) and their
// texts in the system's short date and long time formats. The formats are the program's own
// (the Chinese desktop's "yyyy/M/d" and "H:mm:ss"), so every machine writes the same texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/clock.h"

namespace duvelin {

// The packed form of a local date and time; years outside 1980..2107 are held at the limits.
int32_t PackFileDate(const LocalDateTime& time);
// Only the date part (the time part 0).
int32_t PackFileDateOnly(const LocalDateTime& time);
// The date and time of a packed value; nothing when the value names no real date or time (a
// month 0, a 30 February, 24 o'clock, …).
std::optional<LocalDateTime> UnpackFileDate(int32_t packed);

// "2026/12/12" and "9:05:07".
std::string FormatShortDate(const LocalDateTime& time);
std::string FormatLongTime(const LocalDateTime& time);
// The short date and the long time joined by one blank.
std::string FormatDateTime(const LocalDateTime& time);

}  // namespace duvelin
