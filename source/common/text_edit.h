// Small edits of 8-bit texts that many parts of the program make: replacing every occurrence of
// one text by another, in one walk over the text (so a hostile text costs linear time), and
// trimming the blanks and control characters around a text, as the original platform's Trim did.
#pragma once

#include <string>
#include <string_view>

namespace duvelin {

// Every occurrence of `from` in `text` replaced by `to`; an empty `from` changes nothing.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to);

// The text up to the next `separator` (all of it when there is none); `line` moves on past that
// separator, empty when nothing is left.
std::string_view TakeField(std::string_view& line, char separator);

// The text with the ASCII capitals A–Z made small; every other byte as it is (GBK stays whole).
std::string AsciiLower(std::string_view text);

// The text without the bytes up to and including the blank (' ', tab, CR, LF …) at its two ends.
std::string_view TrimBlanks(std::string_view text);

}  // namespace duvelin
