// What the tool's library commands give the library state in place of windows: messages on
// standard error with questions answered yes and dialogs cancelled, and nothing opened outside.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "battle/external_opener.h"
#include "common/prompter.h"

namespace duvelin::tool {

// Messages go to standard error; questions are answered yes, the input dialog is cancelled.
class ConsolePrompter : public Prompter {
 public:
  Answer ShowMessage(std::string_view text, std::string_view caption, Buttons buttons, Icon) override {
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(text.size()), text.data());
    return buttons == Buttons::Ok || buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
  }
  std::optional<std::string> AskLine(std::string_view, std::string_view, std::string_view) override { return {}; }
  std::optional<std::string> ChooseOpenFile(std::string_view, std::string_view) override { return {}; }
  std::optional<std::string> ChooseSaveFile(std::string_view, std::string_view, std::string_view) override {
    return {};
  }
  std::optional<std::string> ChooseFolder(std::string_view) override { return {}; }
};

class NoOpener : public ExternalOpener {
 public:
  void OpenWebPage(std::string_view) override {}
  void OpenFolder(const std::filesystem::path&) override {}
};

}  // namespace duvelin::tool
