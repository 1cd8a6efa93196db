/*
 * Shows a document as read-only, selectable text in a QPlainTextEdit and converts between the
 * widget's blocks and columns and the positions of a ViewPositionMap, which holds the lines and
 * their UTF-8 view text. The caret may stand beyond a line's end: m_virtualColumns counts those
 * extra cells, the real caret is hidden while any exist, and paintEvent draws a thin bar in its
 * place. m_keepVirtualColumns wraps the caret moves the class makes itself, because any other
 * cursorPositionChanged resets the extra cells to zero. Words are picked either at the caret or
 * under the pointer; the pointer's cell is asked of QCursor when needed, while mouse moves record
 * the last cell for LastPointedWord.
 */
#include "reader/qt/reading_view.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

#include "common/qt/qt_text.h"

namespace duvelin {
namespace {

// The plain strip left of the text: no line numbers.
class GutterStrip final : public QWidget {
 public:
  // Clicks and moves on the strip pass through to the widget underneath.
  explicit GutterStrip(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Filled with the palette's Button colour.
    painter.fillRect(rect(), palette().color(QPalette::Button));
  }
};

// Latin letters only: the dictionary is English; a Chinese character is no word of it.
bool IsEnglishLetter(QChar c) { return c.isLetter() && c.unicode() < 0x0250; }
// U+2019 is the typographic right single quotation mark, often used as an apostrophe.
bool IsApostrophe(QChar c) { return c == QLatin1Char('\'') || c == QChar(0x2019); }
// U+2010 is the Unicode hyphen and U+2011 the non-breaking hyphen.
bool IsHyphen(QChar c) { return c == QLatin1Char('-') || c == QChar(0x2010) || c == QChar(0x2011); }

}  // namespace

ReadingView::ReadingView(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setUndoRedoEnabled(false);
  QFont font(QStringLiteral("宋体"));
  font.setPixelSize(16);
  setFont(font);
  QPalette colours = palette();
  colours.setColor(QPalette::Text, Qt::black);
  setPalette(colours);
  // Leaves a strip of kGutterWidth on the left outside the viewport; resizeEvent places the gutter
  // widget there.
  setViewportMargins(kGutterWidth, 0, 0, 0);
  viewport()->setMouseTracking(true);  // where the pointer rests, for the new-word button
  m_gutter = new GutterStrip(this);
  // Any caret move not made inside this class drops the columns beyond the line's end.
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
    if (!m_keepVirtualColumns) SetVirtualColumns(0);
  });
  // The caret starts hidden, with a width of 0.
  SetCaret(Caret::Hidden);
}

void ReadingView::SetLines(const LineList& lines) {
  m_map = ViewPositionMap(lines);
  // Replacing the text moves the caret to the start, so the virtual columns are reset to match.
  setPlainText(FromUtf8(m_map.ViewTextUtf8()));
  SetVirtualColumns(0);
}

void ReadingView::ReplaceLine(std::int32_t line, std::string gbkText) {
  // Out-of-range line numbers are ignored.
  if (line < 0 || line >= m_map.LineCount()) return;
  const ViewPoint caret = CaretPoint();
  const int vertical = verticalScrollBar()->value();
  m_map.ReplaceLine(line, std::move(gbkText));
  // Selects the block's text from its start to its end, without the block separator, so insertText
  // replaces only that line and the other blocks keep their layout.
  QTextCursor edit(document()->findBlockByNumber(line));
  edit.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  edit.insertText(FromUtf8(m_map.LineUtf8(line)));
  // The caret is restored by line and column, not by absolute position, because a change in the
  // line's length shifts every position after it.
  SetCaretPoint(caret);
  verticalScrollBar()->setValue(vertical);
}

void ReadingView::AppendLine(std::string_view gbkLine) {
  // The whole map and the document text are rebuilt from a copy of every line plus the new one.
  LineList lines = Lines();
  lines.emplace_back(gbkLine);
  m_map = ViewPositionMap(std::move(lines));
  ShowMapKeepingCaret();
}

