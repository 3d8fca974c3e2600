#pragma once
#include "engine/Bitmap.h"

// The painting board's geometry and the crop of a shared drawing, in stage pixels.
namespace paintlayout {

struct Board {
  double x = 0, y = 0, width = 0, height = 0;
  // Of the controls around the board, below 1 where the row of arrows and outline is made to fit.
  double scale = 1;
};

// The board for a stage of W x H with an advert strip of A pixels (A > 30 leaves room for it).
// The row of the two arrows and the outline between them fits the stage's width.
Board board(double W, double H, double A);

// How far the outline reaches left of the board, its left edge, and the picture arrows' width,
// for a board on a stage W wide.
inline double outlineInset(const Board& b, double W) { return 0.02855127 * W * b.scale; }
inline double outlineX(const Board& b, double W) { return b.x - outlineInset(b, W); }
inline double arrowWidth(const Board& b, double W) { return 0.091308594 * W * b.scale; }

// The outline picture's width and its colour cell (one ninth of it).
constexpr double kOutlineWidth = 1.133872305947958;
constexpr double kOutlineAspect = 0.799844841;
inline double colourCell(const Board& b) { return kOutlineWidth * b.width / 9; }

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// The part of the stage a share sends: most of the board, inside the outline's frame.
PixelRect shareCrop(const Board& b);

// The picture with every pixel made opaque.
engine::Bitmap opaque(const engine::Bitmap& picture);

// The rectangle of an opaque snapshot; the part of it that lies off the snapshot (on narrow
// stages) is opaque white, never read from outside.
engine::Bitmap cropOpaque(const engine::Bitmap& snapshot, const PixelRect& r);

}  // namespace paintlayout
