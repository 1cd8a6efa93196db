// Makes the word-battle window's pictures and sounds from nothing but code, so that every one of
// them is ours and can be made again: the backgrounds 1 (a meadow by day), 2 (a lake at dusk)
// and 8 (the gomoku board: 15 × 15 lines through cells of 32 pixels from x 52), the weather
// particles, the bubbles, the launcher base, the pointer, and the four sounds. Usage:
//   make_battle_assets PROGRAM_FOLDER
// writes img\ and music\ below it.
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// Used for the phase step of each WAV sample.
constexpr double kPi = 3.14159265358979323846;

// The two halves of a 640 × 480 background: 512 wide on the left, 128 on the right.
bool SaveBackground(const QImage& scene, const QString& folder, int number) {
  // For background 8 the stem is img/bg8, giving bg8-1.jpg (left 512 × 480) and bg8-2.jpg (right
  // 128 × 480) at JPEG quality 92; because of &&, the right half is not written once the left
  // fails.
  const QString stem = folder + QStringLiteral("/bg%1").arg(number);
  return scene.copy(0, 0, 512, 480).save(stem + QStringLiteral("-1.jpg"), "JPG", 92) &&
         scene.copy(512, 0, 128, 480).save(stem + QStringLiteral("-2.jpg"), "JPG", 92);
}

// Fills the area under a sine ridge sampled every 8 pixels from x 0 to 640, y = baseY −
// amplitude·sin(x / wavelength + phase), closed along the bottom edge; the gradient starts at the
// highest possible crest, baseY − amplitude, and ends at 480.
void Hill(QPainter& painter, double baseY, double amplitude, double wavelength, double phase, QColor top, QColor bottom) {
  QPainterPath path;
  path.moveTo(0, 480);
  // For the meadow's first hill (baseY 390, amplitude 22, wavelength 90, phase 0.5) the point at x
  // 0 lies at 390 − 22·sin 0.5 ≈ 379.5.
  for (int x = 0; x <= 640; x += 8) path.lineTo(x, baseY - amplitude * std::sin(x / wavelength + phase));
  path.lineTo(640, 480);
  path.closeSubpath();
  QLinearGradient gradient(0, baseY - amplitude, 0, 480);
  gradient.setColorAt(0, top);
  gradient.setColorAt(1, bottom);
  painter.fillPath(path, gradient);
}

// A trunk half of size tall and 0.16 of it wide standing on groundY, a leaf oval centred 0.75·size
// above the ground, and a smaller patch 18% lighter up and to the left; the pen is cleared so
// nothing is outlined.
void Tree(QPainter& painter, double x, double groundY, double size, QColor leaves) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(96, 64, 40));
  painter.drawRect(QRectF(x - size * 0.08, groundY - size * 0.5, size * 0.16, size * 0.5));
  painter.setBrush(leaves);
  painter.drawEllipse(QPointF(x, groundY - size * 0.75), size * 0.38, size * 0.42);
  painter.setBrush(leaves.lighter(118));
  painter.drawEllipse(QPointF(x - size * 0.12, groundY - size * 0.86), size * 0.18, size * 0.18);
}

// Three overlapping ellipses without outline: the largest in the middle, the other two 0.8·size to
// either side and a little lower.
void Cloud(QPainter& painter, double x, double y, double size, QColor colour) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawEllipse(QPointF(x, y), size, size * 0.55);
  painter.drawEllipse(QPointF(x + size * 0.8, y + size * 0.1), size * 0.75, size * 0.45);
  painter.drawEllipse(QPointF(x - size * 0.8, y + size * 0.12), size * 0.7, size * 0.4);
}

