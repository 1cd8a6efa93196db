// Fuzz harness of the protected archives: any bytes as a protected file, unpacked with each
// password kind and read as a protected text (game id test, comment lines, watermark). A crash,
// a leak or a hang is a finding; every failure must come back as an error or an empty text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/file_io.h"
#include "content/protected_text.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto folder = duvelin::fuzz::FreshScratchFolder();
  const auto file = folder / "task.upp";
  if (!duvelin::WriteFileAtomically(file, bytes)) return 0;
  duvelin::fuzz::SilentPrompter prompter;
  for (auto kind : {duvelin::PasswordKind::Derived, duvelin::PasswordKind::Scene, duvelin::PasswordKind::EventStore}) {
    duvelin::UnpackMember(file, duvelin::PasswordOf(kind));
    duvelin::LineList lines = duvelin::ReadProtectedText(file, kind, duvelin::GameIdCheck{"fuzz", &prompter});
    duvelin::TestWatermark(lines, duvelin::kSceneWatermarkAddress);
  }
  return 0;
}
