#pragma once
#include <array>

// The snakes-and-ladders board: its road and its jumps, in pixels of the 816 by 544 board
// picture. The screen walks the pieces along these points and the asset generator draws the
// road, the ladders and the snakes from the same table, so the art and the game cannot drift.
namespace snakesboard {

inline constexpr double pictureW = 816, pictureH = 544;

struct Point {
  int x, y;
};

// Walking order: 0 is the same as 1 and never stood on; 51 is the finish, never stood on.
inline constexpr std::array<Point, 52> road{{
    {284, 501}, {284, 501}, {228, 510}, {179, 494}, {129, 478}, {80, 462},
    {112, 420}, {182, 418}, {252, 416}, {322, 414}, {392, 412}, {454, 410},
    {515, 409}, {577, 407}, {638, 406}, {700, 404}, {744, 360}, {724, 302},
    {676, 272}, {631, 271}, {585, 270}, {540, 269}, {495, 268}, {449, 267},
    {404, 266}, {342, 265}, {281, 264}, {219, 264}, {158, 263}, {96, 262},
    {62, 222}, {96, 184}, {162, 183}, {228, 182}, {295, 181}, {361, 180},
    {427, 180}, {493, 179}, {560, 178}, {626, 177}, {692, 176}, {734, 136},
    {702, 94}, {635, 93}, {568, 92}, {502, 91}, {435, 90}, {368, 88},
    {302, 87}, {235, 86}, {168, 85}, {94, 91},
}};

struct Jump {
  int from, to;
};

// Taken only when a walk ends on `from`; ladders lead up the board, snakes down.
inline constexpr std::array<Jump, 8> jumps{{
    {10, 24}, {19, 39}, {21, 13}, {29, 5}, {31, 49}, {35, 45}, {41, 11}, {47, 34},
}};

// The place a walk that ends on `place` leads to: a jump's end, or the place itself.
constexpr int jumpFrom(int place) {
  for (const auto& j : jumps)
    if (j.from == place) return j.to;
  return place;
}

}  // namespace snakesboard
