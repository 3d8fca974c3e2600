#pragma once
#include <array>
#include <string>
#include <vector>

// The layout and text helpers shared by `Utils` and `Calculate_proportion`.
namespace layout {

// Shrinks the side that is too long one whole pixel at a time until width / height reaches
// the ratio; a box that already has the ratio loses one pixel of height. Never below 1 px.
std::array<int, 2> calcProportion(double maxWidth, double maxHeight, double ratio);

// Centres an item in a placement; halves round up.
std::array<int, 2> calcXY(double x, double y, double placementWidth, double placementHeight, double actualWidth,
                          double actualHeight);

// A grid of equal cells [x, y, width, height] for `count` pieces (ratio = cell height / width),
// spread so the outer cells touch the area's edges. Rows wrap at the stage's right edge.
std::vector<std::array<double, 4>> calculatePieceSize(int count, double ratio, double areaWidth, double areaHeight,
                                                      double areaX, double areaY, double stageWidth);

// x bounds included, y bounds excluded.
inline bool inRange(double x, double y, double startX, double endX, double startY, double endY) {
  return startX <= x && x <= endX && startY < y && y < endY;
}

// Reverses the characters (code points) of a UTF-8 text.
std::string flipString(const std::string& text);

}  // namespace layout
