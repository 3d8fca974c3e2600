#pragma once
#include <memory>

#include "interfaces/Screen.h"

namespace engine {
class Image;
}
class Game;
class Octopus;
class ManageFlyingLetters;

// State 5: flying English letters. Letters fall from the top; the child drags the octopus to
// catch the letter the framed sample shows and the voice names. Catches uncover the picture
// under the octopus's 16 tiles, picture after picture.
class FlyingLetters : public Screen {
 public:
  explicit FlyingLetters(Game& game);
  ~FlyingLetters() override;
  void update() override;
  void destroy() override;

  void startFlying();
  // The sample shows the target.
  void showTarget();
  // The level-end jingle has ended: an advert if one may be shown; play goes on regardless.
  void levelJingleEnded();

  std::shared_ptr<Octopus> oct;
  int theRightLetter = 1;
  std::shared_ptr<engine::Image> rightLetter, rightLetterFrame;
  bool allowMove = true;
  std::shared_ptr<ManageFlyingLetters> manageFlyingLetters;
};
