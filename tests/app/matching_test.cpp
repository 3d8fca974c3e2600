// The halves and shadows games: the match tests, the set cycle from stored values, sets played
// by dragging, the advert break and leaving mid-play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "AppHarness.h"
#include "Objects/AdView.h"
#include "Objects/SaveRetriveLocalStorage.h"
#include "Objects/Utils.h"
#include "engine/Image.h"
#include "engine/TextureAtlas.h"
#include "managers/PlayGenericSound.h"
#include "services_support.h"
#include "states/Matching.h"
#include "states/Shadow.h"

using namespace servicetest;

namespace {

// Null both when no screen is open and when the current one is not a game of this kind, so callers
// can poll it while the menu hands over.
DragToPartner* scheme(AppHarness& app) { return dynamic_cast<DragToPartner*>(app.game().current_state); }

// Opens the game from the menu and waits until its set is laid out.
DragToPartner& open(AppHarness& app, const std::string& key) {
  EXPECT_TRUE(app.tapMenuGame("1", key));
  // A top of 0 or more means that pieces are dealt. EXPECT stands here because gtest's ASSERT
  // macros need a function that returns void.
  EXPECT_TRUE(app.until([&] { return scheme(app) && scheme(app)->top() >= 0; }));
  return *scheme(app);
}

// Where the dragged piece's centre belongs.
engine::Point home(DragToPartner& s, const engine::Image& piece, const engine::Image& partner) {
  // Halves lie side by side: with a partner at x 100 and both 50 wide, the centre belongs at 100 +
  // 25 + 50 = 175, which puts the piece's left edge on the partner's right edge at 150. A shadow
  // piece lies on top of its partner instead, with their top left corners together.
  if (dynamic_cast<Matching*>(&s))
    return {partner.x() + partner.width() / 2 + piece.width(), partner.y() + partner.height() / 2};
  return {partner.x() + piece.width() / 2, partner.y() + piece.height() / 2};
}

// The names of a pair differ only in the last letter, L or R, so swapping it gives the partner's
// name. A missing partner is recorded as a failure, and the piece itself is returned because the
// function must yield a reference.
const engine::Image& partnerOf(DragToPartner& s, const engine::Image& piece) {
  std::string name = piece.name();
  name.back() = name.back() == 'L' ? 'R' : 'L';
  for (auto& c : s.cards)
    if (c->name() == name) return *c;
  ADD_FAILURE() << "no partner for " << piece.name();
  return piece;
}

// A drop at (x, y) that begins there.
void drop(AppHarness& app, double x, double y) {
  // A frame runs after each event, so the press, the one-pixel move and the release are played out
  // separately.
  app.runtime->onPointerDown(0, static_cast<float>(x), static_cast<float>(y));
  app.frames(1);
  app.runtime->onPointerMove(0, static_cast<float>(x + 1), static_cast<float>(y));
  app.frames(1);
  app.runtime->onPointerUp(0, static_cast<float>(x + 1), static_cast<float>(y));
  app.frames(1);
}

// A drag from the stack swept over the play area to (x, y), released there.
void drag(AppHarness& app, double x, double y) {
  auto& rt = *app.runtime;
  rt.onPointerDown(0, 60, static_cast<float>(app.game().stageH / 2));
  rt.frame();
  // Six equal steps with a frame after each: a drag to x = 360 passes 110, 160, 210, 260 and 310
  // before it arrives.
  for (int i = 1; i <= 6; ++i) {
    rt.onPointerMove(0, static_cast<float>(60 + (x - 60) * i / 6), static_cast<float>(app.game().stageH / 2 +
                                                                                       (y - app.game().stageH / 2) * i / 6));
    rt.frame();
  }
  rt.onPointerUp(0, static_cast<float>(x), static_cast<float>(y));
  rt.frame();
}

// Drags every piece of the set home; the last one ends the set.
void playSet(AppHarness& app, DragToPartner& s) {
  // The count of finished sets is the loop's end condition, so a set that is already partly played
  // can be finished from here too.
  const int sets = s.countHowManyLevelsPlayedWithAtlasedStartedAt;
  ASSERT_TRUE(app.until([&] { return s.top() >= 0; }));
  while (s.countHowManyLevelsPlayedWithAtlasedStartedAt == sets) {
    const auto& piece = *s.cards[static_cast<std::size_t>(s.top())];
    const auto p = home(s, piece, partnerOf(s, piece));
    const int before = s.top();
    drag(app, p.x, p.y);
    // A piece that fails to match leaves top unchanged; the assertion then returns from this
    // helper, which keeps the loop from dragging the same piece for ever. It does not stop the
    // calling test.
    ASSERT_NE(s.top(), before) << piece.name() << " did not match";
  }
}

// Reads a stored list as whole numbers. Entries may be held as int32 or as double, and doubles are
// cut to int; an entry of another type is skipped, so it would show up as a shorter list.
std::vector<int> stored(Game& game, const std::string& key) {
  std::vector<int> out;
  for (const auto& v : game.rt->readObjectArray(key).dense) {
    if (auto* i = std::get_if<std::int32_t>(&v.v)) out.push_back(*i);
    else if (auto* d = std::get_if<double>(&v.v)) out.push_back(static_cast<int>(*d));
  }
  return out;
}

}  // namespace

