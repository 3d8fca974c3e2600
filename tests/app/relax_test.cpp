// The relaxing bubbles: the pipes and their hint, bubbles that drift, turn and burst, and the
// banner and advert around the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Objects/AdView.h"
#include "Objects/relax/RelaxPieces.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "platform/Random.h"
#include "services_support.h"
#include "states/Relax.h"

using namespace servicetest;

namespace {

// Null when no state or another one is current, which lets wait conditions call it at any time.
Relax* relax(AppHarness& app) { return dynamic_cast<Relax*>(app.game().current_state); }

// Uses EXPECT because a function returning a reference can't contain the fatal assertions. The
// screen counts as open once all seven pipes exist, since the helpers below index them directly.
Relax& openRelax(AppHarness& app) {
  EXPECT_TRUE(app.tapMenuGame("1", "relax"));
  EXPECT_TRUE(app.until([&] { return relax(app) && relax(app)->chims.size() == 7; }));
  return *relax(app);
}

double restingY(AppHarness& app, int i) { return Relax::pipes()[static_cast<std::size_t>(i)].restingY * app.game().stageH; }

// The lower middle of a pipe, where no bubble covers it.
void tapPipe(AppHarness& app, Relax& r, int i) {
  auto b = r.chims[static_cast<std::size_t>(i)]->getBounds(nullptr);
  app.tap(b.x + b.width / 2, b.y + 0.6 * b.height);
}

// A pipe counts as bouncing while the current engine's clock holds a tween for it, whatever its
// height at that moment.
bool bouncing(Relax& r, int i) {
  return engine::Engine::current()->clock().containsTweens(r.chims[static_cast<std::size_t>(i)].get());
}

// Each bubble stores its own place in the list, so removing one must renumber those behind it. The
// parent check catches a bubble that is still listed but no longer on the stage.
void expectIndicesRight(Relax& r) {
  for (std::size_t i = 0; i < r.bubbles.size(); ++i) {
    EXPECT_EQ(r.bubbles[i]->indexOnArray, static_cast<int>(i));
    EXPECT_TRUE(r.bubbles[i]->parent());
  }
}

}  // namespace

TEST(Relax, PipesBounceOneAfterAnotherUntilTheThirdTapAndRestAtTheirOwnHeights) {
  AppHarness app(1024, 768);
  Relax& r = openRelax(app);
  Game& game = app.game();
  EXPECT_EQ(game.whichScreenMI, Game::RELAX);
  EXPECT_EQ(r.firstTimePlay, 0);
  app.frames(1);
  ASSERT_TRUE(bouncing(r, 0));
  // The bounce lifts the pipe towards 0.7 H and never past it.
  double highest = restingY(app, 0);
  // Smaller y is higher on the screen, so the highest point of the bounce is the minimum over
  // these frames.
  for (int f = 0; f < 10; ++f) {
    app.frames(1);
    highest = std::min(highest, r.chims[0]->y());
  }
  EXPECT_LT(highest, restingY(app, 0));
  EXPECT_GE(highest, 0.7 * game.stageH - 1e-9);

  // A tap during pipe 0's bounce: that bounce ends on pipe 0, the next one is pipe 1's.
  tapPipe(app, r, 4);
  EXPECT_EQ(r.firstTimePlay, 1);
  EXPECT_EQ(r.bubbles.size(), 1u);
  EXPECT_TRUE(bouncing(r, 0));
  // The tap must not cut the bounce short: it gets up to 40 frames to finish, and the pipe then
  // has to be back at exactly its resting height.
  ASSERT_TRUE(app.until([&] { return !bouncing(r, 0); }, 40));
  EXPECT_DOUBLE_EQ(r.chims[0]->y(), restingY(app, 0));
  app.frames(1);
  EXPECT_TRUE(bouncing(r, 1));
  // The pipe that hints follows the number of taps: after one tap it is pipe 1, after two pipe 2,
  // after three none. These 45 frames show that time alone doesn't move the hint on.
  for (int f = 0; f < 45; ++f) {
    app.frames(1);
    ASSERT_FALSE(bouncing(r, 0) || bouncing(r, 2)) << "pipe 1 until the second tap";
  }

  tapPipe(app, r, 4);
  ASSERT_TRUE(app.until([&] { return bouncing(r, 2); }, 60));
  tapPipe(app, r, 4);
  EXPECT_EQ(r.firstTimePlay, 3);
  app.frames(60);
  tapPipe(app, r, 6);
  EXPECT_EQ(r.firstTimePlay, 3) << "counted to 3 and no further";
  app.frames(30);
  // Exact equality is meant: a bounce that ended slightly off its resting height would shift the
  // pipe a little further each time.
  for (int i = 0; i < 7; ++i) {
    EXPECT_FALSE(bouncing(r, i)) << i;
    EXPECT_DOUBLE_EQ(r.chims[static_cast<std::size_t>(i)]->y(), restingY(app, i)) << i;
  }
  // Four taps, four bubbles. None has burst of age, as the frames run here are far fewer than the
  // shortest life.
  EXPECT_EQ(r.bubbles.size(), 4u);
}