void ReadingView::ShowMapKeepingCaret() {
  const ViewPoint caret = CaretPoint();
  const int vertical = verticalScrollBar()->value();
  setPlainText(FromUtf8(m_map.ViewTextUtf8()));
  SetCaretPoint(caret);
  verticalScrollBar()->setValue(vertical);
}

LineList ReadingView::Lines() const {
  LineList lines;
  lines.reserve(static_cast<size_t>(m_map.LineCount()));
  for (std::int32_t i = 0; i < m_map.LineCount(); ++i) lines.push_back(m_map.Line(i));
  return lines;
}

void ReadingView::SetCaret(Caret caret) {
  m_caret = caret;
  UpdateCaretWidth();
}

void ReadingView::UpdateCaretWidth() {
  // The view is read-only but selectable by keyboard, so it keeps a caret; its width decides
  // whether one is seen. Past a line's end the caret is drawn by paintEvent instead.
  setCursorWidth(m_caret == Caret::Shown && m_virtualColumns == 0 ? 1 : 0);
  viewport()->update();
}

void ReadingView::SetVirtualColumns(int columns) {
  // An unchanged count returns early and skips the repaint.
  if (columns == m_virtualColumns) return;
  m_virtualColumns = columns;
  UpdateCaretWidth();
}

ViewPoint ReadingView::CaretPoint() const {
  const QTextCursor cursor = textCursor();
  // Virtual columns count only when the caret stands at a block's end: at the end of "abcde" with
  // 3 of them, the column is 8.
  return {cursor.blockNumber(), cursor.positionInBlock() + (cursor.atBlockEnd() ? m_virtualColumns : 0)};
}

QTextCursor ReadingView::CursorAt(ViewPoint point) const {
  // Both values are clamped. block.length() includes the block separator, so length minus 1 is the
  // line's end: for "abc", length 4, column 10 becomes 3.
  QTextBlock block = document()->findBlockByNumber(std::clamp(point.line, 0, document()->blockCount() - 1));
  QTextCursor cursor(block);
  cursor.setPosition(block.position() + std::clamp(point.column, 0, block.length() - 1));
  return cursor;
}

void ReadingView::SetCaretPoint(ViewPoint point) {
  QTextCursor cursor = CursorAt(point);
  // How far the requested column lies beyond where the cursor could stand: column 8 on "abcde"
  // gives 5 minus... past = 8 − 5 = 3. A line beyond the document gives 0.
  const int past = point.line < document()->blockCount() ? point.column - cursor.positionInBlock() : 0;
  // The flag keeps the cursorPositionChanged handler from resetting the virtual columns during
  // this move.
  m_keepVirtualColumns = true;
  setTextCursor(cursor);
  m_keepVirtualColumns = false;
  SetVirtualColumns(std::max(past, 0));
}

ViewPoint ReadingView::CaretOrSelectionStart() const {
  const QTextCursor cursor = textCursor();
  if (!cursor.hasSelection()) return CaretPoint();
  // With a selection, the start is converted to block and column directly; virtual columns do not
  // apply.
  const QTextBlock block = document()->findBlock(cursor.selectionStart());
  return {block.blockNumber(), cursor.selectionStart() - block.position()};
}

// At least 1, so that the divisions by the cell width never divide by zero.
qreal ReadingView::CellWidth() const { return std::max<qreal>(1.0, QFontMetricsF(font()).averageCharWidth()); }

