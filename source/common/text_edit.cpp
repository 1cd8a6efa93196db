/*
 * Byte-level helpers over std::string and string_view that never decode text, so multi-byte GBK
 * passes through untouched except where a single byte's value is tested.
 */
#include "common/text_edit.h"

namespace duvelin {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // Returning early when nothing matches leaves `text` as it is without building a copy.
  if (from.empty() || text.find(from) == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  for (size_t found = text.find(from); found != std::string::npos; found = text.find(from, at)) {
    out.append(text, at, found - at);
    out.append(to);
    // The search resumes past the matched text, so a `to` that contains `from` is not replaced
    // again: "aa" with "a" → "ab" gives "abab".
    at = found + from.size();
  }
  out.append(text, at, std::string::npos);
  text = std::move(out);
}

std::string_view TakeField(std::string_view& line, char separator) {
  const size_t end = line.find(separator);
  const std::string_view field = line.substr(0, end);
  // For "a,b" the field is "a" and `line` becomes "b"; for "a," `line` becomes empty, the same as
  // when no separator was found.
  line = end == std::string_view::npos ? std::string_view() : line.substr(end + 1);
  return field;
}

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

std::string_view TrimBlanks(std::string_view text) {
  // The unsigned cast keeps GBK bytes from 0x80 up out of the blank set.
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  size_t start = 0, end = text.size();
  while (start < end && blank(text[start])) ++start;
  while (end > start && blank(text[end - 1])) --end;
  return text.substr(start, end - start);
}

}  // namespace duvelin
