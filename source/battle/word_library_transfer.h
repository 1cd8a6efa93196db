// Word libraries in and out of the program folder: an imported list stored as a new library
// in Lib\ (never over an existing one unless the learner agreed), and a library written as CSV
// or as the tab-separated text that flash-card programs import ("#separator:tab" and
// "#html:false" first). Choosing the files and asking the learner are the callers'.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "battle/word_list_import.h"
#include "common/line_list.h"
#include "common/program_folder.h"
#include "common/result.h"

namespace duvelin {

enum class ExportFormat { Csv, TabSeparated };
enum class ExistingLibrary { Keep, Replace };

// CSV for a name ending in ".csv", tab-separated for anything else.
ExportFormat ExportFormatFor(const std::filesystem::path& file);

// The library's entries (GBK lines) as the file's bytes (UTF-8): word and meaning, without
// section lines, lines lacking "=" or distractor markers.
std::string ExportLibrary(const LineList& gbkLines, ExportFormat format);

// A library name (UTF-8) made from a file name or typed text: no folders, no characters a file
// name cannot hold, at most 60 characters, ending in ".ini". Empty when nothing is left.
std::string LibraryFileName(std::string_view utf8Name);

// The library's path below the program folder for a name made by LibraryFileName.
std::filesystem::path ImportedLibraryPath(const ProgramFolder& folder, const std::string& fileName);

// Writes the imported words as Lib\<fileName> (GBK, CR LF). An existing library is kept unless
// `existing` says Replace; a list without a single word writes nothing.
Status StoreImportedLibrary(const ProgramFolder& folder, const std::string& fileName, const ImportedWords& words,
                            ExistingLibrary existing);

}  // namespace duvelin
