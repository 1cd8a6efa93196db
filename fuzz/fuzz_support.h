// What the harnesses share: a prompter that answers without a person, a scratch folder of the
// process that every input starts from empty, the parts of an input, and a check that stops the
// run with a message (a finding).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "common/prompter.h"

namespace duvelin::fuzz {

class SilentPrompter final : public Prompter {
 public:
  std::deque<std::string> lines;  // answers to AskLine, then nothing
  Answer ShowMessage(std::string_view, std::string_view, Buttons buttons, Icon) override {
    return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::Yes : Answer::Ok;
  }
  std::optional<std::string> AskLine(std::string_view, std::string_view, std::string_view) override {
    if (lines.empty()) return std::nullopt;
    std::string line = std::move(lines.front());
    lines.pop_front();
    return line;
  }
  std::optional<std::string> ChooseOpenFile(std::string_view, std::string_view) override { return {}; }
  std::optional<std::string> ChooseSaveFile(std::string_view, std::string_view, std::string_view) override {
    return {};
  }
  std::optional<std::string> ChooseFolder(std::string_view) override { return {}; }
};

// A folder of this process below the system's temporary folder, emptied for every input.
inline std::filesystem::path FreshScratchFolder() {
  namespace fs = std::filesystem;
  static const fs::path root = fs::temp_directory_path() / ("duvelin-fuzz-" + std::to_string(::getpid()));
  static const bool cleanup = [] {
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(root, ignored);
    });
    return true;
  }();
  (void)cleanup;
  std::error_code error;
  fs::remove_all(root, error);
  fs::create_directories(root / "program", error);
  return root;
}

// The input cut at every "\n--\n" into at most `count` parts (the last takes the rest).
inline std::vector<std::string_view> Parts(std::string_view input, size_t count) {
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < count) {
    const size_t cut = input.find("\n--\n");
    if (cut == std::string_view::npos) break;
    parts.push_back(input.substr(0, cut));
    input.remove_prefix(cut + 4);
  }
  parts.push_back(input);
  while (parts.size() < count) parts.emplace_back();
  return parts;
}

// A finding: the message and an abort, which libFuzzer saves as a crash.
inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "finding: %s\n", what);
  std::abort();
}

}  // namespace duvelin::fuzz
