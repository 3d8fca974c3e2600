// The mix-and-match strips: mixes that never start solved, arrows and strips that turn a
// window, matches of all three windows only, locks, and the end of a set.
#include <gtest/gtest.h>

#include <set>

#include "engine/Button.h"
#include "engine/TextureAtlas.h"
#include "platform/Random.h"
#include "open_game.h"
#include "states/Changer.h"

namespace {

Changer& openChanger(AppHarness& app) {
  return openGame<Changer>(app, "2", "changer", [](const Changer& c) { return c.strips[2] && c.allowTouch; });
}

bool solved(const Changer& c) { return c.showing(0) == c.showing(1) && c.showing(1) == c.showing(2); }

void expectWindowsShowTheirLists(Changer& c) {
  const char* suffix[3] = {"a", "b", "c"};
  for (int w = 0; w < 3; ++w) {
    ASSERT_FALSE(c.showing(w).empty()) << w;
    EXPECT_EQ(c.strips[static_cast<std::size_t>(w)]->upState(), c.ta->getTexture(c.showing(w) + suffix[w])) << w;
  }
}

// Turns the middle and bottom windows to the top one's picture; true when that made a match.
bool matchOne(AppHarness& app, Changer& c) {
  const std::size_t before = c.lists[0].size();
  const std::string target = c.showing(0);
  for (int w = 1; w < 3; ++w)
    for (int turns = 0; c.allowTouch && c.showing(w) != target && turns < 10; ++turns) {
      app.tap(*c.strips[static_cast<std::size_t>(w)]);
      if (c.allowTouch && c.showing(1) == target && c.showing(2) != target) {
        EXPECT_EQ(c.lists[0].size(), before) << "two windows alike are no match";
      }
    }
  return c.lists[0].size() == before - 1;
}

}  // namespace

TEST(Changer, NoSetOrMixStartsSolved) {
  AppHarness app(1280, 800);
  Changer& c = openChanger(app);
  EXPECT_EQ(app.game().whichScreenMI, Game::CHANGER);
  for (int set = 0; set < 300; ++set) {
    c.startSet();
    ASSERT_EQ(c.lists[0].size(), 8u);
    for (auto& list : c.lists) EXPECT_EQ(std::set<std::string>(list.begin(), list.end()), std::set<std::string>(c.thisSetFive.begin(), c.thisSetFive.end()));
    ASSERT_FALSE(solved(c)) << set;
  }
  expectWindowsShowTheirLists(c);
  for (int match = 1; match <= 6; ++match) {
    SCOPED_TRACE(match);
    ASSERT_TRUE(matchOne(app, c));
    EXPECT_FALSE(c.allowTouch);
    ASSERT_TRUE(app.until([&] { return c.allowTouch; }, 120));
    EXPECT_FALSE(solved(c));
    expectWindowsShowTheirLists(c);
  }
}

TEST(Changer, ArrowsTurnAWindowEachWayAndAStripActsAsItsLeftArrow) {
  AppHarness app(1280, 800);
  Changer& c = openChanger(app);
  for (int w = 0; w < 3; ++w) {
    SCOPED_TRACE(w);
    const auto k = static_cast<std::size_t>(w);
    const int start = c.counters[k];
    const std::string others[2] = {c.showing((w + 1) % 3), c.showing((w + 2) % 3)};
    app.tap(*c.leftArrows[k]);
    if (!c.allowTouch) return;  // that turn happened to match; the turning is covered above
    EXPECT_EQ(c.counters[k], (start + 1) % 8);
    EXPECT_EQ(c.showing((w + 1) % 3), others[0]) << "only the tapped window changes";
    EXPECT_EQ(c.showing((w + 2) % 3), others[1]);
    app.tap(*c.rightArrows[k]);
    EXPECT_EQ(c.counters[k], start);
    app.tap(*c.strips[k]);
    if (!c.allowTouch) return;
    EXPECT_EQ(c.counters[k], (start + 1) % 8);
    app.tap(*c.rightArrows[k]);
    expectWindowsShowTheirLists(c);
  }
  // Back from the first entry wraps to the last.
  c.counters[0] = 0;
  app.tap(*c.rightArrows[0]);
  if (c.allowTouch) {
    EXPECT_EQ(c.counters[0], 7);
  }
}

TEST(Changer, SevenMatchesEndASetAndALongLockBreaksNothing) {
  AppHarness app(1280, 800);
  Changer& c = openChanger(app);
  for (int match = 1; match <= 7; ++match) {
    ASSERT_TRUE(matchOne(app, c)) << match;
    if (match < 7) {
      // Taps during the lock do nothing.
      const auto counters = c.counters;
      app.tap(*c.leftArrows[0]);
      EXPECT_EQ(c.counters, counters);
      ASSERT_TRUE(app.until([&] { return c.allowTouch; }, 120));
    }
  }
  ASSERT_EQ(c.lists[0].size(), 1u);
  EXPECT_TRUE(c.setOver);
  const std::string last = c.lists[0][0];

  // As if the jingle and an advert had lasted past the whole lock.
  c.counterAfterSuccess = 3;
  app.frames(6);
  EXPECT_FALSE(c.allowTouch);
  for (int w = 0; w < 3; ++w) {
    app.tap(*c.strips[static_cast<std::size_t>(w)]);
    app.tap(*c.rightArrows[static_cast<std::size_t>(w)]);
  }
  EXPECT_EQ(c.lists[0].size(), 1u);
  for (int w = 0; w < 3; ++w) EXPECT_EQ(c.showing(w), last);
  expectWindowsShowTheirLists(c);

  // The jingle ends and, with no advert, a new set of eight starts.
  ASSERT_TRUE(app.until([&] { return c.lists[0].size() == 8u && c.allowTouch; }, 600));
  EXPECT_FALSE(c.setOver);
  EXPECT_FALSE(solved(c));
}
