#pragma once
#include <array>
#include <memory>

#include "engine/DisplayObjectContainer.h"

namespace engine {
class Button;
class Image;
}  // namespace engine
class Seires;

// The column of three answer tiles above the empty car: backs that take the taps, and the
// choice pictures in front of them. Each is named by the answer it stands for, or "99".
class seriesAnswersOprions : public engine::Sprite {
 public:
  explicit seriesAnswersOprions(Seires& screen);
  // Names "99", pictures unturned, everything shown.
  void reset();
  // Puts the tiles just above the empty car of a train of n cars and bounces them into a column.
  void comeOut(int n, bool hideFirst);

  Seires& screen;
  std::array<std::shared_ptr<engine::Button>, 3> optionsBack{};
  std::array<std::shared_ptr<engine::Image>, 3> options{};
};
