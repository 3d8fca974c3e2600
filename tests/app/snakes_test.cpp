// Snakes and ladders.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

#include "AppHarness.h"
#include "Objects/snakesNLeaders/SnakesRules.h"
#include "engine/Button.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "managers/PlayGenericSound.h"
#include "platform/Random.h"
#include "screen_support.h"
#include "states/SnakesNLeaders.h"

using snakesboard::road;

namespace {

// Goes through the menu, then waits until labChoose exists, so a caller may use the screen at
// once. EXPECT is used here because the fatal ASSERT macros need a function that returns void. The
// reference it returns is good for as long as that screen stays open.
SnakesNLeaders& open(AppHarness& app) {
  EXPECT_TRUE(app.tapMenuGame("5", "snakesNleaders"));
  EXPECT_TRUE(app.until([&] {
    auto* s = currentScreen<SnakesNLeaders>(app);
    return s && s->labChoose;
  }));
  return *currentScreen<SnakesNLeaders>(app);
}

// Both characters chosen by taps: the kid's turn waits.
SnakesNLeaders& openAndChoose(AppHarness& app, int kid = 0, int parent = 2) {
  SnakesNLeaders& s = open(app);
  // The order of the taps decides the roles: the first choice becomes players[0], the kid, and the
  // second players[1], the parent. The two indices must differ, because a chosen option turns
  // invisible.
  app.tap(*s.playersOptions[static_cast<std::size_t>(kid)]);
  app.tap(*s.playersOptions[static_cast<std::size_t>(parent)]);
  return s;
}

// The game is at rest when a player's shake is on, which means it waits for a throw, or when
// PlayerTurnNow is "noOne" after a win. A caller has to make sure the old shake is off first, or
// this returns at once without waiting for the move.
bool rests(AppHarness& app, SnakesNLeaders& s) {
  return app.until([&] { return s.players[0].shake || s.players[1].shake || s.PlayerTurnNow == "noOne"; }, 2000);
}

}  // namespace

TEST(SnakesBoard, TheRoadKeepsItsFixedPointsItsJumpsAndItsSpacing) {
  // Places 0 and 1 share one point, so a piece that steps from the start to the first square
  // covers no distance.
  const std::pair<int, snakesboard::Point> fixed[] = {{0, {284, 501}}, {1, {284, 501}}, {2, {228, 510}}, {10, {392, 412}},
                                                      {24, {404, 266}}, {50, {168, 85}}, {51, {94, 91}}};
  for (const auto& [i, p] : fixed) {
    EXPECT_EQ(road[static_cast<std::size_t>(i)].x, p.x) << i;
    EXPECT_EQ(road[static_cast<std::size_t>(i)].y, p.y) << i;
  }
  // The starts are collected first so that the loop below can prove that no jump ends where
  // another begins. The rules give one jumpTo per throw, so a chain of two jumps could not be
  // expressed.
  std::set<int> starts;
  for (const auto& j : snakesboard::jumps) starts.insert(j.from);
  for (const auto& j : snakesboard::jumps) {
    // Screen y grows downward, so a ladder has a negative dy: 10 to 24 goes from y 412 to 266,
    // which is -146.
    const int dy = road[static_cast<std::size_t>(j.to)].y - road[static_cast<std::size_t>(j.from)].y;
    if (j.to > j.from) {
      EXPECT_LT(dy, 0) << "ladder " << j.from << " rises";
    } else {
      EXPECT_GT(dy, 0) << "snake " << j.from << " falls";
    }
    EXPECT_FALSE(starts.count(j.to)) << "no jump lands on a jump: " << j.to;
  }
  // The board is 1280 x 638 on a 1280 x 800 stage.
  for (std::size_t i = 1; i + 1 < road.size(); ++i) {
    // Road points are in the 816 x 544 coordinates of the picture, and the two axes stretch
    // differently, so each is scaled before measuring. From 50 to 51 the step is 74 by 6, which
    // becomes about 116 by 7 on the stage, just under the limit of 120. The loop starts at 1
    // because the step from 0 to 1 has length zero.
    const double d = std::hypot((road[i + 1].x - road[i].x) * 1280.0 / 816, (road[i + 1].y - road[i].y) * 638.0 / 544);
    EXPECT_GE(d, 50) << i;
    EXPECT_LE(d, 120) << i;
  }
  // Both conditions must hold for a point to be in the die's corner at the lower right; being far
  // right or far down alone is allowed.
  for (const auto& p : road) EXPECT_FALSE(p.x > 741 && p.y > 423) << "clear of the die";
}

