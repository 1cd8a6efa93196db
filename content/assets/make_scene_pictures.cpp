// Draws the pictures of the adventure's places into the program folder's img\ as
// scene_<place>.jpg: each shows its subject (the town's street, the shop's counter, the maze's
// torches, the tower) in a 4:3 frame that a scene page shows beside its text, so that a band of
// 121 pixels still shows the whole subject. Everything is painted here; nothing is taken from
// elsewhere.
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <random>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// All helpers and scenes draw in these pixel coordinates, with y growing downwards; 480 by 360 is
// the 4:3 frame, so a picture scaled to a band 121 pixels high is about 161 wide.
constexpr int kWidth = 480, kHeight = 360;

// Fills the whole canvas with a top-to-bottom gradient. fillRect leaves the painter's pen and
// brush as they were, so the following shapes keep whatever state the scene set.
void Sky(QPainter& p, QColor top, QColor bottom) {
  QLinearGradient sky(0, 0, 0, kHeight);
  sky.setColorAt(0, top);
  sky.setColorAt(1, bottom);
  p.fillRect(QRect(0, 0, kWidth, kHeight), sky);
}

// Fades from `color` at the centre to the same colour at zero alpha on the rim, so the disc has no
// visible edge. It leaves the pen off and the brush set to the gradient, so a caller must set its
// own brush before its next fill.
void Glow(QPainter& p, QPointF at, double radius, QColor color) {
  QRadialGradient glow(at, radius);
  glow.setColorAt(0, color);
  QColor clear = color;
  clear.setAlpha(0);
  glow.setColorAt(1, clear);
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(at, radius, radius);
}

// The halo is 2.6 times the disc's radius at alpha 110: a sun of radius 22 gets a halo of radius
// 57.2. The disc relies on the pen that Glow just switched off.
void Sun(QPainter& p, QPointF at, double radius, QColor color) {
  Glow(p, at, radius * 2.6, QColor(color.red(), color.green(), color.blue(), 110));
  p.setBrush(color);
  p.drawEllipse(at, radius, radius);
}

// A line of hills from `base` with a gentle wave.
void Hills(QPainter& p, double base, double height, double phase, QColor color) {
  // The outline starts at the bottom-left corner and ends at the bottom-right one; filling closes
  // it along the bottom edge.
  QPainterPath path(QPointF(0, kHeight));
  // One point every 8 pixels, x = 0 to 480 inclusive, so 61 points. The first factor lies in 0..1
  // and the second in 0.2..1, so their product stays in 0..1 and the ridge always lies between
  // base - height and base.
  for (int x = 0; x <= kWidth; x += 8)
    path.lineTo(x, base - height * (0.5 + 0.5 * std::sin(x / 70.0 + phase)) * (0.6 + 0.4 * std::sin(x / 31.0 + phase * 2)));
  path.lineTo(kWidth, kHeight);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawPath(path);
}

// Peaks are drawn from left to right, each later one over the earlier ones. The generator is
// shared with the caller, so a second call continues the sequence rather than repeating the first
// range.
void Mountains(QPainter& p, double base, std::mt19937& random, QColor color, bool snow) {
  // Starting at -60 and running past kWidth + 60, with steps of 90 to 149, lets the outer peaks
  // run off both edges. Each peak takes its height (120 to 229) and half-width (80 to 119) from
  // the generator, then its step.
  for (double x = -60; x < kWidth + 60; x += 90 + random() % 60) {
    const double height = 120 + random() % 110, half = 80 + random() % 40;
    QPolygonF peak{{x - half, base}, {x, base - height}, {x + half, base}};
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(peak);
    if (snow) {
      p.setBrush(QColor(245, 248, 252));
      // The snow covers the top 22% of the peak's height. Two inner points at 74% and 80% give it
      // a ragged lower edge instead of a straight cut.
      QPolygonF cap{{x - half * 0.22, base - height * 0.78}, {x, base - height}, {x + half * 0.22, base - height * 0.78},
                    {x + half * 0.08, base - height * 0.74}, {x - half * 0.05, base - height * 0.8}};
      p.drawPolygon(cap);
    }
  }
}

// The trunk is 8% of the height wide and 25% tall. Three triangles, each 0.42 of the height tall,
// start 0.22 of the height lower per tier and widen from a half-width of 0.25 to 0.49 of the
// height. The lower tiers overlap the upper ones and cover part of the trunk.
void Pine(QPainter& p, double x, double base, double height, QColor color) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(90, 60, 40));
  p.drawRect(QRectF(x - height * 0.04, base - height * 0.25, height * 0.08, height * 0.25));
  p.setBrush(color);
  for (int tier = 0; tier < 3; ++tier) {
    // For a height of 160 the tier tops lie at base - 160, base - 124.8 and base - 89.6, and the
    // last tier ends 22.4 above the base, so only the lowest part of the trunk shows.
    const double top = base - height + tier * height * 0.22, width = height * (0.25 + tier * 0.12);
    p.drawPolygon(QPolygonF{{x - width, top + height * 0.42}, {x, top}, {x + width, top + height * 0.42}});
  }
}

// The crown is centred at 0.62 of the height, above the trunk's top at 0.45 of the height. A
// smaller, 18% lighter ellipse placed up and to the left reads as the lit side.
void RoundTree(QPainter& p, double x, double base, double height, QColor color) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(100, 70, 45));
  p.drawRect(QRectF(x - height * 0.05, base - height * 0.45, height * 0.1, height * 0.45));
  p.setBrush(color);
  p.drawEllipse(QPointF(x, base - height * 0.62), height * 0.36, height * 0.34);
  p.setBrush(color.lighter(118));
  p.drawEllipse(QPointF(x - height * 0.1, base - height * 0.72), height * 0.18, height * 0.15);
}

