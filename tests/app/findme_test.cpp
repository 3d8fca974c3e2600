// The hidden-mascot game: the cycle of scenes and prompts, the level's end, the hiding spots.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "AppHarness.h"
#include "Objects/AdView.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "managers/PlayGenericSound.h"
#include "services_support.h"
#include "states/FindMe.h"

using namespace servicetest;

namespace {

// Tests the hidden mascot game in process: the cycle of three scenes, the end of a level after
// three finds, and the table of hiding spots. The play tests wait for searching, tap the mascot,
// and wait for searching again, since a find closes it to touch until the next scene is dealt. The
// third find puts a jingle, and an advert when one is due, before that deal. The last test needs
// no running game and compares the table with the asset manifest.
FindMe* findMe(AppHarness& app) { return dynamic_cast<FindMe*>(app.game().current_state); }

// Covers both the time before the mascot exists and the pause after a find, when it exists but
// takes no touch.
bool searching(FindMe& f) { return f.findMe && f.findMe->touchable(); }

// Screen views are left out, and each remaining record adds one. The caller compares two counts,
// so events sent on the way in do not matter.
int events(AppHarness& app) {
  int n = 0;
  for (const auto& r : app.analytics()) n += r.event != "screen_view";
  return n;
}

}  // namespace

TEST(FindMe, ScenesComeInTurnWithTheirPromptsAndTheThirdFindEndsTheLevel) {
  AppHarness app(1024, 768);
  ASSERT_TRUE(app.tapMenuGame("2", "findNitzi"));
  ASSERT_TRUE(app.until([&] { return findMe(app) && searching(*findMe(app)); }));
  const int before = events(app);
  FindMe& f = *findMe(app);
  Game& game = app.game();
  PlayGenericSound& sound = *game.playSound;
  EXPECT_EQ(game.whichScreenMI, 17);
  EXPECT_EQ(sound.lastMainRequest(), "findMe");
  const double W = game.stageW, H = game.stageH;
  EXPECT_NEAR(f.back->width() / f.back->height(), 1.42045, 0.005);
  EXPECT_LE(f.back->width(), 0.9 * W);
  EXPECT_LE(f.back->height(), 0.88 * H);
  // This centres a picture 0.05 * W wide in the strip to the left of the scene.
  EXPECT_NEAR(f.findMeExample->x(), (f.back->x() - 0.05 * W) / 2, 1e-9);
  // The last child is drawn above the others, so no part of the scene can cover the mascot or take
  // its tap.
  EXPECT_EQ(f.getChildIndex(f.findMe.get()), f.numChildren() - 1) << "Nitzi on top";

  std::vector<int> scenes{f.whichBack};
  // Four finds, one more than a level needs, so the start of the next level is checked too:
  // howManySuccess goes 1, 2, 0, 1.
  for (int find = 1; find <= 4; ++find) {
    SCOPED_TRACE(find);
    app.tap(*f.findMe);
    EXPECT_FALSE(f.findMe->touchable());
    app.tap(*f.findMe);  // a second tap before the next scene does nothing
    if (find == 3) {
      EXPECT_EQ(sound.lastCallbackRequest(), "endLevel");
      EXPECT_TRUE(sound.callbackBusy());
      // The counter is already back at 0 while the jingle plays, before the next scene is dealt.
      EXPECT_EQ(f.howManySuccess, 0);
    } else {
      EXPECT_EQ(f.howManySuccess, find % 3);
    }
    ASSERT_TRUE(app.until([&] { return searching(f); }, 900));
    scenes.push_back(f.whichBack);
    if (find == 3) {
      EXPECT_EQ(sound.lastMainRequest(), "findMeAgain");
    }
  }
  // The opening scene and the one after each of the four finds. The new level starts again at
  // scene 0.
  EXPECT_EQ(scenes, (std::vector<int>{0, 1, 2, 0, 1}));
  EXPECT_EQ(events(app), before) << "sends no events of its own";
}

