#pragma once
#include <array>

#include "Objects/Layout.h"

// The menu's, the learning games' and the what-is-missing game's own layout helper; the same
// results as `Utils`.
class Calculate_proportion {
 public:
  std::array<int, 2> calcProportion(double maxWidth, double maxHeight, double ratio) const {
    return layout::calcProportion(maxWidth, maxHeight, ratio);
  }
  std::array<int, 2> calcXY(double x, double y, double placementWidth, double placementHeight, double actualWidth,
                            double actualHeight) const {
    return layout::calcXY(x, y, placementWidth, placementHeight, actualWidth, actualHeight);
  }
};
