#pragma once
#include <memory>
#include <string>

#include "engine/DisplayObjectContainer.h"

namespace engine {
class Button;
}
class PegSolitare;

// One cell of the peg board: a button showing the cell's code, tapped to select or jump.
class PegSolitareOnePeg : public engine::Sprite {
 public:
  PegSolitareOnePeg(PegSolitare& pegSol, const std::string& whichPeg, int xx, int yy);
  // Shows a code: the picture and the name of the button.
  void show(const std::string& code);
  void clickedOnPeg();

  PegSolitare& pegSol;
  std::shared_ptr<engine::Button> peg;
  int xx, yy;
};
