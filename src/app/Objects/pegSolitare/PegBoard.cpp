/*
 * Holds a peg solitaire board and plays it by taps: the first tap selects a peg, a later one on an
 * empty hole tries the jump. At most one cell is CLICKED, and clickedXX (row) and clickedYY
 * (column) point to it or are both kNone.
 */
#include "Objects/pegSolitare/PegBoard.h"

#include <cstdlib>

void PegBoard::createArrayCleanBoard() {
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize; ++c) {
      const bool corner = (r < 2 || r > 4) && (c < 2 || c > 4);
      cells_[r][c] = corner ? BLOCK : (r == 3 && c == 3 ? EMPTY : FILLED);
    }
  // A 7 x 7 board without its four 2 x 2 corners has 33 holes, and the centre starts empty.
  pegLeft = 32;
  clickedXX = clickedYY = kNone;
}

PegBoard::Tap PegBoard::clickedOnPeg(int row, int col) {
  if (row < 0 || row >= kSize || col < 0 || col >= kSize) return Tap::Nothing;
  char& cell = cells_[row][col];
  if (cell == FILLED) {
    if (clickedXX != kNone) cells_[clickedXX][clickedYY] = FILLED;
    cell = CLICKED;
    clickedXX = row;
    clickedYY = col;
    return Tap::Selected;
  }
  if (cell == CLICKED) {
    cell = FILLED;
    clickedXX = clickedYY = kNone;
    return Tap::Cleared;
  }
  if (cell != EMPTY || clickedXX == kNone) return Tap::Nothing;
  const int dr = row - clickedXX, dc = col - clickedYY;
  const bool straight = (std::abs(dr) == 2 && dc == 0) || (std::abs(dc) == 2 && dr == 0);
  if (!straight) return Tap::Nothing;
  // Halving the distance finds the jumped cell: from (3,1) to (3,3) it is (3,2).
  char& middle = cells_[clickedXX + dr / 2][clickedYY + dc / 2];
  if (middle != FILLED) return Tap::Nothing;
  cell = FILLED;
  cells_[clickedXX][clickedYY] = EMPTY;
  middle = EMPTY;
  clickedXX = clickedYY = kNone;
  --pegLeft;
  return Tap::Jumped;
}

bool PegBoard::jumpLeft() const {
  auto jumps = [&](int r, int c, int dr, int dc) {
    return cells_[r + dr][c + dc] == FILLED && cells_[r + 2 * dr][c + 2 * dc] == EMPTY;
  };
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize; ++c) {
      if (cells_[r][c] != FILLED) continue;
      // The limits keep the cell two steps away on the board; blocked corners fail the FILLED and
      // EMPTY tests by themselves.
      if (r < 5 && jumps(r, c, 1, 0)) return true;
      if (r > 1 && jumps(r, c, -1, 0)) return true;
      if (c < 5 && jumps(r, c, 0, 1)) return true;
      if (c > 1 && jumps(r, c, 0, -1)) return true;
    }
  return false;
}
