#pragma once
// The Ludo board, drawn from the grid the game places its pawns by.
#include <cairo.h>

namespace assetgen {

// Draws the whole board in grid units: the context's unit is one of the 15 cells.
void drawLudoBoard(cairo_t* cr);

}  // namespace assetgen
