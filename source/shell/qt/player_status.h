// The right end of the main window's status bar while a game runs: the last lines the game said
// (rewards, a new level), a bag button whose menu lists the goods carried, and what the player
// has (money, experience, level, spirit). It looks at the game state twice a second; the game
// state and the catalogue are the game session's, and the window only places this widget.
#pragma once

#include <QWidget>

class QLabel;
class QMenu;
class QTimer;
class QToolButton;

namespace duvelin {

class GameSession;

class PlayerStatus final : public QWidget {
  Q_OBJECT
 public:
  PlayerStatus(GameSession& game, QWidget* parent);

  // Shows one of the game's chat lines for a while; lines said together are kept together.
  void ShowChat(const QString& line);
  // Reads the player's row and the goods anew.
  void Refresh();

  QLabel& PlayerPanel() { return *m_player; }
  QLabel& ChatLine() { return *m_chat; }
  QToolButton& BagButton() { return *m_bag; }
  // The bag menu's lines as they would be listed now (the goods carried, or a line saying the
  // bag is empty).
  QStringList BagLines() const;

 private:
  void FillBagMenu();

  GameSession& m_game;
  QLabel* m_chat = nullptr;
  QToolButton* m_bag = nullptr;
  QMenu* m_bagMenu = nullptr;
  QLabel* m_player = nullptr;
  QTimer* m_chatTimer = nullptr;
};

}  // namespace duvelin
