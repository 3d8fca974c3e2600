/*
 * Paints a 15 by 15 board with cairo in layers, each covering what lies beneath it: white ground,
 * corner bases, track with its coloured squares and stars, centre triangles, then the frame. Cell
 * positions and player colours come from the ludogrid tables, and one colour index, 0 to 3, picks
 * the matching base, start square, march and triangle. Each shape is a path that is filled, then
 * stroked where it has an outline, which leaves the path empty for the next one.
 */
#include "assetgen/LudoBoard.h"

#include <cmath>

#include "Objects/ludo/LudoGrid.h"
#include "assetgen/CairoDraw.h"

namespace assetgen {

namespace {
using draw::kPi;
using draw::rgb;

// Moves each channel the fraction t of its way to 255, so t runs from 0 to 1: at 0.55 a channel of
// 0 becomes 140 and 255 stays 255.
unsigned lighter(unsigned c, double t) {
  auto mix = [t](unsigned v) { return static_cast<unsigned>(std::lround(v + (255 - v) * t)); };
  return mix((c >> 16) & 0xFF) << 16 | mix((c >> 8) & 0xFF) << 8 | mix(c & 0xFF);
}

void cell(cairo_t* cr, ludogrid::Cell c, unsigned fill) {
  cairo_rectangle(cr, c.c, c.r, 1, 1);
  rgb(cr, fill);
  cairo_fill_preserve(cr);
  rgb(cr, 0x5A6170);
  cairo_set_line_width(cr, 0.04);
  cairo_stroke(cr);
}

void star(cairo_t* cr, ludogrid::Cell c, unsigned fill) {
  const double cx = c.c + 0.5, cy = c.r + 0.5;
  cairo_new_path(cr);
  for (int i = 0; i < 10; ++i) {
    // Starts straight up, as y grows downwards, and steps 36 degrees; even points lie 0.4 out and
    // odd ones 0.17, which gives five tips.
    const double a = -kPi / 2 + i * kPi / 5, r = i % 2 ? 0.17 : 0.4;
    if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
  rgb(cr, fill);
  cairo_fill_preserve(cr);
  rgb(cr, 0x5A6170);
  cairo_set_line_width(cr, 0.035);
  cairo_stroke(cr);
}
}  // namespace

void drawLudoBoard(cairo_t* cr) {
  using namespace ludogrid;
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_rectangle(cr, 0, 0, kCells, kCells);
  rgb(cr, 0xFFFFFF);
  cairo_fill(cr);

  // The four bases: a coloured square with a white yard and a ring at each slot.
  for (int colour = 0; colour < 4; ++colour) {
    const Cell corner = kBaseCorner[static_cast<std::size_t>(colour)];
    const unsigned c = kColourRgb[static_cast<std::size_t>(colour)];
    cairo_rectangle(cr, corner.c, corner.r, 6, 6);
    rgb(cr, c);
    cairo_fill(cr);
    cairo_rectangle(cr, corner.c + 0.9, corner.r + 0.9, 4.2, 4.2);
    rgb(cr, 0xFFFFFF);
    cairo_fill(cr);
    for (int k = 0; k < 4; ++k) {
      // The slot comes as fractions of the board, hence the factor kCells below.
      const Point p = baseSlot(colour, k);
      cairo_new_path(cr);
      cairo_arc(cr, p.x * kCells, p.y * kCells, 0.62, 0, 2 * kPi);
      rgb(cr, lighter(c, 0.55));
      cairo_fill_preserve(cr);
      rgb(cr, c);
      cairo_set_line_width(cr, 0.12);
      cairo_stroke(cr);
    }
  }

  // The track, each start square in its colour, stars on the other safe squares.
  for (int s = 0; s < 52; ++s) cell(cr, kTrack[static_cast<std::size_t>(s)], 0xFFFFFF);
  for (int colour = 0; colour < 4; ++colour) {
    const unsigned c = kColourRgb[static_cast<std::size_t>(colour)];
    // Repaints a track cell that the loop above made white, so it must come after it.
    cell(cr, kTrack[static_cast<std::size_t>(kStartSquare[static_cast<std::size_t>(colour)])], c);
    star(cr, kTrack[static_cast<std::size_t>(kStartSquare[static_cast<std::size_t>(colour)])], 0xFFFFFF);
    for (int row = 0; row < 5; ++row) cell(cr, kMarch[static_cast<std::size_t>(colour)][static_cast<std::size_t>(row)], c);
  }
  for (int s : kStarSquares) star(cr, kTrack[static_cast<std::size_t>(s)], 0xFFE9A8);

  // The centre: one triangle per colour, its point at the middle, on the colour's side.
  const double m = kCells / 2.0, lo = 6, hi = 9;
  // Each row holds the two outer corners for a colour index: 0 bottom, 1 left, 2 top, 3 right. Row
  // 0 runs from (6, 9) to (9, 9).
  const double sides[4][4] = {{lo, hi, hi, hi}, {lo, lo, lo, hi}, {lo, lo, hi, lo}, {hi, lo, hi, hi}};
  for (int colour = 0; colour < 4; ++colour) {
    const double* s = sides[colour];
    cairo_new_path(cr);
    cairo_move_to(cr, s[0], s[1]);
    cairo_line_to(cr, s[2], s[3]);
    cairo_line_to(cr, m, m);
    cairo_close_path(cr);
    rgb(cr, kColourRgb[static_cast<std::size_t>(colour)]);
    cairo_fill_preserve(cr);
    rgb(cr, 0x5A6170);
    cairo_set_line_width(cr, 0.04);
    cairo_stroke(cr);
  }

  // Inset by half the line width, so the frame's outer edge lands exactly on the board's edge.
  cairo_rectangle(cr, 0.03, 0.03, kCells - 0.06, kCells - 0.06);
  rgb(cr, 0x3A4150);
  cairo_set_line_width(cr, 0.06);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace assetgen
