// The picture stories.
#include <gtest/gtest.h>

#include <set>

#include "AppHarness.h"
#include "Objects/logicStory/OneImageStory.h"
#include "engine/Button.h"
#include "managers/PlayGenericSound.h"
#include "platform/Random.h"
#include "screen_support.h"
#include "services_support.h"
#include "states/LogicStory.h"

using servicetest::interstitialShowing;
using servicetest::passInterval;

namespace {

// The story number alone is not enough, as it is set before the cards are dealt; touch is allowed
// once the deal is done. False, not a crash, when another screen is current.
bool shuffled(AppHarness& app, int storyNumber) {
  auto* s = currentScreen<LogicStory>(app);
  return s && s->allowTouch && s->story == storyNumber && s->check;
}

LogicStory& openStories(AppHarness& app) {
  app.game().changeState(Game::LOGICSTORY);
  EXPECT_TRUE(app.until([&] { return shuffled(app, 1); }));
  return *currentScreen<LogicStory>(app);
}

// Puts every card of the story in its own slot, as the child would by dragging.
void putInOrder(LogicStory& s) {
  // Only the first howManyP cards belong to the story. The slot label and x are separate values,
  // so both are set, and the card's own number names its right slot.
  for (int k = 0; k < s.howManyP; ++k) {
    auto& card = *s.peaces[static_cast<std::size_t>(k)];
    card.setSlotLabel(card.number());
    card.setX(s.slotX(card.number()));
  }
}

// Cards are square, so partWidth serves for the height as well.
std::array<double, 2> centreOf(const LogicStory& s, const OneImageStory& card) {
  return {card.x() + s.partWidth / 2.0, card.y() + s.partWidth / 2.0};
}

}  // namespace

TEST(LogicStory, ThreeCardStoriesAreDealtWithNoCardInItsPlace) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  LogicStory& s = openStories(app);
  std::set<std::vector<int>> seen;
  for (int i = 0; i < 60; ++i) {
    s.mixPeaces();
    std::vector<int> labels;
    for (int k = 0; k < 3; ++k) {
      auto& card = *s.peaces[static_cast<std::size_t>(k)];
      labels.push_back(card.slotLabel());
      EXPECT_EQ(card.x(), s.slotX(card.slotLabel()));
    }
    seen.insert(labels);
  }
  // Three cards have six orders, and only these two leave no card in its place. Sixty deals make
  // it practically certain that both turn up.
  EXPECT_EQ(seen, (std::set<std::vector<int>>{{2, 3, 1}, {3, 1, 2}}));
  // The row: three square cards and four equal gaps, below the top 0.9 H and above the button.
  EXPECT_EQ(s.partWidth, static_cast<int>(0.85 * 1280 / 3));
  // 0.15 * 1280 / 4 = 48, and the side is 1088 / 3 cut to 362. Three cards and four gaps take 1086
  // + 192 = 1278 of the 1280 pixels.
  EXPECT_EQ(s.theGap, static_cast<int>(0.15 * 1280 / 4));
  EXPECT_LE(s.cardY() + s.partWidth, 0.7 * 800);
}

TEST(LogicStory, DraggedCardsSwapSlotsAndAFastSwipeNeverStacksTwoCards) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  LogicStory& s = openStories(app);
  auto& c1 = *s.peaces[0];
  auto& c2 = *s.peaces[1];
  auto& c3 = *s.peaces[2];
  // The distance between neighbouring slots, here 362 + 48 = 410.
  const double side = s.partWidth, step = side + s.theGap;
  auto place = [&](OneImageStory& card, int label) {
    card.setSlotLabel(label);
    card.setX(s.slotX(label));
  };

  // A little more than half a side plus a gap to the right: the neighbour jumps to slot 1.
  place(c1, 1);
  place(c2, 2);
  place(c3, 3);
  auto from = centreOf(s, c1);
  // The swap point is half a side plus a gap, 181 + 48 = 229, and this move goes 3 pixels past it.
  // That is well short of the full 410, so the final place comes from the release.
  drag(app, from[0], from[1], std::vector<std::array<double, 2>>{{from[0] + 0.5 * side + s.theGap + 3, from[1]}});
  EXPECT_EQ(c1.slotLabel(), 2);
  EXPECT_EQ(c2.slotLabel(), 1);
  EXPECT_EQ(c2.x(), s.slotX(1));
  EXPECT_EQ(c1.x(), s.slotX(2)) << "released, it settles in slot 2";

  // One move past two cards, with the far card first in the list: each card ends in its own slot.
  place(c1, 3);
  place(c2, 2);
  place(c3, 1);
  from = centreOf(s, c3);
  // A single move of 820 pixels crosses both swap points at once, with no frame in between to
  // settle the nearer card first.
  drag(app, from[0], from[1], std::vector<std::array<double, 2>>{{from[0] + 2 * step, from[1]}});
  EXPECT_EQ(c3.slotLabel(), 3);
  // The two cards passed over may end in either order; what must hold is that no slot is used
  // twice and that each card stands where its label says.
  std::set<int> labels;
  for (auto* card : {&c1, &c2, &c3}) {
    labels.insert(card->slotLabel());
    EXPECT_EQ(card->x(), s.slotX(card->slotLabel())) << "card " << card->number();
  }
  EXPECT_EQ(labels, (std::set<int>{1, 2, 3}));

  // Past the left edge it stops following leftward moves and comes back with the first move right.
  place(c1, 1);
  place(c2, 2);
  place(c3, 3);
  from = centreOf(s, c1);
  // The pointer is driven by hand because the card's place has to be read before the finger is
  // lifted.
  app.runtime->onPointerDown(0, static_cast<float>(from[0]), static_cast<float>(from[1]));
  app.frames(1);
  double finger = from[0];
  for (; finger - 40 > 0; finger -= 40) {
    app.runtime->onPointerMove(0, static_cast<float>(finger - 40), static_cast<float>(from[1]));
    app.frames(1);
  }
  const double stopped = c1.x();
  // With moves of 40 pixels, the one that crosses the edge can carry the card less than 40 past
  // it, and the later ones are ignored.
  EXPECT_LE(stopped, 0);
  EXPECT_GT(stopped, -40);
  app.runtime->onPointerMove(0, static_cast<float>(finger + 30), static_cast<float>(from[1]));
  app.frames(1);
  // The card moves by the finger's last 30 pixels and does not jump to the finger, which has
  // travelled further left in the meantime.
  EXPECT_NEAR(c1.x(), stopped + 30, 0.01);
  app.runtime->onPointerUp(0, static_cast<float>(finger + 30), static_cast<float>(from[1]));
  app.frames(1);
  EXPECT_EQ(c1.x(), s.slotX(1));
}

