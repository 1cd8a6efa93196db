// Fuzz harness of what a gomoku engine may write: any bytes, delivered in pieces cut where the
// input says, read line by line as the battle window reads them; every move goes to a game's
// board as the engine's stone. No line may outgrow the reader's limit, and no stone may be
// stored off the board or onto another.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "gomoku/engine_output.h"
#include "gomoku/gomoku_game.h"

using duvelin::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  duvelin::EngineOutputReader reader;
  duvelin::GomokuGame game;
  game.Reset();
  int stones = 0;
  // A byte 0x01 ends a piece of the pipe's delivery.
  while (!bytes.empty()) {
    const size_t cut = std::min(bytes.find('\x01'), bytes.size());
    for (const auto& line : reader.Feed(bytes.substr(0, cut))) {
      Require(line.text.size() <= duvelin::EngineOutputReader::kLongestLine, "a line within the limit");
      if (!line.move) continue;
      const duvelin::GomokuCell cell{line.move->column, line.move->row};
      const bool free = duvelin::GomokuGame::OnBoard(cell) && game.At(cell.column, cell.row) == duvelin::GomokuGame::kEmpty;
      Require(game.PlaceComputer(cell) == free, "a stone only on a free cell of the board");
      stones += free;
    }
    bytes.remove_prefix(std::min(cut + 1, bytes.size()));
  }
  Require(game.ComputerMoves() == stones, "every stored stone counted");
  return 0;
}
