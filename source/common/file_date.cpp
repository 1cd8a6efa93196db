/*
 * Packs local date-times into the 32-bit FAT layout and back, and formats them as text. The date
 * fills the high 16 bits (years since 1980 in 7, month in 4, day in 5) and the clock the low 16
 * (hour 5, minute 6, halved seconds 5). UnpackFileDate rejects any field a real time cannot have.
 */
#include "common/file_date.h"

#include <algorithm>
#include <cstdio>

namespace duvelin {
namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDays[month - 1];
}

}  // namespace

int32_t PackFileDateOnly(const LocalDateTime& time) {
  // Seven bits hold offsets 0..127, hence the clamp; offsets of 64 or more set the top bit and
  // make the result negative, which UnpackFileDate reads back through an unsigned cast.
  const uint32_t year = static_cast<uint32_t>(std::clamp(time.year, 1980, 2107) - 1980);
  const uint32_t date = (year << 9) | (static_cast<uint32_t>(time.month & 0x0F) << 5) | static_cast<uint32_t>(time.day & 0x1F);
  return static_cast<int32_t>(date << 16);
}

int32_t PackFileDate(const LocalDateTime& time) {
  // Seconds are halved, so 13:45:31 packs as (13<<11)|(45<<5)|15 = 28079 and unpacks as 13:45:30.
  const uint32_t clock = (static_cast<uint32_t>(time.hour & 0x1F) << 11) | (static_cast<uint32_t>(time.minute & 0x3F) << 5) |
                         static_cast<uint32_t>((time.second / 2) & 0x1F);
  return static_cast<int32_t>(static_cast<uint32_t>(PackFileDateOnly(time)) | clock);
}

std::optional<LocalDateTime> UnpackFileDate(int32_t packed) {
  const uint32_t bits = static_cast<uint32_t>(packed);
  LocalDateTime time;
  time.year = 1980 + static_cast<int>(bits >> 25);
  time.month = static_cast<int>((bits >> 21) & 0x0F);
  time.day = static_cast<int>((bits >> 16) & 0x1F);
  time.hour = static_cast<int>((bits >> 11) & 0x1F);
  time.minute = static_cast<int>((bits >> 5) & 0x3F);
  time.second = static_cast<int>(bits & 0x1F) * 2;
  // The month is checked before DaysInMonth indexes its table; a packed 0 has month 0 and gives
  // nullopt.
  if (time.month < 1 || time.month > 12 || time.day < 1 || time.day > DaysInMonth(time.year, time.month))
    return std::nullopt;
  if (time.hour > 23 || time.minute > 59 || time.second > 59) return std::nullopt;
  return time;
}

std::string FormatShortDate(const LocalDateTime& time) {
  char text[32];
  std::snprintf(text, sizeof text, "%d/%d/%d", time.year, time.month, time.day);
  return text;
}

std::string FormatLongTime(const LocalDateTime& time) {
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d:%02d", time.hour, time.minute, time.second);
  return text;
}

std::string FormatDateTime(const LocalDateTime& time) { return FormatShortDate(time) + " " + FormatLongTime(time); }

}  // namespace duvelin