TEST(LogicStory, TheCheckButtonJudgesTheOrderAndStoriesGoOnWithBreaksAndTheirEvents) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  tapMenuGame(app, "3", "Story");
  ASSERT_TRUE(app.until([&] { return shuffled(app, 1); }));
  LogicStory& s = *currentScreen<LogicStory>(app);
  Game& game = app.game();
  PlayGenericSound& sound = *game.playSound;
  EXPECT_EQ(game.whichScreenMI, 7);
  // The instruction uses the same channel as the try-again sound, so it must be over before a busy
  // channel can prove anything.
  ASSERT_TRUE(app.until([&] { return !sound.mainBusy(); }, 1200)) << "the instruction ends";

  app.tap(*s.check);
  EXPECT_TRUE(sound.mainBusy()) << "try again";
  EXPECT_TRUE(s.allowTouch);
  // Stops the try-again sound, which would otherwise still count as busy in the check made during
  // the wait.
  game.playSound->ResetSound();

  putInOrder(s);
  app.tap(*s.check);
  EXPECT_FALSE(s.allowTouch);
  app.frames(30);
  app.tap(*s.check);
  EXPECT_FALSE(sound.mainBusy()) << "the check button does nothing during the wait";
  ASSERT_TRUE(app.until([&] { return shuffled(app, 2); }, 200));

  // Story 4 solved: ("logicStory", "5"), the jingle, and story 5 under the advert.
  s.story = 4;
  // Only the story number was changed: the cards being put in order are still those dealt for
  // story 2.
  putInOrder(s);
  passInterval(app);
  app.tap(*s.check);
  ASSERT_TRUE(app.until([&] { return sound.callbackBusy(); }, 120));
  // The event carries the number of the story that comes next, not of the one just solved.
  EXPECT_EQ(app.count("logicStory", "5"), 1);
  ASSERT_TRUE(app.until([&] { return interstitialShowing(app); }, 300));
  // The advert is closed only after this line, so the new deal is shown to happen underneath it.
  ASSERT_TRUE(app.until([&] { return shuffled(app, 5); }, 200)) << "no wait for the advert";
  app.runtime->adView->closeInterstitial();

  // Story 13 solved: "Finish" and story 1, no break.
  s.story = 13;
  putInOrder(s);
  app.tap(*s.check);
  ASSERT_TRUE(app.until([&] { return shuffled(app, 1); }, 200));
  EXPECT_EQ(app.count("logicStory", "Finish"), 1);
  // Two events in the whole run, the 5 and the Finish: solving story 1 sent none.
  EXPECT_EQ(app.count("logicStory"), 2);
  EXPECT_EQ(s.howManyP, 3);
}

TEST(LogicStory, EveryStoryDealsAllItsCardsAndLeavingMidLoadIsQuiet) {
  AppHarness app(1024, 768);
  ASSERT_TRUE(app.startToMenu());
  LogicStory& s = openStories(app);
  for (int n = 1; n <= 13; ++n) {
    SCOPED_TRACE("story " + std::to_string(n));
    // Touch is switched off first, or the wait below would be satisfied by the previous deal as
    // soon as the number is set.
    s.allowTouch = false;
    s.story = n;
    s.startTheShow();
    ASSERT_TRUE(app.until([&] { return shuffled(app, n); }, 200));
    EXPECT_EQ(s.howManyP, LogicStory::arraySizes[static_cast<std::size_t>(n - 1)]);
    for (int k = 0; k < s.howManyP; ++k) EXPECT_TRUE(s.peaces[static_cast<std::size_t>(k)]->visible());
    EXPECT_LE(s.cardY() + s.partWidth, 0.7 * 768 + 0.5);
  }
  s.allowTouch = false;
  s.story = 6;
  s.startTheShow();
  // One frame starts the loading without letting it finish, so the screen is left in the middle of
  // it.
  app.frames(1);
  app.back();
  EXPECT_EQ(app.game().current_state, nullptr);
  // Time for anything the load still had pending to arrive after the screen is gone; it must not
  // bring the story screen back.
  app.frames(120);
  EXPECT_EQ(app.game().whichScreenMI, 0);
}
