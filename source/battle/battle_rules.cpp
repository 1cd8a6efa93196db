/*
 * Applies the answer rules of each battle kind, and draws the weather and field-work finds with
 * the caller's Random. Open resets the counters and must come before any answer. Right and Wrong
 * then dispatch by kind to the plain quiz handling, FieldWorkAnswer or FightAnswer. Each reports
 * through the BattleStage, then either asks the next question or calls End, which stores the
 * result and passes it to the stage. Once a result is stored, Right and Wrong do nothing.
 */
#include "battle/battle_rules.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "common/gbk_text.h"

namespace duvelin {
namespace {

std::optional<std::string> Gbk(const std::string& utf8) { return Utf8ToGbk(utf8); }

}  // namespace

BattleWeather DrawBattleWeather(int32_t weather, const BattleWeather& previous, Random& random) {
  BattleWeather drawn = previous;
  drawn.on = false;
  if (weather < 0) return drawn;
  // A negative Weather keeps the particles off and a positive one turns them on. With 0 they are
  // on only when random.Below(9) returns 0.
  drawn.on = weather > 0 || random.Below(9) == 0;
  if (!drawn.on) return drawn;
  // A positive Weather is the kind itself; otherwise the kind is drawn with Below(5).
  drawn.kind = weather > 0 ? weather : static_cast<int>(random.Below(5));
  switch (drawn.kind) {
    case 0:
    case 1: drawn.picture = 0, drawn.drift = 0; break;
    case 2: drawn.picture = 1, drawn.drift = 1; break;
    case 3: drawn.picture = 2, drawn.drift = 0; break;
    case 4: drawn.picture = 3, drawn.drift = 0; break;
    // Only a positive Weather can reach a kind above 4.
    default: break;  // the previous picture and drift
  }
  return drawn;
}

// Each line is "odds=item", for example "50=ore": odds 50, item "ore". Lines are tried in order,
// and the first whose Chance draw returns 1 gives the find.
std::optional<std::string> DrawFind(const LineList& lines, Random& random) {
  for (const std::string& line : lines) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos || equals == 0) continue;
    int32_t odds = 0;
    const char* end = line.data() + equals;
    const auto [stop, error] = std::from_chars(line.data(), end, odds);
    // stop != end rejects odds with trailing characters, such as "5x=ore".
    if (error != std::errc() || stop != end || odds <= 0) continue;
    if (Chance(random, static_cast<uint32_t>(odds)) == 1) return line.substr(equals + 1);
    // The walk goes on to the next line.
  }
  return std::nullopt;
}

void BattleRules::Open(int32_t kind, int32_t parameter) {
  m_kind = kind;
  m_parameter = parameter;
  m_done = 1;
  m_right = 0;
  m_fightRight = m_fightWrong = 0;
  m_monsterStrength = 0;
  m_result.reset();
  m_finds.clear();
  m_rewardExperience = m_rewardMoney = m_rewardSpiritPercent = 0;
  if (kind == kLoveBattle) {
    m_freeClose = true;
    // The first question is already counted in m_done = 1, and Caption adds the 1 back. Parameter
    // 10 leaves m_parameter 9, and Right then ends the battle after 10 right answers.
    m_parameter = parameter - 1;
  }
  // These kinds may always be closed without an escape roll.
  if (kind == kBubbleBattle || kind == kGomokuBattle) m_freeClose = true;
}

std::string BattleRules::Caption() const {
  switch (m_kind) {
    case kQuizBattle: return "背单词";
    case kFieldWork:
      if (m_parameter == kHerbGathering) return "背单词采药";
      if (m_parameter == kMeditation) return "背单词打坐";
      // An exam's parameter is kExamBase plus its number of questions.
      if (m_parameter > kExamBase) return "单词考试";
      return "背单词挖矿";
    case kFightBattle:
    case kGameBattle: return "单词战斗";
    case kLoveBattle: return "两人背单词" + std::to_string(m_parameter + 1) + "个";
    case kBubbleBattle: return "泡泡龙 - " + std::to_string(m_parameter);
    default: return std::string();
  }
}

std::optional<int> BattleRules::Background() const {
  if (m_kind == kLoveBattle || m_kind == kBubbleBattle) return 2;
  if (m_kind == kGomokuBattle) return 8;
  return std::nullopt;
}

void BattleRules::End(int32_t result) {
  m_result = result;
  m_stage.End(result);
}

void BattleRules::Right() {
  if (Ended()) return;
  switch (m_kind) {
    case kQuizBattle:
    case kLoveBattle: {
      char text[96];
      // The total is the questions done plus those left; max keeps a negative parameter from
      // lowering it.
      std::snprintf(text, sizeof text, "正确！ 完成 %d 总计 %d", m_done, m_done + std::max(m_parameter, 0));
      m_stage.ShowStatus(StatusLine::Upper, Gbk(text));
      m_stage.Pause(1000);
      if (m_parameter <= 0) {
        End(1);
      } else {
        --m_parameter;
        ++m_done;
        m_stage.AskNext();
      }
      break;
    }
    case kFieldWork: FieldWorkAnswer(true); break;
    case kFightBattle:
    case kGameBattle: FightAnswer(true); break;
    default: break;
  }
}

