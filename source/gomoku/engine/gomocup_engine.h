// Our engine's side of the Gomocup protocol: each command line read from the manager turned into
// the lines to answer. START, RESTART, BEGIN, TURN, BOARD … DONE, INFO (timeout_turn is the
// thinking budget), END and ABOUT are understood in any letter case; anything else is answered
// with UNKNOWN, a bad or impossible command with ERROR. Moves are chosen by GomokuAi.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gomoku/engine/gomoku_ai.h"

namespace duvelin::engine {

inline constexpr char kEngineAbout[] =
    "name=\"Duvelin Gomoku\", version=\"1.0\", author=\"Duvelin\", country=\"CN\"";

class GomocupEngine {
 public:
  explicit GomocupEngine(uint64_t seed = 1) : m_ai(15, seed) {}

  // The answer lines for one command line (without their line ends).
  std::vector<std::string> Handle(std::string_view line);
  bool Ended() const { return m_ended; }
  GomokuAi& Ai() { return m_ai; }

 private:
  std::vector<std::string> Move();

  GomokuAi m_ai;
  bool m_started = false;
  bool m_inBoard = false;
  bool m_ended = false;
};

}  // namespace duvelin::engine
