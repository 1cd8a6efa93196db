// Paints the small pictures game pages refer to by name and writes them as GIF files, the format
// their names promise: img/wait.gif (a turning ring, shown while a picture search runs),
// img/error.gif (shown when the search failed) and img/img_flag.gif (the flag of a place the
// player marked). Qt reads GIF but does not write it, so the writer is here: each frame keeps
// its exact colours (255 and a transparent one) and is stored with LZW codes of nine bits, a
// clear code before the table would grow past them (valid GIF that every reader takes).
//   make_marker_pictures OUTPUT_FOLDER
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace {

class GifWriter {
 public:
  GifWriter(int width, int height) : m_width(width), m_height(height) {
    Append("GIF89a");
    Word(width);
    Word(height);
    m_bytes.push_back('\0');  // no global colour table
    m_bytes.push_back('\0');
    m_bytes.push_back('\0');
  }

  // Plays the frames over and over.
  void Loop() {
    Append("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
    Word(0);
    m_bytes.push_back('\0');
  }

  // One frame shown for `delayCs` hundredths of a second; fully transparent pixels stay clear.
  void Frame(const QImage& picture, int delayCs) {
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    // The exact colours (edges blended over white, as on a page), fewer bits per channel only
    // when a frame holds more than 255 of them; index 255 is the transparent one.
    const int transparent = 255;
    QList<QRgb> table;
    std::vector<unsigned char> pixels;
    for (int shift = 0; shift <= 4; ++shift) {
      std::map<QRgb, int> indexOf;
      table.clear();
      pixels.assign(static_cast<size_t>(m_width * m_height), static_cast<unsigned char>(transparent));
      const int mask = 0xFF & ~((1 << shift) - 1);
      bool fits = true;
      for (int y = 0; y < m_height && fits; ++y)
        for (int x = 0; x < m_width; ++x) {
          const QRgb pixel = argb.pixel(x, y);
          const int alpha = qAlpha(pixel);
          if (alpha < 128) continue;
          auto blend = [alpha](int channel) { return (channel * alpha + 255 * (255 - alpha)) / 255; };
          const QRgb colour = qRgb(blend(qRed(pixel)) & mask, blend(qGreen(pixel)) & mask, blend(qBlue(pixel)) & mask);
          auto [it, added] = indexOf.emplace(colour, static_cast<int>(table.size()));
          if (added) table.append(colour);
          if (table.size() > 255) {
            fits = false;
            break;
          }
          pixels[static_cast<size_t>(y * m_width + x)] = static_cast<unsigned char>(it->second);
        }
      if (fits) break;
    }
    while (table.size() < 256) table.append(qRgb(255, 255, 255));
    // Graphic control: transparency and the delay.
    Append("\x21\xF9\x04", 3);
    m_bytes.push_back(static_cast<char>(0x09));  // dispose to background, transparent index given
    Word(delayCs);
    m_bytes.push_back(static_cast<char>(transparent));
    m_bytes.push_back('\0');
    // Image descriptor with a local colour table of 256 entries.
    m_bytes.push_back(',');
    Word(0);
    Word(0);
    Word(m_width);
    Word(m_height);
    m_bytes.push_back(static_cast<char>(0x87));
    for (QRgb colour : table) {
      m_bytes.push_back(static_cast<char>(qRed(colour)));
      m_bytes.push_back(static_cast<char>(qGreen(colour)));
      m_bytes.push_back(static_cast<char>(qBlue(colour)));
    }
    WritePixels(pixels);
  }

  bool Save(const QString& path) {
    m_bytes.push_back(';');
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    return file.write(m_bytes.data(), static_cast<qint64>(m_bytes.size())) == static_cast<qint64>(m_bytes.size());
  }

 private:
  void Append(const char* text, size_t size = 0) {
    if (size == 0) size = std::strlen(text);
    m_bytes.insert(m_bytes.end(), text, text + size);
  }
  void Word(int value) {
    m_bytes.push_back(static_cast<char>(value & 0xFF));
    m_bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
  }

  // Nine-bit codes, each pixel its own code; a clear code every 250 pixels keeps the decoder's
  // table from growing a tenth bit.
  void WritePixels(const std::vector<unsigned char>& pixels) {
    constexpr int kClear = 256, kEnd = 257;
    std::vector<unsigned char> data;
    unsigned bits = 0;
    int count = 0;
    auto put = [&](int code) {
      bits |= static_cast<unsigned>(code) << count;
      count += 9;
      while (count >= 8) {
        data.push_back(static_cast<unsigned char>(bits & 0xFF));
        bits >>= 8;
        count -= 8;
      }
    };
    put(kClear);
    int sinceClear = 0;
    for (unsigned char pixel : pixels) {
      if (sinceClear == 250) {
        put(kClear);
        sinceClear = 0;
      }
      put(pixel);
      ++sinceClear;
    }
    put(kEnd);
    if (count > 0) data.push_back(static_cast<unsigned char>(bits & 0xFF));
    m_bytes.push_back(8);  // the minimum code size
    for (size_t at = 0; at < data.size(); at += 255) {
      const size_t block = std::min<size_t>(255, data.size() - at);
      m_bytes.push_back(static_cast<char>(block));
      m_bytes.insert(m_bytes.end(), data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + block));
    }
    m_bytes.push_back('\0');
  }

  int m_width, m_height;
  std::vector<char> m_bytes;
};

QImage Canvas(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  return image;
}

// Eight dots on a ring, the brightest one a step further on each frame.
bool WriteWait(const QString& path) {
  constexpr int kSize = 44, kFrames = 8;
  GifWriter gif(kSize, kSize);
  gif.Loop();
  for (int frame = 0; frame < kFrames; ++frame) {
    QImage image = Canvas(kSize, kSize);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int dot = 0; dot < kFrames; ++dot) {
      const double angle = 2 * M_PI * dot / kFrames - M_PI / 2;
      const int age = (frame - dot + kFrames) % kFrames;
      QColor colour(0x2E, 0x6F, 0xB5);
      colour = colour.lighter(100 + age * 18);
      painter.setBrush(colour);
      const double radius = age == 0 ? 5.0 : 4.0 - age * 0.25;
      painter.drawEllipse(QPointF(kSize / 2.0 + 15 * std::cos(angle), kSize / 2.0 + 15 * std::sin(angle)), radius, radius);
    }
    painter.end();
    gif.Frame(image, 10);
  }
  return gif.Save(path);
}

