// A game session on the memory browser and the scripted prompter, with recording commands
// game_a and game_b (they yield the value set for them, or their first argument) and game_x
// (keeps its integer and its text argument), for the interpreter's tests.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/gbk_text.h"
#include "script/battle_runner.h"
#include "script/browser/memory_browser.h"
#include "script/game_host.h"
#include "script/game_session.h"
#include "script/script_error.h"
#include "settings/game_options.h"
#include "support/fake_clock.h"
#include "support/fake_prompter.h"
#include "support/manual_scheduler.h"
#include "support/scripted_random.h"
#include "support/temp_folder.h"

namespace duvelin::testing {

class ScriptedBattles final : public BattleRunner {
 public:
  // Returned unchanged by every RunBattle call, so a test sets it before running a script to
  // choose what each battle yields.
  BattleOutcome outcome{1, 0, 0};
  // Every request in call order, so a test can check which battles a script asked for.
  std::vector<BattleRequest> requests;
  BattleOutcome RunBattle(const BattleRequest& request) override {
    requests.push_back(request);
    return outcome;
  }
  // Fixed markup around the number lets a test find where the text was inserted; for example,
  // parameter 7 gives "<b>battle 7</b>".
  std::string InlineBattleHtml(int32_t parameter) override { return "<b>battle " + std::to_string(parameter) + "</b>"; }
  std::string InlineAnswerHtml(int32_t answer) override { return "<i>answer " + std::to_string(answer) + "</i>"; }
};

// A host that records what the commands ask of the windows and voices; its waits advance the
// manual scheduler.
class RecordingHost final : public GameHost {
 public:
  // The scheduler is held by reference and must outlive the host; in ScriptFixture, m_scheduler is
  // declared before m_host for this reason.
  explicit RecordingHost(ManualScheduler& scheduler) : m_scheduler(scheduler) {}
  bool active = true;
  bool readAloud = true;
  std::vector<std::string> calls;  // "settings 3", "save window", "english <GBK>", …
  std::vector<std::string> partners{"Tom", "Lily"};
  std::string selectedPartner;
  uint64_t pumped = 0;

  bool MainWindowActive() override { return active; }
  void ShowSettings(int32_t page) override { calls.push_back("settings " + std::to_string(page)); }
  void OpenSaveWindow() override { calls.emplace_back("save window"); }
  void SaveNow() override { calls.emplace_back("save now"); }
  bool ReadAloudAvailable() override { return readAloud; }
  void SpeakEnglish(std::string_view text) override { calls.push_back("english " + std::string(text)); }
  void SpeakChinese(std::string_view text) override { calls.push_back("chinese " + std::string(text)); }
  // Only a name equal to an entry of partners is stored. An unknown name leaves selectedPartner as
  // it was, and after ClearPartners no name is accepted.
  void SelectPartner(std::string_view name) override {
    for (const std::string& partner : partners)
      if (partner == name) selectedPartner = partner;
  }
  void ClearPartners() override { partners.clear(); }
  // Unlike the speak calls, which record the GBK bytes as given, chat text is converted to UTF-8
  // before it is recorded.
  void Chat(std::string_view text) override { calls.push_back("chat " + GbkToUtf8(text)); }
  // pumped sums every wait. Each wait also advances the manual scheduler by the same amount, so
  // the scheduler's time moves only through these waits.
  void PumpEvents(uint32_t milliseconds) override {
    pumped += milliseconds;
    m_scheduler.Advance(milliseconds);
  }

 private:
  ManualScheduler& m_scheduler;
};

class ScriptFixture : public ::testing::Test {
 protected:
  // One record per game_a, game_b or game_x call. mgPop copies m_options.quiz.mg_pop at the moment
  // of the call, so a test can see the option's value while the command ran.
  struct Call {
    std::string name;
    int32_t number;
    std::optional<std::string> text;
    uint8_t mgPop;
  };

  // Members are built in declaration order: m_temp before m_folder, m_scheduler before m_host, and
  // m_session after every member that Services() reads.
  ScriptFixture() : m_folder(m_temp.path()), m_host(m_scheduler), m_session(Services()) {
    // game_a and game_b share one body with signature "n". With m_values["game_b"] = 5, game_b(2)
    // records game_b(2) and yields 5; without an entry, it yields 2.
    for (const char* name : {"game_a", "game_b"}) {
      m_session.Commands().Add(name, "n", [this, name](const CommandArguments& a) {
        m_calls.push_back({name, a.Integer(0), std::nullopt, m_options.quiz.mg_pop});
        auto it = m_values.find(name);
        return ScriptValue(it == m_values.end() ? a.Integer(0) : it->second);
      });
    }
    // Takes an integer and a text, records both, and yields 1 whatever they are.
    m_session.Commands().Add("game_x", "nt", [this](const CommandArguments& a) {
      m_calls.push_back({"game_x", a.Integer(0), a.Text(1), m_options.quiz.mg_pop});
      return ScriptValue(1);
    });
    // Runs after the commands are registered, so each test begins on a freshly started game with
    // the recording commands in place.
    m_session.State().StartNewGame();
  }

  GameSessionServices Services() {
    GameSessionServices services{m_browser, m_prompter, m_options, m_folder, &m_scheduler, nullptr, &m_battles};
    services.clock = &m_clock;
    services.random = &m_random;
    services.host = &m_host;
    // User saves go to a subfolder of the test's own temporary folder.
    services.userSaveFolder = m_temp.path() / "user saves";
    return services;
  }

  Interpreter& Script() { return m_session.Script(); }
  GameState& State() { return m_session.State(); }

  // The names of the recorded calls, joined by blanks ("game_b(1) game_a(2)").
  std::string CallTrace() const {
    std::string trace;
    for (const Call& call : m_calls) {
      if (!trace.empty()) trace += ' ';
      trace += call.name + "(" + std::to_string(call.number) + ")";
    }
    return trace;
  }

  // Runs a UTF-8 command text as a link's notice would.
  Status Run(std::string_view utf8) { return m_session.HandleGameCommand(GAME_RUN_LINK_G, 0, Utf8ToGbk(utf8)); }

  TempFolder m_temp;
  ProgramFolder m_folder;
  MemoryBrowser m_browser;
  FakePrompter m_prompter;
  TGameOptions m_options;
  ManualScheduler m_scheduler;
  ScriptedBattles m_battles;
  FakeClock m_clock;
  ScriptedRandom m_random;
  RecordingHost m_host;
  GameSession m_session;
  std::vector<Call> m_calls;
  // Keyed by command name; a name with no entry makes game_a or game_b yield its own first
  // argument.
  std::map<std::string, int32_t> m_values;
};

}  // namespace duvelin::testing
