/*
 * Shows a dictionary card beside an English word of the reading view, after a double click or
 * after the pointer rests, and closes it when the user moves on. The constructor wires a
 * single-shot rest timer, the view's double-click signal, the vertical scroll bar and the card's
 * two buttons. It then installs this object as an event filter on the viewport, the view and the
 * whole application. Mouse moves restart the timer and close the card once the pointer leaves the
 * word and card. LookUpAt fills the card, keeps the word's global rectangle in m_wordArea and
 * places the card with PlaceBeside.
 */
#include "reader/qt/word_lookup.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>

#include "common/qt/qt_text.h"
#include "reader/qt/reading_view.h"
#include "reader/qt/word_lookup_popup.h"

namespace duvelin {
namespace {

constexpr int kNearMargin = 14;  // pixels around the word and the card that still count as near
// Pixels between the word's edge and the card, whether the card goes below or above.
constexpr int kGap = 3;

}  // namespace

WordLookup::WordLookup(ReadingView& view, DictionaryStore& dictionary, WordLookupOwner& owner,
                       std::function<bool()> hoverLookUp)
    : QObject(&view), m_view(view), m_dictionary(dictionary), m_owner(owner), m_hoverLookUp(std::move(hoverLookUp)) {
  // Held through a QPointer, which turns null if the card is destroyed; IsShown, Close and the add
  // handler test it before use.
  m_popup = new WordLookupPopup(&m_view);
  m_popup->hide();
  m_rest.setSingleShot(true);
  m_rest.setInterval(kRestMs);
  connect(&m_rest, &QTimer::timeout, this, [this] {
    // The hover setting is asked again when the timer fires, so leaving picking by mouse during
    // the wait cancels the look-up.
    if (!m_hoverLookUp || !m_hoverLookUp()) return;
    const QPoint now = m_view.viewport()->mapFromGlobal(QCursor::pos());
    // The pointer must still rest where it stopped, inside the view.
    if ((now - m_restPoint).manhattanLength() > 4 || !m_view.viewport()->rect().contains(now)) return;
    // Another window lying over the viewport at the pointer, the card itself included, also
    // cancels the look-up.
    if (QApplication::widgetAt(QCursor::pos()) != m_view.viewport()) return;
    LookUpAt(now);
  });
  connect(&m_view, &ReadingView::doubleClicked, this, [this](const QPoint& point) { LookUpAt(point); });
  // Scrolling moves the text under a card that stays put, so any vertical scroll closes it.
  connect(m_view.verticalScrollBar(), &QScrollBar::valueChanged, this, &WordLookup::Close);
  connect(m_popup, &WordLookupPopup::speakClicked, this,
          [this] { m_owner.SpeakLookedUpWord(m_popup->Card().found ? m_popup->Card().headword : m_popup->Card().word); });
  connect(m_popup, &WordLookupPopup::addClicked, this, [this] {
    // The card is copied before the owner is called, and the popup is tested again afterwards
    // before the button is marked.
    const LookupCard card = m_popup->Card();
    const bool added = m_owner.AddLookedUpWord(card);
    if (m_popup) m_popup->MarkAdded(added);
  });
  // Without mouse tracking the viewport would send moves only while a button is held, and the rest
  // timer would never start.
  m_view.viewport()->setMouseTracking(true);
  m_view.viewport()->installEventFilter(this);
  m_view.installEventFilter(this);
  // The application-wide filter sees presses on every widget, so a click anywhere outside the card
  // can close it; the destructor removes it again.
  qApp->installEventFilter(this);
}

WordLookup::~WordLookup() { qApp->removeEventFilter(this); }

WordLookupPopup* WordLookup::Popup() const { return m_popup.data(); }

bool WordLookup::IsShown() const { return m_popup && m_popup->isVisible(); }

void WordLookup::Close() {
  m_rest.stop();
  if (m_popup) m_popup->hide();
}

bool WordLookup::LookUpAt(QPoint viewportPoint) {
  const std::optional<ReadingView::PointedWord> word = m_view.EnglishWordAt(viewportPoint);
  if (!word) return false;
  const LookupCard card = MakeLookupCard(m_dictionary.Get(), ToUtf8(word->text));
  // The same word at the same global place leaves a shown card untouched, so a repeated rest on an
  // unmoved pointer neither rebuilds nor moves it; this still counts as success.
  if (IsShown() && m_popup->Card().word == card.word &&
      m_wordArea == QRect(m_view.viewport()->mapToGlobal(word->area.topLeft()), word->area.size()))
    return true;
  m_popup->Show(card);
  m_wordArea = QRect(m_view.viewport()->mapToGlobal(word->area.topLeft()), word->area.size());
  PlaceBeside(m_wordArea);
  m_popup->show();
  m_popup->raise();
  return true;
}

void WordLookup::PlaceBeside(QRect wordArea) {
  const QSize size = m_popup->sizeHint().expandedTo(m_popup->minimumSizeHint());
  m_popup->resize(size);
  QScreen* screen = QGuiApplication::screenAt(wordArea.center());
  if (!screen) screen = m_view.screen();
  const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 4096, 4096);
  // Below the word, or above it when the screen ends first; never off the screen's sides.
  QPoint at(wordArea.left(), wordArea.bottom() + 1 + kGap);
  // Example: a word rect from y 700, 20 high, has bottom() 719, so the card's top would be 723;
  // with a card 150 high and the screen ending at 860, 873 overflows, and the card goes above at
  // 700 − 3 − 150 = 547.
  if (at.y() + size.height() > room.bottom()) at.setY(wordArea.top() - kGap - size.height());
  // std::max keeps the clamp's upper bound from falling below its lower when the card is wider
  // than the screen; it is then pinned to the left edge.
  at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - size.width())));
  // A card placed above may run off the top; it is then pushed down to the screen's top, even over
  // the word.
  at.setY(std::max(at.y(), room.top()));
  m_popup->move(at);
}

