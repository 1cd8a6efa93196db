/*
 * Draws the tree's icons with QPainter, builds QTreeWidgetItems from MaterialTreeEntry records,
 * and tracks where the pointer rests so that material labels get a hover look and clicks on them
 * can be reported. Each item keeps its raw GBK text, entry kind and image index in three user
 * roles of column 0, so RelativePathOf, KindOf and ImageIndexOf read them back without decoding
 * the shown text again. The images are drawn as QImages, optionally ahead on a worker thread
 * started by PrepareImages, and turned into pixmaps once, on the first call to Image. Mouse move,
 * press and leave events all pass through UpdatePointerFlag before the base class handles them, so
 * the itemClicked handler reads a flag that matches the pointer's latest position.
 */
#include "reader/qt/material_tree_widget.h"

#include <QCursor>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <future>
#include <array>

#include "common/qt/qt_text.h"

namespace duvelin {
namespace {

// The per-item data slots in column 0: the entry's GBK bytes, kept because the shown text is a
// decoded copy; its TreeEntryKind as an int; and the index of the image it shows now.
constexpr int kGbkTextRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;

// A folder: its back with the tab, and its front, either closed or opened towards the viewer.
void DrawFolder(QPainter& p, bool open) {
  // Every drawing helper works in the kImageSize by kImageSize image space. The back, with its
  // tab, is drawn first, so that the front drawn afterwards covers its lower part.
  const QColor back(222, 170, 60), front(250, 206, 96), edge(150, 105, 20);
  p.setPen(QPen(edge, 1));
  p.setBrush(back);
  QPainterPath tab;
  tab.moveTo(3, 8);
  tab.lineTo(12, 8);
  tab.lineTo(15, 11);
  tab.lineTo(29, 11);
  tab.lineTo(29, 26);
  tab.lineTo(3, 26);
  tab.closeSubpath();
  p.drawPath(tab);
  if (open) {
    // A sheet standing in the folder, and the front tilted open.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7, 9, 18, 12));
    p.setBrush(front);
    // The flap is narrower at the top and shifted right at the bottom, so it reads as a front that
    // leans towards the viewer, in front of the white sheet.
    QPolygonF flap({QPointF(1, 15), QPointF(25, 15), QPointF(30, 27), QPointF(5, 27)});
    p.drawPolygon(flap);
  } else {
    p.setBrush(front);
    p.drawRect(QRectF(3, 14, 26, 13));
  }
}

// A sheet of text with a folded corner and lines of writing.
void DrawSheet(QPainter& p, const QColor& lines) {
  const QColor edge(90, 90, 110);
  p.setPen(QPen(edge, 1));
  p.setBrush(Qt::white);
  QPainterPath sheet;
  sheet.moveTo(7, 3);
  sheet.lineTo(20, 3);
  sheet.lineTo(26, 9);
  sheet.lineTo(26, 29);
  sheet.lineTo(7, 29);
  sheet.closeSubpath();
  p.drawPath(sheet);
  p.setBrush(QColor(215, 215, 225));
  p.drawPolygon(QPolygonF({QPointF(20, 3), QPointF(20, 9), QPointF(26, 9)}));
  p.setPen(QPen(lines, 1.5));
  // Lines of writing every 4 pixels, starting at y 12 and x 10.
  for (int y = 12; y <= 26; y += 4) p.drawLine(QPointF(10, y), QPointF(y == 26 ? 18 : 23, y));
}

// A green badge centred at (24, 24) in the lower right, drawn over whatever image was painted
// before it.
void DrawPlus(QPainter& p) {
  p.setPen(QPen(QColor(20, 110, 30), 1));
  p.setBrush(QColor(60, 180, 70));
  p.drawEllipse(QRectF(17, 17, 14, 14));
  p.setPen(QPen(Qt::white, 2.5));
  p.drawLine(QPointF(24, 20), QPointF(24, 28));
  p.drawLine(QPointF(20, 24), QPointF(28, 24));
}

// A wrench across a folder: putting the library in order.
void DrawWrench(QPainter& p) {
  p.setPen(QPen(QColor(70, 70, 80), 1));
  p.setBrush(QColor(160, 165, 175));
  // The rotation is confined between save and restore, so the painter's transform does not carry
  // over to later drawing.
  p.save();
  p.translate(22, 21);
  p.rotate(-45);
  p.drawRoundedRect(QRectF(-2, -1, 13, 4), 1.5, 1.5);
  p.drawEllipse(QRectF(-8, -4.5, 9, 11));
  p.setBrush(QColor(250, 206, 96));
  // A small rectangle in the folder's front colour, drawn over the ellipse of the wrench head.
  p.drawRect(QRectF(-6.5, -1.5, 4, 5));
  p.restore();
}

// An open book with a large letter: learning words.
void DrawBook(QPainter& p) {
  const QColor cover(40, 90, 170), page(255, 253, 240);
  p.setPen(QPen(cover.darker(140), 1));
  p.setBrush(cover);
  p.drawRoundedRect(QRectF(2, 7, 28, 20), 2, 2);
  p.setBrush(page);
  p.drawPolygon(QPolygonF({QPointF(4, 8), QPointF(15.5, 10), QPointF(15.5, 25), QPointF(4, 23)}));
  p.drawPolygon(QPolygonF({QPointF(28, 8), QPointF(16.5, 10), QPointF(16.5, 25), QPointF(28, 23)}));
  // A pixel size rather than a point size, so the letters fit the fixed 32-pixel image whatever
  // the screen's DPI.
  QFont font(QStringLiteral("sans-serif"));
  font.setPixelSize(11);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(200, 40, 40));
  p.drawText(QRectF(4, 10, 11, 13), Qt::AlignCenter, QStringLiteral("A"));
  p.setPen(QColor(40, 40, 40));
  p.drawText(QRectF(17, 10, 11, 13), Qt::AlignCenter, QStringLiteral("词"));
}

// Paints one image into a transparent, premultiplied ARGB QImage. Unlike a QPixmap, a QImage may
// be painted off the UI thread, which is what the PrepareImages worker relies on. An index that
// matches no case gives a fully transparent image.
QImage DrawImage(int index) {
  QImage image(MaterialTreeWidget::kImageSize, MaterialTreeWidget::kImageSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  switch (index) {
    case kImageCollapsed: DrawFolder(p, false); break;
    case kImageExpanded: DrawFolder(p, true); break;
    case kImagePlain: DrawSheet(p, QColor(70, 110, 190)); break;
    case kImageAddMaterial:
      DrawSheet(p, QColor(150, 150, 160));
      DrawPlus(p);
      break;
    case kImageManageMaterials:
      DrawFolder(p, false);
      DrawWrench(p);
      break;
    case kImageLearnWords: DrawBook(p); break;
    default: break;
  }
  // Painting is ended before the image is returned, so the caller receives a finished image and
  // not one still open on an active painter.
  p.end();
  return image;
}

using DrawnImages = std::array<QImage, MaterialTreeWidget::kImageCount>;

DrawnImages DrawImages() {
  DrawnImages drawn;
  // Slot i holds the image for index i, so Image(index) can look it up directly.
  for (int i = 0; i < MaterialTreeWidget::kImageCount; ++i) drawn[static_cast<size_t>(i)] = DrawImage(i);
  return drawn;
}

// The images drawn ahead on a thread of their own, when PrepareImages() was called.
std::shared_future<DrawnImages>& PreparedImages() {
  // A function-local static: it stays invalid (valid() is false) until PrepareImages assigns it,
  // and it is shared by every call.
  static std::shared_future<DrawnImages> prepared;
  return prepared;
}

// The same pixmap goes in for the Normal, Selected and Active modes, so the view's highlight
// leaves the icon unchanged. Image clamps the index first.
QIcon IconOf(int index) {
  // The selected image is always the normal one.
  QIcon icon;
  icon.addPixmap(MaterialTreeWidget::Image(index), QIcon::Normal);
  icon.addPixmap(MaterialTreeWidget::Image(index), QIcon::Selected);
  icon.addPixmap(MaterialTreeWidget::Image(index), QIcon::Active);
  return icon;
}

}  // namespace

MaterialTreeWidget::MaterialTreeWidget(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(1);
  setHeaderHidden(true);
  setIconSize(QSize(kImageSize, kImageSize));
  setIndentation(kIndent);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setMouseTracking(true);
  setExpandsOnDoubleClick(true);
  // Expanding or collapsing an item switches it between the closed and the open folder image.
  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { RefreshImage(item); });
  connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { RefreshImage(item); });
  connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    // Only a click on the label or the icon of a material opens it.
    if (m_materialPointer && item) emit materialClicked(item);
  });
  // Only the kind is filled in; the entry passed to DoubleClickActionFor keeps its other fields at
  // their defaults. The action goes out with the pointer's global screen position.
  connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    if (!item) return;
    MaterialTreeEntry entry;
    entry.kind = KindOf(item);
    const DoubleClickAction action = DoubleClickActionFor(entry);
    if (action != DoubleClickAction::None) emit actionRequested(action, QCursor::pos());
  });
}

