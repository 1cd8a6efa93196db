// The gomoku engine of Duvelin: a console program speaking the Gomocup protocol on its standard
// input and output, every answer flushed at once. The program folder holds it under the names
// the gomoku levels ask for.
#include <cstdio>
#include <iostream>
#include <random>
#include <string>

#include "gomoku/engine/gomocup_engine.h"

int main() {
  std::ios::sync_with_stdio(false);
  duvelin::engine::GomocupEngine engine(std::random_device{}());
  std::string line;
  while (!engine.Ended() && std::getline(std::cin, line)) {
    for (const std::string& answer : engine.Handle(line)) std::cout << answer << "\r\n";
    std::cout.flush();
  }
  return 0;
}
