// The subcommands of duvelin-tool. Each takes its arguments (after the subcommand's name) and
// returns the exit status: 0 success, 2 bad arguments or bad input (a one-line message on
// standard error).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace duvelin::tool {

using Arguments = std::vector<std::string>;

// What every subcommand does with bad arguments or input: the one-line message
// "duvelin-tool COMMAND: MESSAGE" on standard error, and the exit status 2.
int Fail(const char* command, const std::string& message);

// A text that is a whole decimal number (a sign allowed), nothing otherwise.
std::optional<long long> WholeNumber(const std::string& text);

int RunTool(const Arguments& args);

int RunDocCommand(const Arguments& args);
int RunPackCommand(const Arguments& args);
int RunUnpackCommand(const Arguments& args);
int RunVerifyCommand(const Arguments& args);
int RunRunCommand(const Arguments& args);
int RunCommandsCommand(const Arguments& args);
int RunBattleCommand(const Arguments& args);
int RunLrcCommand(const Arguments& args);
int RunMusicCommand(const Arguments& args);
int RunRedCommand(const Arguments& args);
int RunLibraryCommand(const Arguments& args);
int RunLibraryImport(const Arguments& args);
int RunLibraryExport(const Arguments& args);
int RunDictCommand(const Arguments& args);
int RunStatsCommand(const Arguments& args);
int RunQuizCommand(const Arguments& args);
int RunSceneCommand(const Arguments& args);
int RunSaveCommand(const Arguments& args);
int RunBubbleCommand(const Arguments& args);
int RunGomokuCommand(const Arguments& args);
int RunVoicesCommand(const Arguments& args);
int RunSayCommand(const Arguments& args);

}  // namespace duvelin::tool
