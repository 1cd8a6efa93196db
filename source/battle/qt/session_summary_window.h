// The summary shown when a battle, a mini-game or the trainer's session ends: a result in large
// letters (won, lost), the counts, the words missed with their meanings (each with a button
// that speaks it) and a closing line. It stays until the learner closes it or presses a key;
// it asks for nothing, so the battle's command has its result already. What to show is the
// caller's (SummaryView), speaking is the caller's too.
#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "battle/session_summary.h"

namespace duvelin {

struct SummaryView {
  std::string title = "本次小结";  // the window's caption (UTF-8)
  std::string headline;            // large: "您获胜！" …; empty: none
  bool headlineWon = true;         // green when won, red otherwise
  std::vector<std::string> lines;  // under the headline
  std::string wordsCaption = "答错的单词：";
  std::vector<SummaryWord> words;
  std::string footer;
};

// The battle's view of a session summary.
SummaryView BattleSummaryView(const SessionSummary& summary);

class SessionSummaryWindow final : public QDialog {
  Q_OBJECT

 public:
  explicit SessionSummaryWindow(QWidget* parent = nullptr);

  // Fills the window anew and shows it over `over` (or centred when null), in front.
  void ShowSummary(const SummaryView& view, QWidget* over);
  void SetSpeaker(std::function<void(const std::string&)> speak) { m_speak = std::move(speak); }

  // The texts as shown, a line each, for tests.
  QStringList ShownLines() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* m_body = nullptr;
  std::function<void(const std::string&)> m_speak;
};

}  // namespace duvelin
