#pragma once
#include <memory>
#include <vector>

#include "engine/DisplayObjectContainer.h"

namespace engine {
class Image;
}
class PlayLetters;

// One coin of the pile.
class Onecoin : public engine::Sprite {
 public:
  Onecoin(PlayLetters& plt, double side);
  std::shared_ptr<engine::Image> coin;
};

// The reward pile of one visit: coins drop onto four overlapping pyramids of 5, 4, 3 and 2
// coins in the lower right of the machine.
class LayCoins : public engine::Sprite {
 public:
  static constexpr int kMaxCoins = 57;
  static constexpr double kBaseX = 0.5806;
  static constexpr double kRowLift = 0.6294;
  static constexpr double kFallSeconds = 4;

  LayCoins(PlayLetters& plt, int widthP, int heightP);
  void layOneCoin();

  // Coin side, and the laying state.
  double c;
  double startPointX;
  int ylevel = 0;
  int count = 0;
  int j = 0;
  int i = 0;
  std::vector<std::shared_ptr<Onecoin>> coins;

 private:
  PlayLetters& plt_;
  int w_, h_;
  double pyramidX_;
};