// A meadow under a morning sky: the quiz bars stand in the open sky between y 120 and 370.
QImage Meadow() {
  // Layers are painted back to front (sky, sun glow, clouds, two hills, trees, flowers), so each
  // later layer covers the earlier ones.
  QImage scene(640, 480, QImage::Format_RGB32);
  QPainter painter(&scene);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 480);
  sky.setColorAt(0, QColor(92, 160, 230));
  sky.setColorAt(0.7, QColor(190, 225, 250));
  sky.setColorAt(1, QColor(220, 240, 250));
  painter.fillRect(scene.rect(), sky);
  // The glow fades to full transparency at radius 90, so filling the whole picture only tints the
  // area around (560, 70).
  QRadialGradient sun(560, 70, 90);
  sun.setColorAt(0, QColor(255, 250, 210));
  sun.setColorAt(0.35, QColor(255, 236, 150));
  sun.setColorAt(1, QColor(255, 236, 150, 0));
  painter.fillRect(scene.rect(), sun);
  Cloud(painter, 110, 80, 34, QColor(255, 255, 255, 220));
  Cloud(painter, 380, 50, 26, QColor(255, 255, 255, 200));
  Hill(painter, 390, 22, 90, 0.5, QColor(120, 190, 100), QColor(70, 140, 70));
  Hill(painter, 430, 14, 60, 2.0, QColor(96, 170, 80), QColor(50, 110, 50));
  // Tree ground and size vary with x without randomness: for x 40 the ground is 420 + 8·sin 40 and
  // the size 70 + fmod(40, 23) = 87.
  for (double x : {40.0, 95.0, 590.0, 618.0}) Tree(painter, x, 420 + 8 * std::sin(x), 70 + std::fmod(x, 23), QColor(48, 120, 60));
  // A fixed seed makes the flower scatter the same on every run, so the picture can be made again.
  std::mt19937 random(7);
  for (int i = 0; i < 90; ++i) {
    // Flowers lie at x 0 to 639 and y 440 to 479; every third one (i % 3 == 0) is white, the
    // others yellow.
    const double x = random() % 640, y = 440 + random() % 40;
    painter.setBrush(i % 3 ? QColor(255, 240, 120) : QColor(250, 250, 255));
    painter.drawEllipse(QPointF(x, y), 2.2, 2.2);
  }
  return scene;
}

// A lake at dusk, quieter, for the two-player quiz and the bubble game.
QImage Dusk() {
  QImage scene(640, 480, QImage::Format_RGB32);
  QPainter painter(&scene);
  painter.setRenderHint(QPainter::Antialiasing);
  // The sky covers only the top 330 rows; the lake fills the 150 rows below it.
  QLinearGradient sky(0, 0, 0, 330);
  sky.setColorAt(0, QColor(40, 44, 100));
  sky.setColorAt(0.55, QColor(170, 90, 140));
  sky.setColorAt(1, QColor(250, 170, 110));
  painter.fillRect(QRect(0, 0, 640, 330), sky);
  std::mt19937 random(11);
  painter.setPen(Qt::NoPen);
  for (int i = 0; i < 70; ++i) {
    // Stars get alpha from 120 to 249 and lie in the top 150 rows; seed 11 fixes their places.
    painter.setBrush(QColor(255, 255, 230, 120 + static_cast<int>(random() % 130)));
    painter.drawEllipse(QPointF(random() % 640, random() % 150), 1.2, 1.2);
  }
  painter.setBrush(QColor(255, 226, 170));
  painter.drawEllipse(QPointF(470, 300), 34, 34);
  Hill(painter, 318, 26, 70, 1.0, QColor(70, 50, 90), QColor(50, 36, 70));
  QLinearGradient water(0, 330, 0, 480);
  water.setColorAt(0, QColor(120, 80, 120));
  water.setColorAt(1, QColor(30, 30, 70));
  painter.fillRect(QRect(0, 330, 640, 150), water);
  // The sun's reflection: every 9 rows from 336, a bar 2 pixels high centred on x 470 whose
  // half-width shrinks as 30 − (y − 330)/8, from 29.25 at y 336 to about 12.4 at y 471.
  for (int y = 336; y < 480; y += 9) {
    painter.setBrush(QColor(255, 210, 160, 70));
    const double half = 30 - (y - 330) / 8.0;
    if (half > 2) painter.drawRect(QRectF(470 - half, y, 2 * half, 2));
  }
  return scene;
}

// The gomoku board: 15 lines each way through the centres of 32-pixel cells, from x 52, on wood.
QImage Board() {
  // The wood runs from x 52 to 531, exactly 15 cells of 32 pixels.
  QImage scene(640, 480, QImage::Format_RGB32);
  QPainter painter(&scene);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient room(0, 0, 640, 480);
  room.setColorAt(0, QColor(60, 90, 80));
  room.setColorAt(1, QColor(30, 50, 46));
  painter.fillRect(scene.rect(), room);
  QLinearGradient wood(52, 0, 532, 480);
  wood.setColorAt(0, QColor(226, 184, 120));
  wood.setColorAt(0.5, QColor(214, 168, 100));
  wood.setColorAt(1, QColor(200, 152, 88));
  painter.fillRect(QRect(52, 0, 480, 480), wood);
  std::mt19937 random(5);
  for (int i = 0; i < 60; ++i) {
    // Sixty faint grain lines at random heights, each ending up to 4 pixels above or below its
    // start; seed 5 keeps them the same.
    painter.setPen(QPen(QColor(180, 130, 70, 50), 1));
    const int y = random() % 480;
    painter.drawLine(52, y, 531, y + static_cast<int>(random() % 9) - 4);
  }
  painter.setPen(QPen(QColor(70, 44, 20), 1));
  for (int i = 0; i < 15; ++i) {
    // c is the centre of cell i, 16 to 464 in steps of 32; horizontal lines run from x 68 to 516,
    // vertical ones stand at x 52 + c from y 16 to 464.
    const int c = i * 32 + 16;
    painter.drawLine(QPointF(52 + 16, c), QPointF(52 + 14 * 32 + 16, c));
    painter.drawLine(QPointF(52 + c, 16), QPointF(52 + c, 14 * 32 + 16));
  }
  painter.setBrush(QColor(70, 44, 20));
  // Nine dots of radius 3 where rows and columns 3, 7 and 11 cross.
  for (int row : {3, 7, 11})
    for (int column : {3, 7, 11}) painter.drawEllipse(QPointF(52 + column * 32 + 16, row * 32 + 16), 3, 3);
  return scene;
}

