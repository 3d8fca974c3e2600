#pragma once
#include <memory>
#include <vector>

#include "engine/DisplayObjectContainer.h"

namespace engine {
class Image;
class Texture;
}  // namespace engine
class FlyingLetters;

// One falling letter: its picture, named by the letter's number; its place is the picture's
// top-left corner on the stage.
class OneFlyingLetter : public engine::Sprite {
 public:
  OneFlyingLetter(int whichLetter, double side);
  void become(int whichLetter);
  std::shared_ptr<engine::Image> letter;
};

// The twelve falling letters and the catch rules: catches of the target fade and send off the
// tiles of the cover; touching another letter freezes and dims the octopus and may cost a catch.
class ManageFlyingLetters : public engine::Sprite {
 public:
  static constexpr int kLetters = 12;
  static constexpr int kCountedCatches = 5;
  static constexpr int kPenaltyFrames = 150;
  static constexpr int kNewTargetFrames = 90;

  explicit ManageFlyingLetters(FlyingLetters& screen);
  void update();
  // Places the letter above the stage, lifted by whole letter heights until no other letter
  // lies in its window.
  void setX(OneFlyingLetter& letter);

  std::vector<std::shared_ptr<OneFlyingLetter>> letters;
  double w, stepper;
  int countSuccess = 0;
  int totalCount = 0;
  int counterSafe = 0;

 private:
  int identity(bool nearby) const;
  void catchTest(OneFlyingLetter& letter);
  void caughtTarget(OneFlyingLetter& letter);
  void touchedOther();
  FlyingLetters& screen_;
};
