/*
 * The windowless host's wait only sleeps the thread, so no events flow.
 */
#include "script/game_host.h"

#include <chrono>
#include <thread>

namespace duvelin {

void GameHost::PumpEvents(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace duvelin
