#pragma once
#include <array>

// Where the shape outlines game puts things, in whole pixels of the stage.
struct ShapesLayout {
  int partWidth = 0;  // side of every outline and of the loose shape
  int gap = 0;        // space left of, between and right of the three outlines
  int theY = 0;       // y of the outlines' centres
  int minCheck = 0;   // the outlines' bottom edge: a shape is tested only above it
  std::array<double, 3> pointPlaces{};  // x of the outlines' centres, left to right

  static ShapesLayout forStage(int stageW, int stageH);
};

// The index of `places` whose shape comes next, for a uniform draw r in [0, 1): the index
// nearest to r × (count − 1), so with three left the middle one comes half the time.
int nextShapeIndex(int count, double r);