// The glow spans 2.2 times `size` and is drawn first so the body covers its centre. The two gold
// caps are 3 pixels tall and sit on the body's top and bottom edges.
void Lantern(QPainter& p, double x, double y, double size) {
  Glow(p, QPointF(x, y), size * 2.2, QColor(255, 120, 60, 120));
  p.setBrush(QColor(215, 40, 35));
  p.drawEllipse(QPointF(x, y), size * 0.8, size);
  p.setBrush(QColor(240, 200, 90));
  p.drawRect(QRectF(x - size * 0.35, y - size - 2, size * 0.7, 3));
  p.drawRect(QRectF(x - size * 0.35, y + size - 1, size * 0.7, 3));
}

// A house with a curved tiled roof, a door and lit or dark windows.
void House(QPainter& p, double x, double base, double width, double height, QColor wall, QColor roof, bool lit) {
  p.setPen(Qt::NoPen);
  p.setBrush(wall);
  p.drawRect(QRectF(x, base - height, width, height));
  // The roof overhangs the wall by 16% of the width on each side and rises 45% of the height above
  // it. For House(10, 270, 120, 90) the wall spans y 180 to 270, the ridge lies at y 139.5 and the
  // eaves run from x -9.2 to 149.2.
  QPainterPath eaves(QPointF(x - width * 0.16, base - height + 4));
  eaves.quadTo(x + width * 0.1, base - height - 6, x + width * 0.2, base - height - height * 0.45);
  eaves.lineTo(x + width * 0.8, base - height - height * 0.45);
  eaves.quadTo(x + width * 0.9, base - height - 6, x + width * 1.16, base - height + 4);
  eaves.closeSubpath();
  p.setBrush(roof);
  p.drawPath(eaves);
  p.setBrush(roof.darker(130));
  // The dark ridge beam is 5 pixels tall, starts half the wall's height above the wall and covers
  // the middle 68% of the width.
  p.drawRect(QRectF(x + width * 0.16, base - height - height * 0.5, width * 0.68, 5));
  p.setBrush(QColor(85, 50, 35));
  // The door is centred (0.4 to 0.6 of the width) and reaches 55% of the way up the wall. The two
  // windows share one brush, so `lit` changes both of them.
  p.drawRect(QRectF(x + width * 0.4, base - height * 0.55, width * 0.2, height * 0.55));
  p.setBrush(lit ? QColor(255, 215, 120) : QColor(240, 232, 205));
  p.drawRect(QRectF(x + width * 0.1, base - height * 0.7, width * 0.2, height * 0.25));
  p.drawRect(QRectF(x + width * 0.7, base - height * 0.7, width * 0.2, height * 0.25));
}

// Runs from `far` at `top` to `near` at the canvas bottom. Interior scenes pass a top of 0 to use
// it as a whole-wall gradient. Anything drawn earlier below `top` is covered.
void Ground(QPainter& p, double top, QColor near, QColor far) {
  QLinearGradient ground(0, top, 0, kHeight);
  ground.setColorAt(0, far);
  ground.setColorAt(1, near);
  p.setPen(Qt::NoPen);
  p.fillRect(QRectF(0, top, kWidth, kHeight - top), ground);
}

// The figure stands on `base` and every part scales with `height`: the robe reaches 0.72 of the
// height and the head is centred at 0.82.
void Person(QPainter& p, double x, double base, double height, QColor robe) {
  p.setPen(Qt::NoPen);
  p.setBrush(robe);
  p.drawPolygon(QPolygonF{{x - height * 0.2, base}, {x - height * 0.1, base - height * 0.72},
                          {x + height * 0.1, base - height * 0.72}, {x + height * 0.2, base}});
  p.setBrush(QColor(245, 215, 180));
  p.drawEllipse(QPointF(x, base - height * 0.82), height * 0.12, height * 0.13);
  p.setBrush(QColor(40, 30, 30));
  // Qt angles are in sixteenths of a degree, so 0 to 180 * 16 gives the upper half of the ellipse,
  // a cap of hair sitting on the head's crown.
  p.drawChord(QRectF(x - height * 0.13, base - height * 0.97, height * 0.26, height * 0.2), 0, 180 * 16);
}

// If the named font is not installed, Qt picks a substitute, so the glyphs' look can vary between
// machines. The text is centred both ways in `box`, and line breaks in `text` give stacked lines.
void Letters(QPainter& p, QRectF box, const QString& text, QColor color, int size) {
  QFont font(QStringLiteral("WenQuanYi Micro Hei"));
  font.setPixelSize(size);
  font.setBold(true);
  p.setFont(font);
  p.setPen(color);
  p.drawText(box, Qt::AlignCenter, text);
  // drawText paints with the pen, which is set to `color` above; turning the pen off again keeps
  // the following shapes free of outlines.
  p.setPen(Qt::NoPen);
}

// ---- the places ----

void Town(QPainter& p, std::mt19937& random) {
  // Every scene paints from the farthest layer to the nearest, each one over the last, so
  // reordering these calls changes what covers what.
  Sky(p, QColor(110, 175, 235), QColor(240, 225, 185));
  Sun(p, {400, 60}, 22, QColor(255, 240, 170));
  Hills(p, 200, 60, 0.4, QColor(120, 165, 120));
  Ground(p, 250, QColor(150, 140, 120), QColor(190, 180, 155));
  // The stone street runs towards the hills.
  p.setBrush(QColor(170, 165, 155));
  // The road narrows from 320 pixels at the bottom edge to 80 at the far ground line at y 250.
  p.drawPolygon(QPolygonF{{200, 250}, {280, 250}, {400, kHeight}, {80, kHeight}});
  p.setBrush(QColor(150, 145, 135));
  // Six stripes, each 16 pixels lower, 8 pixels narrower and 4 further right than the one before,
  // stay centred on x = 240 while shrinking. Row 5 spans x 160 to 320 at y 342.
  for (int row = 0; row < 6; ++row) p.drawRect(QRectF(140 + row * 4, 262 + row * 16, 200 - row * 8, 2));
  House(p, 10, 270, 120, 90, QColor(225, 205, 170), QColor(80, 70, 80), false);
  House(p, 340, 275, 125, 95, QColor(215, 195, 160), QColor(90, 60, 55), false);
  House(p, 150, 250, 70, 50, QColor(220, 205, 175), QColor(85, 75, 85), false);
  House(p, 265, 250, 70, 52, QColor(220, 205, 175), QColor(95, 65, 60), false);
  // Each lantern sits at a height of 196 to 203 taken from the generator.
  for (double x : {40.0, 110.0, 370.0, 440.0}) Lantern(p, x, 196 + random() % 8, 9);
  Person(p, 230, 320, 46, QColor(60, 100, 160));
  Person(p, 300, 300, 34, QColor(170, 60, 50));
}

