// Time, numbers and chance: the tick count, dates in the packed file-date form and as texts,
// the game's random draws, waiting with events flowing, and the list of timed commands (kept,
// never run: nothing in the game starts them).
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "common/clock.h"
#include "common/file_date.h"
#include "common/gbk_text.h"
#include "common/random.h"
#include "common/scheduler.h"
#include "script/command_groups.h"
#include "script/core_commands.h"
#include "script/game_host.h"
#include "script/game_state.h"
#include "script/interpreter.h"
#include "script/script_error.h"

namespace duvelin {
namespace {

using Args = CommandArguments;

// The game's draw for a command's n: n = 0 (and, as nothing else makes sense, a negative n)
// counts as 1.
int32_t Draw(Random& random, int32_t n) { return static_cast<int32_t>(Chance(random, n > 0 ? static_cast<uint32_t>(n) : 1)); }

// The date of the packed value n, or now for n = 0; a value that names no date is an error.
LocalDateTime DateOf(Clock& clock, int32_t packed) {
  if (packed == 0) return clock.Now();
  auto time = UnpackFileDate(packed);
  if (!time) throw ScriptError("错误，" + std::to_string(packed) + " 不是有效的文件日期。");
  return *time;
}

// Waits `milliseconds` on the scheduler while the host lets events flow in steps of 10 ms.
void Delay(CoreCommandServices& services, int32_t milliseconds) {
  if (milliseconds <= 0) return;
  if (!services.scheduler) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return;
  }
  bool done = false;
  const Scheduler::TimerId timer =
      services.scheduler->RunAfter(static_cast<uint32_t>(milliseconds), [&done] { done = true; });
  while (!done) services.host.PumpEvents(10);
  services.scheduler->Cancel(timer);
}

}  // namespace

void RegisterTimeCommands(CommandTable& table, CoreCommands& core) {
  CoreCommandServices& services = core.Services();
  Clock& clock = services.clock;
  Random& random = services.random;
  Interpreter& interpreter = services.interpreter;

  table.Add("game_get_TickCount", "n", [&clock](const Args& a) {
    const uint32_t tick = clock.TickCount();
    return ScriptValue(static_cast<int32_t>(a.Integer(0) == 1 ? tick / 1000 : tick));
  });
  table.Add("game_get_date", "n", [&](const Args& a) {
    return interpreter.SetSharedTextResult(FormatShortDate(DateOf(clock, a.Integer(0))));
  });
  table.Add("game_get_time", "n", [&](const Args& a) {
    return interpreter.SetSharedTextResult(FormatLongTime(DateOf(clock, a.Integer(0))));
  });
  table.Add("game_get_datetime", "n", [&](const Args& a) {
    return interpreter.SetSharedTextResult(FormatDateTime(DateOf(clock, a.Integer(0))));
  });
  table.Add("game_int_date", "", [&clock](const Args&) { return ScriptValue(PackFileDateOnly(clock.Now())); });
  table.Add("game_int_datetime", "", [&clock](const Args&) { return ScriptValue(PackFileDate(clock.Now())); });
  // The time of day alone has no date, and its packed form is 0.
  table.Add("game_int_time", "", [](const Args&) { return ScriptValue(0); });

  table.Add("game_random_chance", "n", [&random](const Args& a) { return Flag(Draw(random, a.Integer(0)) == 1); });
  table.Add("game_random_chance_2", "n", [&random](const Args& a) { return ScriptValue(Draw(random, a.Integer(0))); });
  table.Add("game_random_chance_at_sleep", "n", [&random](const Args& a) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return Flag(Draw(random, a.Integer(0)) == 1);
  });
  table.Add("game_delay", "n", [&services](const Args& a) {
    Delay(services, a.Integer(0));
    return 1;
  });

  GameState& state = services.state;
  table.Add("game_time_exe", "nt", [&](const Args& a) -> ScriptValue {
    if (state.timedCommands.size() >= GameState::kMaxTimedCommands) {
      services.prompter.ShowMessage(kTooManyTimersMessage, "注意", Prompter::Buttons::Ok, Prompter::Icon::Warning);
      return 0;
    }
    int32_t delay = a.Integer(0);
    if (delay >= 60001) {
      services.prompter.ShowMessage(kTimerTooLongMessage, "注意", Prompter::Buttons::Ok, Prompter::Icon::Warning);
      delay = 60;
    }
    state.timedCommands.push_back({static_cast<int16_t>(static_cast<uint16_t>(delay)), a.TextOrEmpty(1)});
    return 1;
  });
}

}  // namespace duvelin
