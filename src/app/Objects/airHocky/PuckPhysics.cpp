/*
 * Advances the puck by one frame per step(). Strike tests against both handles set its direction,
 * slope and speed; it then moves in x, bounces or scores, moves in y and loses a little speed. The
 * finger methods place the handles between steps, and the time passed in serves to measure how
 * fast handle and puck closed in. Until setGoalSizes() has run the mouths have no height, so the
 * side walls just bounce.
 */
#include "Objects/airHocky/PuckPhysics.h"

#include <algorithm>
#include <cmath>

PuckPhysics::PuckPhysics(double stageW, double stageH)
    : W(stageW),
      H(stageH),
      halfPuck(0.68 * handleSize * stageW / 2),
      puckHalf(halfPuck + handleSize * stageW / 2),
      consMoveXPuck(0.008 * stageW),
      maxSpeed(2 * 0.008 * stageW),
      midImageW(0.96 * stageH * 0.271484375),
      puckX(0.3 * stageW),
      puckY(0.5 * stageH) {
  handle1.x = 0.2 * W;
  handle1.y = 0.5 * H;
  handle2.x = 0.8 * W;
  handle2.y = 0.5 * H;
}

void PuckPhysics::setGoalSizes(double left, double right) {
  goalSizeLeft = left;
  goalSizeRight = right;
  goalLeftY = (H - left) / 2;
  goalRightY = (H - right) / 2;
}

// An axis out of range keeps its last value instead of being clamped, while the other axis still
// follows the finger.
void PuckPhysics::moveHandle(Handle& handle, double fingerX, double fingerY, double minX, double maxX) {
  const double edge = W * handleSize / 2;
  if (fingerX >= minX && fingerX <= maxX) handle.x = fingerX;
  if (fingerY >= edge && fingerY <= H - edge) handle.y = fingerY;
}

void PuckPhysics::moveHandle1(double fingerX, double fingerY) {
  const double edge = W * handleSize / 2;
  moveHandle(handle1, fingerX, fingerY, edge, 0.5 * W - edge);
}

void PuckPhysics::moveHandle2(double fingerX, double fingerY) {
  const double edge = W * handleSize / 2;
  moveHandle(handle2, fingerX, fingerY, 0.5 * W + edge, W - edge);
}

void PuckPhysics::strikeTest(Handle& handle, double puckAtX, double puckAtY, long nowMs) {
  const double dx = puckAtX - handle.x, dy = puckAtY - handle.y;
  const double d = std::hypot(dx, dy);
  if (d > puckHalf && d < 3 * puckHalf) {
    handle.distanceLast = d;
    handle.timeLast = nowMs;
  }
  if (d < puckHalf && !handle.letThePuckGo) {
    puckMoveXDirection = handle.x > puckAtX ? -1 : 1;
    puckMoveYDirection = handle.y > puckAtY ? -1 : 1;
    // A handle that never came through the approach ring strikes with no speed, and a strike in
    // its sample's own millisecond counts one: the speed stays finite.
    if (handle.distanceLast) {
      const double elapsed = std::max(1.0, static_cast<double>(nowMs - handle.timeLast));
      // On a stage 1000 wide, a last sample at distance 80 and contact at 60 after 16 ms give 20 /
      // 16 = 1.25, which step() turns into 10 units in x per frame.
      speed = std::abs(d - *handle.distanceLast) / elapsed;
    } else {
      speed = 0;
    }
    shipua = dx == 0 ? kSlopeCap : std::min(kSlopeCap, std::abs(dy / dx));
    movePuck = true;
    // Stays set while the two overlap, so one contact counts as one strike, not one per frame.
    handle.letThePuckGo = true;
  } else if (handle.letThePuckGo && d > puckHalf) {
    handle.letThePuckGo = false;
  }
}

double PuckPhysics::limited(double step) const { return std::clamp(step, -maxSpeed, maxSpeed); }

void PuckPhysics::goal(Scorer scorer) {
  if (scorer == Scorer::Right) {
    ++playerRightScore;
    puckX = 0.5 * W - midImageW / 2;
  } else {
    ++playerLefttScore;
    puckX = 0.5 * W + midImageW / 2;
  }
  puckY = 0.5 * H;
  // movePuck stays true, but with speed 0 the puck rests until the next strike.
  speed = 0;
  if (onGoal) onGoal(scorer);
}

void PuckPhysics::step(long nowMs) {
  if (allowCheckCollision) {
    const double atX = puckX, atY = puckY;
    strikeTest(handle1, atX, atY, nowMs);
    strikeTest(handle2, atX, atY, nowMs);
  }
  if (!movePuck) return;
  puckX += limited(consMoveXPuck * puckMoveXDirection * speed);
  // A wall sets the direction rather than flipping it, so a puck still past the line on the next
  // frame is not turned outward again.
  if (puckX < halfPuck) {
    if (goalLeftY < puckY && puckY < goalLeftY + goalSizeLeft) goal(Scorer::Right);
    else puckMoveXDirection = 1;
  }
  if (puckX > W - halfPuck) {
    if (goalRightY < puckY && puckY < goalRightY + goalSizeRight) goal(Scorer::Left);
    else puckMoveXDirection = -1;
  }
  puckY += limited(consMoveXPuck * shipua * puckMoveYDirection * speed);
  if (puckY < halfPuck) puckMoveYDirection = 1;
  if (puckY > H - halfPuck) puckMoveYDirection = -1;
  // Written to catch a position that is not a number too.
  if (!(puckX >= 0 && puckX <= W && puckY >= 0 && puckY <= H)) {
    puckX = 0.5 * W;
    puckY = 0.5 * H;
  }
  // At 0.993 per frame the speed halves in about 99 frames.
  speed *= kFriction;
}