void Store(QPainter& p, std::mt19937& random) {
  // With a top of 0 the ground gradient becomes the shop's back wall.
  Ground(p, 0, QColor(120, 80, 50), QColor(170, 125, 80));
  // Shelves of jars and sacks behind a counter.
  for (int shelf = 0; shelf < 3; ++shelf) {
    const double y = 70 + shelf * 70;
    p.setBrush(QColor(95, 60, 35));
    p.drawRect(QRectF(20, y, 440, 8));
    // Items are 34 to 43 pixels apart. Each takes one number for its colour and one for its shape,
    // a jar when odd and a sack when even, so changing the draws here moves every later item.
    for (double x = 30; x < 450; x += 34 + random() % 10) {
      const QColor colors[] = {QColor(200, 160, 90), QColor(150, 60, 50), QColor(90, 120, 80), QColor(210, 200, 170)};
      p.setBrush(colors[random() % 4]);
      if (random() % 2) p.drawRoundedRect(QRectF(x, y - 36, 24, 36), 8, 8);
      else p.drawEllipse(QRectF(x, y - 30, 26, 30));
    }
  }
  p.setBrush(QColor(130, 80, 40));
  p.drawRect(QRectF(0, 260, kWidth, 100));
  p.setBrush(QColor(160, 105, 55));
  p.drawRect(QRectF(0, 255, kWidth, 14));
  // Buns, herbs and a charm on the counter.
  p.setBrush(QColor(250, 245, 230));
  // Alternate buns sit 8 pixels higher, which stacks them.
  for (int i = 0; i < 4; ++i) p.drawEllipse(QPointF(80 + i * 22, 248 - (i % 2) * 8), 14, 10);
  p.setBrush(QColor(70, 140, 70));
  for (int i = 0; i < 5; ++i) p.drawEllipse(QPointF(230 + i * 9, 246), 6, 14);
  p.setBrush(QColor(220, 40, 40));
  // The red square and the text box share one rectangle, so the character is centred on it.
  p.drawRect(QRectF(330, 218, 26, 36));
  Letters(p, QRectF(330, 218, 26, 36), QStringLiteral("福"), QColor(250, 220, 80), 18);
  Person(p, 410, 262, 70, QColor(90, 110, 70));
}

void Inn(QPainter& p, std::mt19937& random) {
  // Forty stars in the top 150 pixels, each with an alpha of 120 to 239.
  Sky(p, QColor(25, 35, 85), QColor(120, 80, 120));
  for (int i = 0; i < 40; ++i) {
    p.setBrush(QColor(255, 255, 230, 120 + random() % 120));
    p.drawEllipse(QPointF(random() % kWidth, random() % 150), 1.2, 1.2);
  }
  Sun(p, {70, 60}, 16, QColor(250, 245, 215));
  Ground(p, 280, QColor(60, 50, 50), QColor(90, 75, 70));
  // This wall spans y 130 to 300 and its roof rises to y 53.5, so the signboard at y 86 to 116
  // hangs on the roof.
  House(p, 90, 300, 300, 170, QColor(150, 110, 80), QColor(60, 40, 45), true);
  p.setBrush(QColor(40, 25, 20));
  p.drawRect(QRectF(175, 86, 130, 30));
  Letters(p, QRectF(175, 86, 130, 30), QStringLiteral("悦来客栈"), QColor(250, 215, 110), 20);
  Lantern(p, 110, 150, 12);
  Lantern(p, 370, 150, 12);
  // Drawn last, this faint warm glow lies over the door and the windows.
  Glow(p, {240, 250}, 120, QColor(255, 200, 110, 60));
}

void Gate(QPainter& p, std::mt19937&) {
  Sky(p, QColor(145, 190, 225), QColor(225, 230, 210));
  Hills(p, 190, 50, 1.2, QColor(110, 150, 115));
  p.setBrush(QColor(150, 130, 110));
  // The wall band spans y 150 to 310. The battlements above start at y 134 and overlap its top by
  // 4 pixels.
  p.drawRect(QRectF(0, 150, kWidth, 160));
  p.setBrush(QColor(125, 105, 90));
  for (int x = 0; x < kWidth; x += 32) p.drawRect(QRectF(x, 134, 20, 20));
  p.setBrush(QColor(60, 45, 38));
  QPainterPath arch(QPointF(180, 310));
  arch.lineTo(180, 220);
  // Qt measures angles counter-clockwise from 3 o'clock, so a start of 180 with a sweep of -180
  // runs clockwise from the left side over the top: the arch peaks at y 170 and its straight sides
  // come down to y 310.
  arch.arcTo(QRectF(180, 170, 120, 100), 180, -180);
  arch.lineTo(300, 310);
  arch.closeSubpath();
  p.drawPath(arch);
  // The tower above the gate.
  House(p, 150, 150, 180, 50, QColor(170, 50, 45), QColor(70, 55, 60), false);
  Ground(p, 305, QColor(140, 125, 100), QColor(170, 155, 125));
  p.setBrush(QColor(185, 170, 140));
  p.drawPolygon(QPolygonF{{190, 305}, {290, 305}, {340, kHeight}, {140, kHeight}});
  Person(p, 150, 312, 44, QColor(140, 40, 40));
  p.setBrush(QColor(120, 120, 130));
  // A thin grey pole beside the guard, who stands at x 150.
  p.drawRect(QRectF(166, 262, 3, 52));
}

