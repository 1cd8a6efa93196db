/*
 * Runs a small window that stays on top of the others and shows an English word with its Chinese
 * meaning, and acts as the TrainerDisplay that the DesktopTrainer draws through. The constructor
 * builds the labels and the popup menu and makes the Chinese voice. The trainer only exists after
 * AttachBattleWindow, so every menu action and every forwarding call checks m_trainer first.
 * Speech-done messages posted to this window arrive in event() and go to the trainer, or straight
 * to the end-of-reading handler while there is no trainer. Each non-spontaneous show starts a new
 * session (word list and clock) that ShowSessionSummary reports.
 */
#include "trainer/qt/trainer_window.h"

#include "battle/qt/session_summary_window.h"
#include "common/gbk_text.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QHideEvent>
#include <QMenu>
#include <QPushButton>

#include "battle/pronunciation.h"
#include "battle/qt/battle_window.h"
#include "common/qt/font_substitutions.h"
#include "common/qt/qt_message_poster.h"
#include "common/qt/qt_text.h"
#include "common/qt/shell_services.h"

namespace duvelin {
namespace {

// kMenuOptions and kOptionCaptions are parallel arrays: index i of both, and m_optionActions[i],
// describe the same toggle, so the four entries must match the four action slots; UpdateMenu
// relies on index 2 being SpeakChinese.
constexpr TrainerOption kMenuOptions[] = {TrainerOption::SpeakLetters, TrainerOption::SpeakWord,
                                          TrainerOption::SpeakChinese, TrainerOption::WholeChinese};
constexpr const char* kOptionCaptions[] = {kMenuSpeakLetters, kMenuSpeakWord, kMenuSpeakChinese, kMenuWholeChinese};

}  // namespace

TForm_chinese::TForm_chinese(ShellServices& services, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_services(services) {
  setObjectName(QStringLiteral("TForm_chinese"));
  setWindowTitle(FromUtf8(kTrainerCaption));
  setFont(SongFont(16));
  setGeometry(kTrainerLeft, kTrainerTop, kTrainerWidth, kTrainerHeight);

  m_english = new QLabel(QStringLiteral("English"), this);
  m_english->setObjectName(QStringLiteral("EnglishLabel"));
  m_english->setFont(SongFont(24));
  m_english->setGeometry(10, 8, 370, 40);
  m_chinese = new QLabel(FromUtf8("中文"), this);
  m_chinese->setObjectName(QStringLiteral("ChineseLabel"));
  m_chinese->setFont(SongFont(19));
  m_chinese->setGeometry(10, 56, 450, 76);
  m_chinese->setWordWrap(true);
  m_chinese->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_menuButton = new QPushButton(FromUtf8(kTrainerMenuButton), this);
  m_menuButton->setObjectName(QStringLiteral("MenuButton"));
  m_menuButton->setGeometry(390, 10, 70, 28);

  BuildMenu();
  connect(m_menuButton, &QPushButton::clicked, this,
          [this] { m_menu->popup(m_menuButton->mapToGlobal(QPoint(0, 0))); });

  // The trainer later takes *m_chineseVoice.engine by reference, so the voice is made here, before
  // any attach.
  m_chineseVoice = services.speech.MakeVoice();
  // Registering as the Trainer target is what routes posted messages, such as MSG_SPEECH_DONE,
  // into event().
  services.poster.Register(MessageTarget::Trainer, this);
}

TForm_chinese::~TForm_chinese() {
  // The trainer lets go of the voice before the voice goes.
  m_trainer.reset();
}

void TForm_chinese::BuildMenu() {
  m_menu = new QMenu(this);
  m_menu->addAction(FromUtf8(kMenuShowGame), this, [this] {
    if (m_trainer) m_trainer->ShowGameWindow();
  });
  m_menu->addAction(FromUtf8(kMenuHide), this, [this] {
    if (m_trainer) m_trainer->Hide();
    // hide() raises hideEvent, which posts the left-screen handler.
    hide();
  });
  m_menu->addAction(FromUtf8(kMenuClose), this, [this] {
    if (m_trainer) m_trainer->CloseForThisRun();
    // close() also reaches closeEvent, so on this path the trainer gets CloseForThisRun and then
    // Close.
    close();
  });
  m_menu->addAction(FromUtf8(kMenuEnglishEngine), this, [this] {
    if (!m_settingsWindow) return;
    m_settingsWindow->show();
    m_settingsWindow->raise();
  });
  m_menu->addSeparator();
  for (size_t i = 0; i < std::size(kMenuOptions); ++i) {
    const TrainerOption option = kMenuOptions[i];
    m_optionActions[i] = m_menu->addAction(FromUtf8(kOptionCaptions[i]), this, [this, option] { ToggleOption(option); });
    m_optionActions[i]->setCheckable(true);
    // Each toggle starts checked and is only brought in line with the trainer's real options by
    // UpdateMenu once a trainer is attached.
    m_optionActions[i]->setChecked(true);
  }
  m_menu->addSeparator();
  m_pauseAction = m_menu->addAction(FromUtf8(kMenuPause), this, [this] {
    if (!m_trainer) return;
    m_trainer->TogglePause();
    UpdateMenu();
  });
  m_menu->addAction(FromUtf8(kMenuSummary), this, &TForm_chinese::ShowSessionSummary);
}

void TForm_chinese::UpdateMenu() {
  if (!m_trainer) return;
  for (size_t i = 0; i < std::size(kMenuOptions); ++i)
    m_optionActions[i]->setChecked(m_trainer->Options().IsOn(kMenuOptions[i]));
  // Index 2 is the SpeakChinese toggle, whose caption comes from the trainer rather than from
  // kOptionCaptions.
  m_optionActions[2]->setText(FromUtf8(m_trainer->ChineseOptionCaption()));
  m_pauseAction->setText(FromUtf8(m_trainer->PauseCaption()));
}

void TForm_chinese::ToggleOption(TrainerOption option) {
  if (!m_trainer) return;
  // The menu is refreshed even when saving fails, so the check marks follow the trainer's state;
  // the error box appears only on failure.
  const Status saved = m_trainer->ToggleOption(option);
  UpdateMenu();
  if (!saved) m_services.prompter.ShowError(saved.message(), "错误");
}

void TForm_chinese::AttachBattleWindow(TForm_pop& battleWindow) {
  // Without both libraries and a pronouncer, no trainer is made and the window stays inert. A
  // second successful call replaces the trainer.
  if (!battleWindow.Libraries() || !battleWindow.Pronouncer()) return;
  m_pronouncer = battleWindow.Pronouncer();
  m_trainer = std::make_unique<DesktopTrainer>(m_services.folder, m_services.scheduler, *m_chineseVoice.engine,
                                               *battleWindow.Pronouncer(), *battleWindow.Libraries(),
                                               static_cast<TrainerDisplay&>(*this),
                                               m_services.poster, m_services.prompter, m_services.random,
                                               m_services.options.general);
  // The handler looks m_endOfReading up when it runs, so SetEndOfReadingHandler may be called
  // before or after attaching.
  m_trainer->SetEndOfReadingHandler([this] {
    if (m_endOfReading) m_endOfReading();
  });
  // The handler keeps a reference to battleWindow, so the battle window has to outlive this
  // trainer.
  m_trainer->SetTipsPageHandler([&battleWindow] { battleWindow.ShowTipsPage(); });
  UpdateMenu();
  // If the window was already on screen, its showEvent ran with no trainer, so the trainer is
  // shown here instead.
  if (isVisible()) m_trainer->Show();
}

void TForm_chinese::SetEndOfReadingHandler(std::function<void()> handler) { m_endOfReading = std::move(handler); }

void TForm_chinese::SpeakChinese(const std::string& gbkText) {
  if (m_trainer) m_trainer->SpeakChinese(gbkText);
}

void TForm_chinese::StopChinese() {
  if (m_trainer) m_trainer->StopChinese();
}

void TForm_chinese::ShowSessionSummary() {
  // The summary window is made once, on first use, and reused; its speaker turns the UTF-8 word
  // back to GBK for the pronouncer.
  if (!m_summary) {
    m_summary = new SessionSummaryWindow(this);
    m_summary->SetSpeaker([this](const std::string& word) {
      if (m_pronouncer) m_pronouncer->PronounceWord(Utf8ToGbk(word));
    });
  }
  SummaryView view;
  // Rounds to the nearest minute: 89,999 ms gives 119,999 / 60000 = 1, and 90,000 ms gives 2. It
  // is 0 if the window has never been shown.
  const qint64 minutes = m_sessionClock.isValid() ? (m_sessionClock.elapsed() + 30000) / 60000 : 0;
  view.lines.push_back("本次看过 " + std::to_string(m_sessionWords.size()) + " 个单词，用时 " + std::to_string(minutes) +
                       " 分钟。");
  view.wordsCaption = "本次看过的单词：";
  view.words = m_sessionWords;
  view.footer = "单词来自当前词库，复习计划和错题在背单词窗口的小结与学习统计里。";
  m_summary->ShowSummary(view, this);
}

void TForm_chinese::ShowWord(const std::string& english, const std::string& chinese) {
  // An empty English word is not recorded, but both labels are still set below, which clears them.
  if (!english.empty()) {
    const std::string word = GbkToUtf8(english);
    // A meaning as a learner reads it: without a library's distractor markers.
    std::string meaning = GbkToUtf8(chinese);
    // find gives npos when a marker is absent, so with neither marker the whole meaning is kept;
    // "m;+x" keeps "m".
    meaning = meaning.substr(0, std::min(meaning.find(";+"), meaning.find(";-")));
    bool seen = false;
    // Words are matched on the English only, so the first meaning seen is the one kept.
    for (const SummaryWord& shown : m_sessionWords) seen = seen || shown.word == word;
    if (!seen) m_sessionWords.push_back({word, meaning});
  }
  m_english->setText(FromGbk(english));
  m_chinese->setText(FromGbk(chinese));
  // The word is on screen before its letters are heard. Painting at once is enough: running
  // the event loop here could hand the trainer an end of speech in the middle of its step.
  m_english->repaint();
  m_chinese->repaint();
}

bool TForm_chinese::event(QEvent* event) {
  if (event->type() == PrivateMessageEvent::EventType()) {
    const PrivateMessage& message = static_cast<PrivateMessageEvent*>(event)->Message();
    if (message.number == MSG_SPEECH_DONE) {
      // Any other private message is consumed without action, since the function returns true for
      // all of them.
      if (m_trainer)
        m_trainer->OnSpeechDone(message.wParam);
      else if (m_endOfReading)
        m_endOfReading();
    }
    return true;
  }
  return QWidget::event(event);
}

void TForm_chinese::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A new session each time the window comes back on the screen.
  if (!event->spontaneous()) {
    m_sessionWords.clear();
    m_sessionClock.start();
  }
  // The trainer is told on every show, spontaneous or not.
  if (m_trainer) m_trainer->Show();
}

void TForm_chinese::closeEvent(QCloseEvent* event) {
  if (m_trainer) m_trainer->Close();
  QWidget::closeEvent(event);
}

void TForm_chinese::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Posted: the owner acts once the hiding (or closing) is over.
  if (m_leftScreen && !event->spontaneous())
    QMetaObject::invokeMethod(this, [this] {
      if (!isVisible() && m_leftScreen) m_leftScreen();
    }, Qt::QueuedConnection);
}

}  // namespace duvelin
