#pragma once

// The hint that shows a child what to move or press: `frames` frames one way, as many back,
// one frame still, over and over. Returns this frame's move (in units of `step`) and advances
// the phase.
inline double wobbleStep(int& phase, int frames, double step) {
  const double move = phase < frames ? step : phase < 2 * frames ? -step : 0;
  if (++phase > 2 * frames) phase = 0;
  return move;
}