void Academy(QPainter& p, std::mt19937& random) {
  // With a top of 0 the ground gradient becomes the room's wall.
  Ground(p, 0, QColor(150, 110, 70), QColor(190, 150, 105));
  // Bookshelves, a scroll on the wall and the teacher's desk.
  for (double x : {20.0, 340.0}) {
    p.setBrush(QColor(100, 65, 40));
    p.drawRect(QRectF(x, 30, 120, 230));
    for (int shelf = 0; shelf < 4; ++shelf) {
      // Each shelf is 55 pixels below the last. Books are 9 to 13 pixels apart and sit 0 to 5
      // pixels low, using three draws from the generator per book.
      for (double bx = x + 8; bx < x + 110; bx += 9 + random() % 5) {
        const QColor books[] = {QColor(170, 50, 40), QColor(60, 90, 140), QColor(200, 170, 90), QColor(60, 120, 80)};
        p.setBrush(books[random() % 4]);
        p.drawRect(QRectF(bx, 40 + shelf * 55 + random() % 6, 7, 44));
      }
    }
  }
  p.setBrush(QColor(245, 235, 210));
  p.drawRect(QRectF(190, 30, 100, 150));
  // The newlines make four centred lines inside the scroll, inset 6 pixels from its top.
  Letters(p, QRectF(190, 36, 100, 140), QStringLiteral("Words\n学\nopen\ndoors"), QColor(60, 40, 30), 19);
  p.setBrush(QColor(110, 70, 40));
  p.drawRect(QRectF(150, 250, 180, 22));
  p.drawRect(QRectF(160, 270, 12, 70));
  p.drawRect(QRectF(308, 270, 12, 70));
  Person(p, 240, 250, 80, QColor(70, 80, 110));
  // The head of a figure of height 80 based at 250 ends near y 195, so the beard from 196 to 222
  // hangs below the chin over the robe.
  p.setBrush(QColor(230, 230, 225));
  p.drawPolygon(QPolygonF{{228, 196}, {252, 196}, {240, 222}});  // the teacher's beard
}

void Field(QPainter& p, std::mt19937& random) {
  Sky(p, QColor(120, 185, 240), QColor(220, 235, 215));
  Sun(p, {90, 70}, 20, QColor(255, 245, 180));
  Hills(p, 180, 50, 2.0, QColor(130, 175, 110));
  Ground(p, 170, QColor(80, 140, 70), QColor(130, 180, 100));
  // Seventy tufts between y 180 and 349, each using three draws for its place and colour and one
  // or two more for its flower.
  for (int i = 0; i < 70; ++i) {
    const double x = random() % kWidth, y = 180 + random() % 170;
    p.setBrush(QColor(50 + random() % 40, 120 + random() % 60, 50));
    // Tufts grow with their distance below the horizon at 170: at y = 350 they are 7.5 by about
    // 20.9 pixels, at y = 180 about 3.3 by 8.7.
    p.drawEllipse(QPointF(x, y), 3 + (y - 170) / 40, 8 + (y - 170) / 14);
    if (random() % 3 == 0) {
      const QColor flowers[] = {QColor(250, 240, 120), QColor(240, 150, 190), QColor(250, 250, 250)};
      p.setBrush(flowers[random() % 3]);
      // The flower's centre is placed at the tuft's top, which is y - 8 - (y - 170) / 14.
      p.drawEllipse(QPointF(x, y - 8 - (y - 170) / 14), 3 + (y - 170) / 60, 3 + (y - 170) / 60);
    }
  }
  // A basket of herbs.
  p.setBrush(QColor(170, 120, 60));
  // Starting at 180 * 16 and spanning 180 * 16 gives the lower half of the ellipse, a bowl from y
  // 305 to 340.
  p.drawChord(QRectF(330, 270, 90, 70), 180 * 16, 180 * 16);
  p.setBrush(QColor(70, 150, 70));
  for (int i = 0; i < 6; ++i) p.drawEllipse(QPointF(342 + i * 13, 302), 7, 16);
}

void Mine(QPainter& p, std::mt19937& random) {
  Sky(p, QColor(150, 170, 190), QColor(200, 190, 170));
  p.setBrush(QColor(115, 100, 85));
  // The ellipse's centre lies near the canvas bottom and it runs past both sides, so only a
  // rounded hilltop shows.
  p.drawEllipse(QPointF(240, 330), 330, 250);
  p.setBrush(QColor(25, 20, 20));
  // The upper half of this ellipse ends at y 280, where the rectangle below carries the tunnel's
  // straight sides down to the bottom edge.
  p.drawChord(QRectF(150, 150, 180, 260), 0, 180 * 16);
  p.drawRect(QRectF(150, 280, 180, 80));
  // Beams, a cart on rails and a lamp.
  p.setBrush(QColor(120, 80, 45));
  p.drawRect(QRectF(150, 160, 14, 200));
  p.drawRect(QRectF(316, 160, 14, 200));
  p.drawRect(QRectF(140, 150, 200, 16));
  Glow(p, {240, 200}, 60, QColor(255, 190, 90, 150));
  p.setBrush(QColor(90, 90, 95));
  p.drawRect(QRectF(60, 340, 360, 5));
  p.setBrush(QColor(100, 70, 45));
  p.drawPolygon(QPolygonF{{60, 290}, {170, 290}, {160, 335}, {70, 335}});
  p.setBrush(QColor(120, 110, 105));
  // The ore heaped in the cart sits at y 281 to 286.
  for (int i = 0; i < 6; ++i) p.drawEllipse(QPointF(80 + i * 15, 286 - random() % 6), 10, 8);
  p.setBrush(QColor(40, 40, 40));
  p.drawEllipse(QPointF(85, 340), 9, 9);
  p.drawEllipse(QPointF(145, 340), 9, 9);
}

