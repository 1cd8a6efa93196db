// The groups of the command set beside the core: each registers its commands into the table
// and works through the core's shared operations and services. Pages, windows and the scene
// rules (page_commands.cpp); the party, names and the commands that only yield a constant
// (party_commands.cpp); time, chance and timers (time_commands.cpp); battles and speech
// (battle_commands.cpp); tasks and messages (task_commands.cpp).
#pragma once

#include "script/command_table.h"
#include "script/script_value.h"

namespace duvelin {

class CoreCommands;

// A condition as a command's value: 1 or 0.
inline ScriptValue Flag(bool on) { return on ? 1 : 0; }

void RegisterPageCommands(CommandTable& table, CoreCommands& core);
void RegisterPartyCommands(CommandTable& table, CoreCommands& core);
void RegisterTimeCommands(CommandTable& table, CoreCommands& core);
void RegisterBattleCommands(CommandTable& table, CoreCommands& core);
void RegisterTaskCommands(CommandTable& table, CoreCommands& core);

// The texts of these commands (UTF-8).
inline constexpr char kHomeRefusedMessage[] = "回城失败，当前环境不允许回城。";
inline constexpr char kHomeRefusedCaption[] = "回城失败";
inline constexpr char kDialogueLockedChat[] = "本次对话禁止中途退出，请先结束对话。";
inline constexpr char kPartyFullChat[] = "队员数量已达上限（一个小队只能5人，包括自己）。";
inline constexpr char kTooManyTimersMessage[] = "定时器数量过多，同时运行的不能多于512个";
inline constexpr char kTimerTooLongMessage[] = "一个定时函数的参数不正确，不能大于5万，已经被修改为60秒";
inline constexpr char kTaskMissingChat[] = "读取任务失败，可能任务文件被删除。";

}  // namespace duvelin
