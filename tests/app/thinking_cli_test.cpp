// The thinking games played by touch through the executable, from the menu, at 1280x800.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "cli_support.h"

namespace {

constexpr double W = 1280, H = 800;
using clisupport::Script;

class ThinkingCli : public clisupport::ScriptedRunTest {};

}  // namespace

TEST_F(ThinkingCli, MatrixPuzzlesOneToFourSolvedByTapsGiveTheFirstLevelBreak) {
  Script s;
  s.openGame(640, 404.5, 588);
  // The row of four under a 0.875 H picture; the keys of puzzles 1 to 4 are c, d, a, c.
  const double pw = 1.750427 * 0.5 * H, px = (W - pw) / 2, ch = 0.280341 * 0.5 * H, cw = 1.3030303 * ch;
  const double gap = (pw - 4 * cw) / 3, y = 0.68 * H + ch / 2;
  s.frame += 60;
  s.tap(px + cw / 2, y, 10);  // a wrong choice first: it comes back after 1.5 s
  s.frame += 100;
  for (int choice : {2, 3, 0, 2}) s.tap(px + choice * (cw + gap) + cw / 2, y, 150);
  s.frame += 200;
  play(s);
  EXPECT_EQ(count("screen_view", "matrix"), 1);
  EXPECT_EQ(count("matrix", "5"), 1);
}

TEST_F(ThinkingCli, PictureStoriesOneToFourSolvedByDraggingGiveTheFirstLevelBreak) {
  Script s;
  s.openGame(640, 169, 340);
  const double side = static_cast<int>(0.85 * W / 3), gap = static_cast<int>(0.15 * W / 4);
  const double y = (0.9 * H - side) / 2 + side / 2;
  auto slotCentre = [&](int k) { return k * gap + (k - 1) * side + side / 2; };
  // Swapping slots 1-2 and 2-3 in turn passes every order of three cards; check after each swap.
  s.frame += 120;
  for (int step = 0; step < 60; ++step) {
    const int k = step % 2 == 0 ? 1 : 2;
    const double x = slotCentre(k);
    s.drag(x, y, {{x + 0.3 * side, y}, {x + 0.5 * side + gap + 10, y}});
    s.tap(W / 2, 0.7 * H + 0.075 * H, 40);
  }
  play(s);
  EXPECT_EQ(count("screen_view", "Story"), 1);
  EXPECT_EQ(count("logicStory", "5"), 1);
}

TEST_F(ThinkingCli, MonstersFoundByTappingEverySpotFinishALevel) {
  Script s;
  s.openGame(640, 404.5, 340);
  const double hw = static_cast<int>(0.07813 * W), sceneH = 0.42734 * W, sceneY = static_cast<int>(0.22 * H);
  const double spots[8][2] = {{0.08773, 0.78519}, {0.22098, 0.43424}, {0.29648, 0.34207}, {0.38507, 0.56033},
                              {0.47685, 0.32815}, {0.54843, 0.69378}, {0.65025, 0.70852}, {0.89123, 0.43601}};
  for (int round = 0; round < 90; ++round)
    for (const auto& spot : spots) s.tap(spot[0] * W + hw / 2, spot[1] * sceneH + sceneY - 0.14 * H + hw / 2, 6);
  play(s);
  EXPECT_EQ(count("screen_view", "monsters"), 1);
  EXPECT_GE(count("MONSTERS", "FINISH"), 1);
}

// Played past the first 80 seconds, the level break shows an advert, which counts for the
// review prompt, and the game goes on after its close.
TEST_F(ThinkingCli, SeriesTrainsPlayedPastEightySecondsBreakForAnAdvert) {
  Script s;
  s.openGame(640, 1111, 340);
  const double Lw = 0.15 * W, Cw = 0.75 * Lw, carTop = 0.97 * 0.5058 * W - 0.9 * 0.6526 * Cw;
  for (int round = 0; s.frame < 60 * 130; ++round) {
    for (int cars : {4, 6}) {
      const double x = Lw + cars * (Cw + 0.02 * W) - 0.9 * Cw + Cw / 2;
      for (int j = 0; j < 3; ++j) s.tap(x, carTop - (0.73 + 1.1 * j) * Cw, 4);
    }
    s.closeAdvert();
  }
  play(s);
  EXPECT_EQ(count("screen_view", "series"), 1);
  EXPECT_GE(significantEvents(), 1);
}

TEST_F(ThinkingCli, CandiesSortedByDraggingPastEightySecondsBreakForAnAdvert) {
  Script s;
  s.openGame(281.6, 640, 340);
  const double P = 0.22 * W, X = 0.07 * W, Y = 0.01 * H;
  // Each press carries the candy under it through the four sort zones; its own box takes it.
  const std::vector<std::array<double, 2>> zones = {
      {X + 0.45 * P, Y + 0.45 * P}, {X + 3.15 * P, Y + 0.45 * P}, {X + 3.15 * P, Y + 1.65 * P}, {X + 0.45 * P, Y + 1.65 * P}};
  const double side = 1.3 * P, left = (W - side) / 2, top = (H - side) / 2;
  while (s.frame < 60 * 110) {
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 5; ++c) s.drag(left + (c + 0.5) * side / 5, top + (r + 0.5) * side / 5, zones);
    s.closeAdvert();
  }
  play(s);
  EXPECT_EQ(count("screen_view", "sort"), 1);
  EXPECT_GE(significantEvents(), 1);
}
