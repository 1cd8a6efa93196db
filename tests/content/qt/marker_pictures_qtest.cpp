// The pictures pages name by file: the search's waiting picture (turning, so several frames),
// its failure picture and the place flag, as the build wrote them into the program folder. Each
// must be a GIF that a reader decodes whole, with a see-through background. And the program's
// icon, in the sizes the windows, the taskbar and the tray ask for.
#include <QFileInfo>
#include <QImageReader>
#include <QtTest>

#include "shell/qt/program_icon.h"

namespace duvelin {
namespace {

class MarkerPicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void thePicturesAreWholeGifs_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QSize>("size");
    QTest::newRow("wait") << "wait.gif" << 8 << QSize(44, 44);
    QTest::newRow("error") << "error.gif" << 1 << QSize(44, 44);
    QTest::newRow("flag") << "img_flag.gif" << 1 << QSize(20, 20);
  }
  void thePicturesAreWholeGifs() {
    QFETCH(QString, name);
    QFETCH(int, frames);
    QFETCH(QSize, size);
    const QString path = QFileInfo(QStringLiteral(DUVELIN_PROGRAM_PATH)).absoluteDir().filePath("img/" + name);
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("gif"));
    QCOMPARE(reader.imageCount(), frames);
    for (int frame = 0; frame < frames; ++frame) {
      const QImage image = reader.read();
      QVERIFY2(!image.isNull(), qPrintable(name + ": " + reader.errorString()));
      QCOMPARE(image.size(), size);
      QCOMPARE(qAlpha(image.pixel(0, image.height() - 1)), 0);  // a corner shows the page through
      int painted = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) painted += qAlpha(image.pixel(x, y)) > 0;
      QVERIFY2(painted > image.width() * image.height() / 10, qPrintable(name));
    }
  }

  void theProgramIconHasItsSizes() {
    const ProgramFolder folder(QFileInfo(QStringLiteral(DUVELIN_PROGRAM_PATH)).absolutePath().toStdString());
    const QIcon icon = ProgramIcon(folder);
    QVERIFY(!icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : {16, 22, 32, 48, 256}) QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
    QVERIFY(!icon.pixmap(16, 16).isNull());
  }
};

}  // namespace
}  // namespace duvelin

QTEST_MAIN(duvelin::MarkerPicturesTest)
#include "marker_pictures_qtest.moc"
