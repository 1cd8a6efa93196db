/*
 * Keeps eight ordered stages of "time,index" text entries, with each stage's head time cached in
 * m_headTimes, so IsDue and ServeFirstDue can compare the packed stamp of a stage's first entry
 * against that stage's threshold. Serving pops the first entry of the lowest due stage and, below
 * stage 8, appends it to the next stage stamped with the serving time. Every change that can alter
 * a stage's first entry goes through RefreshHead, which keeps the cached head times matching the
 * stages. Stages from kFirstStoredStage up are saved to and loaded from one file each under a
 * ScheduleLocation.
 */
#include "battle/abhs_table.h"

#include <system_error>

#include "common/file_io.h"
#include "common/gbk_text.h"
#include "common/line_list.h"
#include "common/settings_file.h"

namespace duvelin {
namespace {

// Indexed by stage minus one. The values are compared with the difference of two packed stamps, so
// they are in packed units, not seconds.
constexpr std::array<int32_t, AbhsTable::kStageCount> kThresholds = {300, 1500, 5400, 72000,
                                                                     86400, 172800, 259200, 691200};

// Reads the text before the first comma, so "1234,56" gives 1234. An entry with no comma, or with
// a non-integer before the comma, gives 0, which IsDue treats as never due.
int32_t ReadHeadTime(std::string_view entry) {
  size_t comma = entry.find(',');
  if (comma == std::string_view::npos) return 0;
  return ParseInteger(entry.substr(0, comma)).value_or(0);
}

// The packed stamps are compared as the unsigned 32-bit values they are, so that dates from
// 2044 on (which set the top bit) still order after earlier ones.
int64_t Unsigned(int32_t packed) { return static_cast<int64_t>(static_cast<uint32_t>(packed)); }

}  // namespace

// Each field is masked to its width before shifting, so an out-of-range value keeps only its low
// bits. Seconds are halved, so 59 s is stored as 29 and reads back as 58.
int32_t PackFatDateTime(const LocalDateTime& moment) {
  uint32_t packed = (static_cast<uint32_t>(moment.year - 1980) & 0x7F) << 25 |
                    (static_cast<uint32_t>(moment.month) & 0x0F) << 21 |
                    (static_cast<uint32_t>(moment.day) & 0x1F) << 16 |
                    (static_cast<uint32_t>(moment.hour) & 0x1F) << 11 |
                    (static_cast<uint32_t>(moment.minute) & 0x3F) << 5 |
                    (static_cast<uint32_t>(moment.second / 2) & 0x1F);
  return static_cast<int32_t>(packed);
}

int32_t AbhsTable::Threshold(int stage) { return kThresholds[Slot(stage)]; }

size_t AbhsTable::TotalEntries() const {
  size_t total = 0;
  for (const auto& stage : m_stages) total += stage.size();
  return total;
}

// A head time of 0 is never due, whether the stage is empty or its head failed to parse. Due means
// strictly older than the threshold: with head 1000 on stage 1 (threshold 300), now 1300 is not
// due and now 1301 is.
bool AbhsTable::IsDue(int stage, int32_t now) const {
  const int32_t head = HeadTime(stage);
  if (head == 0 || m_stages[Slot(stage)].empty()) return false;
  return Unsigned(now) - Unsigned(head) > Threshold(stage);
}

// Stages are tried from 1 upward, so a due low stage is always served before any higher one.
std::optional<AbhsTable::ServedEntry> AbhsTable::ServeFirstDue(int32_t now) {
  for (int stage = 1; stage <= kStageCount; ++stage) {
    if (!IsDue(stage, now)) continue;
    Stage& entries = m_stages[Slot(stage)];
    std::string entry = std::move(entries.front());
    entries.pop_front();
    // The head is refreshed right after the pop, so the served stage's cached time reflects its
    // new first entry, or 0 when it emptied.
    RefreshHead(stage);
    // Every character after the first comma is the index: a due stage always has a comma in
    // its head entry, since a head without one reads as time 0.
    const std::string_view indexText = std::string_view(entry).substr(entry.find(',') + 1);
    // The entry appended to the next stage keeps the original index text as it was, even when it
    // does not parse and lineIndex is reported as 0.
    ServedEntry served{stage, ParseInteger(indexText).value_or(0)};
    if (stage < kStageCount) {
      std::string moved = std::to_string(now);
      moved += ',';
      moved += indexText;
      AppendEntry(stage + 1, std::move(moved));
    }
    return served;
  }
  return std::nullopt;
}

void AbhsTable::Append(int stage, int32_t now, int64_t lineIndex) {
  AppendEntry(stage, std::to_string(now) + "," + std::to_string(lineIndex));
}

void AbhsTable::AppendEntry(int stage, std::string entry) {
  Stage& entries = m_stages[Slot(stage)];
  entries.push_back(std::move(entry));
  // Appending at the back changes the first entry only when the stage was empty, so only then does
  // the cached head need reading.
  if (entries.size() == 1) RefreshHead(stage);
}

void AbhsTable::ReplaceStage(int stage, Stage entries) {
  m_stages[Slot(stage)] = std::move(entries);
  RefreshHead(stage);
}

void AbhsTable::ClearStage(int stage) { ReplaceStage(stage, {}); }

void AbhsTable::ClearAll() {
  for (int stage = 1; stage <= kStageCount; ++stage) ClearStage(stage);
}

void AbhsTable::RefreshHead(int stage) {
  const Stage& entries = m_stages[Slot(stage)];
  m_headTimes[Slot(stage)] = entries.empty() ? 0 : ReadHeadTime(entries.front());
}

void AbhsTable::Load(const ScheduleLocation& location) {
  // Stages below kFirstStoredStage have no file, so loading starts them empty rather than keeping
  // whatever they held.
  for (int stage = 1; stage < kFirstStoredStage; ++stage) ClearStage(stage);
  for (int stage = kFirstStoredStage; stage <= kStageCount; ++stage) {
    std::error_code error;
    const auto file = location.StageFile(stage);
    if (!std::filesystem::is_regular_file(file, error)) continue;
    // A stage lists words of one library: a save's copy that is no plain file of that size is
    // read as an empty stage.
    auto bytes = ReadRegularFile(file, kMaxStageFileBytes);
    if (!bytes) continue;
    LineList lines = SplitLines(FileBytesToGbk(*bytes));
    ReplaceStage(stage, Stage(std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end())));
  }
}

