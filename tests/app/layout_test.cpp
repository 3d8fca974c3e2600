/*
 * Checks the layout namespace's geometry and string helpers on worked numbers, without starting
 * the app. calcProportion and calcXY cut fractions off and return whole pixels, while the piece
 * grid, fitBox and fittedWidth work in doubles, so some of their sums are compared with a small
 * tolerance. The tests share no state and can run in any order. Zero-sized, empty and extreme
 * inputs stand beside the ordinary ones, because the helpers have to end with a usable result on
 * those too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Objects/Calculate_proportion.h"
#include "Objects/Layout.h"

// A box too wide for the ratio loses width, any other loses height. 174 x 192 at 1.0536 stops at
// height 165, as 174 / 165 = 1.0545 while 174 / 166 = 1.048 is still too low.
TEST(Layout, CalcProportionShrinksTheLongSideAPixelAtATime) {
  struct Case {
    double w, h, ratio;
    int ew, eh;
  } cases[] = {
      {300, 100, 2, 200, 100}, {100, 100, 2, 100, 50}, {100, 50, 2, 100, 49},  // already there: one pixel lower
      {99.9, 50.7, 2, 99, 49},                                                  // worked on as 99 x 50
      {0.17 * 1024, 0.25 * 768, 1.0535714285, 174, 165},
  };
  Calculate_proportion proportion;
  for (const auto& c : cases) {
    auto r = layout::calcProportion(c.w, c.h, c.ratio);
    EXPECT_EQ(r[0], c.ew) << c.w << "x" << c.h;
    EXPECT_EQ(r[1], c.eh) << c.w << "x" << c.h;
    // The class has to give the same pair as the free function.
    EXPECT_EQ(proportion.calcProportion(c.w, c.h, c.ratio), r);
  }
}

TEST(Layout, CalcProportionEndsOnAnyPositiveInput) {
  // A 1 x 1 box can't reach a ratio of 1e-9 or 1e9, so shrinking has to stop while both sides are
  // still a pixel long.
  for (double ratio : {1e-9, 0.5, 1.0, 3.0, 1e9}) {
    auto r = layout::calcProportion(1, 1, ratio);
    EXPECT_GE(r[0], 1);
    EXPECT_GE(r[1], 1);
  }
  auto tiny = layout::calcProportion(0.4, 10, 2);  // a zero-wide box comes back as it is
  EXPECT_EQ(tiny[0], 0);
}

TEST(Layout, CalcXYCentresWithHalvesRoundedUp) {
  // 10 + (101 - 50) / 2 = 35.5 goes up to 36, and 20 + (50 - 20) / 2 is exactly 35.
  EXPECT_EQ(layout::calcXY(10, 20, 101, 50, 50, 20), (std::array<int, 2>{36, 35}));
  EXPECT_EQ(layout::calcXY(0, 0, 10, 10, 10, 10), (std::array<int, 2>{0, 0}));
  EXPECT_EQ(layout::calcXY(-3.7, 0, 4, 0, 1, 0), (std::array<int, 2>{-1, 0}));  // -3 + 1.5 = -1.5 rounds up to -1
}

TEST(Layout, InRangeIncludesXBoundsAndExcludesYBounds) {
  EXPECT_TRUE(layout::inRange(10, 5, 0, 10, 0, 10));
  EXPECT_TRUE(layout::inRange(0, 5, 0, 10, 0, 10));
  EXPECT_FALSE(layout::inRange(5, 0, 0, 10, 0, 10));
  EXPECT_FALSE(layout::inRange(5, 10, 0, 10, 0, 10));
}

TEST(Layout, PieceGridSpreadsCellsToTheAreaEdges) {
  // 12 pieces of a square ratio in 800 x 600 starting at (100, 50), on a 1000-wide stage.
  auto cells = layout::calculatePieceSize(12, 1.0, 800, 600, 100, 50, 1000);
  // The grid may hold more cells than pieces. Each cell is x, y, width, height.
  ASSERT_GE(cells.size(), 12u);
  const double w = cells[0][2];
  for (auto& c : cells) {
    EXPECT_GE(c[0], 100 - 1e-9);
    EXPECT_LE(c[0] + c[2], 900 + 1e-6);
    EXPECT_LE(c[1] + c[3], 650 + 1e-6);
    EXPECT_EQ(c[2], w);
  }
  EXPECT_DOUBLE_EQ(cells[0][0], 100);
  EXPECT_DOUBLE_EQ(cells[0][1], 50);
}

TEST(Layout, PieceGridSurvivesOneColumnAndTinyAreas) {
  // A tall narrow area gives one column: every cell starts its own row at the area's left edge.
  auto column = layout::calculatePieceSize(3, 1.0, 100, 400, 20, 0, 1000);
  ASSERT_FALSE(column.empty());
  for (std::size_t i = 0; i < column.size(); ++i) {
    EXPECT_DOUBLE_EQ(column[i][0], 20);
    if (i) {
      EXPECT_GT(column[i][1], column[i - 1][1]);
    }
  }
  // Fifty pieces in 3 x 3 pixels, or no pieces at all, give an empty list, so check for that
  // before reading the first cell.
  EXPECT_TRUE(layout::calculatePieceSize(50, 1.0, 3, 3, 0, 0, 100).empty());
  EXPECT_TRUE(layout::calculatePieceSize(0, 1.0, 300, 300, 0, 0, 1000).empty());
}

// A Hebrew letter takes two bytes in UTF-8, and swapping those would make the text invalid.
TEST(Layout, FlipStringReversesCharactersNotBytes) {
  EXPECT_EQ(layout::flipString("8402"), "2048");
  EXPECT_EQ(layout::flipString("א"), "א");
  EXPECT_EQ(layout::flipString(""), "");
  EXPECT_EQ(layout::flipString("מיון"), "ןוימ");
  EXPECT_EQ(layout::flipString(" צבעים"), "םיעבצ ");
  EXPECT_EQ(layout::flipString(layout::flipString("מה חסר בתמונה?")), "מה חסר בתמונה?");
}

TEST(Layout, FitBoxLeavesAFittingBoxAndScalesAboutTheMiddleThenShiftsInside) {
  struct Case {
    const char* what;
    layout::Box box, area;
    double scale, x, y;  // the fitted box's corner
  } cases[] = {
      {"fits", {10, 10, 100, 50}, {0, 0, 200, 100}, 1, 10, 10},
      {"too tall: half the size about its middle, then up to the top", {50, 0, 100, 200}, {0, 0, 200, 100}, 0.5, 75, 0},
      {"too wide, hangs off the left", {-40, 0, 400, 50}, {0, 0, 200, 100}, 0.5, 0, 12.5},
      {"fits in size, off the bottom", {0, 80, 100, 50}, {0, 0, 200, 100}, 1, 0, 50},
      {"a degenerate area changes nothing", {0, 0, 100, 50}, {0, 0, 0, 100}, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const layout::Fit f = layout::fitBox(c.box, c.area);
    EXPECT_DOUBLE_EQ(f.scale, c.scale);
    const double w = c.box.width * f.scale, h = c.box.height * f.scale;
    // The shift applies after scaling about the middle: the 100 x 200 box at x 50 becomes 50 x 100
    // at (75, 50), and dy = -50 lifts it to the top.
    const double x = c.box.x + (c.box.width - w) / 2 + f.dx, y = c.box.y + (c.box.height - h) / 2 + f.dy;
    EXPECT_DOUBLE_EQ(x, c.x);
    EXPECT_DOUBLE_EQ(y, c.y);
    if (c.area.width > 0) {
      EXPECT_GE(x, c.area.x);
      EXPECT_LE(x + w, c.area.x + c.area.width + 1e-9);
      EXPECT_LE(y + h, c.area.y + c.area.height + 1e-9);
    }
  }
}

TEST(Layout, FittedWidthKeepsTheStageWidthWhereTheLayoutFits) {
  // A layout 0.5 of its width high, in 500 px of height.
  EXPECT_EQ(layout::fittedWidth(900, 500, 0.5), 900);
  EXPECT_EQ(layout::fittedWidth(1000, 500, 0.5), 1000);
  // 500 / 0.5 = 1000 is the widest layout this height holds.
  EXPECT_DOUBLE_EQ(layout::fittedWidth(2340, 500, 0.5), 1000);
  // No height to go on: the stage's width.
  EXPECT_EQ(layout::fittedWidth(800, 0, 0.5), 800);
  EXPECT_EQ(layout::fittedWidth(800, 500, 0), 800);
}
