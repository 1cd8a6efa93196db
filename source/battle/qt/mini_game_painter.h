// The two mini-games drawn into the battle scene: the bubble board with its launcher, next
// bubble, the line at y 390, the aim line, the flying bubble and the rotated pointer; and the
// gomoku stones, the last move's cross, the move counts beside the board, the winning line, the
// word strip and the hover square. The pictures ("img\bubble.png", "img\bubble2.bmp",
// "img\zhizhen.bmp", black as transparent) are loaded at the first game. The games' state is
// the logic's (BubbleGame, GomokuGame); the background and the rest of the frame are the
// renderer's.
#pragma once

#include <QImage>
#include <QPainter>

#include <optional>

#include "battle/bubble_game.h"
#include "common/program_folder.h"
#include "gomoku/gomoku_game.h"

namespace duvelin {

// What the renderer draws of a mini-game: at most one of the two games.
struct MiniGameView {
  const BubbleGame* bubble = nullptr;
  const GomokuGame* gomoku = nullptr;
  std::optional<GomokuCell> hover;  // the empty cell under the pointer on the user's turn
  QImage strip;                     // the word strip's picture while it is shown
};

class MiniGamePainter {
 public:
  explicit MiniGamePainter(const ProgramFolder& folder) : m_folder(folder) {}
  // Loads the pictures once; a missing file leaves its picture empty.
  void LoadPictures();

  void PaintBubble(QPainter& painter, const BubbleGame& game) const;
  void PaintGomoku(QPainter& painter, const GomokuGame& game, const MiniGameView& view) const;

 private:
  void DrawPattern(QPainter& painter, int pattern, const QRect& target) const;

  ProgramFolder m_folder;
  bool m_loaded = false;
  QImage m_bubbles, m_launcher, m_pointer;
};

}  // namespace duvelin