TEST(Relax, BubblesStartAtTheirPipesMouthAndTurnAtTheLimits) {
  AppHarness app(1024, 768);
  Relax& r = openRelax(app);
  const double W = app.game().stageW, H = app.game().stageH;
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    tapPipe(app, r, i);
    EXPECT_EQ(r.bubbles.back()->bubbleColor, r.chims[static_cast<std::size_t>(i)]->name());
    // A second bubble is added directly because its start is checked exactly, and no frame may
    // move it before the values are read.
    r.addBubble(r.chims[static_cast<std::size_t>(i)]->name(), i);
    auto& b = *r.bubbles.back();
    const double side = b.bubble->width();
    // The random part of the size is a whole number from 0 up to, but not including,
    // bubbleMaxSize, added to the minimum.
    const double extra = side - r.bubbleMinSize;
    EXPECT_GE(extra, 0);
    EXPECT_LT(extra, r.bubbleMaxSize);
    EXPECT_DOUBLE_EQ(extra, std::floor(extra));
    // A side of 100 puts the bubble 20 to the left of the pipe's start point and 100 above it, so
    // its lower edge sits at the mouth.
    EXPECT_DOUBLE_EQ(b.xNow, Relax::pipes()[static_cast<std::size_t>(i)].startX * W - 0.2 * side);
    EXPECT_DOUBLE_EQ(b.yNow, Relax::pipes()[static_cast<std::size_t>(i)].startY * H - side);
    EXPECT_LE(std::abs(b.directonX), r.maxSpeedX);
    // Zero or negative: a new bubble rises or drifts sideways, but doesn't sink back into its
    // pipe.
    EXPECT_LE(b.directonY, 0);
    EXPECT_GE(b.directonY, -r.maxSpeedY);
  }
  // Drawn behind the pipes: every bubble's layer comes before the first pipe.
  EXPECT_LT(r.getChildIndex(r.bubbleLayer.get()), r.getChildIndex(r.chims[0].get()));

  // The widest bubble against the right line and the smallest against the strip.
  auto& b = *r.bubbles.front();
  // `side` isn't given to the bubble. It is only added to the bubble's position to find where the
  // edge of a bubble that size would be.
  struct Case {
    const char* what;
    double side;
    bool across;
  } cases[] = {{"widest, right", r.bubbleMinSize + r.bubbleMaxSize, true}, {"smallest, bottom", r.bubbleMinSize, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Long enough to outlast the 200 frames of a case, so the bubble can't burst in the middle of
    // it.
    b.timeToDisapear = 5000;
    // Starts 10 short of both limits but moves along one axis only, so just the limit under test
    // can turn it.
    b.xNow = r.collisionPointsX[1] - 10;
    b.yNow = r.collisionPointsY[1] - 10;
    b.directonX = c.across ? 0.9 * r.maxSpeedX : 0;
    b.directonY = c.across ? 0 : 0.9 * r.maxSpeedY;
    double furthest = 0;
    for (int f = 0; f < 200; ++f) {
      app.frames(1);
      furthest = std::max(furthest, c.across ? b.xNow + c.side : b.yNow + c.side);
    }
    const double edge = c.across ? W - r.lineX - r.lineWidth : H - r.downY;
    const double step = c.across ? 0.9 * r.maxSpeedX : 0.9 * r.maxSpeedY;
    // The edge must really be reached, and passed by at most two steps. With an edge at 1000 and a
    // step of 2, the furthest point has to lie above 997 and no higher than 1004.
    EXPECT_GT(furthest, edge - 1 - step);
    EXPECT_LE(furthest, edge + 2 * step);
    EXPECT_LT(c.across ? b.directonX : b.directonY, 0) << "turned back";
  }
}

