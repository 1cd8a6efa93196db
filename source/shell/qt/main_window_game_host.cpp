/*
 * Answers the game's requests with the main window's parts: a modal settings window opened at a
 * chosen page, speech through the reading voices, the partner list, the chat line, and a timed
 * wait during which Qt's events keep running.
 */
#include "shell/qt/main_window_game_host.h"

#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#include "common/gbk_text.h"
#include "common/qt/qt_text.h"
#include "shell/qt/window_reading_voices.h"

namespace duvelin {

bool MainWindowGameHost::MainWindowActive() { return m_mainWindow.isActiveWindow(); }

// Without a settings window the request is ignored. A page index outside the tab count leaves the
// current page, and exec blocks until the dialog closes.
void MainWindowGameHost::ShowSettings(int32_t page) {
  if (!m_settingsWindow) return;
  // The settings window's pages, by the index the command gives.
  if (auto* pages = m_settingsWindow->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
      pages && page >= 0 && page < pages->count())
    pages->setCurrentIndex(page);
  m_settingsWindow->exec();
}

bool MainWindowGameHost::ReadAloudAvailable() { return m_voices.EnglishReadAloudEnabled(); }

void MainWindowGameHost::SpeakEnglish(std::string_view gbkText) { m_voices.PronounceEnglish(std::string(gbkText)); }

void MainWindowGameHost::SpeakChinese(std::string_view gbkText) { m_voices.SpeakChinese(std::string(gbkText)); }

void MainWindowGameHost::SelectPartner(std::string_view gbkName) {
  // A name with no exact match leaves the current partner selected.
  const int index = m_partners.findText(FromUtf8(GbkToUtf8(gbkName)), Qt::MatchExactly);
  if (index >= 0) m_partners.setCurrentIndex(index);
}

void MainWindowGameHost::Chat(std::string_view gbkText) {
  if (m_showChat && !gbkText.empty()) m_showChat(FromGbk(gbkText));
}

void MainWindowGameHost::ClearPartners() { m_partners.clear(); }

// A nested event loop that a single-shot timer quits: the call returns after the given time, and
// paints, input and timers go on being handled meanwhile.
void MainWindowGameHost::PumpEvents(uint32_t milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(static_cast<int>(milliseconds), &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace duvelin
