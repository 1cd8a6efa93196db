/*
 * Prepares and saves bilingual reading materials from two editor texts: paragraph counts, removal
 * of empty lines, wrap-button captions, the folders of the material library, and cleaning or
 * checking GBK file names. The name checks walk the text one GBK character at a time with
 * CharacterLength, so bytes inside a two- or four-byte character are never tested as separators.
 * SaveMaterial runs its checks and questions in a fixed order, and any of them can stop the save;
 * only then does it write the English lines, the separator line and the Chinese lines into one
 * file. The results keep a failure (Error) apart from a stop by the user (an empty optional).
 */
#include "reader/material_authoring.h"

#include "common/gbk_text.h"
#include "reader/material_file.h"
#include "reader/material_tree.h"

namespace duvelin {
namespace fs = std::filesystem;
namespace {

// The byte length of the GBK (GB18030) character at `i`, so that trail bytes such as 0x5C
// ("\") and 0x7C ("|") are never taken for characters of their own.
// The bytes of the character at i: two for a GBK lead byte with a trail byte (0x40–0x7E,
// 0x80–0xFE), four for a GB18030 four-byte sequence, one for anything else — a lead byte that
// is not followed by a valid trail stands alone, so that "/", ":" or "?" after it are never
// taken for part of a character.
size_t CharacterLength(std::string_view text, size_t i) {
  // Past the end this reads 0, so a lead byte in the last position sees second = 0 and falls
  // through to a length of 1.
  auto at = [&](size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
  const unsigned lead = at(i);
  if (lead < 0x81 || lead > 0xFE) return 1;
  const unsigned second = at(i + 1);
  if ((second >= 0x40 && second <= 0x7E) || (second >= 0x80 && second <= 0xFE)) return 2;
  // The size test makes sure all four bytes exist. For example, 0x81 0x30 0x81 0x30 gives 4, but
  // 0x81 0x30 at the very end gives 1.
  if (second >= 0x30 && second <= 0x39 && i + 3 < text.size()) {
    const unsigned third = at(i + 2), fourth = at(i + 3);
    if (third >= 0x81 && third <= 0xFE && fourth >= 0x30 && fourth <= 0x39) return 4;
  }
  return 1;
}

// Control characters, DEL and the characters that Windows forbids in file names. The caller
// applies this only to one-byte characters.
bool IsForbiddenSingleByte(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' ||
         c == '<' || c == '>' || c == '|';
}

// The text shown in the error messages. It must list the same characters as IsForbiddenSingleByte,
// apart from the control characters.
const std::string kForbiddenList = "\\ / : * ? \" < > |";

}  // namespace

int ParagraphCount(std::string_view editorText) { return static_cast<int>(SplitLines(editorText).size()); }

std::string ParagraphCountLabel(int count) { return "段数：" + std::to_string(count); }

std::string DeleteEmptyLines(std::string_view editorText) {
  LineList lines = SplitLines(editorText);
  // Going from the end backwards means an erase only moves lines that were already visited, so no
  // index is skipped.
  for (size_t i = lines.size(); i-- > 0;)
    if (lines[i].empty()) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
  std::string text;
  // The lines are joined by '\n' alone, with no break after the last line.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

WrapButton InitialWrapButton() {
  return {WrapMode::Off, "开启自动换行", "开启自动换行，那么超出一行的文字会自动折行"};
}

WrapButton ToggleWrapping(WrapMode current) {
  if (current == WrapMode::On) return InitialWrapButton();
  return {WrapMode::On, "关闭自动换行", "关闭自动换行，那么每段落一行，以回车符换行，有利于观察"};
}

std::vector<std::string> ListTargetFolders(const ProgramFolder& programFolder) {
  std::vector<std::string> names;
  std::error_code error;
  // A failure to open the folder or to advance stops the loop, and the names found so far are
  // returned. The order is the directory's own order.
  for (fs::directory_iterator it(MaterialLibraryFolder(programFolder), error), end; !error && it != end;
       it.increment(error)) {
    std::string name = it->path().filename().string();
    std::error_code statusError;
    // A hidden entry (a leading '.') is skipped. An entry whose status cannot be read counts as
    // not a folder, so it is skipped too.
    if (!name.starts_with('.') && it->is_directory(statusError)) names.push_back(GbkFromFileName(name));
  }
  return names;
}

Result<std::optional<std::string>> AskAndCreateFolder(const ProgramFolder& programFolder, Prompter& prompter) {
  std::optional<std::string> answer = prompter.AskLine(kFolderNameCaption, kFolderNameCaption, "");
  // A cancel or an empty answer is a stop, not an error.
  if (!answer || answer->empty()) return std::optional<std::string>();
  const std::string name = Utf8ToGbk(*answer);
  if (HasForbiddenFileNameCharacter(name) || name == "." || name == "..")
    return Error{"文件夹名称不能包含下列字符：" + kForbiddenList};
  const fs::path library = MaterialLibraryFolder(programFolder);
  std::error_code error;
  fs::create_directories(library, error);
  if (error) return Error{"无法创建文件夹 " + library.string() + "：" + error.message()};
  // If a folder with this name in some letter case already exists, the name of the resolved folder
  // is returned instead of the typed one, so the caller selects the folder that is really there.
  const fs::path folder = ResolveCaseInsensitive(library, name);
  if (fs::is_directory(folder, error)) return std::optional<std::string>(GbkFromFileName(folder.filename()));
  fs::create_directory(folder, error);
  if (error) return Error{"无法创建文件夹 " + folder.string() + "：" + error.message()};
  return std::optional<std::string>(name);
}

std::string CleanFileName(std::string_view gbkText) {
  std::string cleaned;
  for (size_t i = 0; i < gbkText.size();) {
    size_t length = CharacterLength(gbkText, i);
    if (length > 1 || !IsForbiddenSingleByte(static_cast<unsigned char>(gbkText[i])))
      cleaned.append(gbkText.substr(i, length));
    i += length;
  }
  // Leading spaces and dots are trimmed, but only trailing spaces. For example, " ..a b ." becomes
  // "a b .". A name made only of spaces and dots becomes empty.
  size_t start = cleaned.find_first_not_of(" .");
  if (start == std::string::npos) return {};
  size_t end = cleaned.find_last_not_of(' ');
  return cleaned.substr(start, end - start + 1);
}

bool HasForbiddenFileNameCharacter(std::string_view gbkName) {
  for (size_t i = 0; i < gbkName.size();) {
    size_t length = CharacterLength(gbkName, i);
    if (length == 1 && IsForbiddenSingleByte(static_cast<unsigned char>(gbkName[i]))) return true;
    i += length;
  }
  return false;
}

std::string MaterialFileName(std::string_view fieldText) {
  std::string name(fieldText);
  if (!HasTxtExtension(name)) name += ".txt";
  return name;
}

Result<std::optional<fs::path>> SaveMaterial(const ProgramFolder& programFolder, const MaterialDraft& draft,
                                             Prompter& prompter) {
  using Buttons = Prompter::Buttons;
  using Icon = Prompter::Icon;
  // An empty optional means the user stopped the save; a message box has already said why, or the
  // user said no.
  const std::optional<fs::path> stopped;
  if (draft.fileName.empty()) {
    prompter.ShowMessage(kFileNameEmptyMessage, kAttentionCaption, Buttons::Ok, Icon::Warning);
    return stopped;
  }
  const LineList english = SplitLines(draft.english);
  const LineList chinese = SplitLines(draft.chinese);
  // The checks count lines from SplitLines, so an editor left empty stops the save here.
  if (english.empty() || chinese.empty()) {
    prompter.ShowMessage(kContentEmptyMessage, kAttentionCaption, Buttons::Ok, Icon::Warning);
    return stopped;
  }
  const std::string fileName = MaterialFileName(draft.fileName);
  // A name with separators could climb out of the library or into a folder that is not there.
  if (HasForbiddenFileNameCharacter(fileName)) return Error{"文件名不能包含下列字符：" + kForbiddenList};

  const fs::path library = MaterialLibraryFolder(programFolder);
  // An empty target folder (none selected) saves straight into the library folder.
  const std::string relative = draft.targetFolder.empty() ? fileName : draft.targetFolder + "\\" + fileName;
  const fs::path file = ResolveCaseInsensitive(library, relative);
  std::error_code error;
  // When the file does not exist or cannot be checked, there is no question and the save goes on.
  if (fs::exists(file, error) &&
      prompter.ShowMessage(kOverwriteFileQuestion, kAttentionCaption, Buttons::YesNo, Icon::Question) !=
          Prompter::Answer::Yes)
    return stopped;
  if (english.size() != chinese.size() &&
      prompter.ShowMessage(kParagraphMismatchQuestion, kAttentionCaption, Buttons::YesNo, Icon::Question) !=
          Prompter::Answer::Yes)
    return stopped;

  // The file layout is English lines, one separator line, then Chinese lines; ParseMaterial splits
  // the file at that separator.
  LineList lines = english;
  lines.emplace_back(kMaterialSeparator);
  lines.insert(lines.end(), chinese.begin(), chinese.end());
  fs::create_directories(file.parent_path(), error);
  if (error) return Error{"无法创建文件夹 " + file.parent_path().string() + "：" + error.message()};
  Status written = WriteLineList(file, lines);
  if (!written) return Error{written.message()};
  return std::optional<fs::path>(file);
}

}  // namespace duvelin