// Pure geometry, with no app running. For halves the limits follow the piece's size: the ring is
// 50 wide of the centre, give or take 3.5 (7 % of the width), the inner zone ends at 11 (0.22 of
// 50), and the height may be off by less than 14 (7 % of 200). Values right on a limit do not
// match.
TEST(DragToPartner, MatchTestsOfBothGames) {
  // The left half's centre T at (100, 100); a half 50 wide and 200 high.
  struct Case {
    const char* what;
    double px, py;
    bool draggingLeft, match;
  } halves[] = {
      {"where it belongs", 150, 100, false, true},
      {"ring inner edge", 146.5, 100, false, false},
      {"just inside the ring", 147, 100, false, true},
      {"just inside the outer edge", 153.4, 100, false, true},
      {"ring outer edge", 153.5, 100, false, false},
      {"between the centre and the ring", 130, 100, false, false},
      {"near the centre", 110.9, 100, false, true},
      {"0.22 d from the centre", 111, 100, false, false},
      {"left of the centre", 50, 100, false, false},
      {"near the centre but left", 95, 100, false, false},
      {"a little high", 150, 86.1, false, true},
      {"7 % of its height off", 150, 114.1, false, false},
      {"a left half from the left", 50, 100, true, true},
      {"a left half from the right", 150, 100, true, false},
  };
  for (const Case& c : halves)
    EXPECT_EQ(Matching::matchTest(c.px, c.py, 100, 100, 50, 200, c.draggingLeft), c.match) << c.what;

  // Shadows: the corners within 0.03 stageW (30 of 1000).
  struct Corner {
    // The distance is measured straight, not per axis: (21, 21) is about 29.7 away and matches,
    // while (-22, 22) is about 31.1 away and does not, though each offset is below 30.
    double dx, dy;
    bool match;
  } corners[] = {{0, 0, true}, {29.9, 0, true}, {30, 0, false}, {0, -29.9, true}, {21, 21, true}, {-22, 22, false}};
  for (const Corner& c : corners)
    EXPECT_EQ(Shadow::matchTest(500 + c.dx, 300 + c.dy, 500, 300, 1000), c.match) << c.dx << ", " << c.dy;
}

