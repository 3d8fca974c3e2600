// The memory cards: deals of distinct pairs, pairs that leave or go to the shelf, mistakes that
// set the next deal's size, and taps the waits ignore.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/Button.h"
#include "engine/TextureAtlas.h"
#include "open_game.h"
#include "states/Classic.h"

namespace {

// The screen counts as open once its cards exist, so a caller can index into them right away.
Classic& openClassic(AppHarness& app) {
  return openGame<Classic>(app, "3", "classic", [](const Classic& c) { return !c.cards.empty(); });
}

// The cards in play: shown and not on the shelf.
std::vector<engine::Button*> inPlay(Classic& c) {
  std::vector<engine::Button*> out;
  // A shelf card stays visible but is no longer touchable, so both flags are needed; pointers stay
  // in the order of c.cards.
  for (auto& card : c.cards)
    if (card->visible() && card->touchable()) out.push_back(card.get());
  return out;
}

// A failed ASSERT here returns only from this helper; the calling test records the failure and
// carries on.
void settle(AppHarness& app, Classic& c) { ASSERT_TRUE(app.until([&] { return !c.locked; }, 400)); }

// Makes `mistakes` wrong pairs, then finds every pair; returns the deal that follows.
int playLevel(AppHarness& app, Classic& c, int mistakes) {
  for (int m = 0; m < mistakes; ++m) {
    auto cards = inPlay(c);
    engine::Button* other = nullptr;
    for (auto* card : cards)
      if (card->name() != cards[0]->name()) other = card;
    app.tap(*cards[0]);
    app.tap(*other);
    settle(app, c);
  }
  // Taken before the first pair is found, so the loop below ends on this level's own FINISH,
  // whatever earlier levels logged.
  const int events = app.count("CLLASIC", "FINISH");
  while (app.count("CLLASIC", "FINISH") == events) {
    auto cards = inPlay(c);
    // Without cards there is no cards[0] to tap; the check after the loop then waits for the new
    // deal.
    if (cards.empty()) break;
    engine::Button* twin = nullptr;
    for (auto* card : cards)
      if (card != cards[0] && card->name() == cards[0]->name()) twin = card;
    app.tap(*cards[0]);
    app.tap(*twin);
    // The last pair may bring FINISH while the lock still holds, so either one ends the wait.
    app.until([&] { return !c.locked || app.count("CLLASIC", "FINISH") > events; }, 200);
  }
  // The new deal is complete when as many cards are in play as howManyCards says and the shelf
  // count is back to zero; only then is the size returned the next deal's.
  EXPECT_TRUE(app.until([&] { return static_cast<int>(inPlay(c).size()) == c.howManyCards && c.counterLocateUp == 0; }, 900));
  return c.howManyCards;
}

}  // namespace

TEST(Classic, EveryDealIsDistinctPairsOnDistinctPlaces) {
  AppHarness app(1280, 800);
  Classic& c = openClassic(app);
  EXPECT_EQ(app.game().whichScreenMI, Game::CLASSIC);
  for (int level = 0; level < 3; ++level) {
    SCOPED_TRACE(level);
    auto cards = inPlay(c);
    ASSERT_EQ(static_cast<int>(cards.size()), c.howManyCards);
    std::map<std::string, int> faces;
    std::set<std::pair<int, int>> places;
    for (auto* card : cards) {
      ++faces[card->name()];
      // Positions are cut to whole pixels, so two cards on the same spot collapse into one entry
      // and the size check below fails.
      places.insert({static_cast<int>(card->x()), static_cast<int>(card->y())});
    }
    EXPECT_EQ(static_cast<int>(faces.size()), c.howManyCards / 2);
    for (auto& [face, n] : faces) EXPECT_EQ(n, 2) << face;
    EXPECT_EQ(places.size(), cards.size());
    playLevel(app, c, 0);
  }
}

