#pragma once
#include <array>
#include <string>

// The board of tic-tac-toe and its end test, apart from the screen that draws it.
namespace tictactoe {

using Board = std::array<std::string, 9>;  // "empty", "x" or "circle", index 3 × row + column

struct Line {
  std::array<int, 3> cells;
  const char* picture;
  int from;  // the cell the line's picture is placed from
};

// In the order of the end test.
inline constexpr std::array<Line, 8> lines{{
    {{0, 1, 2}, "successHorizontal", 0},
    {{3, 4, 5}, "successHorizontal", 3},
    {{6, 7, 8}, "successHorizontal", 6},
    {{0, 3, 6}, "successVertical", 0},
    {{1, 4, 7}, "successVertical", 1},
    {{2, 5, 8}, "successVertical", 2},
    {{0, 4, 8}, "successSlashLeft", 0},
    {{2, 4, 6}, "sucessSlashRight", 0},
}};

struct Outcome {
  enum Kind { Playing, Won, Drawn } kind = Playing;
  std::string winner;  // "x" or "circle" when won
  int line = -1;       // the last complete line of the winner, in the table's order
};

inline Outcome checkIfTheGameEnd(const Board& board) {
  for (const char* mark : {"x", "circle"}) {
    Outcome won{Outcome::Won, mark, -1};
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
      const auto& c = lines[static_cast<std::size_t>(i)].cells;
      if (board[c[0]] == mark && board[c[1]] == mark && board[c[2]] == mark) won.line = i;
    }
    if (won.line >= 0) return won;
  }
  for (const auto& cell : board)
    if (cell == "empty") return {};
  return {Outcome::Drawn, "", -1};
}

}  // namespace tictactoe
