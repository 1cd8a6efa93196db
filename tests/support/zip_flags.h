// Rewrites the general-purpose flags of every entry of a ZIP archive's bytes (local headers and
// central directory), for tests of archives flagged as something our writers never make.
#pragma once

#include <cstdint>
#include <string>

namespace duvelin::testing {

inline void SetZipFlags(std::string& bytes, uint16_t flags) {
  const char low = static_cast<char>(flags & 0xFF), high = static_cast<char>(flags >> 8);
  for (size_t at = bytes.find("PK\x03\x04"); at != std::string::npos; at = bytes.find("PK\x03\x04", at + 4))
    bytes[at + 6] = low, bytes[at + 7] = high;
  for (size_t at = bytes.find("PK\x01\x02"); at != std::string::npos; at = bytes.find("PK\x01\x02", at + 4))
    bytes[at + 8] = low, bytes[at + 9] = high;
}

// Encrypted with strong encryption: flags 0x0041.
inline constexpr uint16_t kStrongEncryptionFlags = 0x0041;

}  // namespace duvelin::testing
