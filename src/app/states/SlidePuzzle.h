#pragma once
#include <array>
#include <memory>
#include <vector>

#include "Objects/slidePuzzle/SlideBoard.h"
#include "interfaces/Screen.h"
#include "interfaces/ScreenHooks.h"

namespace engine {
class Image;
class Quad;
class TextureAtlas;
}  // namespace engine

// State 18: the sliding-tile puzzle in four levels. Each level is shown solved; the first tap
// shuffles it, and tapping a tile beside the empty cell slides it there.
class SlidePuzzle : public Screen, public Resumable {
 public:
  static constexpr int LEFT = SlideBoard::LEFT, RIGHT = SlideBoard::RIGHT, DOWN = SlideBoard::DOWN,
                       UP = SlideBoard::UP;
  static constexpr std::array<int, 4> optionsLevels = {6, 12, 15, 19};

  explicit SlidePuzzle(Game& game);
  void destroy() override;
  void resumeAfterInter() override { nextLevel(); }

  void nextLevel();
  // A level button: builds that level, solved, whatever the board is doing.
  void changeLevel(int level);
  // A touch that begins on tile `tile` (from 0).
  void touched(int tile);

  int levelPlayer = 0;
  int howManyInRow = 3, howManyInCol = 2;
  double pieaceWH = 0, startX = 0;
  int startY = 0;
  bool allowTouch = false, firstScrumble = false, scrumnleNow = false;
  SlideBoard board;
  std::vector<std::shared_ptr<engine::Image>> peaces;
  std::array<std::shared_ptr<engine::Image>, 4> levelButtons{};
  std::shared_ptr<engine::Quad> background, frame;
  std::shared_ptr<engine::TextureAtlas> atlas;

 private:
  void init();
  void setAtlas(std::shared_ptr<engine::TextureAtlas> ta);
  void setBoard();
  void scrublePieces();
  void place(int tile);
  void successLevel();

  int maxW_ = 0, maxH_ = 0;
  // Rises with every build, so a shuffle step of an earlier board does nothing.
  int boardGeneration_ = 0;
};
