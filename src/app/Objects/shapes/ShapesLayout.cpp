/*
 * Derives the outlines' places from the stage size and turns a random draw into the next shape's
 * index.
 */
#include "Objects/shapes/ShapesLayout.h"

#include <algorithm>
#include <cmath>

ShapesLayout ShapesLayout::forStage(int stageW, int stageH) {
  ShapesLayout l;
  // On a 1000 by 500 stage the side is 200 and the gap 100, so the centres stand at 200, 500 and
  // 800.
  l.partWidth = static_cast<int>(std::min(0.28 * stageW, 0.4 * stageH));
  l.gap = static_cast<int>((stageW - 3.0 * l.partWidth) * 0.25);
  l.theY = static_cast<int>(0.01 * stageH + 0.5 * l.partWidth);
  l.minCheck = static_cast<int>(l.theY + 0.5 * l.partWidth);
  const double pw = l.partWidth, g = l.gap;
  l.pointPlaces = {g + 0.5 * pw, 1.5 * pw + 2 * g, 2.5 * pw + 3 * g};
  return l;
}

int nextShapeIndex(int count, double r) {
  if (count <= 1) return 0;
  return std::clamp(static_cast<int>(std::lround(r * (count - 1))), 0, count - 1);
}