void Teahouse(QPainter& p, std::mt19937&) {
  Ground(p, 0, QColor(130, 95, 60), QColor(175, 140, 95));
  // A go board with stones, a teapot and the round window.
  p.setBrush(QColor(240, 225, 190));
  // A cream ring 10 pixels wide, left when the green disc of radius 60 is drawn over the disc of
  // radius 70.
  p.drawEllipse(QPointF(240, 90), 70, 70);
  p.setBrush(QColor(120, 170, 110));
  p.drawEllipse(QPointF(240, 90), 60, 60);
  p.setBrush(QColor(90, 140, 90));
  p.drawPolygon(QPolygonF{{190, 130}, {225, 60}, {260, 130}});
  p.setBrush(QColor(215, 170, 100));
  p.drawPolygon(QPolygonF{{100, 230}, {380, 230}, {430, 340}, {50, 340}});
  p.setPen(QPen(QColor(80, 55, 30), 1.2));
  for (int i = 0; i <= 10; ++i) {
    const double t = i / 10.0;
    // The first x simplifies to 100 + 280 * t, so each line joins the board's back edge (100 to
    // 380) to its front edge (50 to 430) at the same fraction. Eleven lines each way give a 10 by
    // 10 grid that widens towards the viewer.
    p.drawLine(QPointF(100 + 280 * t - 50 * t + 50 * t, 230), QPointF(50 + 380 * t, 340));
    const double y = 230 + 110 * t, left = 100 - 50 * t, right = 380 + 50 * t;
    p.drawLine(QPointF(left, y), QPointF(right, y));
  }
  p.setPen(Qt::NoPen);
  // The stones are 8 by 6 ellipses, flattened to match the board's tilt.
  const struct { double x, y; bool black; } stones[] = {{200, 270, true}, {222, 270, false}, {244, 281, true},
                                                          {222, 292, true}, {266, 292, false}, {244, 303, false},
                                                          {288, 303, true}, {200, 303, false}};
  for (const auto& stone : stones) {
    p.setBrush(stone.black ? QColor(25, 25, 30) : QColor(245, 245, 240));
    p.drawEllipse(QPointF(stone.x, stone.y), 8, 6);
  }
  p.setBrush(QColor(70, 110, 130));
  p.drawEllipse(QPointF(400, 200), 28, 24);
  p.drawRect(QRectF(424, 190, 18, 6));
  p.setBrush(QColor(60, 90, 110));
  p.drawEllipse(QPointF(400, 178), 10, 5);
}

void Forest(QPainter& p, std::mt19937& random) {
  Sky(p, QColor(160, 205, 190), QColor(220, 235, 215));
  for (int layer = 0; layer < 3; ++layer) {
    // The three layers run from back to front, with green falling and red and blue rising: (40,
    // 130, 60), (50, 115, 65) and (60, 100, 70). lighter(130 - layer * 15) brightens the back
    // layer most and leaves the front one at 100, which is unchanged.
    const QColor color(40 + layer * 10, 110 - layer * 15 + 20, 60 + layer * 5);
    // Each layer starts 20 pixels further right, stands 60 lower and is 40 taller (for layer 0,
    // 150 to 179), so the nearer trees are drawn over the farther ones.
    for (double x = -20 + layer * 20; x < kWidth + 20; x += 45 + random() % 30)
      Pine(p, x, 200 + layer * 60, 150 + layer * 40 + random() % 30, color.lighter(130 - layer * 15));
  }
  Ground(p, 320, QColor(60, 90, 50), QColor(80, 110, 60));
  // Eight soft light spots are spread between y 60 and 259 over the trees.
  for (int i = 0; i < 8; ++i) Glow(p, QPointF(random() % kWidth, 60 + random() % 200), 18, QColor(255, 255, 200, 90));
}

void Hut(QPainter& p, std::mt19937& random) {
  Sky(p, QColor(170, 200, 220), QColor(230, 220, 190));
  // The trunks end at y 230, where the ground starts, so the ground drawn next does not cover
  // them.
  for (double x = 0; x < kWidth; x += 50 + random() % 20) Pine(p, x, 230, 160, QColor(50, 100, 60));
  Ground(p, 230, QColor(90, 120, 60), QColor(120, 140, 80));
  House(p, 150, 300, 180, 110, QColor(140, 100, 65), QColor(95, 85, 60), true);
  p.setBrush(QColor(120, 120, 120, 140));
  // Each puff is 22 pixels higher, 8 further right and larger than the last, from 10 by 8 up to 22
  // by 16. At alpha 140 the roof shows through them.
  for (int i = 0; i < 5; ++i) p.drawEllipse(QPointF(300 + i * 8, 150 - i * 22), 10 + i * 3, 8 + i * 2);
  p.setBrush(QColor(120, 80, 45));
  p.drawRect(QRectF(80, 280, 50, 30));
  Person(p, 380, 320, 60, QColor(100, 70, 50));
}

void Mountain(QPainter& p, std::mt19937& random) {
  Sky(p, QColor(150, 185, 225), QColor(235, 225, 210));
  // Both ranges share the generator, so the nearer, darker range without snow continues the
  // sequence and never repeats the farther one.
  Mountains(p, 300, random, QColor(120, 130, 150), true);
  Mountains(p, 360, random, QColor(85, 100, 110), false);
  // The path to the maze's mouth.
  p.setBrush(QColor(30, 25, 25));
  // The upper half of this ellipse makes a dome from y 250 to 310. The path below starts at y 312.
  p.drawChord(QRectF(200, 250, 80, 120), 0, 180 * 16);
  p.setBrush(QColor(180, 160, 120));
  p.drawPolygon(QPolygonF{{225, 312}, {255, 312}, {300, kHeight}, {180, kHeight}});
  for (double x : {190.0, 290.0}) {
    p.setBrush(QColor(90, 60, 40));
    p.drawRect(QRectF(x - 2, 270, 4, 40));
    Glow(p, {x, 268}, 16, QColor(255, 180, 80, 200));
  }
}