// Ties the jump table to the artwork: it reads the colour of the board picture at both ends of
// each jump and expects ladder brown or snake green there. Moving a road point or redrawing the
// board without the other makes it fail.
TEST(SnakesBoard, ThePicturesLadderAndSnakeEndsLieOnTheirPoints) {
  auto bytes = [](const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  // The same file is loaded twice for two purposes: the decoded image gives pixels that can be
  // read here, while the texture is what the atlas needs to find the board's region.
  const auto image = engine::Texture::decode(bytes(std::string(NITZI_ASSETS_DIR) + "/snakesNLeaders.png"));
  ASSERT_TRUE(image);
  auto texture = engine::Texture::fromBytes(bytes(std::string(NITZI_ASSETS_DIR) + "/snakesNLeaders.png"));
  std::ifstream xml(std::string(NITZI_ASSETS_DIR) + "/snakesNLeaders.xml");
  std::string text((std::istreambuf_iterator<char>(xml)), std::istreambuf_iterator<char>());
  auto atlas = engine::TextureAtlas::fromXml(texture, text);
  ASSERT_TRUE(atlas);
  auto board = atlas->getTexture("backGround");
  ASSERT_TRUE(board);
  const auto r = board->region();
  auto pixel = [&](const snakesboard::Point& p) {
    // The region's size need not be 816 x 544, so the point is scaled to it and then moved by the
    // region's corner. A point with x 408 lands halfway across the region.
    const int x = static_cast<int>(r.x + p.x * r.width / 816), y = static_cast<int>(r.y + p.y * r.height / 544);
    // Pixels are stored row by row over the whole atlas image, so the stride is the image's width
    // and not the region's.
    return image->pixels[static_cast<std::size_t>(y * image->width + x)];
  };
  // Red sits in bits 16 to 23, green in 8 to 15 and blue in the lowest eight; alpha is dropped.
  // 0xFF3366CC gives 51, 102, 204.
  auto channels = [](std::uint32_t c) { return std::array<int, 3>{int(c >> 16 & 255), int(c >> 8 & 255), int(c & 255)}; };
  for (const auto& j : snakesboard::jumps)
    for (int end : {j.from, j.to}) {
      const auto c = channels(pixel(road[static_cast<std::size_t>(end)]));
      SCOPED_TRACE(std::to_string(j.from) + "->" + std::to_string(j.to) + " at " + std::to_string(end));
      // The direction of the jump decides which colours are expected, and both of its ends get the
      // same test.
      if (j.to > j.from) {
        EXPECT_GT(c[0], c[2] + 40) << "the ladder's brown peg";
        EXPECT_LT(c[1], 120);
      } else {
        EXPECT_GT(c[1], c[0]) << "the snake's green";
        EXPECT_LT(c[1], 200);
      }
    }
}

TEST(SnakesRules, WalksJumpsAndFinishes) {
  using snakesrules::walk;
  // One throw and what it should yield. The steps are the squares walked in order, without the
  // starting place and without the target of a jump; jumpTo is -1 when the walk ends on no ladder
  // or snake.
  struct Case {
    int place, thrown;
    std::vector<int> steps;
    bool wins;
    int jumpTo;
  } cases[] = {
      {45, 6, {46, 47, 48, 49, 50}, true, -1},
      {50, 1, {}, true, -1},
      {50, 6, {}, true, -1},
      {45, 5, {46, 47, 48, 49, 50}, false, -1},
      {7, 3, {8, 9, 10}, false, 24},
      {44, 3, {45, 46, 47}, false, 34},
      {8, 4, {9, 10, 11, 12}, false, -1},  // passing over a ladder's foot takes nothing
      {0, 5, {1, 2, 3, 4, 5}, false, -1},
  };
  // Square 50 is the last one walked on, and going past it wins. So 45 + 6 = 51 wins with the
  // steps ending at 50, 45 + 5 = 50 is no win yet, and from 50 even a 1 wins with no step at all.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.place) + "+" + std::to_string(c.thrown));
    const auto w = walk(c.place, c.thrown);
    EXPECT_EQ(w.steps, c.steps);
    EXPECT_EQ(w.wins, c.wins);
    EXPECT_EQ(w.jumpTo, c.jumpTo);
  }
  EXPECT_STREQ(snakesrules::jumpSound(10, 24), "climbUp");
  EXPECT_STREQ(snakesrules::jumpSound(47, 34), "snakeDown");
  for (int now = 1; now <= 6; ++now) {
    std::set<int> faces;
    // The second argument is a fraction between 0 and 1 that selects among the five other faces.
    // The values 0.1, 0.3, 0.5, 0.7 and 0.9 are the middles of five equal shares, so each must
    // give a different face.
    for (int k = 0; k < 5; ++k) faces.insert(snakesrules::otherFace(now, (k + 0.5) / 5));
    EXPECT_EQ(faces.size(), 5u);
    EXPECT_FALSE(faces.count(now));
    // A set is sorted, so its first and last elements are the lowest and highest face. Five
    // distinct values from 1 to 6 without the present one are exactly the remaining faces.
    EXPECT_EQ(*faces.begin() >= 1 && *faces.rbegin() <= 6, true);
  }
}