TEST(Relax, AnOldBubbleBurstsIntoThirtyFragmentsWhileTheOthersMoveOn) {
  AppHarness app(1024, 768);
  Relax& r = openRelax(app);
  for (int i = 0; i < 5; ++i) tapPipe(app, r, i);
  ASSERT_EQ(r.bubbles.size(), 5u);
  for (auto& b : r.bubbles) {
    // The first bubbles have aged a little while the later pipes were tapped, hence the 10 below
    // the minimum of 650.
    EXPECT_GE(b->timeToDisapear, 650 - 10);
    EXPECT_LT(b->timeToDisapear, 1340);
  }
  // Bubble 1 bursts of old age in this frame; the ones after it still move and age once.
  Bubble* old = r.bubbles[1].get();
  // A life of 1.5 has a whole part of 1, so it ends in the very next frame.
  old->timeToDisapear = 1.5;
  std::vector<std::array<double, 3>> before;
  // The expected values are taken before the frame: one step along the direction and one frame
  // less to live. A loop that skipped the neighbour after a removal, or handled it twice, would
  // miss them.
  for (auto& b : r.bubbles) before.push_back({b->xNow + b->directonX, b->yNow + b->directonY, b->timeToDisapear - 1});
  app.frames(1);
  ASSERT_EQ(r.bubbles.size(), 4u);
  // The old pointer is only compared, not followed, because the bubble may already be destroyed.
  EXPECT_EQ(std::count_if(r.bubbles.begin(), r.bubbles.end(), [&](auto& b) { return b.get() == old; }), 0);
  // `i` walks the list as it was and `k` the list as it is: old bubble 2 is now at place 1, old 4
  // at place 3.
  for (std::size_t i = 0, k = 0; i < before.size(); ++i) {
    if (i == 1) continue;
    auto& b = *r.bubbles[k++];
    EXPECT_DOUBLE_EQ(b.xNow, before[i][0]) << i;
    EXPECT_DOUBLE_EQ(b.yNow, before[i][1]) << i;
    EXPECT_DOUBLE_EQ(b.timeToDisapear, before[i][2]) << i;
  }
  expectIndicesRight(r);
  ASSERT_EQ(r.bubblesSmall.size(), 30u);
  const int firstSmall = r.getChildIndex(r.bubblesSmall.front().get());
  EXPECT_GT(firstSmall, r.getChildIndex(r.pandaHand.get())) << "in front of everything";
  for (std::size_t i = 0; i < r.bubblesSmall.size(); ++i) {
    auto& s = *r.bubblesSmall[i];
    EXPECT_GE(s.timeToDisapear, 49);
    EXPECT_LE(s.timeToDisapear, 139);
    EXPECT_LT(s.bubble->width(), 0.02565 * app.game().stageW);
    EXPECT_FALSE(s.touchable());
    // The fragments lie next to each other in the drawing order, in the same order as in their
    // list.
    EXPECT_EQ(r.getChildIndex(&s), firstSmall + static_cast<int>(i));
  }
  // Fragments have at most 139 frames left, so 140 clear even the longest-lived.
  app.frames(140);
  EXPECT_TRUE(r.bubblesSmall.empty());

  // Left alone, a bubble bursts by itself in frame floor(life) of its life.
  Bubble* watched = r.bubbles.front().get();
  // With 700.4 left, the bubble must still be listed after 699 frames and be gone after 700.
  const int life = static_cast<int>(std::floor(watched->timeToDisapear));
  auto listed = [&] {
    return std::any_of(r.bubbles.begin(), r.bubbles.end(), [&](auto& b) { return b.get() == watched; });
  };
  app.frames(life - 1);
  EXPECT_TRUE(listed());
  app.frames(1);
  EXPECT_FALSE(listed());
}

