#pragma once
#include "engine/DisplayObjectContainer.h"

class AirHocky;

// A player's handle: a round picture whose centre is the sprite's position. Takes no touches;
// the table's halves move it.
class AirHocky_Handle : public engine::Sprite {
 public:
  explicit AirHocky_Handle(AirHocky& screen);
};
