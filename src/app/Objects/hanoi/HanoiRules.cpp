/*
 * Pure functions that decide moves from positions and pole contents, without changing the poles.
 */
#include "Objects/hanoi/HanoiRules.h"

#include <algorithm>

namespace hanoi {

int poleAt(double x, double stageW) {
  if (x < 0.325 * stageW) return 0;
  if (x > 0.675 * stageW) return 2;
  return 1;
}

int nextTarget(int target, double fingerX, double referenceX, double threshold) {
  // Both comparisons are strict: with reference 100 and threshold 50, a finger at 150 keeps the
  // target and 151 moves it.
  if (fingerX - referenceX > threshold && target != 2) return target + 1;
  if (referenceX - fingerX > threshold && target != 0) return target - 1;
  return target;
}

bool dropAllowed(const Poles& poles, int target, int disk) {
  const auto& pole = poles[static_cast<std::size_t>(target)];
  // Equality lets a disk return to a pole that still lists it on top.
  return pole.empty() || pole.back() <= disk;
}

bool solved(const Poles& poles, int n) {
  return static_cast<int>(poles[1].size()) == n || static_cast<int>(poles[2].size()) == n;
}

int clampCount(int n) { return std::clamp(n, kMinDisks, kMaxDisks); }

}  // namespace hanoi