// Starts at the first visible block and walks down until y falls inside a block. Block geometry is
// moved by contentOffset into viewport coordinates.
ViewPoint ReadingView::CellAt(QPoint viewportPoint) const {
  const QPointF offset = contentOffset();
  const qreal x = viewportPoint.x(), y = viewportPoint.y();
  QTextBlock block = firstVisibleBlock();
  if (!block.isValid()) block = document()->firstBlock();
  QRectF area = blockBoundingGeometry(block).translated(offset);
  while (y >= area.bottom() && block.next().isValid()) {
    block = block.next();
    area = blockBoundingGeometry(block).translated(offset);
  }
  // At least 1, so points below an empty document still give line numbers from 1 upwards.
  const std::int32_t lineCount = std::max(m_map.LineCount(), 1);
  if (y >= area.bottom()) {
    // Below the text: the rows go on as lines past the last one.
    const qreal rowHeight = std::max<qreal>(1.0, QFontMetricsF(font()).lineSpacing());
    // For 10 lines, a row height of 20 and a y 45 pixels below the text, below is 2 and the line
    // is 12.
    const auto below = static_cast<std::int32_t>(std::floor((y - area.bottom()) / rowHeight));
    return {lineCount + below, std::max(0, static_cast<int>(std::floor(x / CellWidth())))};
  }
  const QTextLayout* layout = block.layout();
  const qreal layoutX = x - area.left(), layoutY = y - area.top();
  int row = 0;
  while (row + 1 < layout->lineCount() && layoutY >= layout->lineAt(row).y() + layout->lineAt(row).height()) ++row;
  const std::int32_t line = block.blockNumber();
  // A block without a laid-out row gives column 0.
  if (layout->lineCount() == 0) return {line, 0};
  const QTextLine textLine = layout->lineAt(row);
  const bool lastRow = row == layout->lineCount() - 1;
  const qreal rowEnd = textLine.x() + textLine.naturalTextWidth();
  int column = 0;
  if (layoutX < textLine.x()) {
    column = textLine.textStart();
  } else if (layoutX >= rowEnd) {
    if (lastRow) {
      // Past the line's end the cells go on, one column each.
      column = textLine.textStart() + textLine.textLength() +
               static_cast<int>(std::floor((layoutX - rowEnd) / CellWidth()));
    } else {
      // Right of a wrapped row: its last character, since the line goes on in the next row.
      column = std::max(textLine.textStart(), textLine.textStart() + textLine.textLength() - 1);
    }
  } else {
    // CursorOnCharacter picks the character under x rather than the nearest gap between
    // characters.
    column = textLine.xToCursor(layoutX, QTextLine::CursorOnCharacter);
  }
  return {line, std::max(column, 0)};
}

std::optional<ViewPoint> ReadingView::PointerCell() const {
  // Asked of the pointer itself when needed: the view may have moved or been covered since the
  // last mouse event.
  const QPoint global = QCursor::pos();
  const QPoint local = viewport()->mapFromGlobal(global);
  if (!viewport()->isVisible() || !viewport()->rect().contains(local)) return std::nullopt;
  // The viewport may be inside the widget's rectangle yet covered by another window; then there is
  // no pointer cell.
  if (QApplication::widgetAt(global) != viewport()) return std::nullopt;
  return CellAt(local);
}

std::int32_t ReadingView::PositionOf(ViewPoint point) const {
  // A place right of a line's end counts as the line's end, so that pointing past the end of a
  // short line names that line and not one further down.
  if (point.line >= 0 && point.line < m_map.LineCount())
    point.column = std::min(point.column, m_map.Utf16Length(point.line));
  return m_map.PositionAt(point);
}

std::int32_t ReadingView::CurrentPosition(PickingMode picking) const {
  if (picking == PickingMode::ByMouse)
    if (std::optional<ViewPoint> cell = PointerCell()) return PositionOf(*cell);
  return PositionOf(CaretOrSelectionStart());
}

std::string ReadingView::WordAt(ViewPoint point) const {
  if (point.line < 0 || point.line >= m_map.LineCount()) return {};
  // The map converts the view column into a byte column of the stored line for EditorWordAt.
  return EditorWordAt(m_map.Line(point.line), m_map.ByteColumn(point.line, point.column));
}

