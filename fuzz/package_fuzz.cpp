// Fuzz harness of the reading packages: any bytes as a ".red" package, listed and imported into
// a fresh program folder. Nothing may be written outside its text\, and the library must still
// export afterwards (no entry got in that a package cannot hold).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "common/file_io.h"
#include "common/program_folder.h"
#include "fuzz_support.h"
#include "reader/material_tree.h"
#include "reader/reading_package.h"

namespace fs = std::filesystem;
using duvelin::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const fs::path root = duvelin::fuzz::FreshScratchFolder();
  const fs::path package = root / "in.red";
  if (!duvelin::WriteFileAtomically(package, bytes)) return 0;
  const fs::path program = root / "program";
  const fs::path library = duvelin::MaterialLibraryFolder(duvelin::ProgramFolder(program));
  std::error_code error;
  fs::create_directories(library, error);

  duvelin::ListReadingPackage(package);
  duvelin::ImportReadingPackage(package, library);

  // Everything the import made lies below text\ (the package itself sits beside the folder).
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::none, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    const fs::path& path = it->path();
    if (path == package || path == program || path == library) continue;
    const fs::path relative = path.lexically_relative(library);
    Require(!relative.empty() && *relative.begin() != "..", "the import wrote outside text/");
    Require(!fs::is_symlink(it->symlink_status(error)), "the import made a link");
  }
  auto exported = duvelin::ExportReadingPackage(library, "", root / "out.red");
  Require(exported.ok(), "the library no longer exports after the import");
  return 0;
}
