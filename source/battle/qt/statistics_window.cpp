/*
 * Draws the learning statistics from a LearningStatistics value. Show keeps a copy of the figures,
 * deletes the previous content widget and builds a new grid. The grid holds a headline with totals
 * over the past days, a stage bar chart beside an HTML summary, a chart of reviews due per day,
 * and a stacked chart of right and wrong answers per past day. BarChart builds each chart and
 * scales its value axis to the tallest bar or stack, and Pixels gives the window font at a pixel
 * size. Each call to Show replaces the whole content, so it can be called again with new figures.
 */
#include "battle/qt/statistics_window.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QLabel>
#include <QLegend>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

#include "common/qt/font_substitutions.h"
#include "common/qt/qt_text.h"

namespace duvelin {
namespace {

// The window font at a pixel size, optionally bold; every label and axis in the window goes
// through this.
QFont Pixels(int pixels, bool bold = false) {
  QFont font = WindowFont();
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// A bar chart of one or two sets over the categories, its value axis in whole numbers.
QChartView* BarChart(const QString& title, const QStringList& categories, const std::vector<QBarSet*>& sets,
                     bool stacked, QWidget* parent) {
  auto* chart = new QChart;
  chart->setTitle(title);
  chart->setTitleFont(Pixels(14, true));
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setBackgroundRoundness(4);
  chart->setMargins(QMargins(4, 4, 4, 4));
  QAbstractBarSeries* series = stacked ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries)
                                       : static_cast<QAbstractBarSeries*>(new QBarSeries);
  // top ends as the tallest category. In a stacked chart a category's height is the sum of its
  // sets; otherwise it is the largest single set. For example, 3 right and 2 wrong on one day
  // stack to 5.
  qreal top = 0;
  std::vector<qreal> sums(static_cast<size_t>(categories.size()), 0);
  for (QBarSet* set : sets) {
    series->append(set);
    // Values past the last category are appended to the series but ignored when scaling the axis.
    for (int i = 0; i < set->count() && i < categories.size(); ++i) {
      sums[static_cast<size_t>(i)] = stacked ? sums[static_cast<size_t>(i)] + set->at(i) : std::max(sums[static_cast<size_t>(i)], set->at(i));
    }
  }
  for (qreal sum : sums) top = std::max(top, sum);
  series->setBarWidth(0.7);
  chart->addSeries(series);
  auto* x = new QBarCategoryAxis;
  x->append(categories);
  x->setLabelsFont(Pixels(categories.size() > 12 ? 10 : 12));
  chart->addAxis(x, Qt::AlignBottom);
  series->attachAxis(x);
  auto* y = new QValueAxis;
  // top is rounded up to a whole number and never set below 4, so an empty or all-zero chart still
  // shows a 0–4 axis. A top of 5.0 stays 5, and 5.2 becomes 6.
  const int ceiling = std::max(4, static_cast<int>(top + 0.999));
  y->setRange(0, ceiling);
  y->setTickCount(5);
  y->applyNiceNumbers();  // whole steps: 0, 5, 10 …
  y->setLabelFormat(QStringLiteral("%d"));
  y->setLabelsFont(Pixels(10));
  chart->addAxis(y, Qt::AlignLeft);
  series->attachAxis(y);
  // Only the answers chart passes two sets, so it is the only chart with a legend.
  chart->legend()->setVisible(sets.size() > 1);
  chart->legend()->setFont(Pixels(12));
  chart->legend()->setAlignment(Qt::AlignTop);
  auto* view = new QChartView(chart, parent);
  view->setRenderHint(QPainter::Antialiasing);
  return view;
}

QBarSet* Set(const QString& name, const QColor& colour) {
  auto* set = new QBarSet(name);
  set->setColor(colour);
  // The border is drawn slightly darker than the fill.
  set->setBorderColor(colour.darker(115));
  return set;
}

// "12" for the 12th.
QString DayLabel(const std::string& day) { return day.size() >= 10 ? QString::number(std::stoi(day.substr(8, 2))) : QString(); }

}  // namespace

StatisticsWindow::StatisticsWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("StatisticsWindow"));
  setWindowTitle(QStringLiteral("学习统计"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
  setFont(WindowFont());
  resize(860, 760);
  m_layout = new QVBoxLayout(this);
  m_layout->setContentsMargins(12, 10, 12, 10);
}

void StatisticsWindow::Show(const LearningStatistics& statistics) {
  m_statistics = statistics;
  delete m_content;
  m_content = new QWidget(this);
  m_layout->addWidget(m_content);
  auto* grid = new QGridLayout(m_content);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(8);

  // The headline's answer and right-answer totals are summed over every entry of lastDays.
  int answers = 0, right = 0;
  for (const DayCount& day : statistics.lastDays) {
    answers += day.answers;
    right += day.right;
  }
  auto* headline = new QLabel(m_content);
  headline->setObjectName(QStringLiteral("Headline"));
  headline->setFont(Pixels(16, true));
  headline->setStyleSheet(QStringLiteral("color:#1d3f6e;"));
  // The library "words.ini" is shown under a fixed Chinese name; any other library is shown by its
  // own name.
  headline->setText(QStringLiteral("%1　共 %2 个单词　连续学习 %3 天　近30天答题 %4 次，答对 %5%")
                        .arg(statistics.library == "words.ini" ? QStringLiteral("基础单词900个") : FromUtf8(statistics.library))
                        .arg(statistics.words)
                        .arg(statistics.streak)
                        .arg(answers)
                        .arg(answers ? (right * 100 + answers / 2) / answers : 0));
  grid->addWidget(headline, 0, 0, 1, 2);

  QBarSet* stages = Set(QStringLiteral("单词数"), QColor(0x4f, 0x7f, 0xbf));
  QStringList stageNames;
  for (size_t i = 0; i < statistics.stages.size(); ++i) {
    *stages << statistics.stages[i];
    // Stages are numbered from 1, so the first entry of `stages` is labelled "1".
    stageNames << QString::number(i + 1);
  }
  QChartView* stageChart = BarChart(QStringLiteral("复习计划中各阶段（1—8）的单词"), stageNames, {stages}, false, m_content);
  stageChart->setObjectName(QStringLiteral("StageChart"));
  grid->addWidget(stageChart, 1, 0);

  auto* side = new QLabel(m_content);
  side->setObjectName(QStringLiteral("Summary"));
  side->setFont(Pixels(14));
  side->setWordWrap(true);
  side->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  side->setStyleSheet(QStringLiteral("background:#fbf8ef;border:1px solid #e2d9bd;padding:8px;"));
  // The side label is rich text.
  QString text = QStringLiteral("<p>从未练习：<b>%1</b> 个<br>已经掌握（完成复习计划）：<b>%2</b> 个</p><p><b>最常答错的单词</b><br>")
                     .arg(statistics.neverAsked)
                     .arg(statistics.learned);
  if (statistics.mostMissed.empty()) text += QStringLiteral("暂无");
  for (const MissedWord& word : statistics.mostMissed)
    text += QStringLiteral("%1　<span style='color:#b3261e'>错 %2 次</span><br>").arg(FromUtf8(word.word).toHtmlEscaped()).arg(word.misses);
  side->setText(text + QStringLiteral("</p>"));
  grid->addWidget(side, 1, 1);

  QBarSet* due = Set(QStringLiteral("到期的复习"), QColor(0xbf, 0x7f, 0x2f));
  QStringList nextDays;
  for (size_t i = 0; i < statistics.dueByDay.size(); ++i) {
    *due << statistics.dueByDay[i];
    // The first day is labelled "今" and the later ones by their distance in days: 1, 2, 3 and so
    // on.
    nextDays << (i == 0 ? QStringLiteral("今") : QString::number(static_cast<int>(i)));
  }
  QChartView* dueChart = BarChart(QStringLiteral("今后30天每天到期的复习（今天起，第几天）"), nextDays, {due}, false, m_content);
  dueChart->setObjectName(QStringLiteral("DueChart"));
  grid->addWidget(dueChart, 2, 0, 1, 2);

  QBarSet* rightSet = Set(QStringLiteral("答对"), QColor(0x3f, 0x9f, 0x5f));
  QBarSet* wrongSet = Set(QStringLiteral("答错"), QColor(0xd0, 0x50, 0x45));
  QStringList pastDays;
  for (size_t i = 0; i < statistics.lastDays.size(); ++i) {
    const DayCount& day = statistics.lastDays[i];
    *rightSet << day.right;
    *wrongSet << day.answers - day.right;
    // DayLabel reads the two characters at index 8 as a number, so a day text ending "07" is
    // labelled "7". Text shorter than 10 characters gives an empty label.
    pastDays << DayLabel(day.day);
  }
  QString span;
  // The span in the title drops the first five characters of the first and last day texts. It is
  // added only when there are days.
  if (!statistics.lastDays.empty())
    span = QStringLiteral("（%1 至 %2，按日期）")
               .arg(FromUtf8(statistics.lastDays.front().day.substr(5)), FromUtf8(statistics.lastDays.back().day.substr(5)));
  QChartView* answerChart =
      BarChart(QStringLiteral("最近30天每天的答题") + span, pastDays, {rightSet, wrongSet}, true, m_content);
  answerChart->setObjectName(QStringLiteral("AnswerChart"));
  grid->addWidget(answerChart, 3, 0, 1, 2);
  // Columns share width 3:2 in favour of the stage chart. The three chart rows share the height
  // equally, and the headline row keeps its natural height.
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(1, 2);
  grid->setRowStretch(1, 1);
  grid->setRowStretch(2, 1);
  grid->setRowStretch(3, 1);
  show();
  raise();
  activateWindow();
}

}  // namespace duvelin
