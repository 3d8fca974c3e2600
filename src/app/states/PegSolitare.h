#pragma once
#include <array>
#include <memory>
#include <string>

#include "Objects/pegSolitare/PegBoard.h"
#include "interfaces/Screen.h"
#include "interfaces/ScreenHooks.h"

namespace engine {
class Image;
class Quad;
class TextField;
class TextureAtlas;
}  // namespace engine
class PegSolitareOnePeg;

// State 20: peg solitaire on the cross board. The fewest pegs ever left is the stored record,
// written at the jump that beats it.
class PegSolitare : public Screen, public Resumable {
 public:
  static constexpr const char* EMPTY = "0";
  static constexpr const char* FILLED = "1";
  static constexpr const char* CLICKED = "2";
  static constexpr const char* BLOCK = "3";
  static constexpr const char* kRecordKey = "pegSolitareHighScore";
  // Pegs on the board at the start: no record is more.
  static constexpr int kPegs = 32;

  explicit PegSolitare(Game& game);
  void destroy() override;
  void resumeAfterInter() override { startNewGame(); }

  void startNewGame();
  void checkIfGameOver();
  // A tap on the cell in row xx, column yy.
  void clickedOnPeg(int xx, int yy);

  PegBoard board;
  std::array<std::array<std::shared_ptr<PegSolitareOnePeg>, PegBoard::kSize>, PegBoard::kSize> boxs{};
  int topScoreNumber = 32;
  bool breakRecord = false;
  double pegWH = 0, boardWH = 0, gap = 0, boardX = 0, boardY = 0;
  std::shared_ptr<engine::TextureAtlas> atlas;
  std::shared_ptr<engine::Quad> background;
  std::shared_ptr<engine::Image> scoreLabel, topScoreLabel;
  std::shared_ptr<engine::TextField> scoreNow, topScoreNow;

 private:
  void setUp();
  void setAtlas(std::shared_ptr<engine::TextureAtlas> ta);
  void showBoard();
};