TEST(Relax, BurstsInAnyOrderRemoveExactlyTheirBubble) {
  // Traced from bubbles 0 to 4, the first order removes 2, then 0, leaving 1, 3, 4, and index 2
  // then takes bubble 4: a middle, a first and a last place. The second order empties the list,
  // and the third keeps removing the front.
  struct Order {
    std::vector<int> burst;  // indices into the current list, one after another
  } orders[] = {{{2, 0, 2}}, {{4, 3, 0, 1, 0}}, {{0, 0, 0}}};
  for (const Order& o : orders) {
    AppHarness app(1024, 768);
    Relax& r = openRelax(app);
    for (int i = 0; i < 5; ++i) tapPipe(app, r, i);
    // No bubble may burst of age here, or the list would shrink by more than the burst under test.
    for (auto& b : r.bubbles) b->timeToDisapear = 5000;
    std::vector<Bubble*> alive;
    for (auto& b : r.bubbles) alive.push_back(b.get());
    bool tapped = false;
    for (int index : o.burst) {
      Bubble* target = r.bubbles[static_cast<std::size_t>(index)].get();
      if (!tapped) {
        // The first by a real tap, in the bubble's middle (the pipes stand in front).
        target->xNow = 300;
        // The kept position and the drawn one are set together and the speed is zeroed, so the
        // bubble is where the tap lands and stays there.
        target->yNow = 200;
        target->setPosition(300, 200);
        target->directonX = target->directonY = 0;
        app.tap(*target->bubble);
        tapped = true;
      } else {
        target->clickOnTheBubble();
      }
      // The same removal is made on a plain list of addresses, which then says both who is left
      // and in what order.
      alive.erase(std::find(alive.begin(), alive.end(), target));
      ASSERT_EQ(r.bubbles.size(), alive.size());
      for (std::size_t i = 0; i < alive.size(); ++i) EXPECT_EQ(r.bubbles[i].get(), alive[i]);
      expectIndicesRight(r);
      app.frames(1);
    }
  }
}

TEST(Relax, LeavingBeforeTheAtlasArrivesStillOffersTheAdvertAndShowsTheBanner) {
  AppHarness app(1024, 768);
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  AdView& ads = *app.runtime->adView;
  // The banner has to be visible first, otherwise its disappearance on entering would prove
  // nothing.
  ASSERT_TRUE(app.until([&] { return ads.bannerVisible(); }));
  passInterval(app);
  game.changeState(Game::RELAX);
  EXPECT_FALSE(ads.bannerVisible());
  ASSERT_NE(relax(app), nullptr);
  // No frame has run since the change of state, so the atlas is still absent while the back quad
  // already exists; leaving has to cope with that half-built screen.
  EXPECT_FALSE(relax(app)->ta);
  EXPECT_TRUE(relax(app)->quadBack);
  game.backToMenu();
  EXPECT_EQ(game.whichScreenMI, 0);
  EXPECT_TRUE(interstitialShowing(app));
  EXPECT_TRUE(ads.bannerVisible());
  // A few more frames give late work of the left screen a chance to show itself; the menu must
  // stay in charge.
  app.frames(5);
  EXPECT_EQ(game.current_state, nullptr);
}
