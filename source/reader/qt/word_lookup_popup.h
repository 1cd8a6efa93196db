// The small card a look-up shows beside a word in the reading view: the word, its phonetic
// (in a font with IPA glyphs), the meaning, the exam books as tags, and the buttons "朗读" and
// "加入生词本". It never takes the keyboard focus, so the view's keys keep working; when it
// goes away, and what its buttons do, is left to WordLookup.
#pragma once

#include <QFrame>

#include "dictionary/dictionary_store.h"

class QLabel;
class QPushButton;
class QHBoxLayout;

namespace duvelin {

class WordLookupPopup final : public QFrame {
  Q_OBJECT

 public:
  explicit WordLookupPopup(QWidget* parent = nullptr);

  // Fills the card; the add button is enabled again.
  void Show(const LookupCard& card);
  const LookupCard& Card() const { return m_card; }
  // After the add button's work: "已加入生词本" on a disabled button when it was stored.
  void MarkAdded(bool added);

  // The texts as shown, for tests: word, phonetic, note, meaning, tags, button captions.
  QString ShownText() const;

 signals:
  void speakClicked();
  void addClicked();

 private:
  LookupCard m_card;
  QLabel* m_word = nullptr;
  QLabel* m_phonetic = nullptr;
  QLabel* m_note = nullptr;
  QLabel* m_meaning = nullptr;
  QWidget* m_tags = nullptr;
  QHBoxLayout* m_tagRow = nullptr;
  QPushButton* m_speak = nullptr;
  QPushButton* m_add = nullptr;
};

}  // namespace duvelin
