// Ludo's board and move rules.
#include <gtest/gtest.h>

#include <cmath>

#include "Objects/ludo/LudoRules.h"

using namespace ludo;

namespace {

// The pawn is made in its base slot and moved afterwards, so it keeps a proper base code wherever
// it is put.
std::vector<Pawn> oneOf(const std::string& colour, int code) {
  Pawn p = setPawnObject(colour, rulesOf(colour).firstBaseSlot, "human");
  p.locationCode = code;
  return {p};
}

}  // namespace

// Codes 0 to 51 are the shared track, 100 to 105 a colour's own march, and those from 200 the base
// slots. The rows cover the step from 51 to 0, the turn into the march and rolls that overshoot
// its end.
TEST(LudoRules, MovableDestinationAndStepsOfARoll) {
  struct Case {
    const char* colour;
    int code, roll;
    bool movable;
    int destination;
    std::vector<int> steps;
  } cases[] = {
      {"blue", 45, 6, true, 51, {46, 47, 48, 49, 50, 51}},
      {"blue", 46, 6, true, 100, {47, 48, 49, 50, 51, 100}},
      {"blue", 51, 6, true, 105, {100, 101, 102, 103, 104, 105}},
      {"red", 50, 4, true, 2, {51, 0, 1, 2}},
      {"red", 10, 3, true, 100, {11, 12, 100}},
      {"red", 10, 2, true, 12, {11, 12}},  // ending on the entry square stays on the track
      {"green", 103, 2, true, 105, {104, 105}},
      {"green", 103, 3, false, 0, {}},
      {"yellow", 208, 5, false, 0, {}},
      {"yellow", 209, 6, true, 40, {40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.colour) + " " + std::to_string(c.code) + "+" + std::to_string(c.roll));
    const auto pawns = oneOf(c.colour, c.code);
    const auto movable = checkPlayersToPossibleMove(pawns, c.colour, c.roll);
    ASSERT_EQ(movable.size(), c.movable ? 1u : 0u);
    // A pawn moves only on its own colour's turn, even with a 6. The std::string makes the
    // comparison go by characters and not by pointers.
    EXPECT_TRUE(checkPlayersToPossibleMove(pawns, "blue" == std::string(c.colour) ? "red" : "blue", 6).empty());
    // Rows that can't move carry 0 and an empty list as fillers, so there is nothing to compare.
    if (!c.movable) continue;
    // There is one step for each point rolled: red on 10 with a 3 goes 11, 12, its entry square,
    // then 100. Leaving the base is the exception, a single step for a 6.
    const Move m = calculatePawnToDestination(pawns[0], c.roll);
    EXPECT_EQ(m.destination, c.destination);
    EXPECT_EQ(m.steps, c.steps);
  }
}

