#pragma once
#include <array>
#include <memory>

#include "Objects/a2048/Board2048.h"
#include "engine/Event.h"
#include "interfaces/Screen.h"
#include "interfaces/ScreenHooks.h"

namespace engine {
class Image;
class Quad;
class TextureAtlas;
class TouchEvent;
}  // namespace engine

// State 19: 2048. A swipe pushes every tile toward an edge; the score is the largest tile made
// by a merge in this game, the best is stored.
class A2048 : public Screen, public Resumable {
 public:
  static constexpr const char* kBestKey = "A2048TopScore";
  // The largest tile a 4 x 4 board can make, so the largest best there is.
  static constexpr int kLargestTile = 131072;

  explicit A2048(Game& game);
  void destroy() override;
  void resumeAfterInter() override { playAgain(); }

  void playAgain();
  // A swipe toward an edge, as a drag makes it.
  void move(Board2048::Direction direction);

  Board2048 board;
  int scoreNowNumber = 2;
  int topScoreNumber = 0;
  bool allowTouch = false;
  double startXX = 0, startYY = 0;
  double moveDelta = 0;
  double boardWH = 0, gap = 0, boxWH = 0;
  std::array<std::array<std::shared_ptr<engine::Image>, 4>, 4> boxs{};
  std::shared_ptr<engine::Image> scorePicture, bestPicture;
  std::shared_ptr<engine::Quad> background;
  std::shared_ptr<engine::TextureAtlas> atlas;

 private:
  void init();
  void setAtlas(std::shared_ptr<engine::TextureAtlas> ta);
  void onTouch(const engine::TouchEvent& e);
  void scoreMerge(int value);
  void addRandomCube();
  void setBoardVizual();
  void gameOver();
  void showOn(engine::Image& image, const std::string& name);

  engine::ListenerId stageListener_ = 0;
};
