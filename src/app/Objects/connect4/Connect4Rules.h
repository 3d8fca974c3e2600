#pragma once
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

// The board of four in a row and its end test, apart from the screen that draws it.
namespace connect4 {

inline constexpr int howManyRows = 6;
inline constexpr int howManyCommons = 7;

struct Cell {
  int row, column;
  bool operator==(const Cell&) const = default;
};

struct Board {
  std::array<std::array<int, howManyCommons>, howManyRows> gameDataGrid{};  // [row][column]; 0, 1 or 2
  std::array<int, howManyCommons> emptyPlaceY{5, 5, 5, 5, 5, 5, 5};
  int disks = 0;

  // Drops a disk of the player into the column; the row it lands on, or −1 for a full column.
  int drop(int column, int player) {
    const int row = emptyPlaceY[static_cast<std::size_t>(column)];
    if (row < 0) return -1;
    gameDataGrid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = player;
    --emptyPlaceY[static_cast<std::size_t>(column)];
    ++disks;
    return row;
  }

  // The four winning cells through the last disk at (row, column), empty when it wins nothing.
  // Each line through it is scanned whole; a run reaching exactly four is taken, so a longer run
  // marks its first four, and a later scan (row, column, right-falling, left-falling) wins.
  std::vector<Cell> winningCells(int row, int column) const {
    const int m = gameDataGrid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    std::vector<Cell> won;
    auto scan = [&](int r, int c, int dr, int dc) {
      std::vector<Cell> run;
      for (; r >= 0 && r < howManyRows && c >= 0 && c < howManyCommons; r += dr, c += dc) {
        if (gameDataGrid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == m) run.push_back({r, c});
        else run.clear();
        if (run.size() == 4) won = run;
      }
    };
    scan(row, 0, 0, 1);
    scan(0, column, 1, 0);
    int r = row, c = column;
    while (r > 0 && c > 0) --r, --c;
    scan(r, c, 1, 1);
    r = row, c = column;
    while (r > 0 && c < howManyCommons - 1) --r, ++c;
    scan(r, c, 1, -1);
    return won;
  }

  bool full() const { return disks == howManyRows * howManyCommons; }
};

// The column whose centre is nearest to x; the left one of two at the same distance.
inline int closestColumn(double x, const std::array<double, howManyCommons>& centres) {
  int best = 0;
  for (int c = 1; c < howManyCommons; ++c)
    if (std::abs(x - centres[static_cast<std::size_t>(c)]) < std::abs(x - centres[static_cast<std::size_t>(best)])) best = c;
  return best;
}

}  // namespace connect4
