#pragma once
#include "engine/DisplayObject.h"

// The hint that shows a child what to touch: `frames` frames right by `step` a frame, as many
// back, one frame still, and again. The phase carries over when the hint pauses.
struct Wobble {
  int counterShake = 0;
  void step(engine::DisplayObject& object, double step, int frames) {
    ++counterShake;
    if (counterShake <= frames) object.setX(object.x() + step);
    else if (counterShake <= 2 * frames) object.setX(object.x() - step);
    else counterShake = 0;
  }
};
