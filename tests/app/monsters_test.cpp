// The listening-memory monsters.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "AppHarness.h"
#include "engine/Image.h"
#include "managers/PlayGenericSound.h"
#include "screen_support.h"
#include "states/Monsters.h"

namespace {

// Changes the state directly instead of tapping through the menu, then runs the app until `ta` is
// set and two or more monsters exist. The reference is to the screen that is current now, so a
// test that leaves the screen has to call this again.
Monsters& openMonsters(AppHarness& app) {
  app.game().changeState(Game::MONSTERS);
  EXPECT_TRUE(app.until([&] {
    auto* m = currentScreen<Monsters>(app);
    return m && m->ta && m->monstersArray.size() >= 2;
  }));
  return *currentScreen<Monsters>(app);
}

// Looks through the first numberOfMonsters entries, not the whole array, because a monster dropped
// after a failed round stays in monstersArray, hidden. Gives -1 when no monster in play has that
// name.
int monsterOfKind(const Monsters& m, const std::string& kind) {
  for (int i = 0; i < m.numberOfMonsters; ++i)
    if (m.monstersArray[static_cast<std::size_t>(i)]->name() == kind) return i;
  return -1;
}

void tapMonster(AppHarness& app, Monsters& m, int i) {
  auto& image = *m.monstersArray[static_cast<std::size_t>(i)];
  app.tap(image.x() + image.width() / 2, image.y() + image.height() / 2);
}

// The screen opened by touch from the menu, once its first two monsters stand; null if they never do.
Monsters* openFromMenu(AppHarness& app) {
  if (!app.startToMenu()) return nullptr;
  tapMenuGame(app, "3", "monsters");
  const bool ready = app.until([&] {
    auto* m = currentScreen<Monsters>(app);
    return m && m->ta && m->monstersArray.size() == 2;
  });
  return ready ? currentScreen<Monsters>(app) : nullptr;
}

}  // namespace

TEST(Monsters, CleanAndFailedRoundsSetTheNumberOfMonsters) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  Monsters& m = openMonsters(app);
  m.howManyPrizes = 1000;  // rounds only, no level end
  // One row is one round: how it ended, then the counts expected after it. Two clean rounds add a
  // monster and set the successes back to 0; a failed one takes a monster away, down to 2. At 2 a
  // failure keeps the success already earned, so row three leaves 1 and the clean round after it
  // reaches 3. At 8 the successes still go back to 0, but no ninth monster comes.
  struct Step {
    bool failed;
    int monsters, successes;
  } table[] = {
      {true, 2, 0},  {false, 2, 1}, {true, 2, 1},  // at 2 a failed round changes nothing
      {false, 3, 0}, {false, 3, 1}, {false, 4, 0}, {true, 3, 0},  {false, 3, 1}, {false, 4, 0},
      {false, 4, 1}, {false, 5, 0}, {false, 5, 1}, {false, 6, 0}, {false, 6, 1}, {false, 7, 0},
      {false, 7, 1}, {false, 8, 0}, {false, 8, 1}, {false, 8, 0}, {true, 7, 0},
  };
  for (const auto& step : table) {
    const int before = m.numberOfMonsters;
    // The flag is set by hand in place of a wrong tap. addPrize closes the round, reads the flag
    // and must clear it, or the next round would count as failed too.
    m.failedOntheWay = step.failed;
    m.addPrize(0);
    EXPECT_EQ(m.numberOfMonsters, step.monsters) << "after " << (step.failed ? "a failed" : "a clean") << " round";
    EXPECT_EQ(m.numbofsuccess, step.successes);
    EXPECT_FALSE(m.failedOntheWay);
    // After a drop the last monster of the old count must be hidden: going from 8 to 7, that is
    // index 7.
    if (step.monsters < before) {
      EXPECT_FALSE(m.monstersArray[static_cast<std::size_t>(before - 1)]->visible());
    }
  }
  // Each round deals distinct kinds on distinct spots.
  std::set<std::string> kinds;
  // A set swallows duplicates, so a size equal to numberOfMonsters means no kind and no spot was
  // dealt twice.
  std::set<std::pair<double, double>> spots;
  for (int i = 0; i < m.numberOfMonsters; ++i) {
    auto& image = *m.monstersArray[static_cast<std::size_t>(i)];
    kinds.insert(image.name());
    spots.insert({image.x(), image.y()});
    EXPECT_LE(std::stoi(image.name()), m.numberOfPossibleMonsters);
  }
  EXPECT_EQ(kinds.size(), static_cast<std::size_t>(m.numberOfMonsters));
  EXPECT_EQ(spots.size(), static_cast<std::size_t>(m.numberOfMonsters));
  // Levels add a kind each, up to 21.
  for (int level = 0; level < 12; ++level) m.goToNextLevel();
  // A new screen starts with 12 kinds, so twelve levels would reach 24 without the limit; 21 is
  // reached at the ninth.
  EXPECT_EQ(m.numberOfPossibleMonsters, 21);
  EXPECT_EQ(m.prizesCount, 0);
}