void Maze(QPainter& p, std::mt19937& random) {
  Sky(p, QColor(28, 28, 34), QColor(65, 55, 55));
  // A corridor of rock leading into the dark, lit by torches.
  p.setBrush(QColor(15, 12, 14));
  p.drawRect(QRectF(190, 120, 100, 140));
  for (int side = 0; side < 2; ++side) {
    // Each wall joins two canvas corners to one side of the opening at x 190 or 290, so the
    // corridor appears to narrow into the distance.
    QPolygonF wall = side == 0 ? QPolygonF{{0, 0}, {190, 120}, {190, 260}, {0, kHeight}}
                               : QPolygonF{{kWidth, 0}, {290, 120}, {290, 260}, {kWidth, kHeight}};
    p.setBrush(QColor(75, 65, 60));
    p.drawPolygon(wall);
    for (int i = 0; i < 16; ++i) {
      p.setBrush(QColor(55 + random() % 30, 50 + random() % 25, 45 + random() % 20));
      // The blobs fall between x 0 and 169 on the left wall or 300 and 469 on the right, near the
      // opening's edges.
      const double x = side == 0 ? random() % 170 : 300 + random() % 170;
      p.drawEllipse(QPointF(x, 60 + random() % 260), 18 + random() % 20, 12 + random() % 14);
    }
  }
  p.setBrush(QColor(55, 48, 45));
  // The floor joins the opening's lower edge to both bottom corners and covers the walls' lower
  // parts and the blobs that reach them.
  p.drawPolygon(QPolygonF{{190, 260}, {290, 260}, {kWidth, kHeight}, {0, kHeight}});
  for (double x : {90.0, 390.0}) {
    p.setBrush(QColor(80, 55, 35));
    p.drawRect(QRectF(x - 3, 150, 6, 40));
    Glow(p, {x, 146}, 46, QColor(255, 190, 80, 210));
  }
  p.setBrush(QColor(210, 200, 120));
  p.drawEllipse(QPointF(240, 200), 6, 6);  // eyes in the dark
  p.drawEllipse(QPointF(256, 200), 6, 6);
}

void Peak(QPainter& p, std::mt19937& random) {
  Sky(p, QColor(250, 170, 110), QColor(255, 230, 180));
  // This sun sits low at y 230, so the rock drawn later hides its lower half.
  Sun(p, {240, 230}, 40, QColor(255, 230, 150));
  for (int i = 0; i < 5; ++i) {
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(QPointF(random() % kWidth, 200 + random() % 60), 70, 14);
  }
  p.setBrush(QColor(90, 80, 90));
  // The ridge runs from both bottom corners up through three points between y 240 and 280.
  p.drawPolygon(QPolygonF{{0, kHeight}, {120, 250}, {240, 280}, {360, 240}, {kWidth, kHeight}});
  Pine(p, 110, 262, 80, QColor(40, 80, 50));
  Person(p, 300, 262, 46, QColor(230, 230, 235));
  // The first seal glowing on a rock.
  Glow(p, {210, 262}, 28, QColor(120, 220, 255, 200));
  // The 40-pixel box is centred on the glow at (210, 262), so the character is drawn at its heart.
  Letters(p, QRectF(190, 242, 40, 40), QStringLiteral("印"), QColor(30, 60, 120), 22);
}

void City(QPainter& p, std::mt19937& random) {
  Sky(p, QColor(120, 170, 225), QColor(240, 225, 200));
  Sun(p, {420, 60}, 18, QColor(255, 245, 190));
  // Walls, a great gate and roofs behind it.
  for (int i = 0; i < 5; ++i) House(p, 10 + i * 95, 190, 80, 50, QColor(210, 190, 160), QColor(60, 70, 90), false);
  p.setBrush(QColor(175, 150, 125));
  p.drawRect(QRectF(0, 190, kWidth, 130));
  p.setBrush(QColor(150, 125, 100));
  for (int x = 0; x < kWidth; x += 28) p.drawRect(QRectF(x, 178, 16, 16));
  p.setBrush(QColor(60, 40, 35));
  // The gate's arch is the upper half of this ellipse, from y 230 to 290; the rectangle below
  // extends it to the wall's foot at y 320.
  p.drawChord(QRectF(190, 230, 100, 120), 0, 180 * 16);
  p.drawRect(QRectF(190, 290, 100, 30));
  // The gate tower's wall spans y 130 to 190, so the plaque at y 140 to 164 hangs on it.
  House(p, 160, 190, 160, 60, QColor(175, 45, 40), QColor(55, 60, 80), false);
  p.setBrush(QColor(40, 30, 25));
  p.drawRect(QRectF(205, 140, 70, 24));
  Letters(p, QRectF(205, 140, 70, 24), QStringLiteral("文都"), QColor(250, 220, 110), 17);
  Ground(p, 320, QColor(150, 130, 100), QColor(180, 160, 125));
  // People stand 110 pixels apart, each moved right by up to 19 pixels, with their robe colours
  // stepped by index.
  for (int i = 0; i < 4; ++i) Person(p, 60 + i * 110 + random() % 20, 350, 36, QColor(70 + i * 40, 80, 140 - i * 20));
}