void MaterialTreeWidget::PrepareImages() {
  // Starts at most once: a second call finds a valid future and does nothing. std::launch::async
  // forces a separate thread, and share() lets Image() take the result while the stored future
  // stays valid.
  if (!PreparedImages().valid()) PreparedImages() = std::async(std::launch::async, DrawImages).share();
}

void MaterialTreeWidget::FinishPreparedImages() {
  // Returns at once if PrepareImages never ran.
  if (PreparedImages().valid()) PreparedImages().wait();
}

const QPixmap& MaterialTreeWidget::Image(int index) {
  // Pixmaps belong to the UI thread: the drawn images become pixmaps here.
  static const std::array<QPixmap, kImageCount> images = [] {
    // After PrepareImages this blocks until the worker has finished and takes its images;
    // otherwise the images are drawn here, on the calling thread. The static initialiser runs
    // once, so later calls never touch the future.
    const DrawnImages drawn = PreparedImages().valid() ? PreparedImages().get() : DrawImages();
    std::array<QPixmap, kImageCount> pixmaps;
    for (size_t i = 0; i < drawn.size(); ++i) pixmaps[i] = QPixmap::fromImage(drawn[i]);
    return pixmaps;
  }();
  // Out-of-range indexes are clamped, not rejected: -1 gives image 0 and 9 gives image 5.
  return images.at(static_cast<size_t>(std::clamp(index, 0, kImageCount - 1)));
}