TEST(Monsters, AChildFindsTheMonsterByItsSoundAfterTheJumps) {
  AppHarness app(1280, 800);
  Monsters* opened = openFromMenu(app);
  ASSERT_NE(opened, nullptr);
  Monsters& m = *opened;
  Game& game = app.game();
  EXPECT_EQ(game.whichScreenMI, 31);
  EXPECT_NE(m.monstersArray[0]->name(), m.monstersArray[1]->name());
  // Taps during the jumps do nothing.
  app.frames(70);
  tapMonster(app, m, 0);
  tapMonster(app, m, 1);
  EXPECT_EQ(m.prizesCount, 0);
  EXPECT_FALSE(m.failedOntheWay);
  ASSERT_TRUE(app.until([&] { return m.allowTouch; }, 400));
  EXPECT_TRUE(m.shake);
  EXPECT_TRUE(game.playSound->twoSounds) << "the instruction and then the sound";
  // The first question plays on the main channel, since the instruction comes before the monster's
  // sound.
  EXPECT_TRUE(app.until([&] { return game.playSound->mainBusy(); }, 30));

  // Three wrong taps make one failed round.
  const int right = monsterOfKind(m, m.theOne), wrong = 1 - right;
  for (int i = 0; i < 3; ++i) tapMonster(app, m, wrong);
  EXPECT_TRUE(m.failedOntheWay);
  EXPECT_TRUE(m.allowTouch);
  tapMonster(app, m, right);
  EXPECT_FALSE(m.allowTouch);
  // The first right tap has closed touch, so this second one must not earn another prize.
  tapMonster(app, m, right);
  ASSERT_TRUE(app.until([&] { return m.prizesCount == 1; }, 120));
  EXPECT_EQ(m.numberOfMonsters, 2);
  EXPECT_NEAR(m.prizesStable[0]->width(), m.puddleW, 0.5);
  // Later questions come without the instruction, on the callback channel.
  ASSERT_TRUE(app.until([&] { return m.allowTouch; }, 400));
  EXPECT_FALSE(game.playSound->twoSounds);
  EXPECT_TRUE(app.until([&] { return game.playSound->callbackBusy(); }, 30));
}

// Six prizes by touch, the instruction and every monster's sound failing, and on to the next level.
TEST(Monsters, WithNoSoundThatDecodesALevelIsPlayedToItsEnd) {
  // Declared before the harness, so it is in force while the app starts and is destroyed after the
  // app.
  EveryDecodeFails failing;
  AppHarness app(1280, 800);
  Monsters* opened = openFromMenu(app);
  ASSERT_NE(opened, nullptr);
  Monsters& m = *opened;
  const int level = m.numberOfPossibleMonsters;
  for (int prize = 1; prize <= 6; ++prize) {
    ASSERT_TRUE(app.until([&] { return m.allowTouch; }, 600)) << "prize " << prize;
    tapMonster(app, m, monsterOfKind(m, m.theOne));
    // The sixth prize ends the level and the count returns to 0, hence 6 % 6. The second condition
    // also accepts a level that has already moved on.
    ASSERT_TRUE(app.until([&] { return m.prizesCount == prize % 6 || m.numberOfPossibleMonsters > level; }, 300))
        << "prize " << prize;
  }
  EXPECT_TRUE(app.until([&] { return m.numberOfPossibleMonsters == level + 1 && m.allowTouch; }, 900));
  EXPECT_EQ(app.count("MONSTERS", "FINISH"), 1);
}