Status AbhsTable::Save(const ScheduleLocation& location) const {
  bool folderReady = false;
  for (int stage = kFirstStoredStage; stage <= kStageCount; ++stage) {
    const Stage& entries = m_stages[Slot(stage)];
    if (entries.empty()) continue;
    // The folder is created only once some stored stage has entries, so saving an empty schedule
    // creates nothing on disk.
    if (!folderReady) {
      std::error_code error;
      std::filesystem::create_directories(location.Folder(), error);
      if (error) return Error{"cannot create " + location.Folder().string() + ": " + error.message()};
      folderReady = true;
    }
    Status written = WriteLineList(location.StageFile(stage), LineList(entries.begin(), entries.end()));
    // The first write failure is returned at once, and the stages above it are not written.
    if (!written) return written;
  }
  return Status::Ok();
}

Status AbhsTable::Clear(const ScheduleLocation& location) {
  ClearAll();
  Status result;
  for (int stage = 1; stage <= kStageCount; ++stage) {
    for (std::string_view name : {std::string_view(location.ScheduleName()), std::string_view("words.ini.abhs")}) {
      Status removed = RemoveFileIfPresent(location.StageFileFor(stage, name));
      // Every file is still tried after a failure, and only the first failing removal is kept as
      // the result.
      if (!removed && result) result = removed;
    }
  }
  return result;
}

}  // namespace duvelin

namespace duvelin {

// An entry matches only when its first comma is the one starting ",index": for index 34, "12,34"
// matches, while "1,2,34" and "12,134" do not.
int AbhsTable::StageOf(int64_t lineIndex) const {
  const std::string ending = "," + std::to_string(lineIndex);
  for (int stage = 1; stage <= kStageCount; ++stage)
    for (const std::string& entry : m_stages[Slot(stage)])
      if (entry.size() > ending.size() && entry.ends_with(ending) &&
          entry.find(',') == entry.size() - ending.size())
        return stage;
  return 0;
}

}  // namespace duvelin
