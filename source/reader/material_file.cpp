/*
 * Turns the bytes of a material file into its English and Chinese texts. The split happens at the
 * separator line, and each paragraph gets a blank line after it. LoadMaterial first checks that
 * the path is an existing file and reads it whole.
 */
#include "reader/material_file.h"

#include <system_error>

#include "common/file_io.h"
#include "common/gbk_text.h"
#include "common/line_list.h"

namespace duvelin {

Material ParseMaterial(std::string_view fileBytes) {
  Material material;
  bool afterSeparator = false;
  for (const std::string& line : SplitLines(TextFileBytesToGbk(fileBytes))) {
    // Every line that starts with the separator is dropped. After the first one, all following
    // lines go to the Chinese text.
    if (line.starts_with(kMaterialSeparator)) {
      afterSeparator = true;
      continue;
    }
    std::string& text = afterSeparator ? material.chinese : material.english;
    text += line;
    // Each line gets two CR LF pairs after it, so "a", "b" becomes "a\r\n\r\nb\r\n\r\n".
    text += "\r\n\r\n";
  }
  return material;
}

Result<Material> LoadMaterial(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(file, error) || std::filesystem::is_directory(file, error))
    return Error{std::string(kMaterialMissingMessage)};
  auto bytes = ReadWholeFile(file);
  if (!bytes) return Error{bytes.message()};
  return ParseMaterial(*bytes);
}

std::string MaterialCaption(const std::filesystem::path& file) {
  return std::string(kApplicationTitle) + " - " + file.filename().string();
}

}  // namespace duvelin
