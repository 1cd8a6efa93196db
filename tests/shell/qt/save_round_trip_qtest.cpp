// A protected save made by the real windows and loaded into a freshly started program: the
// game state (scenes, events, goods, tasks), the battle window's statistics and its review
// stages come back equal, and only with the password.
#include <QtTest>

#include <filesystem>

#include "battle/pop_save_record.h"
#include "battle/qt/battle_window.h"
#include "battle/word_library_state.h"
#include "script/game_session.h"
#include "script/save_games.h"
#include "script/save_procedure.h"
#include "shell/qt/application_windows.h"
#include "shell/qt/game_band.h"
#include "shell/qt/main_window.h"
#include "shell/qt/shell_qtest_support.h"

namespace duvelin {
namespace {

namespace fs = std::filesystem;
using testing::ProgramWindows;

// Builds every window over a temporary program folder of its own with the bundled settings and
// word list, and returns null when any window fails to be created; callers must check for it.
std::unique_ptr<ProgramWindows> StartProgram() {
  auto program = std::make_unique<ProgramWindows>();
  program->folder.CopyBundled("dat/set.txt");
  program->folder.CopyBundled("words.ini");
  if (!program->windows.CreateAll().ok()) return nullptr;
  // The review schedule in use, as the settings' "艾宾浩斯" switch would have it.
  WordLibraryState& libraries = *program->windows.BattleWindow()->Libraries();
  libraries.SetModes({true, false, 0});
  return program;
}

class SaveRoundTripTest : public QObject {
  Q_OBJECT

 private slots:
  void aProtectedSaveComesBackWholeInAFreshProgram() {
    auto first = StartProgram();
    QVERIFY(first);
    GameState& played = first->windows.MainWindow()->Game().State();
    played.StartNewGame();
    // A distinct value in each part of the state, so any part the save leaves out shows up as a
    // mismatch after loading.
    played.CurrentScene = 10003;
    played.HomeScene = 10001;
    played.events->WriteInteger(kEventsSection, 2001, 45);
    played.goods.Change(2, 4);
    played.tasks.open = std::vector<std::string>{"2001"};
    played.tasks.completed = std::vector<std::string>{"2002"};
    TForm_pop& battle = *first->windows.BattleWindow();
    battle.State()->Record().Set(TPopSaveRecord::kRightClicks, 17);
    WordLibraryState& libraries = *battle.Libraries();
    // Review entries in stages 4 and 5, held as strings; they are read back by stage after the
    // load.
    libraries.Picker().Table().AppendEntry(4, "706805760,3");
    libraries.Picker().Table().AppendEntry(5, "706805760,5");

    SaveServices& saves = first->windows.MainWindow()->Band().Saves();
    SaveRequest request;
    request.protectedSave = true;
    // The password and its repeat are the same, as a protected save needs.
    request.password = request.repeat = "secret";
    fs::path saved;
    QCOMPARE(SaveGame(request, saves, &saved), SaveOutcome::Saved);
    // The protected save's folder name holds a '!', and the folder holds default.sav and fwk.dat.
    QVERIFY(saved.filename().string().find('!') != std::string::npos);
    QVERIFY(fs::exists(saved / "default.sav"));
    QVERIFY(fs::exists(saved / "fwk.dat"));

    // A new program on another folder, with the save copied into its "save\".
    auto second = StartProgram();
    QVERIFY(second);
    // The copy keeps the save's folder name, so the '!' marking comes along.
    const fs::path copy = second->folder.Path("save") / saved.filename();
    fs::create_directories(copy.parent_path());
    fs::copy(saved, copy, fs::copy_options::recursive);
    SaveServices& fresh = second->windows.MainWindow()->Band().Saves();
    // The wrong password refuses the load; the right one then loads over the second program's
    // state.
    QCOMPARE(LoadGame(copy, "wrong", fresh), LoadOutcome::Refused);
    QCOMPARE(LoadGame(copy, "secret", fresh), LoadOutcome::Loaded);

    const GameState& loaded = second->windows.MainWindow()->Game().State();
    QCOMPARE(loaded.CurrentScene, 10003);
    QCOMPARE(loaded.HomeScene, 10001);
    QCOMPARE(loaded.events->ReadInteger(kEventsSection, 2001, 0), 45);
    QCOMPARE(int(loaded.goods.Count(2)), 4);
    // The task lists are compared with those of the first program, which is still alive.
    QVERIFY(loaded.tasks.open == played.tasks.open);
    QVERIFY(loaded.tasks.completed == played.tasks.completed);
    TForm_pop& freshBattle = *second->windows.BattleWindow();
    QCOMPARE(freshBattle.State()->Record().Get(TPopSaveRecord::kRightClicks), 17);
    const AbhsTable& table = freshBattle.Libraries()->Picker().Table();
    // Each stage holds exactly the one entry appended to it.
    QCOMPARE(table.StageEntries(4).size(), size_t{1});
    QCOMPARE(QString::fromStdString(table.StageEntries(4).front()), QStringLiteral("706805760,3"));
    QCOMPARE(table.StageEntries(5).size(), size_t{1});
  }
};

}  // namespace
}  // namespace duvelin

// The standard test entry point; nothing is prepared before the application object exists.
QTEST_MAIN(duvelin::SaveRoundTripTest)
#include "save_round_trip_qtest.moc"
