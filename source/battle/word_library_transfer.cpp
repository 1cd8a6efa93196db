#include "battle/word_library_transfer.h"

#include "battle/quiz_question.h"
#include "common/file_io.h"
#include "common/gbk_text.h"
#include "common/text_edit.h"

namespace duvelin {
namespace {

// Quotes only when the text holds a comma, quote, tab or line break, doubling each quote: say "hi"
// becomes "say ""hi""", while a plain word stays bare.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\t\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// Tabs and line breaks become blanks, since either would otherwise start a new column or a new
// card.
std::string TabField(const std::string& text) {
  std::string plain = text;
  for (char& c : plain)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return plain;
}

}  // namespace

ExportFormat ExportFormatFor(const std::filesystem::path& file) {
  return AsciiLower(file.extension().string()) == ".csv" ? ExportFormat::Csv : ExportFormat::TabSeparated;
}

std::string ExportLibrary(const LineList& gbkLines, ExportFormat format) {
  std::string out = format == ExportFormat::Csv ? "\xEF\xBB\xBF" : "#separator:tab\n#html:false\n";
  for (const std::string& line : gbkLines) {
    const size_t equals = line.find('=');
    // Section lines, lines without "=" and lines starting with "=" (no word) are left out; the
    // word is everything before the first "=".
    if (line.empty() || line.front() == '[' || equals == std::string::npos || equals == 0) continue;
    const std::string word = GbkToUtf8(line.substr(0, equals));
    const std::string meaning = GbkToUtf8(ChoiceTextOf(line, false));
    if (format == ExportFormat::Csv)
      out += CsvField(word) + "," + CsvField(meaning) + "\r\n";
    else
      out += TabField(word) + "\t" + TabField(meaning) + "\n";
  }
  return out;
}

std::string LibraryFileName(std::string_view utf8Name) {
  std::string name;
  for (char c : utf8Name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < ' ' || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
        c == '|')
      continue;
    name += c;
  }
  while (!name.empty() && (name.front() == '.' || name.front() == ' ')) name.erase(name.begin());
  while (!name.empty() && name.back() == ' ') name.pop_back();
  // The ".ini" suffix, in any letter case, is removed before the length cut and added back once at
  // the end, so "Words.INI" ends as "Words.ini".
  if (AsciiLower(name).ends_with(".ini")) name.resize(name.size() - 4);
  // At most 60 characters, cut on a character boundary.
  size_t characters = 0, cut = 0;
  while (cut < name.size() && characters < 60) {
    const unsigned char lead = static_cast<unsigned char>(name[cut]);
    // The lead byte gives the UTF-8 sequence length, so the cut never splits a character; the min
    // below covers a sequence cut short at the end of the text.
    cut += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    ++characters;
  }
  name.resize(std::min(cut, name.size()));
  if (name.empty()) return {};
  return name + ".ini";
}

std::filesystem::path ImportedLibraryPath(const ProgramFolder& folder, const std::string& fileName) {
  return folder.Resolve("Lib\\" + Utf8ToGbk(fileName));
}

Status StoreImportedLibrary(const ProgramFolder& folder, const std::string& fileName, const ImportedWords& words,
                            ExistingLibrary existing) {
  if (fileName.empty()) return Error{"词库名称不能为空。"};
  if (words.lines.empty()) return Error{"没有可以导入的单词，没有建立词库。"};
  const std::filesystem::path file = ImportedLibraryPath(folder, fileName);
  std::error_code error;
  if (std::filesystem::exists(file, error) && existing == ExistingLibrary::Keep)
    return Error{"词库“" + fileName + "”已经存在，没有覆盖。"};
  std::filesystem::create_directories(file.parent_path(), error);
  return WriteFileAtomically(file, JoinLinesCrLf(words.lines));
}

}  // namespace duvelin
