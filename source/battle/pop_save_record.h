// The battle window's saved state "default.sav" (TPopSaveRecord): eighteen little-endian signed
// 32-bit fields, 72 bytes, read whole or not at all; and the play-time clock with the totals it
// keeps — what the window reads at creation, writes at every game save and shows as its
// statistics. Reading and writing the file itself is done here; the boxes and the library box
// whose values go into the record belong to the window.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/clock.h"
#include "common/result.h"

namespace duvelin {

struct TGameOptions;

class TPopSaveRecord {
 public:
  static constexpr size_t kFieldCount = 18;
  static constexpr size_t kSize = kFieldCount * 4;  // 72
  // Field offsets in bytes.
  enum Field : size_t {
    kReserved0 = 0,
    kSearchPage = 4,
    kWindowValue = 8,  // a value of the window that nothing else uses
    kPlaySeconds = 12,
    kReserved16 = 16,
    kMusicIndex = 20,
    kPictureIndex = 24,
    kOptionBits = 28,
    kLibraryPosition = 32,
    kFlyInMoveOff = 36,
    kFlyInAlphaOff = 40,
    kStrategyAnimationOff = 44,
    kStrategyAlphaOff = 48,
    kBattleSoundsOff = 52,
    kMonsterCriesOff = 56,
    kSequentialPosition = 60,
    kRightClicks = 64,
    kWrongClicks = 68,
  };
  // Option bits: the speak, reverse and delay boxes, and the bit that is always set.
  static constexpr int32_t kSpeakBit = 2, kReverseBit = 4, kAlwaysBit = 64, kDelayBit = 128;
  static constexpr int32_t kNewOptionBits = 195;

  // A new record: every field 0 but the option bits (195).
  TPopSaveRecord();
  // The record of exactly 72 bytes; nothing for any other length.
  static std::optional<TPopSaveRecord> Parse(std::string_view bytes);
  std::string Bytes() const;

  int32_t Get(Field field) const { return m_fields[field / 4]; }
  void Set(Field field, int32_t value) { m_fields[field / 4] = value; }
  // The library position, −1 read as 0.
  int32_t LibraryPosition() const { return Get(kLibraryPosition) == -1 ? 0 : Get(kLibraryPosition); }

  friend bool operator==(const TPopSaveRecord&, const TPopSaveRecord&) = default;

 private:
  std::array<int32_t, kFieldCount> m_fields{};
};

// The record in use and the play-time clock of one run.
class BattleWindowState {
 public:
  static constexpr char kFileName[] = "default.sav";
  static constexpr size_t kMaxFileBytes = 64 << 10;  // a record of a few hundred bytes

  // The clock starts now.
  explicit BattleWindowState(Clock& clock);

  // ReadWindowState: a file of exactly 72 bytes becomes the record, and its search page,
  // music and picture indexes go to the options; anything else (missing, 71 or 73 bytes, …)
  // leaves a new record and the options untouched. True when the file was taken.
  bool Read(const std::filesystem::path& file, TGameOptions& options);

  // WriteWindowState: the option bits and library position given, the play time since the
  // clock last started added (the clock restarts), the indexes taken from the options; written
  // to folder + "default.sav", replacing it whole (the folder is made when missing).
  Status Write(const std::filesystem::path& folder, const TGameOptions& options, int32_t optionBits,
               int32_t libraryPosition);

  // ShowStatistics' text: play time (the time since the clock last started added first) and
  // the right and wrong clicks.
  std::string StatisticsText();

  // The option bits of the three boxes (2 speak, 4 reverse, 128 delay), 64 always set.
  static int32_t OptionBits(bool speak, bool reverse, bool delay);

  TPopSaveRecord& Record() { return m_record; }
  const TPopSaveRecord& Record() const { return m_record; }

 private:
  void AddPlayTime();

  Clock& m_clock;
  TPopSaveRecord m_record;
  uint32_t m_startTick = 0;
};

// The statistics box's caption.
inline constexpr char kStatisticsCaption[] = "信息";

}  // namespace duvelin
