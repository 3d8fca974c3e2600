/*
 * Places the painting board on the stage, derives the share rectangle from that board, and makes
 * pixels opaque on copies of a bitmap. shareCrop() uses the position and width that board() leaves
 * after fitting.
 */
#include "Objects/paint/PaintLayout.h"

#include <cmath>
#include <vector>

#include "Objects/Layout.h"

namespace paintlayout {

Board board(double W, double H, double A) {
  Board b;
  const bool strip = A > 30;
  // Testing H first keeps a zero height out of the division; such a stage takes the second layout.
  if (H > 0 && W / H > 1.4) {
    b.height = strip ? H - 1.3 * A : 0.85 * H;
    b.width = 1.3049352 * b.height;
    b.x = (W - b.width) / 2;
  } else {
    b.height = strip ? H - 2 * A : 0.75 * H;
    b.width = 1.3049352 * b.height;
    b.x = 0.111308594 * W;
  }
  b.y = 0.048412326 * H;
  const double left = outlineX(b, W) - arrowWidth(b, W);
  const double rowW = kOutlineWidth * b.width + 2 * arrowWidth(b, W);
  const layout::Box row{left, b.y, rowW, b.height};
  const layout::Fit fit = layout::fitBox(row, {0, b.y, W, b.height});
  if (fit.scale < 1 || fit.dx != 0) {
    // Narrower about the row's middle; the board still hangs from the same top.
    const double fittedLeft = fit.apply(row).x;
    // outlineInset() and arrowWidth() multiply by b.scale, so it is set before b.x is rebuilt from
    // the fitted left edge.
    b.scale = fit.scale;
    b.width *= fit.scale;
    b.height *= fit.scale;
    b.x = fittedLeft + arrowWidth(b, W) + outlineInset(b, W);
  }
  return b;
}

PixelRect shareCrop(const Board& b) {
  const double c = colourCell(b);
  // Halves go upward, for negatives too: 2.5 becomes 3 and -2.5 becomes -2.
  auto round = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
  return {round(b.x + 0.72 * c), round(b.y + 0.55 * c), round(0.87 * b.width), round(0.88 * b.height)};
}

engine::Bitmap opaque(const engine::Bitmap& picture) {
  std::vector<std::uint32_t> px = picture.pixels();
  // Only the alpha byte changes, so a clear 0x00000000 pixel turns black, not white.
  for (auto& p : px) p |= 0xFF000000u;
  return engine::Bitmap(picture.width(), picture.height(), std::move(px));
}

engine::Bitmap cropOpaque(const engine::Bitmap& snapshot, const PixelRect& r) {
  if (r.width <= 0 || r.height <= 0) return {};
  const engine::Bitmap part = snapshot.copyRect(r.x, r.y, r.width, r.height);
  // The snapshot is opaque, so a clear pixel of the copy lies off it.
  std::vector<std::uint32_t> px = part.pixels();
  for (auto& p : px)
    if ((p >> 24) == 0) p = 0xFFFFFFFFu;
  return engine::Bitmap(part.width(), part.height(), std::move(px));
}

}  // namespace paintlayout
