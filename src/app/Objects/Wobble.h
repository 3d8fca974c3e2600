#pragma once
#include "engine/DisplayObject.h"

// The hint that shows a child what to move or press: `frames` frames one way, as many back,
// one frame still, over and over. Returns this frame's move (in units of `step`) and advances
// the phase.
inline double wobbleStep(int& phase, int frames, double step) {
  const double move = phase < frames ? step : phase < 2 * frames ? -step : 0;
  if (++phase > 2 * frames) phase = 0;
  return move;
}

// The same hint sideways on one object; the phase carries over when the hint pauses.
struct Wobble {
  int counterShake = 0;
  void step(engine::DisplayObject& object, double step, int frames) {
    object.setX(object.x() + wobbleStep(counterShake, frames, step));
  }
};