// The last prize is found while the question still plays on the callback channel.
TEST(Monsters, AQuickLastAnswerStillHearsEndLevelAndGoesToTheNextLevelOnce) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  Monsters& m = openMonsters(app);
  PlayGenericSound& sound = *app.game().playSound;
  // Makes the opening question skip the instruction and play on the callback channel, the same one
  // the jingle needs.
  m.firstTimeSoundTheOne = false;
  ASSERT_TRUE(app.until([&] { return m.allowTouch && sound.callbackBusy(); }, 400));
  // With five prizes already counted, the next addPrize is the sixth and ends the level.
  m.prizesCount = 5;
  m.addPrize(monsterOfKind(m, m.theOne));
  EXPECT_FALSE(m.shake) << "the question's own step stopped the trumpet";
  EXPECT_EQ(app.count("MONSTERS", "FINISH"), 1);
  EXPECT_EQ(m.prizesCount, 6);
  // The jingle plays longer than any monster sound, and the next level comes once, after it.
  for (int i = 0; i < 70; ++i) {
    ASSERT_TRUE(sound.callbackBusy()) << "frame " << i;
    // Still 12 kinds: the next level must not begin while the jingle plays.
    ASSERT_EQ(m.numberOfPossibleMonsters, 12);
    app.frames(1);
  }
  ASSERT_TRUE(app.until([&] { return m.prizesCount == 0; }, 120));
  // Runs well past the level change, so that a second one would show as 14 kinds instead of 13.
  app.frames(400);
  EXPECT_EQ(m.numberOfPossibleMonsters, 13);
  for (auto& prize : m.prizesStable) EXPECT_FALSE(prize->visible());
}

TEST(Monsters, LeavingDuringTheJumpsOrTheJingleLeavesNothingBehind) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  for (bool jingle : {false, true}) {
    Monsters& m = openMonsters(app);
    if (jingle) {
      ASSERT_TRUE(app.until([&] { return m.allowTouch; }, 400));
      m.prizesCount = 5;
      m.addPrize(0);
    } else {
      app.frames(90);
    }
    app.back();
    EXPECT_EQ(game.current_state, nullptr);
    // A sound started late by the screen just left would make one of the channels busy during
    // these frames.
    for (int i = 0; i < 300; ++i) {
      app.frames(1);
      ASSERT_FALSE(game.playSound->mainBusy() || game.playSound->callbackBusy()) << i;
    }
  }
}

// The scenery of the meadow (every picture drawn on it) stays off the eight places where the
// monsters stand, at the stage shapes of a tablet and a wide phone.
TEST(Monsters, NoSceneryStandsOnAHidingPlace) {
  std::ifstream in(std::string(NITZI_SOURCE_DIR) + "/assets/monsters/pictures.json");
  const auto doc = nlohmann::json::parse(in);
  const nlohmann::json* back = nullptr;
  for (const auto& e : doc["entries"])
    if (e["name"] == "D1backGround.png") back = &e;
  // `back` points into `doc`, so `doc` has to live as long as the loops below use it.
  ASSERT_TRUE(back);
  const double pictureW = (*back)["size"][0], pictureH = (*back)["size"][1];
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1024, 768}, {1280, 800}, {2340, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    AppHarness app(w, h);
    ASSERT_TRUE(app.startToMenu());
    Monsters& m = openMonsters(app);
    ASSERT_EQ(m.spots.size(), 8u);
    int pictures = 0;
    for (const auto& op : (*back)["draw"]) {
      if (op["op"] != "emoji") continue;
      ++pictures;
      // Turns picture units into stage units, separately for width and height because the picture
      // may be stretched. The top edge also needs backImgY added; the left edge is taken as 0.
      const double sx = m.backImg->width() / pictureW, sy = m.backImgH / pictureH;
      const double x0 = op["x"].get<double>() * sx, x1 = x0 + op["w"].get<double>() * sx;
      const double y0 = m.backImgY + op["y"].get<double>() * sy, y1 = y0 + op["h"].get<double>() * sy;
      for (std::size_t place = 0; place < m.spots.size(); ++place) {
        const auto& s = m.spots[place];
        // Two rectangles are apart when one ends before the other begins on either axis. Touching
        // edges count as apart: a place at x 100 with monsterHW 50 is clear of a picture starting
        // at 150.
        const bool apart = x1 <= s[0] || s[0] + m.monsterHW <= x0 || y1 <= s[1] || s[1] + m.monsterHW <= y0;
        EXPECT_TRUE(apart) << "emoji " << op["code"] << " on place " << place;
      }
    }
    // Without this, a file with no emoji entries would pass with nothing compared.
    EXPECT_GE(pictures, 3);
  }
}