void Market(QPainter& p, std::mt19937& random) {
  Sky(p, QColor(130, 180, 230), QColor(245, 230, 200));
  Ground(p, 220, QColor(160, 140, 110), QColor(190, 170, 140));
  for (int stall = 0; stall < 3; ++stall) {
    // The stalls start at x 20, 175 and 330; each is 130 pixels wide between its posts.
    const double x = 20 + stall * 155;
    const QColor awning[] = {QColor(200, 60, 50), QColor(60, 120, 170), QColor(220, 170, 60)};
    p.setBrush(awning[stall]);
    // The awning is wider at its lower edge (from x - 6 to x + 136) than at its top, so it reads
    // as sloping forward.
    p.drawPolygon(QPolygonF{{x - 6, 140}, {x + 136, 140}, {x + 126, 110}, {x + 4, 110}});
    p.setBrush(QColor(120, 80, 50));
    p.drawRect(QRectF(x, 140, 6, 120));
    p.drawRect(QRectF(x + 124, 140, 6, 120));
    p.drawRect(QRectF(x - 4, 230, 138, 20));
    for (int i = 0; i < 6; ++i) {
      const QColor goods[] = {QColor(230, 190, 60), QColor(120, 170, 80), QColor(180, 180, 190), QColor(200, 90, 60)};
      p.setBrush(goods[random() % 4]);
      p.drawEllipse(QPointF(x + 14 + i * 20, 222), 9, 8);
    }
    Person(p, x + 65, 230, 52, QColor(80 + stall * 50, 90, 120));
  }
  for (double x : {70.0, 230.0, 390.0}) Lantern(p, x, 96, 8);
}

void ExamHall(QPainter& p, std::mt19937&) {
  Ground(p, 0, QColor(140, 40, 35), QColor(175, 60, 45));
  // Rows of desks before the examiner's seat and the hall's board.
  p.setBrush(QColor(40, 30, 25));
  p.drawRect(QRectF(150, 20, 180, 40));
  Letters(p, QRectF(150, 20, 180, 40), QStringLiteral("贡院"), QColor(250, 215, 100), 26);
  p.setBrush(QColor(200, 160, 100));
  p.drawRect(QRectF(0, 150, kWidth, 210));
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 4; ++col) {
      // Lower rows are larger (scale 0.7, 0.9 and 1.1), and the (1 - scale) * 40 shift keeps every
      // desk in a column centred at 80 + col * 110: for col 0, row 0, x = 52 and the desk spans 52
      // to 108.
      const double scale = 0.7 + row * 0.2, x = 40 + col * 110 + (1 - scale) * 40, y = 170 + row * 60;
      p.setBrush(QColor(110, 70, 40));
      p.drawRect(QRectF(x, y, 80 * scale, 14 * scale));
      p.setBrush(QColor(250, 245, 230));
      p.drawRect(QRectF(x + 16 * scale, y - 4 * scale, 40 * scale, 6 * scale));
      Person(p, x + 40 * scale, y + 2, 40 * scale, QColor(70, 90, 140));
    }
  }
  Person(p, 240, 140, 60, QColor(150, 30, 30));
}

void Tower(QPainter& p, std::mt19937& random) {
  Sky(p, QColor(40, 30, 60), QColor(110, 70, 90));
  for (int i = 0; i < 7; ++i) {
    p.setBrush(QColor(30, 25, 40, 200));
    p.drawEllipse(QPointF(random() % kWidth, 30 + random() % 80), 90, 26);
  }
  // A pagoda of seven storeys, its top in the clouds, a purple light in the windows.
  for (int storey = 0; storey < 7; ++storey) {
    // Each storey is 18 pixels narrower and 44 higher and stays centred at x 240: storey 0 spans x
    // 155 to 325 on base 340, storey 6 spans x 209 to 271 on base 76. A roof rises 51 above its
    // base, so it reaches 7 pixels into the storey above, which is drawn over it.
    const double width = 170 - storey * 18, base = 340 - storey * 44, x = 240 - width / 2;
    House(p, x, base, width, 34, QColor(70, 60, 80), QColor(35, 25, 40), false);
    Glow(p, {240, base - 18}, 16, QColor(200, 120, 255, 160));
  }
  // The lightning is three connected strokes drawn with a pen; the pen is turned off again
  // afterwards so the following fills have no outline.
  p.setPen(QPen(QColor(220, 200, 255), 2));
  p.drawLine(QPointF(380, 40), QPointF(360, 80));
  p.drawLine(QPointF(360, 80), QPointF(372, 84));
  p.drawLine(QPointF(372, 84), QPointF(350, 128));
  p.setPen(Qt::NoPen);
}

void TowerTop(QPainter& p, std::mt19937& random) {
  Sky(p, QColor(20, 10, 30), QColor(70, 30, 60));
  for (int i = 0; i < 30; ++i) {
    p.setBrush(QColor(160, 120, 220, 80 + random() % 120));
    p.drawEllipse(QPointF(random() % kWidth, random() % kHeight), 2, 2);
  }
  // The demon of forgetting: a shadow with burning eyes that eats letters.
  Glow(p, {240, 170}, 170, QColor(120, 40, 160, 120));
  p.setBrush(QColor(25, 15, 35));
  // The shape starts and ends at the bottom edge (x 120 and 360) and two curves meet at its top,
  // (240, 60).
  QPainterPath shadow(QPointF(120, kHeight));
  shadow.cubicTo(120, 160, 170, 60, 240, 60);
  shadow.cubicTo(310, 60, 360, 160, 360, kHeight);
  shadow.closeSubpath();
  p.drawPath(shadow);
  p.setBrush(QColor(255, 80, 60));
  p.drawEllipse(QPointF(212, 130), 12, 7);
  p.drawEllipse(QPointF(268, 130), 12, 7);
  QFont font(QStringLiteral("DejaVu Serif"));
  font.setPixelSize(22);
  p.setFont(font);
  // The string's twelve characters are indexed one by one, so it must hold at least 12 of them.
  const char* letters = "AEGIKMOQSUWY";
  for (int i = 0; i < 12; ++i) {
    // Alpha rises from 90 to 222 along the two rows of six, at y 230 and 290; each letter is moved
    // right by up to 19 pixels.
    p.setPen(QColor(230, 220, 255, 90 + i * 12));
    p.drawText(QPointF(40 + (i % 6) * 70 + random() % 20, 230 + (i / 6) * 60), QString(QChar(letters[i])));
  }
  p.setPen(Qt::NoPen);
  Person(p, 240, 350, 60, QColor(60, 110, 180));
}

