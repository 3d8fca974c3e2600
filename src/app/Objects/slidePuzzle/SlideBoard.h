#pragma once
#include <vector>

// The tiles of the sliding puzzle in cells of the frame (column, row). Tile i (from 0) carries
// the number i + 1 and is at home in reading order; the last cell starts empty.
class SlideBoard {
 public:
  static constexpr int LEFT = 0, RIGHT = 1, DOWN = 2, UP = 3, NONE = -1;
  // Shuffle moves: the first at the tap, then one every 100 ms until more than 40.
  static constexpr int kShuffleMoves = 41;
  struct Cell {
    int col = 0, row = 0;
    bool operator==(const Cell&) const = default;
  };

  // Every tile at home.
  void setBoard(int columns, int rows);
  int tiles() const { return static_cast<int>(now.size()); }
  // The one direction in which the tile has the empty cell beside it, tested left, right, up,
  // down; NONE when it has none.
  int checkNeighbours(int tile) const;
  void move(int tile, int direction);
  // Every tile at home.
  bool checkIfFinish() const;
  // One shuffle move: a random tile that can move and is not the one moved last. Returns it.
  int scrumbleStep();

  int columns = 0, rows = 0;
  std::vector<Cell> home, now;
  int moveCounter = 0;
  int lastMove = -1;

 private:
  bool isEmptySpace(Cell cell) const;
};
