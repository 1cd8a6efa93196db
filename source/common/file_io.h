// Whole-file reads and writes. Every write replaces the file atomically: the bytes go to a
// temporary file beside it, which is flushed and then renamed over the old name, so a crash or
// a full disk never leaves a half-written file behind.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/result.h"

namespace duvelin {

Result<std::string> ReadWholeFile(const std::filesystem::path& path);

// A file that others may have put in place (a save's records): read only when it is a regular
// file itself (no link, device or pipe, so nothing blocks or streams for ever) of at most
// `maxBytes`.
Result<std::string> ReadRegularFile(const std::filesystem::path& path, size_t maxBytes);

Status WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Removes the temporary siblings WriteFileAtomically leaves when it is killed ("<name>.<16
// hexadecimal digits>.tmp") from a folder; nothing else. Returns how many went.
int RemoveTemporarySiblings(const std::filesystem::path& folder);

// Removes the file if it exists; a missing file is not an error.
Status RemoveFileIfPresent(const std::filesystem::path& path);

}  // namespace duvelin