void Ending(QPainter& p, std::mt19937& random) {
  Sky(p, QColor(255, 190, 120), QColor(255, 240, 200));
  Sun(p, {240, 250}, 56, QColor(255, 220, 120));
  // Fireworks over the town, everyone out on the street.
  for (int burst = 0; burst < 4; ++burst) {
    // Four bursts 110 pixels apart, alternating between y 60 and 100.
    const QPointF centre(70 + burst * 110, 60 + (burst % 2) * 40);
    const QColor colors[] = {QColor(255, 80, 80), QColor(255, 220, 80), QColor(120, 200, 255), QColor(200, 120, 255)};
    p.setPen(QPen(colors[burst], 2));
    for (int ray = 0; ray < 14; ++ray) {
      const double angle = ray * 2 * M_PI / 14;
      // Each of the 14 rays runs from 8 to 34 pixels from the centre, which leaves a gap at the
      // middle.
      p.drawLine(centre + QPointF(std::cos(angle) * 8, std::sin(angle) * 8),
                 centre + QPointF(std::cos(angle) * 34, std::sin(angle) * 34));
    }
  }
  p.setPen(Qt::NoPen);
  Hills(p, 290, 40, 0.8, QColor(120, 160, 110));
  // Both houses stand on y 330, where the ground drawn after them begins, so the ground does not
  // cover them.
  House(p, 20, 330, 110, 70, QColor(225, 205, 170), QColor(80, 70, 80), true);
  House(p, 350, 330, 110, 70, QColor(225, 205, 170), QColor(95, 65, 60), true);
  Ground(p, 330, QColor(150, 140, 120), QColor(180, 170, 145));
  // Six people 36 pixels apart, each 40 to 47 pixels tall.
  for (int i = 0; i < 6; ++i) Person(p, 150 + i * 36, 352, 40 + random() % 8, QColor(60 + i * 30, 90, 160 - i * 15));
  for (double x : {60.0, 420.0}) Lantern(p, x, 230, 10);
}

void GameOver(QPainter& p, std::mt19937&) {
  Sky(p, QColor(15, 15, 22), QColor(40, 35, 45));
  // A candle on a closed book: the light is low, not out.
  p.setBrush(QColor(90, 40, 35));
  p.drawRect(QRectF(150, 280, 180, 34));
  p.setBrush(QColor(230, 225, 210));
  p.drawRect(QRectF(156, 276, 168, 6));
  p.setBrush(QColor(240, 235, 220));
  p.drawRect(QRectF(225, 190, 30, 88));
  Glow(p, {240, 170}, 110, QColor(255, 190, 90, 120));
  p.setBrush(QColor(255, 200, 80));
  // Two mirrored curves run from the tip at y 150 down to y 188 and back, which makes a teardrop
  // flame.
  QPainterPath flame(QPointF(240, 150));
  flame.cubicTo(252, 168, 250, 186, 240, 188);
  flame.cubicTo(230, 186, 228, 168, 240, 150);
  p.drawPath(flame);
}

void Rest(QPainter& p, std::mt19937& random) {
  Sky(p, QColor(140, 190, 230), QColor(230, 235, 220));
  Hills(p, 230, 70, 0.2, QColor(120, 165, 120));
  Ground(p, 260, QColor(110, 150, 90), QColor(140, 175, 110));
  RoundTree(p, 330, 300, 180, QColor(70, 130, 70));
  p.setBrush(QColor(140, 95, 60));
  p.drawRect(QRectF(160, 280, 110, 12));
  p.drawRect(QRectF(170, 290, 8, 24));
  p.drawRect(QRectF(252, 290, 8, 24));
  // Six small trees on the line y 270, each placed at an x from 30 to 149.
  for (int i = 0; i < 6; ++i) RoundTree(p, 30 + random() % 120, 270, 60, QColor(90, 150, 80));
}

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform lets the program paint without a display. A platform already set in the
  // environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The application object must exist before painting, because text drawing needs the font system.
  QGuiApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_scene_pictures PROGRAM_FOLDER\n");
    return 2;
  }
  // Every file goes into the img folder under the given program folder.
  const QString img = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/img");
  // mkpath creates any missing parent folders too and succeeds if the folder already exists.
  if (!QDir().mkpath(img)) {
    std::fprintf(stderr, "make_scene_pictures: cannot make %s/img\n", argv[1]);
    return 1;
  }
  // Each key becomes a file name, scene_<key>.jpg, and its function paints that picture.
  const std::map<const char*, std::function<void(QPainter&, std::mt19937&)>> places = {
      {"town", Town},       {"store", Store},     {"inn", Inn},           {"gate", Gate},
      {"academy", Academy}, {"field", Field},     {"mine", Mine},         {"teahouse", Teahouse},
      {"forest", Forest},   {"hut", Hut},         {"mountain", Mountain}, {"maze", Maze},
      {"peak", Peak},       {"city", City},       {"market", Market},     {"examhall", ExamHall},
      {"tower", Tower},     {"towertop", TowerTop}, {"ending", Ending},   {"gameover", GameOver},
      {"rest", Rest}};
  // Each picture gets a fresh generator, seeded from 11 upwards in the map's iteration order, so
  // its random details depend on that order as well as on the draws it makes itself.
  unsigned seed = 11;
  for (const auto& [name, draw] : places) {
    // An opaque format suits JPEG, which has no alpha. The black fill only shows where a scene
    // leaves pixels unpainted.
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The scenes rely on the pen being off unless they set one, so their fills get no outlines.
    painter.setPen(Qt::NoPen);
    std::mt19937 random(seed++);
    draw(painter, random);
    painter.end();
    const QString file = img + QStringLiteral("/scene_") + QLatin1String(name) + QStringLiteral(".jpg");
    // Quality 90 of 100. On the first failure the program stops and returns 1; files already
    // written stay in place.
    if (!picture.save(file, "JPG", 90)) {
      std::fprintf(stderr, "make_scene_pictures: cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
