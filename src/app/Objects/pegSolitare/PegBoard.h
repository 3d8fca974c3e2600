#pragma once
#include <array>

// The cross board of peg solitaire and its select-and-jump rule. Cells hold the codes that also
// name their pictures: '0' an empty hole, '1' a peg, '2' the selected peg, '3' a blocked corner.
class PegBoard {
 public:
  static constexpr int kSize = 7;
  static constexpr char EMPTY = '0', FILLED = '1', CLICKED = '2', BLOCK = '3';
  static constexpr int kNone = 99;
  enum class Tap { Nothing, Selected, Cleared, Jumped };

  PegBoard() { createArrayCleanBoard(); }
  // The start layout: 32 pegs around the empty centre, nothing selected.
  void createArrayCleanBoard();
  // What a tap on a cell does; a jump removes the peg jumped over.
  Tap clickedOnPeg(int row, int col);
  // Some peg can still jump along a row or a column.
  bool jumpLeft() const;

  char at(int row, int col) const { return cells_[row][col]; }
  void set(int row, int col, char code) { cells_[row][col] = code; }
  int pegLeft = 32;
  int clickedXX = kNone, clickedYY = kNone;

 private:
  std::array<std::array<char, kSize>, kSize> cells_{};
};
