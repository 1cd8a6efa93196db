// The battle window's quiz and battles: opening a battle and showing the window modally, the
// questions on the scene with their delayed choices, the listening test, the answers by mouse and
// keys, the paid hint, typing mode with its box and countdown, the outcomes of the battle kinds
// through the stage, and closing early. (The controls are in battle_window_scene.cpp, creation in
// battle_window.cpp; what a question is and what an answer means are the logic's.)
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include "battle/battle_options.h"
#include "battle/pop_save_record.h"
#include "battle/pronunciation.h"
#include "battle/qt/battle_renderer.h"
#include "battle/qt/battle_scene_panel.h"
#include "battle/qt/battle_window.h"
#include "battle/qt/session_summary_window.h"
#include "battle/session_summary.h"
#include "battle/quiz.h"
#include "battle/word_library_state.h"
#include "common/gbk_text.h"
#include "common/private_messages.h"
#include "common/qt/qt_text.h"
#include "common/qt/shell_services.h"
#include "content/protected_text.h"
#include "settings/game_options.h"

namespace duvelin {
namespace {

// The positions of the window's keys in Keys(): the choice keys and the delete key.
constexpr size_t kFirstChoiceKey = 5, kDeleteKey = 8;

QString KeyText(const QKeyEvent* event) {
  return QKeySequence(event->modifiers() | event->key()).toString(QKeySequence::PortableText);
}

}  // namespace

void TForm_pop::BuildQuizControls() {
  m_delayTimer = new QTimer(this);
  m_delayTimer->setObjectName(QStringLiteral("DelayTimer"));
  m_delayTimer->setSingleShot(true);
  connect(m_delayTimer, &QTimer::timeout, this, &TForm_pop::ShowChoices);
  m_hintTimer = new QTimer(this);
  m_hintTimer->setInterval(100);
  connect(m_hintTimer, &QTimer::timeout, this, &TForm_pop::HintTick);
  m_typingTimer = new QTimer(this);
  m_typingTimer->setInterval(100);
  m_typingTimer->setTimerType(Qt::PreciseTimer);
  connect(m_typingTimer, &QTimer::timeout, this, &TForm_pop::TypingTick);

  // The typing box lies over choice bar 2: the right answer in silver behind what is typed.
  m_typingPanel = new QWidget(this);
  m_typingPanel->setObjectName(QStringLiteral("TypingPanel"));
  m_typingPanel->setAutoFillBackground(true);
  m_typingHint = new QLabel(m_typingPanel);
  QFont hintFont(QStringLiteral("宋体"));
  hintFont.setPointSize(10);
  m_typingHint->setFont(hintFont);
  m_typingHint->setStyleSheet(QStringLiteral("color: silver; background: white;"));
  m_typingHint->setContentsMargins(48, 6, 0, 0);
  m_typingHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_typingBox = new QLineEdit(m_typingPanel);
  m_typingBox->setObjectName(QStringLiteral("TypingBox"));
  m_typingBox->setFrame(false);
  m_typingBox->setStyleSheet(QStringLiteral("background: transparent; padding-left: 44px;"));
  connect(m_typingBox, &QLineEdit::textEdited, this, &TForm_pop::TypingTextChanged);
  m_typingPanel->hide();

  m_panel->setMouseTracking(true);
  m_panel->installEventFilter(this);
}

BattleOutcome TForm_pop::RunBattle(const BattleRequest& request) {
  BattleOutcome outcome;
  // A battle asked for while one runs (a timed command) is not fought.
  if (!m_renderer || !m_libraries || !m_services || !m_quiz || m_battleRunning) return outcome;
  if (request.mode < kQuizBattle || request.mode > kGomokuBattle) return outcome;
  m_rules->SetFindLists(m_herbFinds, m_mineralFinds);
  m_rules->Open(request.mode, request.parameter);
  setWindowTitle(FromUtf8(m_rules->Caption()));
  m_noEscape = request.noEscape;
  m_playerMoney = request.playerMoney;
  m_playerPills = request.playerPills;
  m_pillsUsed = 0;
  m_quiz->StartSession();
  m_endText.clear();
  m_quiz->Way() = AnswerWay{"battle " + std::to_string(request.mode)};

  // The opening: the animation's speed, the counters, the scene cleared of the last battle.
  m_inputReady = false;
  for (QLabel* label : m_nameLabels) label->clear();
  m_renderer->SetStatusText(StatusLine::Upper, std::nullopt);
  m_renderer->SetStatusText(StatusLine::Lower, std::nullopt);
  m_renderer->HideBigText();
  m_renderer->SetHoveredBar(std::nullopt);
  m_strategyPanel->hide();
  m_weather = DrawBattleWeather(request.weather, m_weather, m_services->random);
  m_particles->Clear();
  m_particles->SetKind(m_weather.picture, m_weather.drift);
  m_renderer->SetParticles(m_weather.on ? m_particles.get() : nullptr);
  // Each battle on its own background: a kind without one of its own goes back to the first, so
  // a battle after gomoku is not fought on the board.
  if (const int background = m_rules->Background().value_or(kStartBackground); background != m_renderer->Background())
    m_renderer->SetBackground(background);
  // Status lines clean of the last battle (a gomoku move, the engine's thinking).
  for (QLabel* panel : m_statusPanels)
    if (panel) panel->clear();
  m_renderer->SetMiniGame({});
  if (request.mode == kBubbleBattle && !OpenBubbleGame(request.parameter)) return outcome;
  if (request.mode == kGomokuBattle && !OpenGomokuGame(request.parameter)) return outcome;
  if (request.opening == BattleOpening::Zoom) PlayZoomOpen(request.mode);
  m_inputReady = true;
  m_choicesState = 0;
  m_battleRunning = true;
  m_animationTimer->start(m_services->options.display.AnimationIntervalMs());
  // The first question comes with the window's ask message, once the window is shown.
  if (m_rules->AsksAtOpening() || request.mode == kBubbleBattle)
    QMetaObject::invokeMethod(this, &TForm_pop::AskFirstQuestion, Qt::QueuedConnection);
  RenderFrame();
  m_panel->setFocus();
  const int modalResult = exec();
  m_battleRunning = false;
  CloseMiniGames();
  ShowSessionSummary();

  // The mini-games end the window with their own result (1 won); a quiz kind's is its rules'.
  const bool miniGame = request.mode == kBubbleBattle || request.mode == kGomokuBattle;
  if (miniGame)
    outcome.result = modalResult == 1 ? 1 : 2;
  else
    outcome.result = m_rules->Ended() ? m_rules->Result() : 2;
  outcome.rightCount = m_rules->RightCount();
  outcome.digCounter = m_state->Record().Get(TPopSaveRecord::kWindowValue);
  outcome.finds = m_rules->Finds();
  outcome.experience = m_rules->RewardExperience();
  outcome.money = m_rules->RewardMoney();
  outcome.spiritPercent = m_rules->RewardSpiritPercent();
  outcome.pillsUsed = m_pillsUsed;
  return outcome;
}

void TForm_pop::ShowSessionSummary() {
  const PickerModes& modes = m_libraries->Picker().Modes();
  SessionSummary summary =
      SummariseSession(m_quiz->SessionAnswers(), m_libraries->Library(), m_libraries->Picker().Table(),
                       PackFatDateTime(m_clock->Now()), modes.RepeatGap() >= 0, modes.scheduleMode);
  summary.result = m_endText;
  if (summary.IsEmpty()) return;
  if (!m_summary) {
    m_summary = new SessionSummaryWindow(this);
    m_summary->SetSpeaker([this](const std::string& word) {
      if (m_pronunciation) m_pronunciation->PronounceWord(Utf8ToGbk(word));
    });
  }
  m_summary->ShowSummary(BattleSummaryView(summary), this);
}

void TForm_pop::AskFirstQuestion() {
  if (!m_battleRunning || m_rules->Ended()) return;
  m_inputReady = false;
  m_flyInTick = kFlyInTicks + 1;
  BuildQuestion();
}

bool TForm_pop::TypingApplies() const {
  return m_typingMode && !m_listening && m_quiz && !m_quiz->NoTyping();
}

void TForm_pop::BuildQuestion() {
  // An outcome whose pause outlived the window (closed meanwhile) asks nothing more.
  if (!m_battleRunning || m_rules->Ended() || !isVisible()) return;
  HideTypingBox();
  m_typingCounter = 0;
  m_flash = false;
  m_choicesState = 0;
  SetHoveredBar(0);
  m_quiz->SetSettings({m_reverseBox->isChecked(), m_services->options.quiz.not_tiankong != 0});
  m_quiz->Build();
  DrawQuestionWordBar();
  if (TypingApplies()) m_quiz->MoveCorrectChoiceToFirstSlot();

  if (!m_delayBox->isChecked() && m_playerPills - m_pillsUsed > 0) {
    // A time speed-up pill: the choices at once.
    ++m_pillsUsed;
    m_delayBox->setToolTip(FromUtf8(kSpeedUpsLeftHint) + QString::number(m_playerPills - m_pillsUsed));
    m_inputReady = false;
    ShowChoices();
    StartFlyIn([this] { EndOfFlyIn(); });
    return;
  }
  // The choices wait for the delay.
  m_delayBox->setChecked(true);
  if (m_rules->ShowsChoicePrompts()) ShowStatus(StatusLine::Upper, Utf8ToGbk(kChoicesDelayedText));
  m_renderer->DrawPlaceholders(m_services->random);
  m_delayTimer->start(std::max(m_services->options.quiz.delay_show_word, kMinimumWordDelayMs));
  m_inputReady = false;
  StartFlyIn([this] { EndOfFlyIn(); });
}

void TForm_pop::DrawQuestionWordBar() {
  const QuizQuestion& question = m_quiz->Question();
  m_listening = !m_typingTimer->isActive() && !question.noTyping && !m_reverseBox->isChecked() &&
                DrawListeningTest(m_services->options.quiz.game_tingli_i, m_services->random);
  m_renderer->DrawWordBar(m_listening ? Utf8ToGbk(kListeningTestText) : question.display);
}

void TForm_pop::DrawChoiceBars() {
  const QuizQuestion& question = m_quiz->Question();
  const bool typing = TypingApplies() && !m_quiz->Answered();
  for (int bar = 1; bar <= 3; ++bar) {
    std::string text = m_quiz->Answered() ? question.CorrectChoice() : question.choices[static_cast<size_t>(bar - 1)];
    if (typing && bar == 2) text.clear();
    if (typing && bar == 3) text = Utf8ToGbk(kTypePromptText);
    m_renderer->DrawChoiceBar(text, bar, ChoiceColour::Normal);
  }
  m_choicesState = 1;
}

void TForm_pop::ShowChoices() {
  if (!m_battleRunning) return;
  m_quiz->Way().typing = TypingApplies();
  m_quiz->Way().listening = m_listening;
  m_quiz->MarkShown();
  if (m_rules->ShowsChoicePrompts()) ShowStatus(StatusLine::Upper, Utf8ToGbk(kChooseAnswerText));
  DrawChoiceBars();
  RenderFrame();
  if (TypingApplies() && m_inputReady) OpenTypingBox();
}

void TForm_pop::EndOfFlyIn() {
  m_inputReady = true;
  if (TypingApplies() && !m_delayTimer->isActive()) OpenTypingBox();
  if (m_speakBox->isChecked()) SpeakQuestion();
}

void TForm_pop::SpeakQuestion() {
  if (m_pronunciation && m_readAloudEnabled && m_quiz)
    m_pronunciation->PronounceWord(m_quiz->Question().text);
}

void TForm_pop::AnswerChoice(int slot) {
  if (!m_quiz || !m_battleRunning || m_choicesState != 1 || m_quiz->Answered()) return;
  const int correct = m_quiz->Question().correctSlot;
  const std::string correctText = m_quiz->Question().CorrectChoice();
  const auto& choices = m_quiz->Question().choices;
  const std::string chosenText =
      slot >= 0 && static_cast<size_t>(slot) < choices.size() ? choices[static_cast<size_t>(slot)] : correctText;
  const AnswerVerdict verdict = m_quiz->Answer(slot, QuizForm::Window);
  if (verdict == AnswerVerdict::NoQuestion) return;
  // Answered: the right answer in green on its bar; a wrong choice keeps its own text, in red,
  // so that the learner sees what was picked beside what was right.
  m_choicesState = 0;
  m_hintTimer->stop();
  SetHoveredBar(0);
  m_renderer->SetStatusText(StatusLine::Lower, std::nullopt);
  m_renderer->DrawChoiceBar(correctText, correct + 1, ChoiceColour::Green);
  // The word bar shows the whole word again: a listening test's or a fill-in's answer is seen.
  if (m_listening || m_quiz->Question().blankPosition > 0) {
    m_listening = false;
    m_renderer->DrawWordBar(m_quiz->Question().text);
  }
  if (verdict == AnswerVerdict::Wrong) {
    m_renderer->DrawChoiceBar(chosenText, slot + 1, ChoiceColour::Red);
    RenderFrame();
    AnswerOutcome(false);
  } else {
    RenderFrame();
    ShowTipsPage();
    AnswerOutcome(true);
  }
}

void TForm_pop::AnswerOutcome(bool right) {
  if (m_rules->Kind() == kBubbleBattle) return BubbleAnswer(right);
  right ? m_rules->Right() : m_rules->Wrong();
}

void TForm_pop::SetHoveredBar(int bar) {
  if (bar == m_hoveredBar) return;
  m_hoveredBar = bar;
  m_hintBought = false;
  m_renderer->SetHoveredBar(bar ? std::optional<int>(bar) : std::nullopt);
  // The paid hint counts from every change of the bar under the mouse.
  m_hintTicks = 0;
  if (bar) {
    m_hintTimer->start();
  } else {
    m_hintTimer->stop();
  }
  RenderFrame();
}

void TForm_pop::HintTick() {
  ++m_hintTicks;
  if (!m_hoveredBar || !m_quiz) return m_hintTimer->stop();
  const bool correct = m_hoveredBar - 1 == m_quiz->Question().correctSlot;
  const HintStep step = PaidHintAt(m_hintTicks, correct, m_playerMoney);
  if (step.lowerStatus) ShowStatus(StatusLine::Lower, step.lowerStatus->empty() ? std::nullopt : step.lowerStatus);
  if (step.paid) {
    m_hintBought = true;
    // The price leaves the player's money when the battle is over.
    m_playerMoney -= kHintPrice;
    m_rules->AddRewards(0, -kHintPrice);
    m_renderer->SetHoveredBar(m_hoveredBar, true);
    m_libraries->QueueForRepeat(m_libraries->CurrentLineIndex());
  }
  if (m_hintTicks >= 50) m_hintTimer->stop();
  RenderFrame();
}

bool TForm_pop::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_panel && m_battleRunning && m_rules->Kind() == kGomokuBattle) {
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress) {
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      if (event->type() == QEvent::MouseButtonPress) {
        GomokuPress(at);
        return true;
      }
      MiniGameView view = m_renderer->MiniGame();
      view.hover = m_gomoku.CurrentTurn() == GomokuGame::Turn::User ? m_gomoku.CellAt(at.x(), at.y()) : std::nullopt;
      m_renderer->SetMiniGame(std::move(view));
    }
    return QDialog::eventFilter(watched, event);
  }
  if (watched == m_panel && m_renderer && m_quiz) {
    if (event->type() == QEvent::MouseMove && m_inputReady && m_typingPanel->isHidden()) {
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      int bar = 0;
      if (m_choicesState == 1)
        for (int candidate = 1; candidate <= 3; ++candidate) {
          const SceneRect r = FinalBarRect(candidate, m_renderer->Layout());
          if (at.x() > r.left && at.x() < r.right && at.y() > r.top && at.y() < r.bottom) bar = candidate;
        }
      SetHoveredBar(bar);
    } else if (event->type() == QEvent::MouseButtonPress && m_hoveredBar && m_inputReady && m_typingPanel->isHidden()) {
      AnswerChoice(m_hoveredBar - 1);
      return true;
    } else if (event->type() == QEvent::Leave) {
      SetHoveredBar(0);
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TForm_pop::keyPressEvent(QKeyEvent* event) {
  if (m_battleRunning && m_rules->Kind() == kBubbleBattle && BubbleKey(event->key())) return;
  const QString text = KeyText(event);
  const auto is = [this, &text](size_t key) { return key < m_keys.size() && !m_keys[key].isEmpty() && m_keys[key].toString(QKeySequence::PortableText) == text; };
  // A one-character key while the typing box is shown is typed into it.
  if (m_typingPanel->isVisible() && event->text().size() == 1 && event->modifiers() == Qt::NoModifier) {
    m_typingBox->setFocus();
    m_typingBox->insert(event->text().toLower());
    TypingTextChanged(m_typingBox->text());
    return;
  }
  const bool quizShown = m_battleRunning && m_quiz;
  // A question that may not be typed answers to the first letters of its choices.
  if (quizShown && m_quiz->NoTyping() && m_choicesState == 1 && text.size() == 1) {
    const std::string key = Utf8ToGbk(ToUtf8(text.toUpper()));
    for (size_t slot = 0; slot < 3; ++slot) {
      const std::string& choice = m_quiz->Question().choices[slot];
      if (!choice.empty() && std::toupper(static_cast<unsigned char>(choice.front())) == static_cast<unsigned char>(key.front()))
        return AnswerChoice(static_cast<int>(slot));
    }
  }
  if (event->key() == Qt::Key_P && event->modifiers() == Qt::ControlModifier) {
    m_typingMode = !m_typingMode;
    if (m_typingPanel->isVisible()) BuildQuestion();
    return;
  }
  if (event->key() == Qt::Key_I && event->modifiers() == Qt::NoModifier) return ShowStatistics();
  for (size_t choice = 0; choice < 3; ++choice)
    if (is(kFirstChoiceKey + choice) && m_choicesState == 1) return AnswerChoice(static_cast<int>(choice));
  if (event->modifiers() == Qt::NoModifier && event->key() >= Qt::Key_1 && event->key() <= Qt::Key_3) {
    if (m_inputReady && m_choicesState == 1) AnswerChoice(event->key() - Qt::Key_1);
    return;
  }
  if (quizShown && is(kDeleteKey)) {
    if (m_libraries->DeleteCurrentWord() == DeleteOutcome::Deleted) BuildQuestion();
    return;
  }
  if (quizShown && event->key() == Qt::Key_R && event->modifiers() == Qt::NoModifier) return SpeakQuestion();
  QDialog::keyPressEvent(event);
}

void TForm_pop::OpenTypingBox() {
  const SceneRect bar = FinalBarRect(2, m_renderer->Layout());
  m_typingPanel->setGeometry(m_panel->x() + bar.left, m_panel->y() + bar.top, bar.Width(), bar.Height());
  m_typingHint->setGeometry(0, 0, bar.Width(), bar.Height());
  m_typingBox->setGeometry(0, 0, bar.Width(), bar.Height());
  m_typingHint->setText(FromGbk(m_quiz->Question().CorrectChoice()));
  m_typingBox->clear();
  m_typingPanel->show();
  m_typingPanel->raise();
  m_typingBox->setFocus();
  m_typingCountdown = kTypingCountdownTenths;
  m_renderer->SetCountdown(m_typingCountdown / 10);
  m_typingTimer->start();
}

void TForm_pop::HideTypingBox() {
  if (!m_typingPanel) return;
  m_typingTimer->stop();
  if (m_typingPanel->isVisible()) m_panel->setFocus();
  m_typingPanel->hide();
  m_typingBox->clear();
  if (m_renderer) m_renderer->SetCountdown(std::nullopt);
}

void TForm_pop::TypingTextChanged(const QString& text) {
  if (!m_quiz || m_typingPanel->isHidden() || text.isEmpty()) return;
  const bool speakCharacters = m_services->options.quiz.type_char_spk != 0;
  if (speakCharacters && m_pronunciation) m_pronunciation->PronounceWord(Utf8ToGbk(ToUtf8(text.right(1))));
  const QuizQuestion& question = m_quiz->Question();
  if (TypedTextMatches(Utf8ToGbk(ToUtf8(text)), question.text, question.CorrectChoice())) {
    if (speakCharacters && m_pronunciation) m_pronunciation->PronounceWord(Utf8ToGbk(ToUtf8(text)));
    HideTypingBox();
    // The word back on its bar, and the right answer on the bars that the typing used.
    m_renderer->DrawWordBar(question.text);
    m_renderer->DrawChoiceBar(question.CorrectChoice(), 2, ChoiceColour::Green);
    m_renderer->DrawChoiceBar(question.CorrectChoice(), 3, ChoiceColour::Normal);
    m_choicesState = 0;
    RenderFrame();
    // Typed right: the battle's outcome, without the click's bookkeeping.
    AnswerOutcome(true);
    return;
  }
  if (m_services->options.quiz.type_word_flash) {
    m_typingCounter = -100;
    m_flash = true;
    m_renderer->DrawChoiceBar(Utf8ToGbk(kShowAgainIn5Text), 3, ChoiceColour::Normal);
  } else {
    m_typingCounter = -80;
    m_flash = false;
    m_renderer->DrawWordBar(question.CorrectChoice());
    m_renderer->DrawChoiceBar(Utf8ToGbk(kShowAgainIn3Text), 3, ChoiceColour::Normal);
  }
  RenderFrame();
}

void TForm_pop::TypingTick() {
  if (!m_quiz) return;
  --m_typingCountdown;
  m_renderer->SetCountdown(m_typingCountdown / 10);
  const TypingFlashStep step = TypingFlashAt(m_typingCounter, m_flash);
  const QuizQuestion& question = m_quiz->Question();
  if (step.word == TypingFlashStep::Word::Display) m_renderer->DrawWordBar(question.display);
  if (step.word == TypingFlashStep::Word::Correct) m_renderer->DrawWordBar(question.CorrectChoice());
  if (step.bar3) m_renderer->DrawChoiceBar(*step.bar3, 3, ChoiceColour::Normal);
  if (step.flashEnds) m_flash = false;
  if (m_typingCounter < 0) ++m_typingCounter;
  if (m_typingCountdown <= 0) {
    // Out of time: the word comes again soon, and the answer counts as wrong.
    m_quiz->AnswerTimedOut();
    HideTypingBox();
    m_choicesState = 0;
    RenderFrame();
    AnswerOutcome(false);
  }
}

void TForm_pop::ShowStatus(StatusLine line, std::optional<std::string> text) {
  m_renderer->SetStatusText(line, std::move(text));
  RenderFrame();
}

void TForm_pop::ShowFind(const std::string& text) {
  // The find sound: the cheerful one of the bubble game's win.
  PlaySound(2);
  m_renderer->ShowBigText(text, 1000, 18, QColor(0, 128, 0));
  RenderFrame();
}

void TForm_pop::HideBigText() {
  m_renderer->HideBigText();
  RenderFrame();
}

void TForm_pop::End(int32_t result) {
  m_delayTimer->stop();
  m_hintTimer->stop();
  HideTypingBox();
  done(result);
}

bool TForm_pop::TryClose() {
  if (!m_battleRunning || !m_rules || m_rules->Ended()) return true;
  HideTypingBox();
  if (m_rules->RequestClose(m_noEscape) == BattleRules::CloseAnswer::Closes) return true;
  // The escape failed: the open question is answered with the third choice.
  if (m_choicesState == 1) {
    AnswerChoice(2);
  } else if (m_quiz && !m_quiz->Answered()) {
    m_choicesState = 1;
    AnswerChoice(2);
  }
  return false;
}

void TForm_pop::reject() {
  if (TryClose()) QDialog::reject();
}

void TForm_pop::closeEvent(QCloseEvent* event) {
  // Every close request goes through the escape rule once.
  event->ignore();
  reject();
}

std::string TForm_pop::InlineBattleHtml(int32_t parameter) {
  if (!m_quiz || !m_services) return std::string();
  m_quiz->SetSettings({m_reverseBox->isChecked(), m_services->options.quiz.not_tiankong != 0});
  m_quiz->SetListeningEvery(m_services->options.quiz.game_tingli_i);
  m_quiz->Way() = AnswerWay{"page"};
  m_quiz->SetInPageActions(
      [this](const std::string& text) {
        if (m_pronunciation && m_readAloudEnabled) m_pronunciation->PronounceWord(text);
      },
      [this] { m_services->poster.Post(MessageTarget::MainWindow, {MSG_GAME_COMMAND, GAME_RUN_QUEUED, 0}); });
  return m_quiz->StartInPage(parameter);
}

std::string TForm_pop::InlineAnswerHtml(int32_t answer) {
  if (!m_quiz) return std::string();
  return m_quiz->AnswerInPage(answer);
}

}  // namespace duvelin
