/*
 * Keeps the list of word libraries on offer: the built-in entry first, then the .ini files found
 * in the program folder's Lib directory, then the action entry kept last. Until Fill reads the
 * folder, the list holds only the two fixed entries. AddFile later slips a file in before the
 * action entry, and FindFile looks at file entries only.
 */
#include "battle/library_list.h"

#include <algorithm>
#include <filesystem>

#include "battle/gbk_match.h"
#include "common/gbk_text.h"
#include "common/text_edit.h"

namespace duvelin {
namespace fs = std::filesystem;
namespace {

// The name must be longer than four characters, so a file named only ".ini" is left out; the
// extension is compared without regard to case.
bool HasIniExtension(const std::string& name) {
  return name.size() > 4 && AsciiLower(name.substr(name.size() - 4)) == ".ini";
}

}  // namespace

const std::string& LibraryList::BuiltInEntryText() {
  static const std::string text = Utf8ToGbk("基础单词900个");
  return text;
}

const std::string& LibraryList::ActionEntryText() {
  static const std::string text = Utf8ToGbk("编辑下载更多词库……");
  return text;
}

const std::string& LibraryList::NewWordBookEntryText() {
  static const std::string text = Utf8ToGbk("生词本.ini");
  return text;
}

LibraryList::LibraryList() {
  m_entries = {{BuiltInEntryText(), EntryKind::BuiltIn}, {ActionEntryText(), EntryKind::Action}};
}

void LibraryList::Fill(const ProgramFolder& programFolder) {
  std::vector<std::string> names;
  std::error_code error;
  const fs::path folder = programFolder.Resolve("Lib");
  if (fs::is_directory(folder, error)) {
    // A failing iteration step ends the listing with what was read so far; entries that are not
    // regular files, such as folders, are skipped.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      std::error_code typeError;
      if (!it->is_regular_file(typeError)) continue;
      std::string name = GbkFromFileName(it->path().filename());
      if (HasIniExtension(name)) names.push_back(std::move(name));
    }
  }
  // Case-insensitive order with a byte-wise tie-break, so "A.ini" comes before "a.ini" and the
  // order does not depend on the directory's own.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string lowerA = AsciiLower(a), lowerB = AsciiLower(b);
    return lowerA != lowerB ? lowerA < lowerB : a < b;
  });
  m_entries.clear();
  m_entries.push_back({BuiltInEntryText(), EntryKind::BuiltIn});
  for (auto& name : names) m_entries.push_back({std::move(name), EntryKind::File});
  m_entries.push_back({ActionEntryText(), EntryKind::Action});
}

int LibraryList::FindFile(std::string_view text) const {
  for (int position = 0; position < Count(); ++position)
    if (At(position).kind == EntryKind::File && GbkEqualsIgnoringCase(At(position).text, text)) return position;
  return -1;
}

int LibraryList::AddFile(std::string text) {
  // A case-insensitive duplicate returns its existing position; otherwise the entry goes just
  // before the action entry, which stays last.
  if (int existing = FindFile(text); existing >= 0) return existing;
  auto action = std::find_if(m_entries.begin(), m_entries.end(),
                             [](const Entry& entry) { return entry.kind == EntryKind::Action; });
  auto inserted = m_entries.insert(action, Entry{std::move(text), EntryKind::File});
  return static_cast<int>(inserted - m_entries.begin());
}

}  // namespace duvelin
