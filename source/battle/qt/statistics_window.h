// "学习统计": how the learner stands with the current library, drawn with Qt Charts — the words
// in each of the eight review stages (with those never asked and those learned), the reviews due
// on each of the next 30 days, the answers of each of the last 30 days (right and wrong), the
// days in a row with study and the ten words most often missed. The figures are
// LearningStatistics'; this window only draws them.
#pragma once

#include <QDialog>

#include "battle/learning_statistics.h"

class QLabel;
class QVBoxLayout;

namespace duvelin {

class StatisticsWindow final : public QDialog {
  Q_OBJECT

 public:
  explicit StatisticsWindow(QWidget* parent = nullptr);

  void Show(const LearningStatistics& statistics);
  const LearningStatistics& Statistics() const { return m_statistics; }

 private:
  LearningStatistics m_statistics;
  QWidget* m_content = nullptr;
  QVBoxLayout* m_layout = nullptr;
};

}  // namespace duvelin
