// Look-up where the word is: a double click on an English word in the reading view, or (when
// picking by mouse) resting the pointer on one for about half a second, shows the word's card
// beside it (WordLookupPopup). Esc, a click elsewhere, scrolling or moving on closes it; the view
// keeps the keyboard focus throughout. Speaking the word and storing it in the new-word book are
// the owner's, reached through WordLookupOwner.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <functional>

#include "dictionary/dictionary_store.h"

namespace duvelin {

class ReadingView;
class WordLookupPopup;

class WordLookupOwner {
 public:
  virtual ~WordLookupOwner() = default;
  // Speaks the English word (UTF-8).
  virtual void SpeakLookedUpWord(const std::string& word) = 0;
  // Stores the card's word in the new-word book; true when it is there now.
  virtual bool AddLookedUpWord(const LookupCard& card) = 0;
};

class WordLookup final : public QObject {
  Q_OBJECT

 public:
  static constexpr int kRestMs = 500;

  // `hoverLookUp` tells whether resting the pointer looks words up (picking by mouse).
  WordLookup(ReadingView& view, DictionaryStore& dictionary, WordLookupOwner& owner,
             std::function<bool()> hoverLookUp);
  ~WordLookup() override;

  // Looks up the word at a point of the view's viewport and shows its card; false when no
  // English word is there.
  bool LookUpAt(QPoint viewportPoint);
  void Close();

  WordLookupPopup* Popup() const;
  bool IsShown() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PlaceBeside(QRect wordArea);
  // True while the pointer is over the word shown or its card, or between them.
  bool PointerStaysNear(QPoint globalPoint) const;

  ReadingView& m_view;
  DictionaryStore& m_dictionary;
  WordLookupOwner& m_owner;
  std::function<bool()> m_hoverLookUp;
  QPointer<WordLookupPopup> m_popup;
  QTimer m_rest;
  QPoint m_restPoint;
  QRect m_wordArea;  // global coordinates of the word shown
};

}  // namespace duvelin
