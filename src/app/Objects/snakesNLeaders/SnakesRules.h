#pragma once
#include <vector>

#include "Objects/snakesNLeaders/SnakesBoard.h"

// What a throw does to a piece, apart from the screen that shows it.
namespace snakesrules {

inline constexpr int finish = 51;

struct Walk {
  std::vector<int> steps;  // the points walked, one by one
  bool wins = false;       // a step would reach the finish: no exact throw is needed
  int jumpTo = -1;         // where the walk's end leads, when it ends on a jump (never chained)
};

inline Walk walk(int place, int thrown) {
  Walk w;
  const int target = place + thrown;
  for (int p = place + 1; p <= target && p < finish; ++p) w.steps.push_back(p);
  w.wins = target >= finish;
  if (!w.wins && snakesboard::jumpFrom(target) != target) w.jumpTo = snakesboard::jumpFrom(target);
  return w;
}

inline const char* jumpSound(int place, int to) { return to > place ? "climbUp" : "snakeDown"; }

// A face other than `now`, each of the five with equal chance, from a number in [0, 1).
inline int otherFace(int now, double random01) {
  int pick = 1 + static_cast<int>(random01 * 5);
  if (pick > 5) pick = 5;
  return pick >= now ? pick + 1 : pick;
}

}  // namespace snakesrules
