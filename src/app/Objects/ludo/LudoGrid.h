#pragma once
// The Ludo board on its 15 x 15 grid, as cells and fractions of the board's side. The board
// picture is drawn from these cells and the game places its pawns by them, so the two agree.
#include <array>

namespace ludogrid {

constexpr int kCells = 15;

struct Cell {
  int c, r;  // column from the left, row from the top
};
struct Point {
  double x, y;  // fractions of the board's side
};

// Colours in play order; every per-colour table below is in this order.
enum Colour { Blue = 0, Red = 1, Green = 2, Yellow = 3 };
constexpr std::array<const char*, 4> kColourNames{"blue", "red", "green", "yellow"};
constexpr std::array<unsigned, 4> kColourRgb{0x21409A, 0xED1B24, 0x00A148, 0xFFDE14};

// Track squares 0-51, clockwise on screen.
constexpr std::array<Cell, 52> kTrack{{
    {6, 14}, {6, 13}, {6, 12}, {6, 11}, {6, 10}, {6, 9},                 // 0-5
    {5, 8},  {4, 8},  {3, 8},  {2, 8},  {1, 8},  {0, 8},                 // 6-11
    {0, 7},                                                              // 12
    {0, 6},  {1, 6},  {2, 6},  {3, 6},  {4, 6},  {5, 6},                 // 13-18
    {6, 5},  {6, 4},  {6, 3},  {6, 2},  {6, 1},  {6, 0},                 // 19-24
    {7, 0},                                                              // 25
    {8, 0},  {8, 1},  {8, 2},  {8, 3},  {8, 4},  {8, 5},                 // 26-31
    {9, 6},  {10, 6}, {11, 6}, {12, 6}, {13, 6}, {14, 6},                // 32-37
    {14, 7},                                                             // 38
    {14, 8}, {13, 8}, {12, 8}, {11, 8}, {10, 8}, {9, 8},                 // 39-44
    {8, 9},  {8, 10}, {8, 11}, {8, 12}, {8, 13}, {8, 14},                // 45-50
    {7, 14},                                                             // 51
}};

constexpr std::array<int, 4> kStartSquare{1, 14, 27, 40};
constexpr std::array<int, 4> kEntrySquare{51, 12, 25, 38};
constexpr std::array<int, 8> kSafeSquares{1, 9, 14, 22, 27, 35, 40, 48};
// Safe squares that are not start squares carry a star.
constexpr std::array<int, 4> kStarSquares{9, 22, 35, 48};

// Each colour's last march, from the outer end of its arm inward; cell 5 is the home cell.
constexpr std::array<std::array<Cell, 6>, 4> kMarch{{
    {{{7, 13}, {7, 12}, {7, 11}, {7, 10}, {7, 9}, {7, 8}}},
    {{{1, 7}, {2, 7}, {3, 7}, {4, 7}, {5, 7}, {6, 7}}},
    {{{7, 1}, {7, 2}, {7, 3}, {7, 4}, {7, 5}, {7, 6}}},
    {{{13, 7}, {12, 7}, {11, 7}, {10, 7}, {9, 7}, {8, 7}}},
}};
// A pawn in its home cell stands this many cells further in, toward the board's middle.
constexpr double kHomeInset = 0.15;

// The 6 x 6 base in each corner: its top-left cell.
constexpr std::array<Cell, 4> kBaseCorner{{{0, 9}, {0, 0}, {9, 0}, {9, 9}}};
// Base slots lie on the grid lines 2 and 4 cells in from the base's outer edges.

// Where finished pawns stand: in the centre square's triangle on the colour's side.
constexpr std::array<std::array<Point, 4>, 4> kFinish{{
    {{{0.469, 0.577}, {0.493, 0.577}, {0.520, 0.577}, {0.542, 0.577}}},
    {{{0.429, 0.467}, {0.471, 0.498}, {0.430, 0.508}, {0.429, 0.545}}},
    {{{0.447, 0.417}, {0.480, 0.417}, {0.516, 0.417}, {0.548, 0.417}}},
    {{{0.580, 0.452}, {0.582, 0.495}, {0.542, 0.496}, {0.578, 0.533}}},
}};

constexpr Point centreOf(Cell cell) { return {(cell.c + 0.5) / kCells, (cell.r + 0.5) / kCells}; }

constexpr Point trackPoint(int square) { return centreOf(kTrack[static_cast<std::size_t>(square)]); }

constexpr Point marchPoint(int colour, int row) {
  const Cell cell = kMarch[static_cast<std::size_t>(colour)][static_cast<std::size_t>(row)];
  Point p = centreOf(cell);
  if (row == 5) {
    const double mid = 0.5, step = kHomeInset / kCells;
    p.x += p.x < mid - 1e-9 ? step : p.x > mid + 1e-9 ? -step : 0;
    p.y += p.y < mid - 1e-9 ? step : p.y > mid + 1e-9 ? -step : 0;
  }
  return p;
}

// Slot k (0-3, reading order: top-left, top-right, bottom-left, bottom-right) of a colour's base.
constexpr Point baseSlot(int colour, int k) {
  const Cell corner = kBaseCorner[static_cast<std::size_t>(colour)];
  const double x = corner.c + (k % 2 == 0 ? 2 : 4), y = corner.r + (k / 2 == 0 ? 2 : 4);
  return {x / kCells, y / kCells};
}

}  // namespace ludogrid
