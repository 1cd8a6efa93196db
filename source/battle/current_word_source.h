// The current word of the word libraries, as the error trap names it when the speech engine
// rejects a word: its position in the current library and the library's line for it. The
// libraries of the battle window provide it.
#pragma once

#include <cstdint>
#include <string>

namespace duvelin {

struct BattleWordLine {
  int32_t index = 0;        // position of the word in the current library
  std::string libraryLine;  // the library's line for it, GBK
};

class CurrentWordSource {
 public:
  virtual ~CurrentWordSource() = default;
  virtual BattleWordLine CurrentWord() const = 0;
};

}  // namespace duvelin
