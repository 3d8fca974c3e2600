#pragma once
#include <functional>
#include <optional>

// The air-hockey table's physics, apart from the pictures: two handles driven by fingers, the
// puck's strike, walls and goals, one step per frame. W and H are the stage's size; every
// length is a fraction of one of them.
class PuckPhysics {
 public:
  static constexpr double handleSize = 0.08;
  static constexpr double kFriction = 0.993;
  static constexpr double kSlopeCap = 5;

  struct Handle {
    double x = 0, y = 0;
    // The last approach sample: the distance then and the time, in whole ms of the clock.
    std::optional<double> distanceLast;
    long timeLast = 0;
    // Set by a strike; cleared once the handle is farther than the contact distance again.
    bool letThePuckGo = false;
  };
  enum class Scorer { Left, Right };

  PuckPhysics(double stageW, double stageH);

  // One frame: the strike tests (once the table is built), then the puck's move.
  void step(long nowMs);
  // A finger's position on its own half: each axis follows it only inside its range.
  void moveHandle1(double fingerX, double fingerY);
  void moveHandle2(double fingerX, double fingerY);
  // The goal mouths, centred vertically.
  void setGoalSizes(double left, double right);

  double W, H;
  double halfPuck, puckHalf, consMoveXPuck, maxSpeed, midImageW;
  double puckX, puckY;
  double speed = 0;
  int puckMoveXDirection = 1, puckMoveYDirection = 1;
  double shipua = 0;
  bool movePuck = false;
  bool allowCheckCollision = false;
  Handle handle1, handle2;
  double goalSizeLeft = 0, goalSizeRight = 0, goalLeftY = 0, goalRightY = 0;
  int playerLefttScore = 0, playerRightScore = 0;
  // Called after each goal, once the score has risen and the puck has been put back.
  std::function<void(Scorer)> onGoal;

 private:
  void strikeTest(Handle& handle, double puckAtX, double puckAtY, long nowMs);
  void moveHandle(Handle& handle, double fingerX, double fingerY, double minX, double maxX);
  void goal(Scorer scorer);
  double limited(double step) const;
};
