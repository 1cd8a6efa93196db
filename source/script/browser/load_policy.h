// What the browser band may load, navigate to and open. Its pages are the program's own (and
// the scenes' texts within them, which anyone may write), so they are kept to what the band
// serves and the web: no file: or other local addresses, no program of the desktop, and a new
// window only for a web address the user clicked. The WebEngine adapter asks these rules and
// leaves the refusing to WebEngine.
#pragma once

#include <string>
#include <string_view>

namespace duvelin {

enum class WindowRequest { FromUser, FromScript };

// The scheme of an address in lower case ("http"), or empty for a relative address.
std::string AddressScheme(std::string_view url);

// True for the addresses a page or a frame of the band may go to: our own scheme, "about:",
// "http:" and "https:".
bool MayNavigateTo(std::string_view url);

// True only for an "http:" or "https:" address that the user's click asked for.
bool MayOpenWindow(std::string_view url, WindowRequest request);

// True for the kinds of file our scheme serves from the program folder: pages, style sheets,
// scripts, pictures and sounds, told by the name's extension. Data files (settings, word
// libraries, archives, saves) and anything without such an extension are not served.
bool MayServeFile(std::string_view fileName);
// True for a picture's name (JPEG, PNG, GIF, BMP, WebP), told by its extension.
bool IsPictureName(std::string_view fileName);

}  // namespace duvelin
