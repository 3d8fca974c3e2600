/*
 * Holds one match between two players: the turn, the cells, the win counts and the pictures that
 * show them. setAtlas fills in the board and score pictures, so those pointers are null before it
 * and again after destroy.
 */
#pragma once
#include <array>
#include <memory>
#include <string>

#include "Objects/ticTacToe/TicTacToeRules.h"
#include "interfaces/Screen.h"
#include "interfaces/ScreenHooks.h"

namespace engine {
class Button;
class Image;
class TextureAtlas;
}  // namespace engine

// State 30: tic-tac-toe for two on one device, in matches of first to three won games.
class TicTacToe : public Screen, public Resumable {
 public:
  explicit TicTacToe(Game& game);
  void destroy() override;
  void resumeAfterInter() override { comeBackFromInter(); }

  void comeBackFromInter();
  void clickOnPlace(int index);
  void startNewGame();

  tictactoe::Board board() const;
  // Also part of the atlas picture names, as in "x2" or "turnx", so only "x" and "circle" fit.
  std::string whosTurn = "x";
  bool gameWonNow = false;
  // Games won in the current match, 0 to 3; comeBackFromInter sets both counts back to 0.
  int xSuccessCount = 0;
  int circleSuccessCount = 0;
  // Row by row: index = row * 3 + column.
  std::array<std::shared_ptr<engine::Button>, 9> places{};
  std::array<std::shared_ptr<engine::Image>, 3> xSuccess{};
  std::array<std::shared_ptr<engine::Image>, 3> circleSuccess{};
  std::shared_ptr<engine::Image> lineSuccess;
  std::string lineType;
  // Made at the first finished match, then hidden and reused.
  std::shared_ptr<engine::Image> trophy1, trophy2;
  std::shared_ptr<engine::Image> turnNow;
  double tableWH = 0, placeWH = 0, tableX = 0, tableY = 0;

 private:
  void setAtlas(std::shared_ptr<engine::TextureAtlas> atlas);
  void checkIfTheGameEnd();
  void gameWon(const std::string& mark, int line);
  void gameFinishedSuccessfully(const std::string& winner);
  void tryToShowAd();
  std::shared_ptr<engine::Image> picture(const std::string& name, double x, double y, double w, double h);
  double markH() const;
  double markW() const { return 0.9345238095238095 * markH(); }
  double marksX() const;

  std::shared_ptr<engine::TextureAtlas> ta;
};
