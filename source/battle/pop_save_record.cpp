/*
 * Converts the 72-byte battle-window record to and from its fields and keeps the play-time total
 * up to date. Get and Set turn a byte offset into a field index by dividing it by 4.
 * BattleWindowState reads the file into the record and the options. It adds the elapsed play time
 * on every Write and every StatisticsText call, and writes the record back whole.
 */
#include "battle/pop_save_record.h"

#include <algorithm>
#include <climits>
#include <system_error>

#include "common/file_io.h"
#include "settings/game_options.h"

namespace duvelin {

TPopSaveRecord::TPopSaveRecord() { Set(kOptionBits, kNewOptionBits); }

std::optional<TPopSaveRecord> TPopSaveRecord::Parse(std::string_view bytes) {
  if (bytes.size() != kSize) return std::nullopt;
  TPopSaveRecord record;
  for (size_t i = 0; i < kFieldCount; ++i) {
    uint32_t value = 0;
    // Field i is bytes 4i to 4i+3, lowest byte first: 01 02 00 00 reads as 513, and a value with
    // its top bit set comes out negative.
    for (size_t b = 0; b < 4; ++b) value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i * 4 + b])) << (8 * b);
    record.m_fields[i] = static_cast<int32_t>(value);
  }
  return record;
}

std::string TPopSaveRecord::Bytes() const {
  std::string bytes(kSize, '\0');
  for (size_t i = 0; i < kFieldCount; ++i) {
    const auto value = static_cast<uint32_t>(m_fields[i]);
    for (size_t b = 0; b < 4; ++b) bytes[i * 4 + b] = static_cast<char>((value >> (8 * b)) & 0xFF);
  }
  return bytes;
}

BattleWindowState::BattleWindowState(Clock& clock) : m_clock(clock), m_startTick(clock.TickCount()) {}

bool BattleWindowState::Read(const std::filesystem::path& file, TGameOptions& options) {
  auto bytes = ReadRegularFile(file, kMaxFileBytes);
  if (!bytes) return false;
  auto record = TPopSaveRecord::Parse(*bytes);
  if (!record) return false;
  m_record = *record;
  options.pictures.searchPage = m_record.Get(TPopSaveRecord::kSearchPage);
  options.music.bg_music_index = m_record.Get(TPopSaveRecord::kMusicIndex);
  options.pictures.bg_img_index = m_record.Get(TPopSaveRecord::kPictureIndex);
  return true;
}

void BattleWindowState::AddPlayTime() {
  // The tick count wraps; the difference of two readings is right across the wrap.
  const uint32_t now = m_clock.TickCount();
  // E.g. start 1000 and now 4500 give 3500 ms: 3 seconds are added, capped at INT32_MAX, and the
  // start moves back to 4000 so the remaining 500 ms count next time.
  const uint32_t elapsedMs = now - m_startTick;
  m_startTick = now;
  const int64_t total = int64_t{m_record.Get(TPopSaveRecord::kPlaySeconds)} + elapsedMs / 1000;
  m_record.Set(TPopSaveRecord::kPlaySeconds, static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX)));
  // The part of a second not counted is not lost: the clock goes on from the last whole second.
  m_startTick -= elapsedMs % 1000;
}

Status BattleWindowState::Write(const std::filesystem::path& folder, const TGameOptions& options, int32_t optionBits,
                                int32_t libraryPosition) {
  // The always-set bit is added even when the caller's bits lack it.
  m_record.Set(TPopSaveRecord::kOptionBits, optionBits | TPopSaveRecord::kAlwaysBit);
  AddPlayTime();
  m_record.Set(TPopSaveRecord::kSearchPage, options.pictures.searchPage);
  m_record.Set(TPopSaveRecord::kMusicIndex, options.music.bg_music_index);
  m_record.Set(TPopSaveRecord::kPictureIndex, options.pictures.bg_img_index);
  m_record.Set(TPopSaveRecord::kLibraryPosition, libraryPosition);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // A folder that cannot be made stops the save before the file is touched.
  if (error) return Error{"无法创建文件夹 " + folder.string() + "：" + error.message()};
  return WriteFileAtomically(folder / kFileName, m_record.Bytes());
}

std::string BattleWindowState::StatisticsText() {
  // Showing the statistics also banks the elapsed time in the record and restarts the clock.
  AddPlayTime();
  const int64_t total = m_record.Get(TPopSaveRecord::kPlaySeconds);
  // E.g. 90061 seconds: 1 day, rest 3661, which gives 1 hour, 1 minute and 1 second.
  const int64_t days = total / 86400, rest = total % 86400;
  return "累计游戏时间：" + std::to_string(days) + "天 " + std::to_string(rest / 3600) + "小时：" +
         std::to_string(rest % 3600 / 60) + "分：" + std::to_string(rest % 60) + "秒\n" +
         "累计正确的点击：" + std::to_string(m_record.Get(TPopSaveRecord::kRightClicks)) + "\n" +
         "累计错误的点击：" + std::to_string(m_record.Get(TPopSaveRecord::kWrongClicks));
}

int32_t BattleWindowState::OptionBits(bool speak, bool reverse, bool delay) {
  return (speak ? TPopSaveRecord::kSpeakBit : 0) | (reverse ? TPopSaveRecord::kReverseBit : 0) |
         (delay ? TPopSaveRecord::kDelayBit : 0) | TPopSaveRecord::kAlwaysBit;
}

}  // namespace duvelin