// A picture of one frame, `size` pixels square, painted by `paint` on a clear canvas.
template <typename Paint>
bool WriteStill(const QString& path, int size, Paint paint) {
  GifWriter gif(size, size);
  QImage image = Canvas(size, size);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  paint(painter);
  painter.end();
  gif.Frame(image, 0);
  return gif.Save(path);
}

// A picture frame with a red cross: the picture could not be fetched.
bool WriteError(const QString& path) {
  return WriteStill(path, 44, [](QPainter& painter) {
    painter.setPen(QPen(QColor(0x8A, 0x76, 0x58), 2));
    painter.setBrush(QColor(0xF4, 0xEC, 0xD8));
    painter.drawRoundedRect(QRectF(4, 7, 36, 30), 4, 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x9C, 0xB8, 0x7A));
    QPainterPath hill;
    hill.moveTo(6, 35);
    hill.lineTo(17, 22);
    hill.lineTo(25, 30);
    hill.lineTo(30, 25);
    hill.lineTo(38, 35);
    hill.closeSubpath();
    painter.drawPath(hill);
    painter.setBrush(QColor(0xC0, 0x39, 0x2B));
    painter.drawEllipse(QPointF(33, 12), 9, 9);
    painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(29.5, 8.5), QPointF(36.5, 15.5));
    painter.drawLine(QPointF(36.5, 8.5), QPointF(29.5, 15.5));
  });
}

// A red pennant on a pole, the mark of a place the player has been.
bool WriteFlag(const QString& path) {
  return WriteStill(path, 20, [](QPainter& painter) {
    painter.setPen(QPen(QColor(0x5A, 0x3E, 0x22), 2));
    painter.drawLine(QPointF(5, 2), QPointF(5, 19));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xD0, 0x2F, 0x24));
    QPainterPath pennant;
    pennant.moveTo(6, 2.5);
    pennant.lineTo(18, 6.5);
    pennant.lineTo(6, 10.5);
    pennant.closeSubpath();
    painter.drawPath(pennant);
  });
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_marker_pictures OUTPUT_FOLDER\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  folder.mkpath(QStringLiteral("img"));
  const bool written = WriteWait(folder.filePath(QStringLiteral("img/wait.gif"))) &&
                       WriteError(folder.filePath(QStringLiteral("img/error.gif"))) &&
                       WriteFlag(folder.filePath(QStringLiteral("img/img_flag.gif")));
  if (!written) std::fprintf(stderr, "make_marker_pictures: cannot write into %s\n", argv[1]);
  return written ? 0 : 1;
}
