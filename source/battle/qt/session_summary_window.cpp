/*
 * Builds and shows the result dialog from a SummaryView, without making it modal.
 * BattleSummaryView turns a SessionSummary into that view. ShowSummary deletes the previous body
 * widget and builds a new one: a headline or the title, the lines, an optional scrolling list of
 * words with speak buttons, and a footer. It inserts the body above the close button and centres
 * the window over the given widget. The speak buttons call the function given to SetSpeaker only
 * when clicked, so the speaker can be set before or after ShowSummary. ShownLines reads the texts
 * back from the labels of the current body.
 */
#include "battle/qt/session_summary_window.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "common/qt/font_substitutions.h"
#include "common/qt/qt_text.h"

namespace duvelin {
namespace {

constexpr int kWidth = 460;
constexpr int kMaxListHeight = 260;

// Every label uses the window font at the given pixel size and wraps its text; a style sheet is
// applied only when one is given.
QLabel* Label(const std::string& text, QWidget* parent, int pixels, const char* style = nullptr) {
  auto* label = new QLabel(FromUtf8(text), parent);
  QFont font = WindowFont();
  font.setPixelSize(pixels);
  label->setFont(font);
  label->setWordWrap(true);
  if (style) label->setStyleSheet(QString::fromUtf8(style));
  return label;
}

}  // namespace

SummaryView BattleSummaryView(const SessionSummary& summary) {
  SummaryView view;
  view.headline = summary.result;
  // rfind from position 0 only tests whether the result starts with the text. A result beginning
  // "您获胜" is drawn green and any other result red.
  view.headlineWon = summary.result.rfind("您获胜", 0) == 0;
  // The counts line and the schedule footer appear only when at least one answer was given, while
  // the missed words are taken whatever the counts.
  if (summary.right + summary.wrong > 0) view.lines.push_back(summary.CountsLine());
  view.words = summary.missed;
  if (summary.right + summary.wrong > 0) view.footer = summary.ScheduleLine();
  return view;
}

SessionSummaryWindow::SessionSummaryWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SessionSummaryWindow"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // The dialog survives being closed, so the next ShowSummary can fill the same window again.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setModal(false);
  setFont(WindowFont());
  setStyleSheet(QStringLiteral("#SessionSummaryWindow{background:#fbf8ef;}"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 14, 18, 14);
  // This placeholder body means ShowSummary always has a widget to delete before it builds the
  // real one.
  m_body = new QWidget(this);
  layout->addWidget(m_body);
  auto* close = new QPushButton(QStringLiteral("关闭（按任意键）"), this);
  close->setObjectName(QStringLiteral("CloseSummary"));
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  layout->addWidget(close, 0, Qt::AlignRight);
  setFixedWidth(kWidth);
}

void SessionSummaryWindow::ShowSummary(const SummaryView& view, QWidget* over) {
  setWindowTitle(FromUtf8(view.title));
  // Deleting the old body also deletes its labels, buttons and list, and removes it from the
  // layout.
  delete m_body;
  m_body = new QWidget(this);
  auto* body = new QVBoxLayout(m_body);
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(8);
  if (!view.headline.empty()) {
    QLabel* headline = Label(view.headline, m_body, 26, view.headlineWon ? "color:#1f7a32;font-weight:bold;"
                                                                          : "color:#b3261e;font-weight:bold;");
    headline->setObjectName(QStringLiteral("Headline"));
    headline->setAlignment(Qt::AlignCenter);
    body->addWidget(headline);
  } else {
    // Without a headline, the title is repeated in the body as a smaller blue heading.
    body->addWidget(Label(view.title, m_body, 20, "color:#1d3f6e;font-weight:bold;"));
  }
  for (const std::string& line : view.lines) body->addWidget(Label(line, m_body, 15, "color:#222;"));
  if (!view.words.empty()) {
    body->addWidget(Label(view.wordsCaption, m_body, 14, "color:#6a4b12;font-weight:bold;"));
    // The list gets no parent here; setWidget below reparents it into the scroll area, while its
    // labels and buttons already have the list as parent.
    auto* list = new QWidget;
    auto* grid = new QGridLayout(list);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);
    int row = 0;
    for (const SummaryWord& word : view.words) {
      QLabel* english = Label(word.word, list, 15, "color:#1d3f6e;font-weight:bold;");
      english->setWordWrap(false);
      grid->addWidget(english, row, 0, Qt::AlignTop);
      grid->addWidget(Label(word.meaning, list, 13, "color:#333;"), row, 1, Qt::AlignTop);
      auto* speak = new QPushButton(QStringLiteral("朗读"), list);
      speak->setFixedWidth(56);
      speak->setFocusPolicy(Qt::NoFocus);
      // The word is captured by value, so each button keeps speaking its own word after `view` is
      // gone. With no speaker set, a click does nothing.
      connect(speak, &QPushButton::clicked, this, [this, text = word.word] {
        if (m_speak) m_speak(text);
      });
      grid->addWidget(speak, row, 2, Qt::AlignTop);
      ++row;
    }
    grid->setColumnStretch(1, 1);
    auto* scroll = new QScrollArea(m_body);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::StyledPanel);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:white;} QScrollArea > QWidget > QWidget{background:white;}"));
    // The list as wide as the window's inside, as tall as its rows up to a limit.
    const int listWidth = kWidth - 36 - 2 * scroll->frameWidth() - 18;
    // For example, with a 1-pixel frame the list is 460 − 36 − 2 − 18 = 404 pixels wide.
    list->setFixedWidth(listWidth);
    // Activating the grid at the fixed width first lets it report the height that the wrapped
    // meanings need.
    grid->activate();
    // The taller of the two measures is used, plus 4. For example, rows needing 180 pixels give
    // 184. The scroll area then takes 184 plus its frames, capped at 260, so longer lists scroll.
    const int listHeight = std::max(grid->totalHeightForWidth(listWidth), list->sizeHint().height()) + 4;
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    scroll->setFixedHeight(std::min(kMaxListHeight, listHeight + 2 * scroll->frameWidth()));
    body->addWidget(scroll);
  }
  if (!view.footer.empty()) body->addWidget(Label(view.footer, m_body, 13, "color:#555;"));
  // Inserting at index 0 keeps the body above the close button, which stays last in the layout.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_body);
  adjustSize();
  // When `over` is null or its geometry is invalid, the window is not moved.
  const QRect area = over ? over->frameGeometry() : QRect();
  if (area.isValid()) move(area.center() - QPoint(width() / 2, height() / 2));
  show();
  raise();
  activateWindow();
}

QStringList SessionSummaryWindow::ShownLines() const {
  QStringList lines;
  // findChildren searches recursively, so the word and meaning labels inside the scrolled list are
  // returned too.
  for (QLabel* label : m_body->findChildren<QLabel*>()) lines << label->text();
  return lines;
}

void SessionSummaryWindow::keyPressEvent(QKeyEvent* event) {
  // Any key closes, as a result shown on the screen would.
  if (event->modifiers() == Qt::NoModifier || event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace duvelin