TEST(Classic, MistakesSetTheNextDeal) {
  struct Case {
    int cards, mistakes, next;
  };
  // The cases fit one rule: fewer mistakes than pairs adds two cards, as many as pairs takes two
  // away, within 12 to 24. So 5 mistakes on 6 pairs give 14, 7 on 7 pairs give 12, and 6 on 6
  // pairs stay at 12.
  const Case cases[] = {{12, 5, 14}, {12, 6, 12}, {24, 11, 24}, {14, 7, 12}, {24, 12, 22}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.cards) + " cards, " + std::to_string(k.mistakes) + " mistakes");
    AppHarness app(1280, 800);
    Classic& c = openClassic(app);
    // A fresh screen deals 12; another size is set by hand and dealt through comeBackFromInter.
    if (k.cards != 12) {
      c.howManyCards = k.cards;
      c.comeBackFromInter();
    }
    EXPECT_EQ(playLevel(app, c, k.mistakes), k.next);
    EXPECT_EQ(app.count("CLLASIC", "FINISH"), 1);
  }
}

TEST(Classic, PairsBeforeTheLastSixLeaveAndTheLastSixStandOnTheShelf) {
  AppHarness app(1280, 800);
  Classic& c = openClassic(app);
  // 14 cards are 7 pairs, one more than the shelf takes, so just the first pair found leaves
  // altogether.
  c.howManyCards = 14;
  c.comeBackFromInter();
  auto cards = inPlay(c);
  ASSERT_EQ(cards.size(), 14u);
  auto twinOf = [&](engine::Button* card) {
    for (auto* other : inPlay(c))
      if (other != card && other->name() == card->name()) return other;
    // The cast gives both returns one type, which the lambda's deduced return type needs.
    return static_cast<engine::Button*>(nullptr);
  };
  engine::Button* first = cards[0];
  engine::Button* twin = twinOf(first);
  app.tap(*first);
  app.tap(*twin);
  settle(app, c);
  EXPECT_FALSE(first->visible());
  EXPECT_FALSE(twin->visible());
  EXPECT_EQ(c.counterLocateUp, 0);
  EXPECT_EQ(c.counterSuccess, 1);

  // The next pair goes to the first shelf place, its face up; its twin leaves.
  first = inPlay(c)[0];
  twin = twinOf(first);
  app.tap(*first);
  app.tap(*twin);
  settle(app, c);
  EXPECT_TRUE(first->visible());
  EXPECT_FALSE(first->touchable());
  // On this stage the first shelf place is x 16.64, y 16.
  EXPECT_NEAR(first->x(), 0.013 * 1280, 1e-6);
  EXPECT_NEAR(first->y(), 0.02 * 800, 1e-6);
  EXPECT_EQ(first->upState(), c.ta->getTexture(first->name()));
  EXPECT_FALSE(twin->visible());
  EXPECT_EQ(c.counterLocateUp, 1);
}

TEST(Classic, TapsWhileTwoAreOpenOrDuringAWaitChangeNothing) {
  AppHarness app(1280, 800);
  Classic& c = openClassic(app);
  auto cards = inPlay(c);
  engine::Button *a = cards[0], *b = nullptr, *third = nullptr;
  for (auto* card : cards) {
    if (card->name() != a->name() && !b) b = card;
    else if (card != a && card != b && card->name() != a->name() && !third) third = card;
  }
  auto back = c.ta->getTexture("cardClose");
  app.tap(*a);
  app.tap(*a);  // the open card again
  EXPECT_EQ(c.openCards.size(), 1u);
  app.tap(*b);
  // The mistake is counted at the second tap, before the two cards turn back.
  EXPECT_EQ(c.howManyFailds, 1);
  app.tap(*third);
  EXPECT_EQ(third->upState(), back);
  EXPECT_EQ(c.openCards.size(), 2u);
  settle(app, c);
  EXPECT_EQ(a->upState(), back);
  EXPECT_EQ(b->upState(), back);
  EXPECT_TRUE(c.openCards.empty());
}

TEST(Classic, LeavingDuringAWaitIsQuiet) {
  for (bool pair : {true, false}) {
    AppHarness app(1280, 800);
    Classic& c = openClassic(app);
    auto cards = inPlay(c);
    engine::Button* other = nullptr;
    // With pair true this picks the twin, with false a card of another face, so both kinds of wait
    // are left midway.
    for (auto* card : cards)
      if (card != cards[0] && (card->name() == cards[0]->name()) == pair) other = card;
    app.tap(*cards[0]);
    app.tap(*other);
    app.back();
    // Long enough for a wait still pending to run out; it must neither bring the screen back nor
    // log an event.
    app.frames(200);
    EXPECT_EQ(app.game().current_state, nullptr);
    EXPECT_EQ(app.count("CLLASIC"), 0);
  }
}