// Storage holds an index into atlasNumbers, not an atlas number: 39 opens atlas 26. Leaving stores
// the index after the current one, wrapping at 40 sets for halves and 54 for shadows, so 39 and 53
// both store 0. An absent or out-of-range value starts at index 0 in random mode, which shows as
// atlasNumberSaved == -1.
TEST(DragToPartner, StoredSetsChooseTheFirstSetAndLeavingStoresTheNext) {
  struct Case {
    const char* game;
    std::optional<int> stored;
    int first, atlas, storedOnLeaving;
    bool random;
  } cases[] = {
      {"matching", std::nullopt, 0, 50, 1, true}, {"matching", 39, 39, 26, 0, false},
      {"matching", 57, 0, 50, 1, true},           {"matching", -3, 0, 50, 1, true},
      {"matching", 20, 20, 51, 21, false},        {"shadow", std::nullopt, 0, 1, 1, true},
      {"shadow", 53, 53, 54, 0, false},           {"shadow", 54, 0, 1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.game) + " " + (c.stored ? std::to_string(*c.stored) : "absent"));
    AppHarness app(1024, 768);
    ASSERT_TRUE(app.startToMenu());
    Game& game = app.game();
    const std::string key = std::string(c.game) == "matching" ? "saveGameMatching" : "saveGameShadows";
    // The value has to be in storage before the game opens, because the first set is chosen by the
    // time open() returns.
    if (c.stored) game.rt->writeObject(*c.stored, key);
    DragToPartner& s = open(app, c.game);
    EXPECT_EQ(game.whichScreenMI, s.values().screenId);
    EXPECT_EQ(s.setIndex, c.first);
    EXPECT_EQ(s.startTheGameWithAtlas, c.first);
    EXPECT_EQ(s.values().atlasNumbers[static_cast<std::size_t>(s.setIndex)], c.atlas);
    EXPECT_EQ(s.atlasNumberSaved == -1, c.random);
    // Three to six pairs, counting both partners of each.
    EXPECT_GE(s.cards.size(), 6u);
    EXPECT_LE(s.cards.size(), 12u);
    app.back();
    EXPECT_EQ(game.rt->readObject(key), c.storedOnLeaving);
  }
}

// One long visit without a stored set: two wrong drops, a match on touch, two finished sets, then
// leaving in the third. The order matters, as the later counts and lists build on the earlier
// steps.
TEST(DragToPartner, HalvesGoHomeSetAfterSetAndFinishedSetsAreKept) {
  AppHarness app(1024, 768);
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  auto& s = static_cast<Matching&>(open(app, "matching"));
  const double W = game.stageW;

  // The grid stands in the play area; the stack in the left strip, its bottom with a shadow.
  for (auto& c : s.cards) {
    EXPECT_FALSE(c->touchable());
    if (c->name().back() == 'L') {
      EXPECT_GE(c->x(), s.screenStartX);
      EXPECT_LE(c->x() + c->width(), s.screenStartX + s.screenW + 1);
    } else {
      EXPECT_LE(c->x() + c->width(), 0.2 * W + 1);
    }
  }
  EXPECT_EQ(s.backFrames.size(), s.cards.size() / 2);

  // A drop left of its half, or too low, sends the piece back; the wobble goes on afterwards.
  const int top = s.top();
  auto& piece = *s.cards[static_cast<std::size_t>(top)];
  const auto& partner = partnerOf(s, piece);
  const double restX = piece.x(), restY = piece.y();
  // One width to the left of the partner's centre is the mirror image of the right place, so the
  // distance fits and only the side is wrong.
  drop(app, partner.x() + partner.width() / 2 - piece.width(), partner.y() + partner.height() / 2);
  EXPECT_EQ(s.top(), top);
  EXPECT_FALSE(s.moving);
  // The wobble shifts x a little, so x gets a tolerance of about 0.41 at a stage width of 1024,
  // while y must be back exactly.
  EXPECT_NEAR(piece.x(), restX, 0.0002 * W * 2);
  EXPECT_DOUBLE_EQ(piece.y(), restY);
  // The right x, but 8 % of the height too low, just beyond the 7 % that is allowed.
  drop(app, partner.x() + partner.width() / 2 + piece.width(), partner.y() + partner.height() / 2 + 0.08 * piece.height());
  EXPECT_EQ(s.top(), top);
  EXPECT_TRUE(s.shake);

  // A touch that begins where the piece belongs matches at once, before any move.
  const auto p = home(s, piece, partner);
  app.runtime->onPointerDown(0, static_cast<float>(p.x), static_cast<float>(p.y));
  app.frames(1);
  EXPECT_TRUE(s.matched);
  EXPECT_NE(s.top(), top);
  app.runtime->onPointerUp(0, static_cast<float>(p.x), static_cast<float>(p.y));
  app.frames(1);
  EXPECT_DOUBLE_EQ(piece.x(), partner.x() + partner.width());
  EXPECT_DOUBLE_EQ(piece.y(), partner.y());
  // The matched piece is moved down to the place directly above the background, so that everything
  // else is drawn over it.
  EXPECT_EQ(s.getChildIndex(&piece), s.getChildIndex(s.backgroundLayer.get()) + 1) << "under its frame";

  // One piece is already home, so this plays only the rest of the set.
  playSet(app, s);
  // The finished set is kept at once; the next is a random one of 1 to 37 on a first visit.
  EXPECT_EQ(stored(game, "donePuzzles"), std::vector<int>{0});
  EXPECT_EQ(s.countHowManyLevelsPlayedWithAtlasedStartedAt, 1);
  ASSERT_TRUE(app.until([&] { return s.top() >= 0; }));
  EXPECT_GE(s.setIndex, 1);
  EXPECT_LE(s.setIndex, 37);
  // Copied now, because setIndex changes once the next set is dealt.
  const int second = s.setIndex;
  playSet(app, s);
  EXPECT_EQ(stored(game, "donePuzzles"), (std::vector<int>{0, second}));
  ASSERT_TRUE(app.until([&] { return s.top() >= 0; }));
  // Read before back(), which ends the screen that s refers to.
  const int third = s.setIndex;
  app.back();
  EXPECT_EQ(game.rt->readObject("saveGameMatching"), (third + 1) % 40);
  // The third set was left unfinished, so it does not count among the levels played; it is
  // reported by its own event below.
  EXPECT_EQ(app.count("MatchStartWithAtlasNumberHowManyLevels", "atlasStartedWith- 0 howManyLevelsPlayed- 2"), 1);
  EXPECT_EQ(app.count("MatchGameGotOutFromGameEASYModePuzzleNumber", std::to_string(third)), 1);
}