// Tests the characters on both sides of the caret place nearest the point against their drawn
// boxes. If the point lies on a Latin letter, the word spreads left and right over letters and
// joining marks: in "a well-known word", a point on "k" gives "well-known". The area runs from the
// left edge of the first character to the caret place after the last one.
std::optional<ReadingView::PointedWord> ReadingView::EnglishWordAt(QPoint viewportPoint) const {
  const QTextCursor near = cursorForPosition(viewportPoint);
  const QTextBlock block = near.block();
  const QString text = block.text();
  const int blockStart = block.position();
  auto edgeRect = [&](int column) {
    QTextCursor cursor(document());
    cursor.setPosition(blockStart + column);
    return cursorRect(cursor);
  };
  // The character the point lies on: the one before or after the nearest caret place.
  int hit = -1;
  for (int column : {near.positionInBlock() - 1, near.positionInBlock()}) {
    if (column < 0 || column >= text.size()) continue;
    const QRect left = edgeRect(column);
    const QRect right = edgeRect(column + 1);
    const bool sameRow = left.top() == right.top();
    // When the next caret place is on another visual row, its left edge is not this character's
    // right edge, so the character's advance width is used instead.
    const int rightEdge = sameRow ? right.left() : left.left() + fontMetrics().horizontalAdvance(text.at(column));
    if (viewportPoint.x() >= left.left() && viewportPoint.x() < rightEdge && viewportPoint.y() >= left.top() &&
        viewportPoint.y() < left.bottom() + 1) {
      hit = column;
      break;
    }
  }
  if (hit < 0 || !IsEnglishLetter(text.at(hit))) return std::nullopt;
  // Inner apostrophes and hyphens join letters on both sides.
  auto joins = [&](int column) {
    return column > 0 && column + 1 < text.size() && (IsApostrophe(text.at(column)) || IsHyphen(text.at(column))) &&
           IsEnglishLetter(text.at(column - 1)) && IsEnglishLetter(text.at(column + 1));
  };
  int start = hit;
  while (start > 0 && (IsEnglishLetter(text.at(start - 1)) || joins(start - 1))) --start;
  int end = hit + 1;
  while (end < text.size() && (IsEnglishLetter(text.at(end)) || joins(end))) ++end;
  const QRect first = edgeRect(start);
  const QRect last = edgeRect(end);
  // On one row the area runs from the first character's left edge to the end caret's left edge;
  // across a wrap it is the union of the two caret rectangles.
  QRect area = first.top() == last.top() ? QRect(QPoint(first.left(), first.top()), QPoint(last.left(), first.bottom()))
                                         : first.united(last);
  return PointedWord{text.mid(start, end - start), area};
}

std::string ReadingView::WordUnderPointer() const {
  std::optional<ViewPoint> cell = PointerCell();
  return cell ? WordAt(*cell) : std::string();
}

// Uses the cell from the last mouse move, which may be out of date by now.
std::string ReadingView::LastPointedWord() const { return m_lastPointerCell ? WordAt(*m_lastPointerCell) : std::string(); }

void ReadingView::mouseMoveEvent(QMouseEvent* event) {
  // The viewport's mouse tracking delivers moves even with no button pressed.
  m_lastPointerCell = CellAt(event->position().toPoint());
  QPlainTextEdit::mouseMoveEvent(event);
}

std::string ReadingView::PickedWord(PickingMode picking) const {
  // A selection takes priority over either picking mode.
  if (HasSelection()) return SelectedText();
  return picking == PickingMode::ByCaret ? WordAtCaret() : WordUnderPointer();
}

std::string ReadingView::SelectedText() const {
  QString text = textCursor().selectedText();
  // selectedText() puts U+2029 between blocks; it becomes CRLF before the conversion to GBK.
  text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  return ToGbk(text);
}

void ReadingView::SelectSpan(TextSpan span) {
  // The map turns the span into view points; the anchor goes at the start and the cursor position
  // at the end.
  const ViewSelection selection = m_map.SelectionFor(span);
  QTextCursor cursor = CursorAt(selection.start);
  cursor.setPosition(CursorAt(selection.end).position(), QTextCursor::KeepAnchor);
  setTextCursor(cursor);
}

