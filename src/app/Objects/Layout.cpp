/*
 * Holds the arithmetic for placing things on the stage: fitting a box to a ratio, centring,
 * cutting an area into cells, pulling a box into an area, and reversing text. The functions share
 * no state and do not call one another.
 */
#include "Objects/Layout.h"

#include <cmath>

#include "platform/Log.h"

namespace layout {

std::array<int, 2> calcProportion(double maxWidth, double maxHeight, double ratio) {
  int w = static_cast<int>(std::trunc(maxWidth));
  int h = static_cast<int>(std::trunc(maxHeight));
  if (w < 1 || h < 1 || !(ratio > 0) || !std::isfinite(ratio)) return {w, h};
  auto r = [&] { return static_cast<double>(w) / h; };
  if (r() > ratio) {
    while (r() > ratio && w > 1) --w;
  } else {
    do {
      --h;
    } while (h > 1 && r() < ratio);
    if (h < 1) h = 1;
  }
  return {w, h};
}

std::array<int, 2> calcXY(double x, double y, double placementWidth, double placementHeight, double actualWidth,
                          double actualHeight) {
  auto t = [](double v) { return std::trunc(v); };
  double cx = t(x) + (t(placementWidth) - t(actualWidth)) / 2;
  double cy = t(y) + (t(placementHeight) - t(actualHeight)) / 2;
  // Halves round up for negatives too: 22.5 gives 23 and -2.5 gives -2, where std::round would
  // give -3.
  return {static_cast<int>(std::floor(cx + 0.5)), static_cast<int>(std::floor(cy + 0.5))};
}

std::vector<std::array<double, 4>> calculatePieceSize(int count, double ratio, double areaWidth, double areaHeight,
                                                      double areaX, double areaY, double stageWidth) {
  std::vector<std::array<double, 4>> cells;
  if (count < 1 || !(ratio > 0) || !(areaWidth > 0) || !(areaHeight > 0)) return cells;
  double w = std::floor(std::sqrt(areaWidth * areaHeight / count / ratio));
  double h = std::floor(w * ratio);
  // The first w ignores whole rows and columns, so it shrinks until enough cells fit: 6 square
  // cells in 400 x 300 start at 141 (2 x 2) and end at 131 (3 x 2). The grid may hold more than
  // count cells.
  while (w > 0 && h > 0 && std::floor(areaWidth / w) * std::floor(areaHeight / h) < count) {
    w -= 5;
    h = std::floor(w * ratio);
  }
  if (w <= 0 || h <= 0) {
    platform::logLine("layout: no room for " + std::to_string(count) + " cells");
    return cells;
  }
  const int columns = static_cast<int>(std::floor(areaWidth / w));
  const int rows = static_cast<int>(std::floor(areaHeight / h));
  // One column has no gap between cells; every cell then starts a row of its own.
  const double gx = columns > 1 ? (areaWidth - columns * w) / (columns - 1) : 0;
  const double gy = rows > 1 ? (areaHeight - rows * h) / (rows - 1) : 1;
  double x = areaX, y = areaY;
  for (int i = 0; i < columns * rows; ++i) {
    cells.push_back({x, y, w, h});
    x += w + gx;
    // Rows end at stageWidth, not at a column count, so the area must end at the stage's right
    // edge or less than a cell and a gap before it.
    if (columns == 1 || x + w > stageWidth) {
      x = areaX;
      y += h + gy;
    }
  }
  return cells;
}

Fit fitBox(const Box& box, const Box& area) {
  Fit fit;
  if (!(box.width > 0) || !(box.height > 0) || !(area.width > 0) || !(area.height > 0)) return fit;
  fit.scale = std::min({1.0, area.width / box.width, area.height / box.height});
  const double w = box.width * fit.scale, h = box.height * fit.scale;
  const double x = box.x + (box.width - w) / 2, y = box.y + (box.height - h) / 2;
  // The box, already shrunk about its centre, moves only as far as needed: x 90, width 20 in an
  // area from 0 to 100 gives 80, so dx is -10.
  const double fx = std::max(area.x, std::min(x, area.x + area.width - w));
  const double fy = std::max(area.y, std::min(y, area.y + area.height - h));
  fit.dx = fx - x;
  fit.dy = fy - y;
  return fit;
}

std::string flipString(const std::string& text) {
  std::vector<std::string> chars;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte gives a UTF-8 character's length, so its bytes stay in order when the
    // characters are reversed; a byte that starts no character counts as one.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + len > text.size()) len = text.size() - i;
    chars.push_back(text.substr(i, len));
    i += len;
  }
  std::string out;
  out.reserve(text.size());
  for (auto it = chars.rbegin(); it != chars.rend(); ++it) out += *it;
  return out;
}

}  // namespace layout