TEST(LudoRules, CapturesWaysBackAutomaticMovesAndTheNextTurn) {
  auto pawns = setArrayOfPawnsToPlayWith(4).pawns;  // blue 0-3, red 4-7, green 8-11, yellow 12-15
  pawns[4].locationCode = 5;
  pawns[12].locationCode = 5;
  pawns[1].locationCode = 5;
  // The mover is pawn 0, so blue pawn 1 on the same square is spared, and the result lists pawn
  // indices in ascending order.
  EXPECT_EQ(captures(pawns, 0, 5), (std::vector<int>{4, 12})) << "other colours on an unsafe square";
  pawns[5].locationCode = 9;
  EXPECT_TRUE(captures(pawns, 0, 9).empty()) << "a safe square";
  EXPECT_TRUE(captures(pawns, 4, 100).empty()) << "a last march";
  pawns[4].locationCode = pawns[12].locationCode = 20;
  EXPECT_TRUE(captures(pawns, 0, 5).empty()) << "only blue there";

  Pawn green = setPawnObject("green", 205, "human");
  green.locationCode = 30;
  // The way back goes down the track to the colour's start square, 27 for green, and then to the
  // pawn's own base slot.
  EXPECT_EQ(buildArrayOfGettingBackToStartPoint(green), (std::vector<int>{29, 28, 27, 205}));
  green.locationCode = 3;
  std::vector<int> way = {2, 1, 0};
  // Behind square 0 comes 51, so from 3 the way is 3 squares, then 25 from 51 down to 27, then the
  // base: 29 steps.
  for (int c = 51; c >= 27; --c) way.push_back(c);
  way.push_back(205);
  EXPECT_EQ(buildArrayOfGettingBackToStartPoint(green), way);

  auto fresh = setArrayOfPawnsToPlayWith(1).pawns;
  EXPECT_EQ(fresh[4].humanOrComputer, "computer");
  auto six = checkPlayersToPossibleMove(fresh, "blue", 6);
  EXPECT_EQ(moveWithoutAsking(fresh, six, 6), 0) << "all in the base with a 6: the first";
  // Two pawns are home and the other two share a square, so it makes no difference which moves,
  // and the first of the pair is taken.
  fresh[2].locationCode = fresh[3].locationCode = 17;
  fresh[0].locationCode = fresh[1].locationCode = 300;
  EXPECT_EQ(moveWithoutAsking(fresh, checkPlayersToPossibleMove(fresh, "blue", 4), 4), 2) << "together";
  fresh[3].locationCode = 214;
  EXPECT_EQ(moveWithoutAsking(fresh, checkPlayersToPossibleMove(fresh, "blue", 6), 6), -1) << "track and base: a choice";

  // A 6, a pawn reaching home or a capture keeps the turn. Otherwise it passes to (slot + 1) %
  // players, so slot 3 of 4 is followed by 0 and slot 1 of 2 also by 0.
  struct Turn {
    int slot, roll;
    bool home, captured;
    int players, next;
  } turns[] = {{0, 6, false, false, 4, 0}, {1, 3, true, false, 4, 1}, {2, 2, false, true, 4, 2},
               {3, 5, false, false, 4, 0}, {1, 1, false, false, 2, 0}, {0, 4, false, false, 3, 1}};
  for (const auto& t : turns) EXPECT_EQ(afterPlayerTurn(t.slot, t.roll, t.home, t.captured, t.players), t.next);

  auto two = setArrayOfPawnsToPlayWith(2);
  EXPECT_EQ(two.howManyPlayers, 2);
  // With two players the second is green and not red, so pawns 4 to 7 belong to green.
  EXPECT_EQ(two.turns[1], "green");
  EXPECT_EQ(two.pawns[4].whichColor, "green");
  EXPECT_EQ(rulesOf("green").finalRow, 8);
  // Only green is sent to 300, the code for home, so the game has ended for green but not for
  // blue.
  for (auto& p : two.pawns) p.locationCode = p.whichColor == "green" ? 300 : p.locationCode;
  EXPECT_TRUE(checkIfTheGameEnd(two.pawns, "green"));
  EXPECT_FALSE(checkIfTheGameEnd(two.pawns, "blue"));
}

TEST(LudoRules, TrackNeighboursAreOneCellApartButAtTheFourCorners) {
  const auto t = trackCells();
  for (int i = 0; i < 52; ++i) {
    // The remainder joins square 51 to square 0, so the closing step of the loop is measured too.
    const Cell a = t[static_cast<std::size_t>(i)], b = t[static_cast<std::size_t>((i + 1) % 52)];
    const double d = std::hypot(a.column - b.column, a.row - b.row);
    // At these four squares the track steps diagonally from one arm of the cross to the next,
    // which gives the distance sqrt(2).
    const bool corner = i == 5 || i == 18 || i == 31 || i == 44;
    EXPECT_NEAR(d, corner ? std::sqrt(2.0) : 1.0, 1e-9) << i;
  }
  // The telling rows: square 0, blue's start square 1 and square 51 at the cells' centres.
  auto centre = [](Cell c) { return std::array<double, 2>{(c.column + 0.5) / 15, (c.row + 0.5) / 15}; };
  // Cells are 1/15, about 0.067, apart, so a tolerance of 0.01 allows just one column: 6.5 / 15 =
  // 0.4333.
  EXPECT_NEAR(centre(t[0])[0], 0.4324, 0.01);
  EXPECT_NEAR(centre(t[0])[1], 0.9618, 0.01);
  EXPECT_NEAR(centre(t[1])[1], 0.8965, 0.01);
  EXPECT_NEAR(centre(t[51])[0], 0.5, 0.01);
  // The last march cells around the centre (7, 7). They must be in the same order as colourRules,
  // since one index runs through both.
  const Cell homes[] = {{7, 8}, {6, 7}, {7, 6}, {8, 7}};
  for (std::size_t c = 0; c < colourRules.size(); ++c) {
    const auto& r = colourRules[c];
    // Each colour turns into its march from the cell beside the march's outer end.
    const Cell e = t[static_cast<std::size_t>(r.entry)];
    EXPECT_NEAR(std::hypot(e.column - r.marchFrom.column, e.row - r.marchFrom.row), 1.0, 1e-9) << r.name;
    EXPECT_EQ(marchCell(r.name, 5), homes[c]) << r.name;
    EXPECT_TRUE(isSafe(r.start));
  }
}
