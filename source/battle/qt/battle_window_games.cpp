// The battle window's two mini-games: the bubble game (kind 6), whose shots are earned by right
// answers and aimed with the arrow keys, and gomoku (kind 7) against the engine program of the
// level, with a word of the library shown after each of the engine's replies once the user has
// made more than four moves. The games' rules are BubbleGame's and GomokuGame's; the engine
// process is GomokuEngineProcess.
#include <QCheckBox>
#include <QLabel>
#include <QTimer>

#include "battle/pronunciation.h"
#include "battle/qt/battle_renderer.h"
#include "battle/qt/battle_window.h"
#include "battle/word_library_state.h"
#include "common/gbk_text.h"
#include "common/qt/qt_text.h"
#include "common/qt/shell_services.h"
#include "gomoku/qt/gomoku_engine_process.h"
#include "settings/game_options.h"

namespace duvelin {
namespace {

constexpr int kInfoDelayMs = 500;

}  // namespace

void TForm_pop::UpperStatus(const std::string& text) {
  ShowStatus(StatusLine::Upper, text.empty() ? std::nullopt : std::optional<std::string>(text));
}

void TForm_pop::LowerStatus(const std::string& text) {
  ShowStatus(StatusLine::Lower, text.empty() ? std::nullopt : std::optional<std::string>(text));
}

bool TForm_pop::OpenBubbleGame(int level) {
  m_bubble.SetUp(level, m_services->random, *this);
  m_renderer->SetMiniGame(MiniGameView{&m_bubble, nullptr, std::nullopt, QImage()});
  return true;
}

void TForm_pop::BubbleAnswer(bool right) {
  if (right) {
    PauseWithAnimation(500);
    m_bubble.RightAnswer();
    ShowTipsPage();
    RenderFrame();
  } else {
    PauseWithAnimation(1000);
    BuildQuestion();
  }
}

bool TForm_pop::BubbleKey(int key) {
  if (m_bubble.SceneState() != BubbleGame::State::Aiming) return false;
  switch (key) {
    case Qt::Key_Left: m_bubble.AimLeft(*this); break;
    case Qt::Key_Right: m_bubble.AimRight(*this); break;
    case Qt::Key_Up: m_bubble.Shoot(m_services->random, *this); break;
    default: return false;
  }
  RenderFrame();
  return true;
}

void TForm_pop::BubbleTick() {
  if (m_bubble.SceneState() != BubbleGame::State::Flying) return;
  switch (m_bubble.FlightStep(m_services->random, *this)) {
    case BubbleGame::Step::Flying:
    case BubbleGame::Step::Resolving:
    case BubbleGame::Step::Aim: break;
    case BubbleGame::Step::Ask: BuildQuestion(); break;
    case BubbleGame::Step::Won:
      m_endText = "您获胜！泡泡全部消除了。";
      PauseWithAnimation(3000);
      End(1);
      break;
    case BubbleGame::Step::Lost:
      m_endText = "您输了。泡泡落到了底线。";
      PauseWithAnimation(2000);
      End(2);
      break;
  }
}

bool TForm_pop::OpenGomokuGame(int level) {
  m_gomokuLevel = level;
  const GomokuLevel info = GomokuLevelOf(level);
  setWindowTitle(FromUtf8(info.caption));
  m_gomoku.Reset();
  m_gomokuOver = false;
  m_engine = std::make_unique<GomokuEngineProcess>();
  m_engine->SetLineHandler([this](const EngineOutputReader::Line& line) { GomokuLine(line.text, line.move); });
  m_engine->SetFailureHandler([this](GomokuEngineProcess::Failure failure) {
    if (m_gomokuOver || !isVisible()) return;
    m_gomokuOver = true;
    m_services->prompter.ShowMessage(GomokuEngineProcess::FailureMessage(failure), "错误", Prompter::Buttons::Ok,
                                     Prompter::Icon::Error);
    End(2);
  });
  GomokuEngineProcess::Failure failure{};
  if (!m_engine->Start(QString::fromStdString(m_services->folder.Resolve(info.engineFile).string()), &failure)) {
    m_services->prompter.ShowMessage(GomokuEngineProcess::FailureMessage(failure), "错误", Prompter::Buttons::Ok,
                                     Prompter::Icon::Error);
    m_engine.reset();
    return false;
  }
  const std::string info_command = "INFO timeout_turn " + std::to_string(info.timeoutTurnMs);
  QTimer::singleShot(kInfoDelayMs, m_engine.get(), [engine = m_engine.get(), info_command] { engine->Send(info_command); });
  m_renderer->SetMiniGame(MiniGameView{nullptr, &m_gomoku, std::nullopt, QImage()});
  return true;
}

void TForm_pop::CloseMiniGames() {
  // END to the engine, which gets a second to go before it is ended.
  if (m_engine) m_engine->Stop();
  m_engine.reset();
  m_renderer->SetMiniGame({});
}

void TForm_pop::ShowGomokuStrip(const std::string& gbkText) {
  m_renderer->DrawWordBar(gbkText);
  MiniGameView view = m_renderer->MiniGame();
  view.strip = m_renderer->WordBarPicture();
  m_renderer->SetMiniGame(std::move(view));
  m_gomoku.ShowStrip();
  RenderFrame();
}

void TForm_pop::GomokuTick() {
  if (!m_gomoku.StripTick() && !m_renderer->MiniGame().strip.isNull()) {
    MiniGameView view = m_renderer->MiniGame();
    view.strip = QImage();
    m_renderer->SetMiniGame(std::move(view));
  }
  RenderFrame();
}

void TForm_pop::GomokuEnds(int32_t result, const std::string& stripText, int pauseMs) {
  m_gomokuOver = true;
  m_endText = stripText;
  m_statusPanels[0]->setText(FromUtf8(stripText));  // no longer "thinking"
  ShowGomokuStrip(Utf8ToGbk(stripText));
  PauseWithAnimation(pauseMs);
  End(result);
}

void TForm_pop::GomokuPress(const QPoint& at) {
  if (m_gomokuOver || m_gomoku.CurrentTurn() != GomokuGame::Turn::User) return;
  const auto cell = m_gomoku.CellAt(at.x(), at.y());
  if (!cell || !m_gomoku.PlaceUser(*cell)) return;
  MiniGameView view = m_renderer->MiniGame();
  view.hover.reset();
  m_renderer->SetMiniGame(std::move(view));
  // Three experience for every member of the party, which has none.
  m_statusPanels[0]->setText(FromUtf8("全体增加经验值3，电脑思考中……"));
  RenderFrame();
  switch (m_gomoku.Check()) {
    case GomokuGame::Outcome::UserWon: {
      const GomokuLevel level = GomokuLevelOf(m_gomokuLevel);
      m_rules->AddRewards(level.experience, level.money);
      return GomokuEnds(1, "您获胜！全体加经验" + std::to_string(level.experience) + " 加金钱" + std::to_string(level.money),
                        3000);
    }
    case GomokuGame::Outcome::Draw: return GomokuEnds(2, "平局！棋盘已经下满。", 2000);
    default: break;
  }
  if (m_engine) m_engine->Send("TURN " + std::to_string(cell->column) + "," + std::to_string(cell->row));
}

void TForm_pop::GomokuLine(const std::string& text, std::optional<EngineMove> move) {
  if (m_gomokuOver || !m_battleRunning) return;
  // Only what means something to the player reaches the status line: the engine's error, and
  // its move in words. Its acknowledgements, messages and debug lines are not shown.
  if (text.rfind("ERROR", 0) == 0) m_statusPanels[0]->setText(FromUtf8("下棋引擎报告错误：" + text.substr(5)).left(200));
  if (!move || m_gomoku.CurrentTurn() != GomokuGame::Turn::Computer) return;
  m_statusPanels[0]->setText(FromUtf8("电脑下在第" + std::to_string(move->column + 1) + "列第" +
                                      std::to_string(move->row + 1) + "行，轮到您了。"));
  if (!m_gomoku.PlaceComputer({move->column, move->row})) {
    m_gomokuOver = true;
    m_services->prompter.ShowMessage("下棋引擎给出了无效的一步（" + text + "），本局结束。", "错误",
                                     Prompter::Buttons::Ok, Prompter::Icon::Error);
    return End(2);
  }
  switch (m_gomoku.Check()) {
    case GomokuGame::Outcome::ComputerWon: return GomokuEnds(2, "您输了。", 2000);
    case GomokuGame::Outcome::Draw: return GomokuEnds(2, "平局！棋盘已经下满。", 2000);
    default: break;
  }
  m_gomoku.SetTurn(GomokuGame::Turn::User);
  if (m_gomoku.WordDue() && m_libraries->Library().Size() > 0) {
    // A word of the library along the way: word and meaning with a blank for the "=".
    std::string line = m_libraries->Library().Line(m_libraries->PickAskableWord());
    const size_t equals = line.find('=');
    const std::string word = line.substr(0, equals);
    if (equals != std::string::npos) line[equals] = ' ';
    ShowGomokuStrip(line);
    if (m_speakBox->isChecked() && m_pronunciation && m_readAloudEnabled) m_pronunciation->PronounceWord(word);
  }
  RenderFrame();
}

}  // namespace duvelin
