// Fuzz harness of the word libraries: any bytes as a library file, as three stages of its
// review schedule and as the new-word book. The library is opened, thirty words are picked in
// each mode and answered right and wrong, the schedule is saved, and a word goes into the book.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "battle/external_opener.h"
#include "battle/library_list.h"
#include "battle/new_word_book.h"
#include "battle/word_library_state.h"
#include "common/clock.h"
#include "common/file_io.h"
#include "common/program_folder.h"
#include "common/random.h"
#include "fuzz_support.h"

namespace fs = std::filesystem;
using duvelin::fuzz::Require;

namespace {

class NoOpener final : public duvelin::ExternalOpener {
 public:
  void OpenWebPage(std::string_view) override {}
  void OpenFolder(const fs::path&) override {}
};

class SteppingClock final : public duvelin::Clock {
 public:
  uint32_t tick = 0;
  duvelin::LocalDateTime now{2026, 3, 1, 8, 0, 0, 0};
  uint32_t TickCount() override { return tick += 1000; }
  duvelin::LocalDateTime Now() override {
    now.minute = (now.minute + 7) % 60;
    if (now.minute < 7) now.hour = (now.hour + 1) % 24;
    return now;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto parts = duvelin::fuzz::Parts(bytes, 5);
  const fs::path program = duvelin::fuzz::FreshScratchFolder() / "program";
  std::error_code error;
  fs::create_directories(program / "Lib", error);
  fs::create_directories(program / "save", error);
  fs::create_directories(program / "lib", error);
  const fs::path libraryFile = program / "Lib" / "fuzz.ini";
  if (!duvelin::WriteFileAtomically(libraryFile, parts[0])) return 0;
  const int stages[] = {1, 2, 5};
  for (int k = 0; k < 3; ++k)
    duvelin::WriteFileAtomically(program / "save" / (std::to_string(stages[k]) + "fuzz.ini.abhs"), parts[1 + k]);

  const duvelin::ProgramFolder folder(program);
  duvelin::fuzz::SilentPrompter prompter;
  SteppingClock clock;
  duvelin::SeededRandom random(std::hash<std::string_view>()(bytes));
  NoOpener opener;
  for (int mode = 0; mode < 3; ++mode) {
    duvelin::WordLibraryState state(folder, prompter, clock, random, opener);
    duvelin::PickerModes modes;
    modes.scheduleMode = mode == 2;
    modes.sequentialMode = mode == 1;
    modes.repeatSetting = mode;
    state.SetModes(modes);
    state.ResetRepeatQueue();
    if (!state.OpenLibraryFile(libraryFile, "fuzz.ini.abhs")) return 0;
    for (int question = 0; question < 30; ++question) {
      const size_t index = state.PickAskableWord();
      Require(index < state.Library().Size(), "a pick outside the library");
      if (question % 3 == 0)
        state.QueueForRepeat(index);
      else
        state.NoteCorrectAnswer(index);
    }
    state.SaveAbhsTable();
  }

  // The new-word book: the book's bytes as found, a word added to it.
  duvelin::WriteFileAtomically(folder.Resolve(duvelin::NewWordBookPath()), parts[4]);
  duvelin::LibraryList libraries;
  prompter.lines = {"fuzz=模糊"};
  duvelin::AddToNewWordBook(folder, prompter, libraries, "fuzz");
  return 0;
}