bool WordLookup::PointerStaysNear(QPoint globalPoint) const {
  const QRect card = m_popup ? m_popup->frameGeometry() : QRect();
  // The union covers the word, the card and the gap between them; the margin adds 14 pixels on
  // every side.
  const QRect near = m_wordArea.united(card).adjusted(-kNearMargin, -kNearMargin, kNearMargin, kNearMargin);
  return near.contains(globalPoint);
}

bool WordLookup::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseMove:
      if (watched == m_view.viewport()) {
        const QPoint point = static_cast<QMouseEvent*>(event)->position().toPoint();
        // Closing comes before the timer restarts, so a pointer that moved away can rest on
        // another word and open a new card.
        if (IsShown() && !PointerStaysNear(m_view.viewport()->mapToGlobal(point))) Close();
        // Moves with the left button held are selections and start no rest.
        if (m_hoverLookUp && m_hoverLookUp() && !(static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) {
          m_restPoint = point;
          m_rest.start();
        }
      }
      break;
    case QEvent::Leave:
      // Leaving the viewport cancels a pending rest; a shown card is not closed here.
      if (watched == m_view.viewport()) m_rest.stop();
      break;
    case QEvent::MouseButtonPress:
      // A click anywhere but on the card closes it; the click itself goes on.
      // The press reaches the window first, then its widgets: only widgets are looked at.
      if (IsShown()) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget != m_popup && !m_popup->isAncestorOf(widget)) Close();
      }
      break;
    case QEvent::KeyPress:
      if (watched == &m_view && IsShown() && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Close();
        // Esc is swallowed only when it closes a card; otherwise the view gets it as usual.
        return true;
      }
      break;
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
      if (watched == &m_view || watched == m_view.window()) Close();
      break;
    default:
      break;
  }
  // Every other event goes on to its target.
  return QObject::eventFilter(watched, event);
}

}  // namespace duvelin