// Four 16 × 16 patterns on black (the transparent colour): snow, rain, petals, leaves.
QImage Particles() {
  // A 32 × 32 sheet of four 16 × 16 tiles: snow top left, rain top right, petal bottom left, leaf
  // bottom right; the snow gradient fades to black, the transparent colour, not to alpha.
  QImage picture(32, 32, QImage::Format_RGB32);
  picture.fill(Qt::black);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  QRadialGradient snow(8, 8, 6);
  snow.setColorAt(0, QColor(255, 255, 255));
  snow.setColorAt(1, QColor(0, 0, 0));
  painter.fillRect(QRect(0, 0, 16, 16), snow);
  painter.setPen(QPen(QColor(150, 190, 255), 2));
  painter.drawLine(QPointF(20, 2), QPointF(26, 14));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 160, 200));
  painter.drawEllipse(QRectF(3, 20, 10, 7));
  painter.setBrush(QColor(240, 150, 50));
  painter.drawEllipse(QRectF(19, 19, 9, 11));
  return picture;
}

// Eight shiny bubbles of 32 × 32 on black, two to a row.
QImage Bubbles() {
  const QColor colours[8] = {QColor(230, 60, 60),  QColor(60, 120, 230), QColor(70, 190, 80),  QColor(240, 200, 50),
                             QColor(170, 80, 210), QColor(50, 200, 210), QColor(245, 140, 40), QColor(235, 235, 240)};
  QImage picture(64, 128, QImage::Format_RGB32);
  picture.fill(Qt::black);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  for (int i = 0; i < 8; ++i) {
    // Bubble i sits in column i % 2 and row i / 2, so bubble 5 is centred at (48, 80).
    const QPointF centre((i % 2) * 32 + 16, (i / 2) * 32 + 16);
    // The gradient's centre lies 5 pixels up and left of the ball's, so the light part sits
    // off-centre like a reflection, under a separate white glint.
    QRadialGradient ball(centre + QPointF(-5, -5), 17);
    ball.setColorAt(0, colours[i].lighter(170));
    ball.setColorAt(0.5, colours[i]);
    ball.setColorAt(1, colours[i].darker(170));
    painter.setBrush(ball);
    painter.drawEllipse(centre, 15, 15);
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawEllipse(centre + QPointF(-6, -7), 4, 3);
  }
  return picture;
}

// On black, a rounded metal bar across the lower part with a dark round socket centred at (64,
// 33).
QImage LauncherBase() {
  QImage picture(128, 64, QImage::Format_RGB32);
  picture.fill(Qt::black);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient metal(0, 10, 0, 64);
  metal.setColorAt(0, QColor(170, 180, 200));
  metal.setColorAt(1, QColor(80, 90, 120));
  painter.setBrush(metal);
  painter.setPen(QPen(QColor(40, 50, 70), 2));
  painter.drawRoundedRect(QRectF(6, 26, 116, 34), 12, 12);
  painter.setBrush(QColor(60, 70, 100));
  painter.drawEllipse(QPointF(64, 33), 22, 22);
  return picture;
}

// The pointer: an arrow pointing up, centred in 64 × 64, on black.
QImage Pointer() {
  QImage picture(64, 64, QImage::Format_RGB32);
  picture.fill(Qt::black);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath arrow;
  // Seven points: the tip at (32, 2), a head 24 wide down to y 20, and a shaft 8 wide down to y
  // 40.
  arrow.moveTo(32, 2);
  arrow.lineTo(44, 20);
  arrow.lineTo(36, 20);
  arrow.lineTo(36, 40);
  arrow.lineTo(28, 40);
  arrow.lineTo(28, 20);
  arrow.lineTo(20, 20);
  arrow.closeSubpath();
  painter.fillPath(arrow, QColor(250, 220, 90));
  painter.strokePath(arrow, QPen(QColor(160, 110, 20), 1.5));
  return picture;
}

