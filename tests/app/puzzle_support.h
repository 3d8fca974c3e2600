#pragma once
// Taking pieces of the pre-cut puzzle as a child does: the piece a press would really take.
#include <array>
#include <memory>

#include "engine/Image.h"
#include "engine/Stage.h"
#include "states/ComplicatedPuzzle.h"

struct PieceGrip {
  std::shared_ptr<engine::Image> piece;
  double x = 0, y = 0;  // where to press
  explicit operator bool() const { return piece != nullptr; }
};

// A free piece on top at its middle or one of four inner points of some free piece (pieces that
// found no row on the tray may overlap, and the home button floats over the tray's corner).
inline PieceGrip topFreePiece(const ComplicatedPuzzle& p) {
  auto* stage = p.stage();
  if (!stage) return {};
  for (const auto& part : p.parts) {
    if (!part->touchable()) continue;
    for (const auto& f : std::array<std::array<double, 2>, 5>{{{0.5, 0.5}, {0.3, 0.3}, {0.7, 0.3}, {0.3, 0.7}, {0.7, 0.7}}}) {
      const double x = part->x() + f[0] * part->width(), y = part->y() + f[1] * part->height();
      auto* hit = stage->hitTest({x, y});
      for (const auto& other : p.parts)
        if (other.get() == hit && other->touchable()) return {other, x, y};
    }
  }
  return {};
}

// Where the piece's top-left belongs on the board.
inline std::array<double, 2> placeOf(const ComplicatedPuzzle& p, const engine::Image& part) {
  const auto& place = p.allAtlasesPlaces[static_cast<std::size_t>(p.puzzleNumber())]
                          .places[static_cast<std::size_t>(puzzleplaces::pieceNumber(part.name()))];
  return {p.theImageX + place.fx * p.theImageW, p.theImageY + place.fy * p.theImageH};
}
