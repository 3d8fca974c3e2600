/*
 * Plays 2048 on a grid whose empty cells hold 99 rather than 0. A swipe goes through move(), which
 * slides and merges tiles in place; addRandomCube() fills a free cell, and over() tells when no
 * swipe can change the board. The two functions at the end turn values into picture names.
 */
#include "Objects/a2048/Board2048.h"

#include <vector>

#include "platform/Random.h"

void Board2048::createArrayCleanBoard() {
  for (auto& row : boardLogic) row.fill(kEmpty);
}

// Tiles advance one cell at a time, so merges can chain: 2 2 4 swiped left becomes 4 _ 4, then the
// last 4 slides over and makes 8, and merged is called with 4 and then 8.
bool Board2048::move(Direction direction, const std::function<void(int)>& merged) {
  const bool horizontal = direction == Direction::Left || direction == Direction::Right;
  const int toward = direction == Direction::Right || direction == Direction::Down ? 1 : -1;
  bool moved = false;
  for (int step = 1; step < kSize; ++step) {
    // The line next to the edge first.
    const int line = toward > 0 ? kSize - 1 - step : step;
    for (int across = 0; across < kSize; ++across) {
      int r = horizontal ? across : line, c = horizontal ? line : across;
      while (true) {
        const int nr = horizontal ? r : r + toward, nc = horizontal ? c + toward : c;
        if (nr < 0 || nr >= kSize || nc < 0 || nc >= kSize) break;
        int& here = boardLogic[r][c];
        int& next = boardLogic[nr][nc];
        // An empty cell has nothing to push.
        if (here == kEmpty) break;
        // The emptiness test has to come first: two empty cells are equal as well and would merge
        // into 198.
        if (next == here) {
          next *= 2;
          here = kEmpty;
          moved = true;
          if (merged) merged(next);
          break;
        }
        if (next != kEmpty) break;
        next = here;
        here = kEmpty;
        moved = true;
        r = nr;
        c = nc;
      }
    }
  }
  return moved;
}

bool Board2048::addRandomCube() {
  std::vector<int*> empty;
  for (auto& row : boardLogic)
    for (int& cell : row)
      if (cell == kEmpty) empty.push_back(&cell);
  if (empty.empty()) return false;
  auto& random = platform::Random::shared();
  auto index = static_cast<std::size_t>(random.next() * static_cast<double>(empty.size()));
  // Covers a random number of exactly 1, whose index would lie one past the end.
  if (index >= empty.size()) index = empty.size() - 1;
  *empty[index] = random.next() < 0.11 ? 4 : 2;
  return true;
}

bool Board2048::noPlaceToMove() const {
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize; ++c) {
      const int v = boardLogic[r][c];
      // Two empty neighbours are equal but cannot merge. Looking right and down is enough, since a
      // pair is met from its left or upper cell.
      if (v == kEmpty) continue;
      if (c + 1 < kSize && boardLogic[r][c + 1] == v) return true;
      if (r + 1 < kSize && boardLogic[r + 1][c] == v) return true;
    }
  return false;
}

bool Board2048::hasEmpty() const {
  for (const auto& row : boardLogic)
    for (int cell : row)
      if (cell == kEmpty) return true;
  return false;
}

bool Board2048::over() const { return !hasEmpty() && !noPlaceToMove(); }

std::string tilePictureName(int value) {
  for (int v = 2; v <= 131072; v *= 2)
    if (v == value) return std::to_string(value);
  return "99";
}

std::string bestPictureName(int best) {
  if (best == 0) return "2";
  return best >= 4 ? tilePictureName(best) : "99";
}
