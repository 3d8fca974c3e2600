// The board games played by touch through the executable, from the menu, at 1280x800.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iterator>

#include "cli_support.h"
#include "engine/Texture.h"

using clisupport::Script;

namespace {

class BoardCli : public clisupport::ScriptedRunTest {};

constexpr double ageFive = 998, gameRow = 340;

}  // namespace

TEST_F(BoardCli, TicTacToeCrossWinsThreeGamesByTaps) {
  Script s;
  s.openGame(ageFive, 875, gameRow);
  // The board: 640 square from (320, 80), cells of a third.
  auto cell = [&](int i, long gap) { s.tap(320 + (i % 3 + 0.5) * 640 / 3, 80 + (i / 3 + 0.5) * 640 / 3, gap); };
  for (int i : {0, 3, 1, 4, 2}) cell(i, 4);
  for (int game = 0; game < 2; ++game) {
    s.frame += 200;
    for (int i : {3, 0, 4, 1, 6, 2}) cell(i, 4);  // the loser, circle, begins
  }
  s.frame += 600;
  play(s);
  EXPECT_EQ(count("ticTacToe", "finish "), 1);
}

TEST_F(BoardCli, FourInARowColumnZeroWinsAndLeavingSendsTheCounts) {
  Script s;
  s.openGame(ageFive, 640, gameRow);
  for (int k = 0; k < 7; ++k) {
    // Columns 0 and 1 lie near x 350 and 460 whatever the advert strip's height.
    const double x = k % 2 == 0 ? 350 : 460;
    s.drag(640, 500, {{x, 500}, {x, 480}});
    s.frame += 70;
  }
  s.frame += 300;
  s.tap(40, 40, 30);  // home
  play(s);
  EXPECT_EQ(count("Count4winingGames", "1"), 1);
  EXPECT_EQ(count("Count4TaiGames", "0"), 1);
}

TEST_F(BoardCli, SnakesTwoCharactersThenTheDieAndTheKidsPieceLeavesItsStart) {
  // Where the kid's piece waits at its start, and how it looks there, without a throw and after one.
  auto run = [&](bool throwDie) {
    Script s;
    s.openGame(ageFive, 404, gameRow);
    s.tap(907, 636, 20);   // the first character, for the kid
    s.tap(1071, 636, 20);  // the third, for the parent
    if (throwDie) s.tap(1221, 635, 10);
    s.frame += 520;
    const auto shot = dir_ / (throwDie ? "thrown.png" : "waiting.png");
    s.screenshot(shot);
    play(s);
    std::ifstream in(shot, std::ios::binary);
    auto image = engine::Texture::decode(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
    EXPECT_TRUE(image);
    return image ? image->pixels[static_cast<std::size_t>(560 * image->width + 532)] : 0u;
  };
  const auto waiting = run(false), thrown = run(true);
  EXPECT_NE(waiting, thrown) << "the piece has left the start";
}
