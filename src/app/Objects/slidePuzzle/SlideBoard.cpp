/*
 * Keeps the puzzle as a list of tile cells; the empty cell is not stored but found as the one no
 * tile occupies. setBoard() must come first; scrumbleStep() then mixes the tiles through
 * checkNeighbours() and move().
 */
#include "Objects/slidePuzzle/SlideBoard.h"

#include <algorithm>

#include "platform/Random.h"

void SlideBoard::setBoard(int columns_, int rows_) {
  columns = columns_;
  rows = rows_;
  home.clear();
  // A 3 by 3 frame gets 8 tiles, and tile 5 is at home in column 2, row 1.
  for (int n = 0; n + 1 < columns * rows; ++n) home.push_back({n % columns, n / columns});
  now = home;
  moveCounter = 0;
  lastMove = -1;
}

bool SlideBoard::isEmptySpace(Cell cell) const { return std::find(now.begin(), now.end(), cell) == now.end(); }

int SlideBoard::checkNeighbours(int tile) const {
  const Cell at = now[static_cast<std::size_t>(tile)];
  if (at.col > 0 && isEmptySpace({at.col - 1, at.row})) return LEFT;
  if (at.col < columns - 1 && isEmptySpace({at.col + 1, at.row})) return RIGHT;
  if (at.row > 0 && isEmptySpace({at.col, at.row - 1})) return UP;
  if (at.row < rows - 1 && isEmptySpace({at.col, at.row + 1})) return DOWN;
  return NONE;
}

// Nothing is checked here: a direction not taken from checkNeighbours() could put two tiles in one
// cell.
void SlideBoard::move(int tile, int direction) {
  Cell& at = now[static_cast<std::size_t>(tile)];
  switch (direction) {
    case LEFT: --at.col; break;
    case RIGHT: ++at.col; break;
    case UP: --at.row; break;
    case DOWN: ++at.row; break;
    default: break;
  }
}

bool SlideBoard::checkIfFinish() const { return now == home; }

int SlideBoard::scrumbleStep() {
  auto& random = platform::Random::shared();
  // The empty cell always has two neighbours or more, so a tile other than the last one moves.
  while (true) {
    const int tile = std::min(tiles() - 1, static_cast<int>(random.next() * tiles()));
    const int direction = checkNeighbours(tile);
    // Moving the same tile again would only undo the last move.
    if (direction == NONE || tile == lastMove) continue;
    lastMove = tile;
    move(tile, direction);
    ++moveCounter;
    return tile;
  }
}