int ReadingView::ColumnsPastEnd(QPoint viewportPoint, const QTextCursor& cursor) const {
  if (!cursor.atBlockEnd()) return 0;
  // A click right of a line's end stands at the nearest cell boundary out there.
  const QTextBlock block = cursor.block();
  const QTextLayout* layout = block.layout();
  if (!layout || layout->lineCount() == 0) return 0;
  const QTextLine last = layout->lineAt(layout->lineCount() - 1);
  const QRectF area = blockBoundingGeometry(block).translated(contentOffset());
  const qreal rowEnd = area.left() + last.x() + last.naturalTextWidth();
  // Counts only on the vertical band of the block's last visual row and to the right of its text.
  if (viewportPoint.y() < area.top() + last.y() || viewportPoint.y() >= area.bottom() || viewportPoint.x() <= rowEnd)
    return 0;
  // Rounded to the nearest cell boundary: with the row ending at x 50, cells 8 wide and a click at
  // 63, 13 / 8 = 1.625 gives 2.
  return static_cast<int>(std::lround((viewportPoint.x() - rowEnd) / CellWidth()));
}

void ReadingView::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // A right click moves the caret to the clicked place, including any virtual columns, and drops
  // any selection before the menu is asked for. The base handler is not called.
  if (event->button() == Qt::RightButton) {
    const QTextCursor cursor = cursorForPosition(at);
    m_keepVirtualColumns = true;
    setTextCursor(cursor);
    m_keepVirtualColumns = false;
    SetVirtualColumns(ColumnsPastEnd(at, cursor));
    emit menuRequested(event->globalPosition().toPoint());
    event->accept();
    return;
  }
  QPlainTextEdit::mousePressEvent(event);
  // Applies only to a plain click; a drag that selects leaves the virtual columns at 0, as the
  // cursor handler reset them.
  if (event->button() == Qt::LeftButton && !textCursor().hasSelection())
    SetVirtualColumns(ColumnsPastEnd(at, textCursor()));
}

void ReadingView::mouseDoubleClickEvent(QMouseEvent* event) {
  QPlainTextEdit::mouseDoubleClickEvent(event);
  // Emitted after the base handler has selected the word under the point.
  if (event->button() == Qt::LeftButton) emit doubleClicked(event->position().toPoint());
}

void ReadingView::keyPressEvent(QKeyEvent* event) {
  // The keypad modifier is ignored, so keypad arrow keys act like the ordinary ones.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (modifiers == Qt::NoModifier) {
    const QTextCursor cursor = textCursor();
    // The caret may walk on to the right of a line's end, and back.
    if (event->key() == Qt::Key_Right && !cursor.hasSelection() && cursor.atBlockEnd()) {
      SetVirtualColumns(m_virtualColumns + 1);
      event->accept();
      return;
    }
    // Left takes back virtual columns before the caret moves into the text.
    if (event->key() == Qt::Key_Left && m_virtualColumns > 0) {
      SetVirtualColumns(m_virtualColumns - 1);
      event->accept();
      return;
    }
  }
  QPlainTextEdit::keyPressEvent(event);
}

void ReadingView::contextMenuEvent(QContextMenuEvent* event) {
  // Mouse menus are already requested from mousePressEvent; only keyboard requests are emitted
  // here. Either way the event is accepted, so the default menu never shows.
  if (event->reason() == QContextMenuEvent::Keyboard) emit menuRequested(event->globalPos());
  event->accept();
}

void ReadingView::paintEvent(QPaintEvent* event) {
  QPlainTextEdit::paintEvent(event);
  if (m_caret != Caret::Shown || m_virtualColumns == 0 || textCursor().hasSelection()) return;
  // cursorRect() is at the line's end; the bar goes virtual columns times the cell width further
  // right: 3 columns of 8 pixels put it 24 pixels out.
  const QRect end = cursorRect();
  const int x = end.left() + static_cast<int>(std::lround(m_virtualColumns * CellWidth()));
  QPainter painter(viewport());
  painter.fillRect(QRect(x, end.top(), 1, end.height()), palette().color(QPalette::Text));
}

void ReadingView::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  const QRect inside = contentsRect();
  // Places the gutter in the left margin set by setViewportMargins, over the full inner height.
  m_gutter->setGeometry(inside.left(), inside.top(), kGutterWidth, inside.height());
}

}  // namespace duvelin