TEST(FindMe, AnAdvertAfterTheLevelBringsTheFirstSceneBackAndLeavingDuringTheJingleDealsNothing) {
  AppHarness app(1024, 768);
  ASSERT_TRUE(app.tapMenuGame("2", "findNitzi"));
  ASSERT_TRUE(app.until([&] { return findMe(app) && searching(*findMe(app)); }));
  FindMe* f = findMe(app);
  Game& game = app.game();
  // With no interval to wait for, an advert is due when the level ends.
  game.adsInterval = 0;
  passInterval(app);
  for (int find = 0; find < 3; ++find) {
    ASSERT_TRUE(app.until([&] { return searching(*f); }, 900));
    app.tap(*f->findMe);
  }
  ASSERT_TRUE(app.until([&] { return interstitialShowing(app); }, 900));
  app.frames(20);
  // Twenty frames pass with the advert open, so a deal that did not wait for it would have shown
  // up.
  EXPECT_FALSE(searching(*f)) << "waits for the advert";
  app.runtime->adView->closeInterstitial();
  ASSERT_TRUE(app.until([&] { return searching(*f); }, 900));
  EXPECT_EQ(f->whichBack, 0);

  // Leaving while the jingle plays: nothing is dealt and nothing keeps running.
  for (int find = 0; find < 3; ++find) {
    ASSERT_TRUE(app.until([&] { return searching(*f); }, 900));
    app.tap(*f->findMe);
  }
  // Makes sure that leaving happens in the middle of the jingle, whose callback is still to come.
  ASSERT_TRUE(game.playSound->callbackBusy());
  app.back();
  // Leaving can itself bring up an advert, which would otherwise stay open over the menu.
  if (interstitialShowing(app)) app.runtime->adView->closeInterstitial();
  for (int i = 0; i < 120; ++i) {
    app.frames(1);
    // Checked on each of the 120 frames, so a state that returned only briefly would be caught as
    // well.
    ASSERT_EQ(game.current_state, nullptr);
  }
  EXPECT_EQ(game.whichScreenMI, 0);
}

TEST(FindMe, EveryHidingSpotIsTheManifestsAndKeepsNitziInsideTheScene) {
  std::ifstream in(std::string(NITZI_SOURCE_DIR) + "/assets/findMe/pictures.json");
  ASSERT_TRUE(in);
  const auto doc = nlohmann::json::parse(in);
  int scenes = 0;
  for (const auto& e : doc["entries"]) {
    const std::string name = e["name"];
    // Entries whose name does not begin with "back" are other pictures and have no hiding spots to
    // compare.
    if (name.rfind("back", 0) != 0) continue;
    // The digit after "back" is the scene number: "back2" gives 2. Its range is asserted before it
    // is used as an index.
    const int n = name[4] - '0';
    ASSERT_GE(n, 0);
    ASSERT_LE(n, 2);
    ++scenes;
    const auto& spots = FindMe::posibbleLocations()[static_cast<std::size_t>(n)];
    ASSERT_EQ(e["posibbleLocations"].size(), spots.size());
    const double aspect = 1.42045;
    for (std::size_t i = 0; i < spots.size(); ++i) {
      SCOPED_TRACE(name + " spot " + std::to_string(i));
      EXPECT_DOUBLE_EQ(e["posibbleLocations"][i][0].get<double>(), spots[i][0]);
      EXPECT_DOUBLE_EQ(e["posibbleLocations"][i][1].get<double>(), spots[i][1]);
      // Nitzi: 0.02933 of the width wide, 2.1839 times that high.
      EXPECT_GE(spots[i][0], 0);
      EXPECT_GE(spots[i][1], 0);
      EXPECT_LE(spots[i][0] + 0.02933, 1);
      // Spots are fractions of the scene. The width share times kRatio gives the height in scene
      // widths, and the aspect turns that into a share of the height, about 0.091. A spot at
      // 0.3457 therefore ends near 0.437, and one below about 0.909 would stick out.
      EXPECT_LE(spots[i][1] + 0.02933 * FindMe::kRatio * aspect, 1);
    }
  }
  EXPECT_EQ(scenes, 3);
  // The first spot of each scene is also written out here, so a change made to both the table and
  // the manifest would still be noticed.
  const double firsts[3][2] = {{0.048, 0.345714286}, {0.883333333, 0.234741784}, {0.260666667, 0.239396795}};
  for (int n = 0; n < 3; ++n) {
    EXPECT_DOUBLE_EQ(FindMe::posibbleLocations()[static_cast<std::size_t>(n)][0][0], firsts[n][0]);
    EXPECT_DOUBLE_EQ(FindMe::posibbleLocations()[static_cast<std::size_t>(n)][0][1], firsts[n][1]);
  }
}
