/*
 * Maps the battle options menu onto the window's saved record and the run's background flag. IsOn
 * reads a switch and Click flips it. The six animation and sound switches go through FieldOf to a
 * record field where 0 means on. The background is a caller's bool held by reference, so the
 * caller sees each change.
 */
#include "battle/battle_options.h"

namespace duvelin {

const std::vector<BattleOptionEntry>& BattleOptionEntries() {
  static const std::vector<BattleOptionEntry> entries = {
      {BattleOption::WordAnimation, "关闭单词动画", "开启单词动画", ""},
      {BattleOption::WordTransparency, "关闭单词透明效果", "开启单词透明效果", ""},
      {BattleOption::Separator, "", "", ""},
      {BattleOption::StrategyAnimation, "关闭策略窗口动画", "开启策略窗口动画", ""},
      {BattleOption::StrategyTransparency, "关闭策略窗口透明", "开启策略窗口透明", ""},
      {BattleOption::Separator, "", "", ""},
      {BattleOption::BlackBackground, "启用黑色背景", "关闭黑色背景", ""},
      {BattleOption::Separator, "", "", ""},
      {BattleOption::MonsterCries, "关闭怪物叫声", "开启怪物叫声", "关闭怪物和我方受伤时的叫声"},
      {BattleOption::BattleSounds, "关闭战斗音效", "开启战斗音效", ""},
      {BattleOption::Separator, "", "", ""},
      {BattleOption::RestoreDefaults, "恢复默认值", "恢复默认值", ""},
  };
  return entries;
}

TPopSaveRecord::Field BattleOptions::FieldOf(BattleOption option) {
  switch (option) {
    case BattleOption::WordAnimation: return TPopSaveRecord::kFlyInMoveOff;
    case BattleOption::WordTransparency: return TPopSaveRecord::kFlyInAlphaOff;
    case BattleOption::StrategyAnimation: return TPopSaveRecord::kStrategyAnimationOff;
    case BattleOption::StrategyTransparency: return TPopSaveRecord::kStrategyAlphaOff;
    case BattleOption::MonsterCries: return TPopSaveRecord::kMonsterCriesOff;
    // IsOn and Click handle BlackBackground, RestoreDefaults and Separator first, so from them
    // only BattleSounds reaches this case.
    default: return TPopSaveRecord::kBattleSoundsOff;
  }
}

bool BattleOptions::IsOn(BattleOption option) const {
  // m_black set means the black background, so "on" (pictures shown) is its negation.
  if (option == BattleOption::BlackBackground) return !m_black;
  // These entries hold no state; returning true keeps Caption on captionWhenOn.
  if (option == BattleOption::RestoreDefaults || option == BattleOption::Separator) return true;
  return m_record.Get(FieldOf(option)) == 0;
}

void BattleOptions::Click(BattleOption option) {
  switch (option) {
    case BattleOption::Separator: return;
    case BattleOption::BlackBackground: m_black = !m_black; return;
    case BattleOption::RestoreDefaults:
      // All six fields go back to 0, which is on, and the background goes back to pictures.
      for (auto field : {TPopSaveRecord::kFlyInMoveOff, TPopSaveRecord::kFlyInAlphaOff, TPopSaveRecord::kStrategyAnimationOff,
                         TPopSaveRecord::kStrategyAlphaOff, TPopSaveRecord::kBattleSoundsOff, TPopSaveRecord::kMonsterCriesOff})
        m_record.Set(field, 0);
      m_black = false;
      return;
    // Writes 1 (off) when the switch is on, else 0.
    default: m_record.Set(FieldOf(option), IsOn(option) ? 1 : 0); return;
  }
}

}  // namespace duvelin
