// Conversion between the system's 8-bit text (GBK, read as GB18030, a superset with identical
// bytes for GBK text) and UTF-8, the encoding of the file system and of the windows.
#pragma once

#include "common/result.h"

#include <string>
#include <string_view>

namespace duvelin {

// Bytes that are not valid GBK become U+FFFD; conversion never fails.
std::string GbkToUtf8(std::string_view gbk);

// Invalid UTF-8 sequences become "?"; conversion never fails. Characters beyond GBK keep
// their four-byte GB18030 form.
std::string Utf8ToGbk(std::string_view utf8);

// The same, with characters beyond GBK (the four-byte GB18030 ones, such as IPA or rare signs)
// left out instead of kept, and invalid sequences left out instead of "?": for text that must
// stay plain GBK, as a word library's meanings.
std::string Utf8ToPlainGbk(std::string_view utf8);

// True when the bytes start with the UTF-8 byte-order mark EF BB BF.
bool HasUtf8Bom(std::string_view bytes);

// File contents as the system's GBK text: a file that starts with a UTF-8 byte-order mark (as
// many editors save) is taken as UTF-8 and converted; anything else is already GBK.
std::string FileBytesToGbk(std::string_view bytes);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates) and hold at least
// one character beyond ASCII.
bool IsNonAsciiUtf8(std::string_view bytes);
// A text file as the reader takes it: UTF-8 with a byte-order mark, or well-formed UTF-8 that is
// not plain ASCII (as Linux editors save), is converted; anything else is GBK as it is.
std::string TextFileBytesToGbk(std::string_view bytes);

// A source an author wrote (a scene, the goods, the tasks): UTF-8 with or without a byte-order
// mark is converted, well-formed GBK is taken as it is, and anything else is refused with the
// number of its first line that is neither.
Result<std::string> SourceTextToGbk(std::string_view bytes);

}  // namespace duvelin
