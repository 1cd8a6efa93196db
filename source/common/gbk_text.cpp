/*
 * Converts between UTF-8 and GB18030 through iconv and judges which of the two a file's bytes are
 * in. Each conversion skips iconv for pure ASCII, which both encodings keep byte for byte; the
 * rest go through Convert, which does not stop at bad input but swaps each bad sequence for a
 * replacement. The file readers pick the direction from a byte-order mark or a well-formed UTF-8
 * check, and SourceTextToGbk adds a byte-level GBK check that can refuse.
 */
#include "common/gbk_text.h"

#include <cstdint>

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace duvelin {
namespace {

// One iconv conversion; `replacement` stands in for each byte sequence that cannot be
// converted, and the conversion goes on after it.
std::string Convert(std::string_view input, const char* to, const char* from,
                    std::string_view replacement, size_t skipOnError) {
  // A descriptor that cannot be opened throws rather than returning text.
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
  std::string output;
  // The 3/2 guess allows for GBK's two bytes growing into UTF-8's three.
  output.reserve(input.size() * 3 / 2 + 8);
  char* in = const_cast<char*>(input.data());
  size_t inLeft = input.size();
  char buffer[4096];
  while (inLeft > 0) {
    char* out = buffer;
    size_t outLeft = sizeof buffer;
    size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
    output.append(buffer, out - buffer);
    if (rc != static_cast<size_t>(-1)) continue;
    // E2BIG only means the 4096-byte buffer filled; its bytes are already appended, so the loop
    // goes on with the rest.
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL (a cut-off sequence at the end): replace and step over it.
    output.append(replacement);
    size_t skip = skipOnError;
    // Compares the characters, not the pointers.
    if (from == std::string_view("UTF-8")) {
      // Step over one whole UTF-8 character.
      skip = 1;
      while (skip < inLeft && (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80) ++skip;
    }
    // Never steps past the end of the input.
    skip = std::min(skip, inLeft);
    in += skip;
    inLeft -= skip;
  }
  iconv_close(cd);
  return output;
}

// For ASCII the conversions return a plain copy.
bool IsAscii(std::string_view text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
  if (IsAscii(gbk)) return std::string(gbk);
  return Convert(gbk, "UTF-8", "GB18030", "\xEF\xBF\xBD", 1);
}

std::string Utf8ToGbk(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  return Convert(utf8, "GB18030", "UTF-8", "?", 1);
}

std::string Utf8ToPlainGbk(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  // The empty replacement drops invalid UTF-8 outright.
  const std::string converted = Convert(utf8, "GB18030", "UTF-8", "", 1);
  std::string plain;
  plain.reserve(converted.size());
  for (size_t i = 0; i < converted.size();) {
    const unsigned char lead = static_cast<unsigned char>(converted[i]);
    if (lead < 0x80) {
      plain.push_back(converted[i++]);
      continue;
    }
    // In GB18030 the second byte of a four-byte character is a digit 0x30–0x39, while a two-byte
    // character's second byte is 0x40 or higher; four-byte characters are stepped over, two-byte
    // ones copied.
    const bool fourBytes = i + 1 < converted.size() && converted[i + 1] >= '0' && converted[i + 1] <= '9';
    const size_t length = fourBytes ? 4 : 2;
    if (!fourBytes) plain.append(converted, i, std::min(length, converted.size() - i));
    i += length;
  }
  return plain;
}

bool HasUtf8Bom(std::string_view bytes) { return bytes.starts_with("\xEF\xBB\xBF"); }

std::string FileBytesToGbk(std::string_view bytes) {
  if (HasUtf8Bom(bytes)) return Utf8ToGbk(bytes.substr(3));
  return std::string(bytes);
}

bool IsNonAsciiUtf8(std::string_view bytes) {
  bool beyondAscii = false;
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    uint32_t code = 0;
    // C0 and C1 would only start overlong two-byte forms and F5 and above lie past U+10FFFF, so
    // such leads reject the text.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
    } else {
      return false;
    }
    if (i + length > bytes.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // E0 80 80 decodes to 0, an overlong form, and ED A0 80 to U+D800, a surrogate; either makes
    // the text not UTF-8.
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF))
      return false;
    beyondAscii = true;
    i += length;
  }
  // Pure ASCII gives false, so callers treat it as GBK and pass it unchanged.
  return beyondAscii;
}

std::string TextFileBytesToGbk(std::string_view bytes) {
  if (HasUtf8Bom(bytes)) return Utf8ToGbk(bytes.substr(3));
  if (IsNonAsciiUtf8(bytes)) return Utf8ToGbk(bytes);
  return std::string(bytes);
}

Result<std::string> SourceTextToGbk(std::string_view bytes) {
  if (HasUtf8Bom(bytes) || IsNonAsciiUtf8(bytes)) return TextFileBytesToGbk(bytes);
  // GBK: a lead byte 81–FE and a trail byte 40–FE other than 7F; the rest is ASCII.
  size_t line = 1;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == '\n') ++line;
    if (c < 0x80) continue;
    // At the end of the input the missing trail reads as 0 and fails the check, so a lone final
    // lead byte is refused.
    const auto trail = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    if (c == 0x80 || c == 0xFF || trail < 0x40 || trail == 0x7F || trail == 0xFF)
      return Error{"line " + std::to_string(line) + " is neither UTF-8 nor GBK"};
    // Steps over the trail byte just checked.
    ++i;
  }
  return std::string(bytes);
}

}  // namespace duvelin