// A mono 16-bit WAV at 22050 Hz of the notes given (frequency, milliseconds), each with a
// short attack and a decay, optionally gliding to a second frequency.
struct Note {
  // The frequency glides linearly from from to to over the note; equal values give a steady tone.
  double from, to;
  int milliseconds;
};
bool WriteWav(const std::string& path, const std::vector<Note>& notes, double volume) {
  constexpr int kRate = 22050;
  std::vector<int16_t> samples;
  for (const Note& note : notes) {
    // A 140 ms note gives 22050 × 140 / 1000 = 3087 samples.
    const int count = kRate * note.milliseconds / 1000;
    // The phase restarts at zero for each note and grows by 2π·f/rate per sample, so the wave
    // stays continuous while the frequency glides.
    double phase = 0;
    for (int i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / count;
      const double frequency = note.from + (note.to - note.from) * t;
      phase += 2 * kPi * frequency / kRate;
      // The attack rises linearly over the first 0.005 s (110.25 samples) and (1 − t)^1.6 decays
      // toward zero by the note's end.
      const double envelope = std::min(1.0, i / (kRate * 0.005)) * std::pow(1 - t, 1.6);
      // A fundamental with second and third harmonics; 1 + 0.3 + 0.12 = 1.42 bounds the sum, so
      // dividing by it keeps each sample within ±volume·32767.
      const double wave = std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase);
      samples.push_back(static_cast<int16_t>(std::lround(wave / 1.42 * envelope * volume * 32767)));
    }
  }
  // A 44-byte header: RIFF size 36 + data bytes, a 16-byte fmt chunk (format 1 for PCM, one
  // channel, 22050 Hz, 44100 bytes a second, block 2, 16 bits), then the data chunk; the lambdas
  // write each value's bytes as they lie in memory.
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  out.write(reinterpret_cast<const char*>(samples.data()), bytes);
  // The stream's state after the last write is the result, so a failed open or write gives false.
  return static_cast<bool>(out);
}

}  // namespace

// Exits with 2 on wrong usage, 1 when a folder, picture or sound cannot be made, else 0.
int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_battle_assets PROGRAM_FOLDER\n");
    return 2;
  }
  const QString root = QString::fromLocal8Bit(argv[1]);
  const QString img = root + QStringLiteral("/img"), music = root + QStringLiteral("/music");
  if (!QDir().mkpath(img) || !QDir().mkpath(music)) {
    std::fprintf(stderr, "make_battle_assets: cannot make the folders below %s\n", argv[1]);
    return 1;
  }
  // The && chain stops at the first failed save, so no later file is written after it.
  bool ok = SaveBackground(Meadow(), img, 1) && SaveBackground(Dusk(), img, 2) && SaveBackground(Board(), img, 8);
  ok = ok && Particles().save(img + QStringLiteral("/particle.bmp"), "BMP");
  ok = ok && Bubbles().save(img + QStringLiteral("/bubble.png"), "PNG");
  ok = ok && LauncherBase().save(img + QStringLiteral("/bubble2.bmp"), "BMP");
  ok = ok && Pointer().save(img + QStringLiteral("/zhizhen.bmp"), "BMP");
  const std::string folder = music.toStdString();
  // w1 glides from 520 to 1250 Hz over 140 ms; w2 and w3 are rising steady notes, w4 falling ones
  // ending in a glide from 262 to 250 Hz.
  ok = ok && WriteWav(folder + "/w1.wav", {{520, 1250, 140}}, 0.6);                                  // a shot
  ok = ok && WriteWav(folder + "/w2.wav", {{880, 880, 70}, {1175, 1175, 70}, {1568, 1568, 120}}, 0.5);  // pop
  ok = ok && WriteWav(folder + "/w3.wav", {{523, 523, 140}, {659, 659, 140}, {784, 784, 140}, {1047, 1047, 420}}, 0.55);
  ok = ok && WriteWav(folder + "/w4.wav", {{392, 392, 220}, {330, 330, 220}, {262, 250, 520}}, 0.55);
  if (!ok) {
    std::fprintf(stderr, "make_battle_assets: a picture or sound could not be written below %s\n", argv[1]);
    return 1;
  }
  return 0;
}