TEST(SnakesScreen, CharactersAreChosenOnceAndTheKidThrowsFirst) {
  AppHarness app(1280, 800);
  SnakesNLeaders& s = open(app);
  EXPECT_EQ(app.game().whichScreenMI, 28);
  app.tap(*s.playersOptions[1]);
  ASSERT_TRUE(s.players[0].piece);
  EXPECT_FALSE(s.playersOptions[1]->visible());
  EXPECT_FALSE(s.players[1].piece);
  // The piece shows the very picture of the option that was tapped, compared by its up state.
  EXPECT_EQ(s.players[0].piece->upState(), s.playersOptions[1]->upState());
  app.tap(*s.playersOptions[3]);
  ASSERT_TRUE(s.players[1].piece);
  for (auto& o : s.playersOptions) EXPECT_FALSE(o->visible());
  EXPECT_FALSE(s.labChoose->visible());
  ASSERT_TRUE(s.dice);
  EXPECT_EQ(s.diceNumberNow, 4);
  EXPECT_EQ(s.PlayerTurnNow, "kid");
  EXPECT_TRUE(s.players[0].shake);
  EXPECT_FALSE(s.players[1].shake);
  app.tap(*s.players[1].piece);  // the other player's piece
  // The kid has the turn, so a tap on the parent's piece must not start a roll.
  EXPECT_FALSE(s.rollTheDiceNow);
}

TEST(SnakesScreen, ARollShowsNoFaceTwiceInARowDecidesAfter200FramesAndTheKidWalksIt) {
  // The fixed seed makes the die show the same faces on each run.
  platform::Random::shared().seed(11);
  AppHarness app(1280, 800);
  SnakesNLeaders& s = openAndChoose(app);
  const auto start = std::array<double, 2>{s.players[0].piece->x(), s.players[0].piece->y()};
  app.tap(*s.dice);
  ASSERT_TRUE(s.rollTheDiceNow);
  EXPECT_FALSE(s.players[0].shake);
  int last = s.diceNumberNow, changes = 0;
  // Advances one frame at a time so that no change of face is missed; the cap of 40 is about twice
  // the expected count.
  while (s.rollTheDiceNow && changes < 40) {
    app.frames(1);
    if (s.diceNumberNow != last) ++changes;
    last = s.diceNumberNow;
    if (s.rollTheDiceNowCounter == 100) {
      app.tap(*s.players[0].piece);  // during a roll: nothing
      EXPECT_GT(s.rollTheDiceNowCounter, 100);
    }
  }
  // A new face differs from the one before it, so the changes seen equal the number of redraws. A
  // repeated face would lower the count.
  EXPECT_EQ(changes, 19);
  EXPECT_EQ(s.rollTheDiceNowCounter, 201);
  // The place is updated as soon as the roll ends, while the piece still has to walk there. From 0
  // it equals the number thrown.
  EXPECT_EQ(s.players[0].place, s.diceNumberNow);
  EXPECT_NEAR(s.dice->y(), s.diceRestY, 1e-9);
  ASSERT_TRUE(rests(app, s));
  EXPECT_EQ(s.PlayerTurnNow, "parent");
  const auto at = s.pointPosition(s.players[0].place);
  EXPECT_NEAR(s.players[0].piece->x(), at[0], 1e-6);
  EXPECT_NE(s.players[0].piece->x(), start[0]);
}

