#pragma once
#include <array>
#include <functional>
#include <string>

// The 4 x 4 board of 2048 and its swipe rule. A cell holds a tile's value or kEmpty.
class Board2048 {
 public:
  static constexpr int kEmpty = 99;
  static constexpr int kSize = 4;
  enum class Direction { Left, Right, Down, Up };
  using Cells = std::array<std::array<int, kSize>, kSize>;

  Board2048() { createArrayCleanBoard(); }
  void createArrayCleanBoard();
  // Pushes every tile toward an edge, line by line from the edge; a merged tile may merge
  // again with an equal tile pushed after it. Each merge reports the value it made. True when
  // the board changed.
  bool move(Direction direction, const std::function<void(int)>& merged = {});
  // A 2 (or, with chance 0.11, a 4) on a random empty cell; false on a full board.
  bool addRandomCube();
  // Some two side-by-side cells, in a row or a column, hold the same value.
  bool noPlaceToMove() const;
  // Full, with no equal neighbours.
  bool over() const;
  bool hasEmpty() const;

  Cells boardLogic{};
};

// The picture of a tile value: its number, or "99" (the empty cell) for what no tile can be.
std::string tilePictureName(int value);
// The picture of the stored best: "2" before any merge, a merged value from 4 to 131072, and
// "99" for a stored value no merge can make (it is still shown as a number in the texts).
std::string bestPictureName(int best);
