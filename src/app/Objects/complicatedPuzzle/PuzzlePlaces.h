#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

// The pre-cut puzzles' table: for every puzzle, each piece's top-left on its board picture as
// fractions of the picture's width and height. Filled from the table compiled in with the
// puzzle atlases, so the two cannot drift apart.
struct PuzzlePlace {
  std::string name;  // "part" + its number
  double fx = 0, fy = 0;
};

struct PuzzleEntry {
  int number = 0;
  std::vector<PuzzlePlace> places;  // indexed by piece number; index 0 is empty
};

namespace puzzleplaces {

constexpr int kPuzzles = 31;

// Indexed by puzzle number 1 to 31; index 0 is empty. A puzzle whose table is missing or
// damaged is logged and has no places.
std::vector<PuzzleEntry> loadAll();

// The table entry of one puzzle, parsed from its JSON text (rows of [name, fx, fy]).
PuzzleEntry parse(int number, const char* json);

// The piece number after "part" in a piece's name; 0 when there is none.
int pieceNumber(const std::string& name);

// Where the laid pieces lie on the tray, in their order: rows from (0.05 stageW, startY) while
// the tray has room, then at random within the tray's width and the box's height.
struct Tray {
  double stageW = 0, placeOfPartsW = 0, startY = 0, screenH = 0;
};
std::vector<std::array<double, 2>> layPieces(const Tray& tray, const std::vector<std::array<double, 2>>& sizes,
                                             const std::function<double()>& random01);

}  // namespace puzzleplaces
