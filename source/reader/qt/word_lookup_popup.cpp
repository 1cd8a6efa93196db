/*
 * Builds the look-up card as a frameless tool-tip window that never takes the keyboard focus, and
 * refills it for each look-up. The constructor lays out a header with word and phonetic, a note
 * line, a wrapping meaning, a row of coloured exam-book tags and the two buttons, whose clicks are
 * only forwarded as signals. Show copies the card, hides the lines the card leaves empty, rebuilds
 * the tag row and resets the add button. MarkAdded flips that button after the owner's answer, and
 * ShownText reads back what the labels hold.
 */
#include "reader/qt/word_lookup_popup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "common/qt/font_substitutions.h"
#include "common/qt/qt_text.h"

namespace duvelin {
namespace {

// Upper bound of the meaning's width in pixels; Show keeps it at 160 at least.
constexpr int kMeaningWidth = 330;

// One colour per book, from the easiest to the hardest.
QString TagColour(const QString& caption) {
  static const std::pair<const char*, const char*> kColours[] = {
      {"中考", "#3f8f4f"}, {"高考", "#2f7f8f"}, {"四级", "#2f6fbf"}, {"六级", "#4f5fbf"},
      {"考研", "#7f4fbf"}, {"雅思", "#bf4f7f"}, {"托福", "#bf6f2f"}, {"GRE", "#8f3f3f"}};
  // The whole caption must match; a book not listed falls to the grey below.
  for (const auto& [book, colour] : kColours)
    if (caption == QString::fromUtf8(book)) return QString::fromLatin1(colour);
  return QStringLiteral("#666666");
}

QFont PhoneticFont() {
  // DejaVu Sans holds every IPA sign the data uses; the Chinese fonts lack several (ʃ ʒ ɜ ˈ).
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(13);
  return font;
}

}  // namespace

WordLookupPopup::WordLookupPopup(QWidget* parent)
    : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
  // The style sheet's #WordLookupPopup selector matches this name, so only the frame gets the
  // background and border, not the labels inside.
  setObjectName(QStringLiteral("WordLookupPopup"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setFrameShape(QFrame::NoFrame);
  // The disabled button style is the look the add button takes once MarkAdded(true) disables it.
  setStyleSheet(QStringLiteral(
      "#WordLookupPopup{background:#fffdf6;border:1px solid #b9a978;}"
      "QLabel{background:transparent;color:#222;}"
      "QPushButton{background:#f3ecd6;border:1px solid #b9a978;border-radius:3px;padding:3px 10px;}"
      "QPushButton:hover{background:#ffe9a8;}"
      "QPushButton:disabled{color:#6a8f5a;background:#eef3e8;border-color:#a8c09a;}"));
  QFont base = WindowFont();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 9, 12, 10);
  layout->setSpacing(5);

  auto* head = new QHBoxLayout;
  head->setSpacing(10);
  m_word = new QLabel(this);
  QFont wordFont(QStringLiteral("DejaVu Sans"));
  wordFont.setPixelSize(18);
  wordFont.setBold(true);
  m_word->setFont(wordFont);
  m_word->setStyleSheet(QStringLiteral("color:#1d3f6e;"));
  m_phonetic = new QLabel(this);
  m_phonetic->setFont(PhoneticFont());
  m_phonetic->setStyleSheet(QStringLiteral("color:#7a5a1e;"));
  head->addWidget(m_word);
  // AlignBaseline puts the smaller phonetic on the word's baseline.
  head->addWidget(m_phonetic, 0, Qt::AlignBaseline);
  head->addStretch(1);
  layout->addLayout(head);

  m_note = new QLabel(this);
  QFont noteFont = base;
  noteFont.setPixelSize(12);
  m_note->setFont(noteFont);
  m_note->setStyleSheet(QStringLiteral("color:#777;"));
  layout->addWidget(m_note);

  m_meaning = new QLabel(this);
  QFont meaningFont = base;
  meaningFont.setPixelSize(14);
  m_meaning->setFont(meaningFont);
  // Wrapping works with the fixed width Show sets, so a long meaning breaks into lines.
  m_meaning->setWordWrap(true);
  layout->addWidget(m_meaning);

  // The tags sit in a widget of their own so the whole row can be hidden when a card has no books.
  m_tags = new QWidget(this);
  m_tagRow = new QHBoxLayout(m_tags);
  m_tagRow->setContentsMargins(0, 2, 0, 2);
  m_tagRow->setSpacing(4);
  layout->addWidget(m_tags);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  m_speak = new QPushButton(QStringLiteral("朗读"), this);
  m_add = new QPushButton(QStringLiteral("加入生词本"), this);
  for (QPushButton* button : {m_speak, m_add}) {
    // The buttons take no focus either, so clicking them leaves the keyboard with the view.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(base);
    button->setCursor(Qt::PointingHandCursor);
    buttons->addWidget(button);
  }
  buttons->addStretch(1);
  layout->addLayout(buttons);
  connect(m_speak, &QPushButton::clicked, this, &WordLookupPopup::speakClicked);
  connect(m_add, &QPushButton::clicked, this, &WordLookupPopup::addClicked);
}

void WordLookupPopup::Show(const LookupCard& card) {
  m_card = card;
  m_word->setText(FromUtf8(card.found ? card.headword : card.word));
  m_phonetic->setText(card.phonetic.empty() ? QString() : QStringLiteral("/%1/").arg(FromUtf8(card.phonetic)));
  m_phonetic->setVisible(!card.phonetic.empty());
  m_note->setText(FromUtf8(card.formNote));
  m_note->setVisible(!card.formNote.empty());
  // A word not in the dictionary gets a fixed message in a muted colour instead of a meaning.
  m_meaning->setText(card.found ? FromUtf8(card.meaning) : QStringLiteral("词典中没有找到"));
  m_meaning->setStyleSheet(card.found ? QString() : QStringLiteral("color:#996;"));
  // As wide as a short meaning needs; a long one wraps at kMeaningWidth.
  const int natural = m_meaning->fontMetrics().horizontalAdvance(m_meaning->text()) + 4;
  m_meaning->setFixedWidth(std::clamp(natural, 160, kMeaningWidth));

  // takeAt(0) until null empties the row, deleting each old tag label and last time's stretch
  // item; without this, tags of earlier cards would pile up.
  while (QLayoutItem* item = m_tagRow->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  // SkipEmptyParts drops runs of spaces, so an empty books string gives no tags and the row is
  // hidden.
  const QStringList books = FromUtf8(card.books).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (const QString& book : books) {
    auto* tag = new QLabel(book, m_tags);
    QFont tagFont = WindowFont();
    tagFont.setPixelSize(11);
    tag->setFont(tagFont);
    tag->setStyleSheet(QStringLiteral("color:white;background:%1;border-radius:3px;padding:1px 5px;").arg(TagColour(book)));
    m_tagRow->addWidget(tag);
  }
  // The stretch keeps the tags packed to the left.
  m_tagRow->addStretch(1);
  m_tags->setVisible(!books.isEmpty());
  // Each new card starts with the add button enabled, whatever the previous card's state.
  MarkAdded(false);
  // The card's size follows the lines just shown or hidden before WordLookup reads its size hint.
  adjustSize();
}

void WordLookupPopup::MarkAdded(bool added) {
  m_add->setEnabled(!added);
  m_add->setText(added ? QStringLiteral("已加入生词本") : QStringLiteral("加入生词本"));
}

QString WordLookupPopup::ShownText() const {
  QStringList parts{m_word->text()};
  for (QLabel* label : {m_phonetic, m_note, m_meaning})
    if (!label->isHidden() && !label->text().isEmpty()) parts << label->text();
  QStringList tags;
  // The old tag labels were deleted in Show, so only the current card's tags are found.
  for (QLabel* tag : m_tags->findChildren<QLabel*>()) tags << tag->text();
  if (!tags.isEmpty()) parts << tags.join(QLatin1Char(' '));
  parts << m_speak->text() << m_add->text();
  // Example: a card with word, phonetic and meaning but no note or tags joins five parts:
  // word|/phonetic/|meaning|speak caption|add caption.
  return parts.join(QLatin1Char('|'));
}

}  // namespace duvelin