TEST(SnakesScreen, ALadderClimbsWithItsSoundThenTheTurnPasses) {
  AppHarness app(1280, 800);
  SnakesNLeaders& s = openAndChoose(app);
  // Calling moveThePlayer directly skips the throw that would have switched the shake off. Left
  // on, it would make rests() return before the piece had moved.
  s.players[0].shake = false;
  s.players[0].place = 7;
  s.diceNumberNow = 3;
  s.moveThePlayer(0);
  // Catches the moment between walk and climb: placeNow is the square the piece has reached, 7 + 3
  // = 10, while place already holds the ladder's top, 24.
  ASSERT_TRUE(app.until([&] { return s.players[0].placeNow == 10 && s.players[0].place == 24; }, 400));
  EXPECT_TRUE(app.until([&] { return app.game().playSound->mainBusy(); }, 30)) << "climbUp";
  EXPECT_EQ(s.PlayerTurnNow, "kid") << "the turn waits for the climb";
  ASSERT_TRUE(rests(app, s));
  EXPECT_EQ(s.PlayerTurnNow, "parent");
  const auto top = s.pointPosition(24);
  EXPECT_NEAR(s.players[0].piece->y(), top[1], 1e-6);
}

TEST(SnakesScreen, FromFortyFiveASixWinsThenANewGameKeepsTheCharacters) {
  AppHarness app(1280, 800);
  SnakesNLeaders& s = openAndChoose(app);
  const auto kidPicture = s.players[0].piece->upState();
  s.players[0].shake = false;
  s.players[0].place = 45;
  s.diceNumberNow = 6;
  s.moveThePlayer(0);
  ASSERT_TRUE(app.until([&] { return s.PlayerTurnNow == "noOne"; }, 600));
  // The winning count goes to 51, but the piece stays on the point of square 50, as the next check
  // shows.
  EXPECT_EQ(s.players[0].placeNow, 51);
  const auto fifty = s.pointPosition(50);
  EXPECT_NEAR(s.players[0].piece->x(), fifty[0], 1e-6);
  EXPECT_FALSE(s.players[1].piece->visible());
  EXPECT_TRUE(app.until([&] { return app.game().playSound->callbackBusy(); }, 30)) << "winGame";
  app.tap(*s.dice);
  EXPECT_FALSE(s.rollTheDiceNow);
  // The win leads to a fresh game without a tap: the kid's turn comes back, the place is 0 and the
  // parent's hidden piece shows again.
  ASSERT_TRUE(app.until([&] { return s.PlayerTurnNow == "kid"; }, 600));
  EXPECT_EQ(s.players[0].place, 0);
  EXPECT_TRUE(s.players[1].piece->visible());
  EXPECT_EQ(s.players[0].piece->upState(), kidPicture);
  EXPECT_EQ(s.diceNumberNow, 6) << "the die keeps its face";
}

TEST(SnakesScreen, LeavingMidWalkOrDuringTheWinSoundLeavesNothingRunning) {
  for (bool duringWin : {false, true}) {
    AppHarness app(1280, 800);
    SnakesNLeaders& s = openAndChoose(app);
    s.players[0].shake = false;
    // From 50 a throw of 5 wins without a step, so the win starts at once. From 3 the walk to 8 is
    // still going on after five frames.
    s.players[0].place = duringWin ? 50 : 3;
    s.diceNumberNow = 5;
    s.moveThePlayer(0);
    app.frames(5);
    app.back();
    // These frames give leftover movements and sound callbacks time to fire after the screen has
    // gone. The reference s must not be used from here on.
    app.frames(400);
    EXPECT_EQ(app.game().current_state, nullptr);
  }
}