// The list is seeded with 54 entries, so finishing a single set tips it over. The emptied list
// does not keep that set, and the next finished one starts it afresh.
TEST(DragToPartner, ShadowsShowOnlyTheTopPieceAndTheFiftyFifthEntryEmptiesTheList) {
  AppHarness app(1024, 768);
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  StoredArray full;
  for (int i = 0; i < 54; ++i) full.dense.emplace_back(static_cast<std::int32_t>(i));
  game.rt->writeObjectArray(full, "doneShadows");
  game.rt->writeObject(10, "saveGameShadows");
  auto& s = static_cast<Shadow&>(open(app, "shadow"));
  EXPECT_EQ(s.colorLayer->x(), 0.248 * game.stageW);
  const auto colour = s.colorLayer->color();
  // The colour may be any of the options, so only membership can be checked.
  EXPECT_NE(std::find(Shadow::colorOptions.begin(), Shadow::colorOptions.end(), colour), Shadow::colorOptions.end());
  for (auto& c : s.cards)
    if (c->name().back() == 'L') {
      // In this game the L pieces form the stack. Cards are compared by pointer, so exactly the
      // one that top() points at may be visible.
      EXPECT_EQ(c->visible(), c == s.cards[static_cast<std::size_t>(s.top())]) << c->name();
    }

  playSet(app, s);
  EXPECT_EQ(app.count("ShadowGame", "finisehdAllShadows"), 1);
  EXPECT_TRUE(stored(game, "doneShadows").empty());
  ASSERT_TRUE(app.until([&] { return s.top() >= 0; }));
  EXPECT_EQ(s.setIndex, 11) << "in table order after a stored set";
  playSet(app, s);
  EXPECT_EQ(stored(game, "doneShadows"), std::vector<int>{11});
  EXPECT_EQ(app.count("ShadowGame"), 1);
}

// Starting from stored set 5, the four sets played are 5, 6, 7 and 8. Set 5 is the 41st entry and
// empties the list, which leaves 6 and 7 after the third set, and set 9 comes after the advert.
TEST(DragToPartner, TheFortyFirstEntrySendsTheEventAndTheFirstAdvertComesAtTheFourthSetEnd) {
  AppHarness app(1024, 768);
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  StoredArray full;
  for (int i = 0; i < 40; ++i) full.dense.emplace_back(static_cast<std::int32_t>(i % 40));
  game.rt->writeObjectArray(full, "donePuzzles");
  game.rt->writeObject(5, "saveGameMatching");
  DragToPartner& s = open(app, "matching");
  // With no interval left to wait for, the missing jingle at the first three set ends must come
  // from the count of sets.
  game.adsInterval = 0;
  passInterval(app);
  for (int set = 1; set <= 3; ++set) {
    SCOPED_TRACE(set);
    playSet(app, s);
    EXPECT_FALSE(game.playSound->callbackBusy()) << "no jingle before the fourth set end";
    ASSERT_TRUE(app.until([&] { return s.top() >= 0; }));
  }
  EXPECT_EQ(app.count("MatchGame", "finisehdAllEasyPuzzles"), 1);
  EXPECT_EQ(stored(game, "donePuzzles"), (std::vector<int>{6, 7}));
  playSet(app, s);
  EXPECT_TRUE(game.playSound->callbackBusy()) << "endLevel";
  EXPECT_EQ(s.counterToCommercial, 0);
  ASSERT_TRUE(app.until([&] { return interstitialShowing(app); }));
  // The advert stays open for these frames to show that no set is dealt beneath it; top stays at
  // -1 until it is closed.
  app.frames(30);
  EXPECT_EQ(s.top(), -1) << "the next set waits for the advert";
  app.runtime->adView->closeInterstitial();
  ASSERT_TRUE(app.until([&] { return s.top() >= 0; }));
  EXPECT_EQ(s.setIndex, 9);
}

