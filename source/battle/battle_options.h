// The battle window's animation and sound options: six switches kept in its saved state (a
// field that is not 0 means "off") and the picture background of this run, with the captions
// the options menu shows (each names the action a click would take) and the message of the
// background switch.
#pragma once

#include <string_view>
#include <vector>

#include "battle/pop_save_record.h"

namespace duvelin {

enum class BattleOption {
  WordAnimation,
  WordTransparency,
  StrategyAnimation,
  StrategyTransparency,
  BlackBackground,
  MonsterCries,
  BattleSounds,
  RestoreDefaults,
  Separator,
};

struct BattleOptionEntry {
  BattleOption option;
  std::string_view captionWhenOn;   // shown while the switch is on (UTF-8)
  std::string_view captionWhenOff;
  std::string_view hint;
};

// The menu's entries in order, separators included.
const std::vector<BattleOptionEntry>& BattleOptionEntries();

inline constexpr char kOptionsButtonCaption[] = "动画音效设置";
inline constexpr char kOptionsButtonHint[] = "点此按钮来控制动画和透明效果以及怪物音效";
inline constexpr char kBlackBackgroundOnMessage[] =
    "黑色背景已经临时启用，如需保存此设置，请点击游戏的“系统设置”页面，在那里更改并保存。";
inline constexpr char kBlackBackgroundOffMessage[] =
    "黑色背景已经临时关闭，如需保存此设置，请点击游戏的“系统设置”页面，在那里更改并保存。";

// The switches over the window's record and the picture-background flag of the run.
class BattleOptions {
 public:
  BattleOptions(TPopSaveRecord& record, bool& blackBackground) : m_record(record), m_black(blackBackground) {}

  // On: the animation or sound is used (for the background: the pictures are shown).
  bool IsOn(BattleOption option) const;
  // A click on the entry: the switch flips; RestoreDefaults turns everything on.
  void Click(BattleOption option);
  std::string_view Caption(const BattleOptionEntry& entry) const {
    return IsOn(entry.option) ? entry.captionWhenOn : entry.captionWhenOff;
  }

 private:
  static TPopSaveRecord::Field FieldOf(BattleOption option);
  TPopSaveRecord& m_record;
  bool& m_black;
};

}  // namespace duvelin