// An item without the role reads as 0, because an empty QVariant converts to 0.
int MaterialTreeWidget::ImageIndexOf(const QTreeWidgetItem* item) { return item->data(0, kImageRole).toInt(); }

TreeEntryKind MaterialTreeWidget::KindOf(const QTreeWidgetItem* item) {
  return static_cast<TreeEntryKind>(item->data(0, kKindRole).toInt());
}

// Walks from the item up to the root and inserts each text at the front, so the list runs root
// first: an item "b" under "a" gives {"a", "b"}. The stored GBK bytes are used, not the displayed
// text.
std::string MaterialTreeWidget::RelativePathOf(const QTreeWidgetItem* item) {
  std::vector<std::string> texts;
  for (const QTreeWidgetItem* at = item; at; at = at->parent()) {
    const QByteArray gbk = at->data(0, kGbkTextRole).toByteArray();
    texts.insert(texts.begin(), std::string(gbk.constData(), static_cast<size_t>(gbk.size())));
  }
  return MaterialRelativePath(texts);
}

void MaterialTreeWidget::Rebuild(const std::vector<MaterialTreeEntry>& entries) {
  // Repaints are held off while every item is replaced. m_hotItem is cleared first because clear()
  // deletes the items it could point to.
  setUpdatesEnabled(false);
  m_hotItem = nullptr;
  m_materialPointer = false;
  clear();
  for (const MaterialTreeEntry& entry : entries) AddEntry(entry, nullptr);
  setUpdatesEnabled(true);
}