TEST(DragToPartner, LeavingDuringTheJingleDealsNothingAndLeavesNothingRunning) {
  for (const char* key : {"matching", "shadow"}) {
    SCOPED_TRACE(key);
    AppHarness app(1024, 768);
    ASSERT_TRUE(app.startToMenu());
    Game& game = app.game();
    DragToPartner& s = open(app, key);
    // Three set ends are counted in advance, so the one set played below is the fourth and starts
    // the jingle.
    s.counterToCommercial = 3;
    game.adsInterval = 0;
    passInterval(app);
    playSet(app, s);
    ASSERT_TRUE(game.playSound->callbackBusy());
    app.back();
    EXPECT_EQ(game.current_state, nullptr);
    // If an advert has come up, closing it gives whatever waits for its end the chance to run
    // after the screen is gone.
    if (interstitialShowing(app)) app.runtime->adView->closeInterstitial();
    // The checks run after every frame, so even a screen or a jingle that appears for a moment is
    // caught.
    for (int i = 0; i < 120; ++i) {
      app.frames(1);
      ASSERT_EQ(game.current_state, nullptr);
      ASSERT_FALSE(game.playSound->callbackBusy());
    }
    EXPECT_EQ(game.whichScreenMI, 0);
  }
}

// Loads every atlas that the two games can choose, since a half without its partner would leave a
// set that cannot be finished.
TEST(DragToPartner, EveryHalfAndPictureHasItsPartner) {
  AppHarness app(640, 480);
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  struct Folder {
    std::string path, prefix;
    const std::vector<int>& numbers;
  } folders[] = {{"GeneralAssets/Matching/halfImages/", "Ematch", Matching::puzzleNumbersPossibleForThisGame()},
                 {"GeneralAssets/shadow/", "shadow", Shadow::shadowPossibleForThisGame()}};
  for (const Folder& f : folders)
    for (int n : f.numbers) {
      SCOPED_TRACE(f.prefix + std::to_string(n));
      // A fresh pointer for each atlas, so the wait below cannot be satisfied by the one loaded
      // before.
      std::shared_ptr<engine::TextureAtlas> atlas;
      game.utils->loadAtlas(f.path, f.prefix + std::to_string(n), [&](auto a) { atlas = std::move(a); });
      ASSERT_TRUE(app.until([&] { return atlas != nullptr; }, 300));
      const auto names = atlas->getNames();
      EXPECT_GE(names.size(), 6u);
      EXPECT_LE(names.size(), 12u);
      double ratio = -1;
      for (const auto& name : names) {
        std::string other = name;
        other.back() = other.back() == 'L' ? 'R' : 'L';
        EXPECT_TRUE(name.back() == 'L' || name.back() == 'R') << name;
        EXPECT_NE(atlas->getTexture(other), nullptr) << name;
        const auto t = atlas->getTexture(name);
        if (f.prefix == "Ematch") {
          // The first half sets the proportion for its atlas; -1 marks it as not yet taken. Shadow
          // pictures are free to differ.
          if (ratio < 0) ratio = t->height() / t->width();
          EXPECT_DOUBLE_EQ(t->height() / t->width(), ratio) << "one proportion a set";
        }
      }
    }
  for (int n = 1; n <= 3; ++n)
    EXPECT_TRUE(game.runtime().assets.exists("GeneralAssets/Matching/frames/" + std::to_string(n) + ".png")) << n;
}
