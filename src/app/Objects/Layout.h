#pragma once
#include <algorithm>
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

// A box in stage pixels.
struct Box {
  double x = 0, y = 0, width = 0, height = 0;
};

// What a screen may fill: the stage above the advert strip.
inline Box freeArea(double stageW, double stageH, double advertH) { return {0, 0, stageW, stageH - advertH}; }

// The one rule that fits a layout to any stage shape. A layout whose sizes are fractions of a
// width grows `heightPerWidth` of it downwards; it takes the smaller of the stage's width and
// the width whose height still fits `height`, so a stage it fits keeps its whole width.
inline double fittedWidth(double stageW, double height, double heightPerWidth) {
  if (!(heightPerWidth > 0) || !(height > 0)) return stageW;
  return std::min(stageW, height / heightPerWidth);
}

// The same rule for a group already laid out: the scale (at most 1) about the box's centre and
// the shift after it that bring the box inside the area. A box that fits is left as it is.
struct Fit {
  double scale = 1, dx = 0, dy = 0;
  // The box scaled about its centre, then shifted.
  Box apply(const Box& b) const {
    return {b.x + b.width * (1 - scale) / 2 + dx, b.y + b.height * (1 - scale) / 2 + dy, b.width * scale,
            b.height * scale};
  }
};
Fit fitBox(const Box& box, const Box& area);

// Reverses the characters (code points) of a UTF-8 text.
std::string flipString(const std::string& text);

}  // namespace layout
