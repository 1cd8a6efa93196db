// The battle renderer on frames drawn without a display: the bars' place at both widths with
// the status lines staying at x 192, word-root colouring of mode 1 (only the beginning), a long
// word wrapped in the bar, the background pictures and a missing particle picture.
#include "battle/qt/battle_renderer.h"

#include <QImage>
#include <QtTest>

#include "common/gbk_text.h"
#include "common/qt/font_substitutions.h"
#include "shell/qt/shell_qtest_support.h"

namespace duvelin {
namespace {

using testing::ProgramFolderFixture;

// Counts the pixels of `picture` within `tolerance` of `colour`.
int CountNear(const QImage& picture, QColor colour, int tolerance = 12) {
  int count = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance &&
          std::abs(c.blue() - colour.blue()) <= tolerance)
        ++count;
    }
  return count;
}

class BattleRendererTest : public QObject {
  Q_OBJECT

 private:
  BattleDisplay Display() {
    BattleDisplay display;
    display.game_BE_color_R = 200, display.game_BE_color_G = 230, display.game_BE_color_B = 255;
    display.game_BC_color_R = 255, display.game_BC_color_G = 250, display.game_BC_color_B = 220;
    display.game_E_color_R = 0, display.game_E_color_G = 0, display.game_E_color_B = 0;
    display.game_WB_color_R = 255, display.game_WB_color_G = 0, display.game_WB_color_B = 0;
    display.game_WA_color_R = 0, display.game_WA_color_G = 0, display.game_WA_color_B = 255;
    display.game_en_size = 20;
    display.game_cn_size = 12;
    return display;
  }

 private slots:
  void barsFollowTheWidthAndStatusLinesStayAt192() {
    ProgramFolderFixture folder;
    const EffectPresets effects;
    for (bool doubleWidth : {false, true}) {
      BattleDisplay display = Display();
      display.game_width = doubleWidth ? 1 : 0;
      BattleRenderer renderer(folder.Folder(), display, effects);
      QVERIFY(!renderer.Start().ok());  // no particle picture here: its message, frames still drawn
      renderer.DrawWordBar("a");
      for (int bar = 1; bar <= 3; ++bar) renderer.DrawChoiceBar("b", bar, ChoiceColour::Normal);
      renderer.SetStatusText(StatusLine::Upper, std::string("ok"));
      const QImage frame = renderer.Render();
      QCOMPARE(frame.size(), QSize(640, 480));
      const int left = doubleWidth ? 64 : 192, right = doubleWidth ? 576 : 448;
      QCOMPARE(frame.pixelColor(left + 2, 205), QColor(200, 230, 255));   // the word bar
      QCOMPARE(frame.pixelColor(left - 2, 205), QColor(0, 0, 0));        // outside it
      QCOMPARE(frame.pixelColor(right - 2, 325), QColor(255, 250, 220));  // choice bar 3
      QCOMPARE(frame.pixelColor(right + 2, 325), QColor(0, 0, 0));
      // The upper status line: from x 192 whatever the width, white text on black.
      const QImage status = frame.copy(192, 125, 60, 32);
      QVERIFY(CountNear(status, Qt::white, 60) > 5);
      if (doubleWidth) QVERIFY(CountNear(frame.copy(64, 125, 120, 32), Qt::white, 60) == 0);
    }
  }

  void modeOneColoursOnlyTheBeginning() {
    ProgramFolderFixture folder;
    folder.Write("dat/qian.txt", "re\r\nun\r\n");
    folder.Write("dat/hou.txt", "ness\r\nful\r\n");
    const EffectPresets effects;
    BattleDisplay display = Display();
    for (int mode : {1, 2, 3}) {
      display.game_m_color = mode;
      BattleRenderer renderer(folder.Folder(), display, effects);
      (void)renderer.Start();
      renderer.DrawWordBar("unhelpful");
      const QImage& bar = renderer.WordBarPicture();
      const int red = CountNear(bar, QColor(255, 0, 0), 40), blue = CountNear(bar, QColor(0, 0, 255), 40);
      QVERIFY2(mode == 2 ? red == 0 : red > 10, qPrintable(QString::number(mode)));
      QVERIFY2(mode == 1 ? blue == 0 : blue > 10, qPrintable(QString::number(mode)));
    }
  }

  void aLongWordWrapsInTheBar() {
    ProgramFolderFixture folder;
    const EffectPresets effects;
    BattleDisplay display = Display();
    display.game_en_size = 28;
    BattleRenderer renderer(folder.Folder(), display, effects);
    renderer.DrawWordBar("a very long phrase that cannot stand on one bar at all");
    const QImage& bar = renderer.WordBarPicture();
    // Text in both halves of the bar's height: two rows at 14 points at most.
    QVERIFY(CountNear(bar.copy(0, 0, bar.width(), 20), Qt::black, 90) > 20);
    QVERIFY(CountNear(bar.copy(0, 21, bar.width(), 21), Qt::black, 90) > 20);
  }

  // The hovered choice bar: clear at its top, orange (rose after a bought hint) at its bottom.
  void theHoveredBarIsShadedToOrange() {
    ProgramFolderFixture folder;
    const EffectPresets effects;
    BattleDisplay display = Display();
    display.game_BC_color_R = display.game_BC_color_G = display.game_BC_color_B = 255;
    BattleRenderer renderer(folder.Folder(), display, effects);
    renderer.DrawChoiceBar("", 1, ChoiceColour::Normal);
    renderer.SetHoveredBar(1);
    QImage frame = renderer.Render();
    QVERIFY(frame.pixelColor(300, 220).red() < 16);  // the top row: clear over the black scene
    const QColor bottom = frame.pixelColor(300, 251);
    QVERIFY2(bottom.red() > 230 && bottom.green() > 150 && bottom.green() < 190 && bottom.blue() < 20,
             qPrintable(bottom.name()));
    renderer.SetHoveredBar(1, true);
    const QColor hint = renderer.Render().pixelColor(300, 251);
    QVERIFY2(hint.red() > 230 && hint.green() < 20 && hint.blue() > 150, qPrintable(hint.name()));
  }

  void backgroundsComeFromTheirPictures() {
    ProgramFolderFixture folder;
    QImage left(512, 480, QImage::Format_RGB32), right(128, 480, QImage::Format_RGB32);
    left.fill(QColor(10, 200, 10));
    right.fill(QColor(10, 10, 200));
    std::filesystem::create_directories(folder.Path("img"));
    QVERIFY(left.save(QString::fromStdString(folder.Path("img/bg2-1.jpg").string()), "JPG", 100));
    QVERIFY(right.save(QString::fromStdString(folder.Path("img/bg2-2.jpg").string()), "JPG", 100));
    const EffectPresets effects;
    BattleRenderer renderer(folder.Folder(), Display(), effects);
    renderer.SetBackground(2);
    QImage frame = renderer.Render();
    QVERIFY(CountNear(frame.copy(0, 0, 100, 100), QColor(10, 200, 10)) == 100 * 100);
    QVERIFY(CountNear(frame.copy(530, 0, 100, 100), QColor(10, 10, 200)) == 100 * 100);
    renderer.SetBackground(7);  // missing: the previous pictures stay
    QVERIFY(CountNear(renderer.Render().copy(0, 0, 10, 10), QColor(10, 200, 10)) == 100);
    renderer.SetBlackBackground(true);
    QCOMPARE(renderer.Render().pixelColor(5, 5), QColor(0, 0, 0));
  }
};

}  // namespace
}  // namespace duvelin

DUVELIN_QTEST_MAIN(duvelin::BattleRendererTest)
#include "battle_renderer_qtest.moc"