void MaterialTreeWidget::AddEntry(const MaterialTreeEntry& entry, QTreeWidgetItem* parent) {
  // The new item belongs to its parent item or, at the top level, to the tree, which deletes it on
  // clear().
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
  item->setText(0, FromGbk(entry.text));
  item->setToolTip(0, FromGbk(entry.text));  // the whole title, which a narrow column cuts
  // The byte array is built with an explicit size, so every byte of the text is kept as it is.
  item->setData(0, kGbkTextRole, QByteArray(entry.text.data(), static_cast<qsizetype>(entry.text.size())));
  item->setData(0, kKindRole, static_cast<int>(entry.kind));
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  // Children are added recursively, depth first, so the whole subtree exists below this item.
  for (const MaterialTreeEntry& child : entry.children) AddEntry(child, item);
  // Each item starts with its collapsed image, since new items are not expanded.
  item->setData(0, kImageRole, entry.ImageIndex(ExpandState::Collapsed));
  item->setIcon(0, IconOf(entry.ImageIndex(ExpandState::Collapsed)));
}

void MaterialTreeWidget::RefreshImage(QTreeWidgetItem* item) {
  // Leaves keep the image AddEntry gave them; only items with children switch between the two
  // folder images.
  if (item->childCount() == 0) return;
  const int index = item->isExpanded() ? kImageExpanded : kImageCollapsed;
  item->setData(0, kImageRole, index);
  item->setIcon(0, IconOf(index));
}

// Builds a style option the way the view would to paint the row, then asks the style for the icon
// and text rectangles. The label is trimmed to the text's width plus a focus margin on each side,
// so blank space right of a short title does not count: with a focus margin of 2, the margin is 3,
// and a 60-pixel title gives a 66-pixel label. The result is clipped to the row.
QRect MaterialTreeWidget::LabelAndIconRect(const QTreeWidgetItem* item) const {
  const QModelIndex index = indexFromItem(item);
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect = visualRect(index);
  option.index = index;
  option.features |= QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
  option.text = item->text(0);
  option.icon = item->icon(0);
  option.decorationSize = iconSize();
  const QRect icon = style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
  QRect label = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
  const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, this) + 1;
  label.setWidth(QFontMetrics(item->font(0)).horizontalAdvance(option.text) + 2 * margin);
  return icon.united(label).intersected(option.rect);
}

void MaterialTreeWidget::UpdatePointerFlag(QPoint viewportPoint) {
  QTreeWidgetItem* item = itemAt(viewportPoint);
  // A pointer over an item's row but outside its icon and label does not count as being on the
  // entry.
  const bool onEntry = item && LabelAndIconRect(item).contains(viewportPoint);
  const bool material = onEntry && IsMaterialPointerEntry(item->data(0, kGbkTextRole).toByteArray().toStdString());
  QTreeWidgetItem* hot = material ? item : nullptr;
  m_materialPointer = material;
  // m_materialPointer is already updated. The font and the cursor change only when the hot item
  // changes, not on every move.
  if (hot == m_hotItem) return;
  // The hot-tracking look: the pointed material's label is underlined, with a hand pointer.
  if (m_hotItem) {
    QFont plain = m_hotItem->font(0);
    plain.setUnderline(false);
    m_hotItem->setFont(0, plain);
  }
  m_hotItem = hot;
  if (m_hotItem) {
    QFont underlined = m_hotItem->font(0);
    underlined.setUnderline(true);
    m_hotItem->setFont(0, underlined);
    // The cursor is set on the viewport, since that widget receives the mouse events.
    viewport()->setCursor(Qt::PointingHandCursor);
  } else {
    viewport()->unsetCursor();
  }
}

void MaterialTreeWidget::mouseMoveEvent(QMouseEvent* event) {
  UpdatePointerFlag(event->position().toPoint());
  QTreeWidget::mouseMoveEvent(event);
}

void MaterialTreeWidget::mousePressEvent(QMouseEvent* event) {
  // A press always comes with the pointer where it is; the flag follows it even when no move
  // was reported before.
  UpdatePointerFlag(event->position().toPoint());
  QTreeWidget::mousePressEvent(event);
}

void MaterialTreeWidget::leaveEvent(QEvent* event) {
  // A point outside the viewport, where itemAt finds nothing, so leaving the widget removes the
  // underline and the hand cursor.
  UpdatePointerFlag(QPoint(-1, -1));
  QTreeWidget::leaveEvent(event);
}

}  // namespace duvelin