void BattleRules::Wrong() {
  if (Ended()) return;
  switch (m_kind) {
    case kQuizBattle:
    case kLoveBattle:
      m_stage.ShowStatus(StatusLine::Upper, Gbk("您没有答对。"));
      m_stage.Pause(2000);
      // In these kinds any wrong answer ends the battle with result 2.
      End(2);
      break;
    case kFieldWork: FieldWorkAnswer(false); break;
    case kFightBattle:
    case kGameBattle: FightAnswer(false); break;
    default: break;
  }
}

void BattleRules::FieldWorkAnswer(bool right) {
  const int32_t activity = m_parameter;
  const bool exam = activity > kExamBase;
  if (!right) {
    const char* text = activity == kHerbGathering ? "您没有答对，采药结束。"
                       : activity == kMeditation  ? "您没有答对，打坐结束。"
                       : exam                     ? "考试错了一题。"
                                                  : "您没有答对，挖矿结束。";
    m_stage.ShowStatus(StatusLine::Upper, Gbk(text));
    m_stage.Pause(2000);
    // A wrong answer ends field work at once. In an exam it counts as a question done and the exam
    // goes on.
    if (!exam) return End(2);
  } else if (activity == kMeditation) {
    m_stage.ShowStatus(StatusLine::Lower, Gbk("恢复灵力1%"));
    ++m_rewardSpiritPercent;
  } else if (!exam) {
    m_stage.ShowStatus(StatusLine::Lower, Gbk("增加经验值5"));
    m_rewardExperience += 5;
    // Herb gathering draws from the herb list; other non-exam activities draw from the minerals
    // list.
    if (auto find = DrawFind(activity == kHerbGathering ? m_herbFinds : m_mineralFinds, m_random)) {
      m_stage.ShowFind(*find + Utf8ToGbk(" 挖到一"));
      m_stage.Pause(2500);
      m_finds.push_back(*find);
    } else {
      char text[64];
      std::snprintf(text, sizeof text, "选择正确！ 当前 %d 个", m_done);
      m_stage.ShowStatus(StatusLine::Upper, Gbk(text));
    }
  } else {
    // activity − 1001 is the number left after this question: with 1005, the first right answer
    // shows 4 remaining.
    m_stage.ShowStatus(StatusLine::Lower, Gbk("考试正确" + std::to_string(m_right + 1) + "题剩余" +
                                              std::to_string(activity - 1001) + "题"));
  }
  m_stage.Pause(1000);
  m_stage.HideBigText();
  ++m_done;
  m_stage.ShowStatus(StatusLine::Lower, std::nullopt);
  // Spiritual power and experience go to the player when the battle is over.
  if (right && activity != kMeditation) {
    ++m_right;
    // Every 100 right answers outside exams pay 1000 experience and reset the count.
    if (m_right == 100 && activity < kExamBase) {
      m_right = 0;
      m_stage.ShowStatus(StatusLine::Lower, Gbk("奖励经验值1000"));
      m_rewardExperience += 1000;
      m_stage.Pause(1000);
    }
  }
  if (exam) {
    // The exam counts down to kExamBase: 1003 ends after 3 questions, with result 2 whatever the
    // score.
    if (--m_parameter == kExamBase) {
      m_stage.ShowStatus(StatusLine::Upper, Gbk("考试结束，正确" + std::to_string(m_right)));
      m_stage.Pause(2000);
      return End(2);
    }
  }
  m_stage.AskNext();
}

void BattleRules::FightAnswer(bool right) {
  if (right) {
    m_stage.ShowStatus(StatusLine::Upper, Gbk("回答正确。"));
    m_monsterStrength = static_cast<int32_t>(Chance(m_random, 6)) + 2;
    ++m_fightRight;
  } else {
    m_stage.ShowStatus(StatusLine::Upper, Gbk("您错了，俺从不手下留情。"));
    m_monsterStrength = static_cast<int32_t>(Chance(m_random, 6)) + 10;
    ++m_fightWrong;
  }
  m_stage.Pause(1000);
  // The win is checked before the loss: the fight is won when the right answers reach the
  // parameter (at least 1) and lost at kFightLosingAnswers wrong ones.
  if (m_fightRight >= std::max(m_parameter, 1)) return End(1);
  if (m_fightWrong >= kFightLosingAnswers) return End(2);
  m_stage.AskNext();
}

BattleRules::CloseAnswer BattleRules::RequestClose(bool noEscape) {
  if (m_freeClose) {
    if (m_right > 0) {
      m_right = std::min(m_right, 100);
      // The bonus is m_right² / 10, with m_right capped at 100 so it is at most 1000. Thirty right
      // answers give 90.
      m_stage.ShowStatus(StatusLine::Lower, Gbk("额外奖励经验值：" + std::to_string(m_right * m_right / 10)));
      m_rewardExperience += m_right * m_right / 10;
      m_stage.Pause(1000);
    }
    return CloseAnswer::Closes;
  }
  // Without noEscape, the escape succeeds when Chance(m_random, 30) returns 1.
  if (!noEscape && Chance(m_random, 30) == 1) return CloseAnswer::Closes;
  m_stage.ShowStatus(StatusLine::Lower, Gbk(noEscape ? "禁止逃跑。" : "逃跑失败。"));
  return CloseAnswer::Stays;
}

}  // namespace duvelin
