// Air hockey: the physics on a fixed clock, the goal sizes and their dialog, goals and wins.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

#include "AppHarness.h"
#include "HeadlessRun.h"
#include "Objects/Dialogs.h"
#include "Objects/airHocky/AirHocky_Handle.h"
#include "managers/particleManagerGeneral.h"
#include "engine/DisplayObjectContainer.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "states/AirHocky.h"

namespace {
// Table size for the fixed-clock cases. With these values 0.1 W is 100 and 0.5 H is 312.5, so
// expected distances can be worked out by hand.
constexpr double W = 1000, H = 625;

// Enters the screen and waits until collision checks are on. Input sent before that moment could
// move a handle without striking the puck, so the tests start from here.
AirHocky& openAirHocky(AppHarness& app) {
  app.game().changeState(Game::AIRHOCKY);
  auto* a = dynamic_cast<AirHocky*>(app.game().current_state);
  // The null test comes first, so the wait does not run its lambda on a state of another type.
  EXPECT_TRUE(a && app.until([&] { return a->physics.allowCheckCollision; }));
  return *a;
}

// Where an object comes in the stage's back-to-front drawing order; -1 when it is not on the stage.
int drawnAt(const engine::DisplayObject& node, const engine::DisplayObject* target, int& n) {
  // The count n is shared by reference across the whole recursion, so it is the target's place in
  // a walk that visits a parent before its children. With a stage at 0, a first child at 1 and
  // that child's own child at 2, the second child gets 3.
  if (&node == target) return n;
  ++n;
  if (node.isContainer())
    for (const auto& child : static_cast<const engine::DisplayObjectContainer&>(node).children())
      if (int at = drawnAt(*child, target, n); at >= 0) return at;
  return -1;
}
// Starts the count at 0 from the stage itself. Two results can be compared as long as no frame
// runs between the calls.
int drawnAt(AppHarness& app, const engine::DisplayObject* target) {
  int n = 0;
  return drawnAt(*app.runtime->engine->stage(), target, n);
}

// Bounds are inclusive. A NaN position fails the comparisons by itself, but the speed has no
// bounds here and needs the explicit finite check.
bool onTable(const PuckPhysics& p) {
  return std::isfinite(p.speed) && p.puckX >= 0 && p.puckX <= W && p.puckY >= 0 && p.puckY <= H;
}
}  // namespace

TEST(AirHocky, PhysicsOnAFixedClock) {
  // One row of the table: play drives the physics by handle moves and clock values, then check
  // reads the result. Expectations about states in between sit inside play, because check sees
  // just the last one.
  struct Case {
    const char* what;
    std::function<void(PuckPhysics&)> play;
    std::function<void(const PuckPhysics&)> check;
  } cases[] = {
      {"handle1 samples from the first frame, handle2 does not",
       [](PuckPhysics& p) { p.step(100); },
       [](const PuckPhysics& p) {
         // The sample is optional, so it is tested before it is dereferenced. A failure leaves
         // this lambda alone, and the remaining cases still run.
         ASSERT_TRUE(p.handle1.distanceLast);
         EXPECT_DOUBLE_EQ(*p.handle1.distanceLast, 0.1 * W);
         EXPECT_EQ(p.handle1.timeLast, 100);
         EXPECT_FALSE(p.handle2.distanceLast);
         EXPECT_FALSE(p.movePuck);
       }},
      {"a finger past 0.46 W holds handle1's x while y follows",
       [](PuckPhysics& p) {
         p.moveHandle1(0.45 * W, 300);
         p.moveHandle1(0.47 * W, 200);
         p.moveHandle1(0.30 * W, H);  // y past H - 0.04 W: x follows, y holds
       },
       [](const PuckPhysics& p) {
         // The three moves in turn give (450, 300), then (450, 200) because x 470 is past the
         // limit of 460, then (300, 200) because y 625 is past 585. Each axis is refused
         // separately.
         EXPECT_DOUBLE_EQ(p.handle1.x, 0.30 * W);
         EXPECT_DOUBLE_EQ(p.handle1.y, 200);
       }},
      {"a strike from straight above goes with slope 5, both directions +1",
       [](PuckPhysics& p) {
         p.moveHandle1(0.3 * W, 0.5 * H - 0.1 * W);  // in the ring above the puck
         p.step(100);
         p.moveHandle1(0.3 * W, 0.5 * H - 0.06 * W);
         p.step(120);
       },
       [](const PuckPhysics& p) {
         EXPECT_TRUE(p.movePuck);
         // The centres share one x, so a slope computed as dy / dx would divide by zero; the fixed
         // 5 stands in for it.
         EXPECT_EQ(p.shipua, 5);
         EXPECT_EQ(p.puckMoveXDirection, 1);
         EXPECT_EQ(p.puckMoveYDirection, 1);
         // Strike speed is the approach since the last sample over the time since then: from 100
         // to 60 in 20 ms is 2, and one step of friction leaves 1.986.
         EXPECT_NEAR(p.speed, 0.04 * W / 20 * 0.993, 1e-9);
       }},
      {"coinciding centres: slope 5, directions +1, no division",
       [](PuckPhysics& p) {
         p.puckX = p.handle1.x;
         p.puckY = p.handle1.y;
         p.step(50);
       },
       [](const PuckPhysics& p) {
         EXPECT_EQ(p.shipua, 5);
         EXPECT_EQ(p.puckMoveXDirection, 1);
         EXPECT_EQ(p.puckMoveYDirection, 1);
         EXPECT_TRUE(onTable(p));
       }},
      {"a strike in its sample's own millisecond stays finite",
       [](PuckPhysics& p) {
         p.step(100);  // sample at 100
         // The handle has come 50 closer while the clock still reads 100, so the elapsed time is 0
         // and a plain distance / time would be infinite. The later steps let a bad speed reach
         // the puck's position.
         p.moveHandle1(0.3 * W - 0.05 * W, 0.5 * H);
         p.step(100);
         for (int i = 0; i < 5; ++i) p.step(101 + i);
       },
       [](const PuckPhysics& p) {
         EXPECT_TRUE(p.movePuck);
         EXPECT_TRUE(onTable(p));
         EXPECT_GT(p.speed, 0);
       }},
      {"a handle with no sample strikes with speed 0",
       [](PuckPhysics& p) {
         // The handle is put straight into contact, 30 to the right of the puck, without having
         // been sampled at a distance. There is no approach to measure, so the speed is 0, but the
         // direction is still away from the handle.
         p.moveHandle2(0.54 * W, 0.5 * H);
         p.puckX = 0.54 * W - 0.03 * W;
         p.step(100);
         p.step(117);
       },
       [](const PuckPhysics& p) {
         EXPECT_TRUE(p.movePuck);
         EXPECT_EQ(p.speed, 0);
         EXPECT_EQ(p.puckMoveXDirection, -1);
         EXPECT_TRUE(onTable(p));
       }},
      {"a handle held on the puck strikes once until it has left contact",
       [](PuckPhysics& p) {
         // Takes the sample at distance 100, which the first strike at time 110 is measured from.
         p.step(100);
         p.moveHandle1(0.3 * W - 0.05 * W, 0.5 * H);
         p.step(110);
         p.speed = 0;  // the puck stays put
         p.step(120);
         p.step(130);
         EXPECT_TRUE(p.handle1.letThePuckGo);
         EXPECT_EQ(p.speed, 0) << "no second strike while held";
         // Moving out to 100 clears letThePuckGo and takes a new sample at 140. The strike at 150
         // then covers 40 in 10 ms, which is 4, or 3.972 after friction.
         p.moveHandle1(p.puckX - 0.1 * W, 0.5 * H);  // back out to the ring
         p.step(140);
         EXPECT_FALSE(p.handle1.letThePuckGo);
         p.moveHandle1(p.puckX - 0.06 * W, 0.5 * H);
         p.step(150);
       },
       [](const PuckPhysics& p) {
         EXPECT_TRUE(p.handle1.letThePuckGo);
         EXPECT_NEAR(p.speed, 0.04 * W / 10 * 0.993, 1e-9) << "a second strike";
       }},
      {"the mouth's edges turn the puck back; inside it scores and the puck rests by the centre line",
       [](PuckPhysics& p) {
         // With collision checks off the handles cannot disturb the puck, and movePuck is set by
         // hand because no strike has started it.
         p.allowCheckCollision = false;
         p.movePuck = true;
         p.puckMoveXDirection = -1;
         p.puckX = 0.5 * p.halfPuck;
         p.puckY = p.goalLeftY;  // the top edge
         p.step(0);
         // Both ends of the mouth belong to the wall: a puck exactly at goalLeftY or at goalLeftY
         // + goalSizeLeft bounces, and one unit further in scores.
         EXPECT_EQ(p.puckMoveXDirection, 1);
         p.puckMoveXDirection = -1;
         p.puckX = 0.5 * p.halfPuck;
         p.puckY = p.goalLeftY + p.goalSizeLeft;  // the bottom edge
         p.step(0);
         EXPECT_EQ(p.puckMoveXDirection, 1);
         EXPECT_EQ(p.playerRightScore, 0);
         // A speed other than zero, so that the zero expected afterwards shows the goal has reset
         // it.
         p.speed = 3;
         p.puckMoveXDirection = -1;
         p.puckX = 0.5 * p.halfPuck;
         p.puckY = p.goalLeftY + 1;
         p.step(0);
       },
       [](const PuckPhysics& p) {
         EXPECT_EQ(p.playerRightScore, 1);
         EXPECT_EQ(p.playerLefttScore, 0);
         // 500 - 81.45 is about 418.55, on the left half: the puck is laid out for the side that
         // let the goal in.
         EXPECT_DOUBLE_EQ(p.puckX, 0.5 * W - 0.1303125 * H);
         EXPECT_DOUBLE_EQ(p.puckY, 0.5 * H);
         EXPECT_EQ(p.speed, 0);
         // The puck rests because its speed is 0; movePuck stays set after a goal.
         EXPECT_TRUE(p.movePuck);
       }},
      {"a puck that leaves the stage comes back to the centre with its speed",
       [](PuckPhysics& p) {
         p.allowCheckCollision = false;
         p.movePuck = true;
         p.speed = 2;
         p.puckMoveXDirection = 1;
         p.puckX = W - 1;
         // y is 62.5, near the top of the table and outside the mouth, so crossing the edge here
         // must not count as a goal.
         p.puckY = 0.1 * H;  // beside the right goal
         p.step(0);
       },
       [](const PuckPhysics& p) {
         EXPECT_DOUBLE_EQ(p.puckX, 0.5 * W);
         EXPECT_DOUBLE_EQ(p.puckY, 0.5 * H);
         EXPECT_DOUBLE_EQ(p.speed, 2 * 0.993);
         EXPECT_EQ(p.playerLefttScore, 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case gets its own physics, so scores, samples and contact flags do not carry over.
    PuckPhysics p(W, H);
    p.setGoalSizes(0.5 * H, 0.3 * H);
    p.allowCheckCollision = true;
    c.play(p);
    c.check(p);
  }
}

TEST(AirHocky, TheFirstVisitStoresTheLargerGoalAndAnyOtherCloseOfTheDialogMakesThemEqual) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  AirHocky& a = openAirHocky(app);
  EXPECT_EQ(game.whichScreenMI, 36);
  EXPECT_EQ(game.rt->readObject("GoalSizeSegment"), 6);
  EXPECT_EQ(app.count("airHocky", "DifferentSize"), 1);
  EXPECT_DOUBLE_EQ(a.goalLeft->height(), 0.5 * 800);
  EXPECT_TRUE(a.shake);
  app.frames(10);
  // The bound is 1209.6. Ten frames give the wobble time to show in the button's position.
  EXPECT_GT(a.settings->x(), 1280 - 1.1 * 64) << "the wobble hint";

  // The button acts on press.
  app.runtime->onPointerDown(0, 1241, 38);
  app.frames(1);
  EXPECT_FALSE(a.shake);
  EXPECT_EQ(game.rt->readObject("airHockyFirstTime"), 99);
  EXPECT_EQ(app.count("AirHocky", "open Settings Menu"), 1);
  app.runtime->onPointerUp(0, 1241, 38);
  app.frames(1);
  auto open = game.dialogs().open();
  // Checked with ASSERT because back() on an empty list would be undefined.
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open.back().title, "גודל השערים");
  app.back();
  app.frames(1);
  EXPECT_EQ(app.count("AirHocky", "goal size same"), 1);
  EXPECT_EQ(game.rt->readObject("GoalSizeSegment"), 5);
  // Value 5 gives a goal of 0.3 of the height, centred: 280 to 520 on a stage 800 high. The
  // physics and the drawn goal are both checked, since they hold their own copies of the place.
  EXPECT_DOUBLE_EQ(a.physics.goalLeftY, 0.35 * 800);
  EXPECT_DOUBLE_EQ(a.physics.goalLeftY + a.physics.goalSizeLeft, 0.65 * 800);
  EXPECT_DOUBLE_EQ(a.goalLeft->y(), 0.35 * 800);
  EXPECT_DOUBLE_EQ(a.goalLeft->height(), 0.3 * 800);
  EXPECT_EQ(game.whichScreenMI, 36) << "the back key closed only the dialog";

  // The first button: the parent's goal larger again.
  a.openSettings();
  app.frames(1);
  game.dialogs().choose(0);
  app.frames(1);
  EXPECT_EQ(game.rt->readObject("GoalSizeSegment"), 6);
  // Value 6 gives 0.5 of the height, so the centred goal starts at 200 instead of 280.
  EXPECT_DOUBLE_EQ(a.physics.goalLeftY, 0.25 * 800);

  // A later visit with 5 stored: equal goals and no hint.
  game.rt->writeObject(5, "GoalSizeSegment");
  game.changeState(Game::MENU_STATE);
  AirHocky& b = openAirHocky(app);
  EXPECT_EQ(app.count("airHocky", "SameSize"), 1);
  EXPECT_DOUBLE_EQ(b.physics.goalSizeLeft, 0.3 * 800);
  EXPECT_FALSE(b.shake);
}

TEST(AirHocky, AStrikeScoresTwoFingersPlayAtOnceAndTheSeventhGoalWins) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  AirHocky& a = openAirHocky(app);
  // Both fingers down, then both move in one frame: the right handle leaves the puck's way.
  app.runtime->onPointerDown(0, 256, 400);
  app.runtime->onPointerDown(1, 1024, 400);
  app.frames(1);
  // Both moves are queued before one frame runs, so each handle has to follow its own pointer id;
  // neither may replace the other.
  app.runtime->onPointerMove(0, 260, 400);
  app.runtime->onPointerMove(1, 1024, 150);
  app.frames(1);
  EXPECT_DOUBLE_EQ(a.physics.handle1.x, 260);
  EXPECT_DOUBLE_EQ(a.physics.handle2.y, 150);
  EXPECT_DOUBLE_EQ(a.handle2->y(), 150);
  // A left strike straight at the right goal.
  app.runtime->onPointerMove(0, 300, 400);
  app.frames(1);
  EXPECT_TRUE(a.physics.movePuck);
  EXPECT_EQ(a.physics.puckMoveXDirection, 1);
  ASSERT_TRUE(app.until([&] { return a.physics.playerLefttScore == 1; }, 200));
  EXPECT_EQ(a.scoreField->text(), " 1 : 0 ");
  EXPECT_FALSE(a.puck->visible());
  EXPECT_TRUE(a.goalSign->visible());
  EXPECT_DOUBLE_EQ(a.goalSign->x(), 0.3 * 1280) << "over the scorer's half";
  // 744.25, on the right half: the mirror of the place used after a goal on the left.
  EXPECT_DOUBLE_EQ(a.physics.puckX, 640 + 0.1303125 * 800);
  ASSERT_TRUE(app.until([&] { return a.puck->visible(); }, 120));
  EXPECT_FALSE(a.goalSign->visible());
  app.runtime->onPointerUp(0, 300, 400);
  app.runtime->onPointerUp(1, 1024, 150);
  app.frames(1);

  // At 6 : 0 the next goal wins: the win picture over the winner's half, no goal sign.
  a.physics.playerLefttScore = 6;
  a.physics.puckX = 1280 - 1;
  a.physics.puckY = 400;
  app.frames(1);
  EXPECT_EQ(a.scoreField->text(), " 7 : 0 ");
  ASSERT_TRUE(a.youWin);
  EXPECT_TRUE(a.youWin->visible());
  EXPECT_DOUBLE_EQ(a.youWin->x(), 0.175 * 1280);
  EXPECT_FALSE(a.goalSign->visible());
  app.frames(55);
  EXPECT_EQ(a.scoreField->text(), " 7 : 0 ") << "play goes on for a second";
  ASSERT_TRUE(app.until([&] { return a.scoreField->text() == " 0 : 0 "; }, 20));
  EXPECT_FALSE(a.youWin->visible());
  EXPECT_TRUE(a.puck->visible());

  // Leaving during a goal's turn runs nothing of the screen afterwards.
  a.physics.puckX = 1;
  a.physics.puckY = 400;
  app.frames(2);
  EXPECT_EQ(a.physics.playerRightScore, 1);
  app.game().changeState(Game::MENU_STATE);
  app.frames(120);
  EXPECT_EQ(app.game().whichScreenMI, 0);
}

TEST(AirHocky, TheTurningGoalSignStaysInFrontOfItsBurst) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  AirHocky& a = openAirHocky(app);
  // The last row repeats the right goal, so the order of sign and burst is also checked when both
  // have been shown before on the same side.
  struct Case {
    const char* what;
    double puckX;
    double signX;
  } cases[] = {{"a left goal", 1280 - 1, 0.3 * 1280}, {"a right goal", 1, 0.7 * 1280}, {"again", 1, 0.7 * 1280}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No strike has happened in this test, so the puck has to be set in motion by hand before its
    // new place can score.
    a.physics.movePuck = true;
    a.physics.puckX = c.puckX;
    a.physics.puckY = 400;
    ASSERT_TRUE(app.until([&] { return a.goalSign->visible(); }, 10));
    EXPECT_DOUBLE_EQ(a.goalSign->x(), c.signX);
    ASSERT_TRUE(a.prt && a.prt->system());
    const auto& sparks = *a.prt->system();
    EXPECT_TRUE(sparks.isEmitting());
    // Both places come from the same frame, so their order is the real drawing order.
    const int sparksAt = drawnAt(app, &sparks), signAt = drawnAt(app, a.goalSign.get());
    // A burst missing from the stage would give -1, and the comparison below would then pass for
    // any sign that is drawn.
    ASSERT_GE(sparksAt, 0) << "the burst is on the stage";
    EXPECT_GT(signAt, sparksAt);
    EXPECT_GT(sparksAt, drawnAt(app, a.puck.get())) << "the burst is still over the table";
    // Waits for the turn to end. Otherwise the sign would still be visible and the next case would
    // take it for its own goal.
    ASSERT_TRUE(app.until([&] { return a.puck->visible(); }, 120));
  }
}

TEST(AirHocky, TwoPlayersFromTheMenuByTouchAndTheGoalSettings) {
  std::ostringstream script;
  // Each entry is a time, an action, a position and, for the two-finger part, a pointer id. The
  // two taps go through the menu to the game.
  script << "60 tap 998 137\n100 tap 1111 340\n"
         // both fingers down; both handles move in one frame; a left strike
         << "170 down 256 400 0\n170 down 1024 400 1\n171 move 260 400 0\n171 move 1024 150 1\n"
         << "172 move 300 400 0\n180 up 300 400 0\n180 up 1024 150 1\n"
         // the settings button, then the back key closes its dialog
         << "300 down 1241 38\n301 up 1241 38\n320 key back\n";
  HeadlessRun run("airhocky");
  std::string output;
  // The run goes on to 340, past the last entry at 320, so the closing of the dialog is handled
  // before the results are read.
  ASSERT_EQ(run.run(script.str(), 340, &output), 0) << output;
  EXPECT_TRUE(run.hasEvent("airHocky", "DifferentSize")) << run.analytics();
  EXPECT_TRUE(run.hasEvent("AirHocky", "open Settings Menu"));
  EXPECT_TRUE(run.hasEvent("AirHocky", "goal size same"));
  EXPECT_EQ(run.stored("GoalSizeSegment"), 5);
  EXPECT_EQ(run.stored("airHockyFirstTime"), 99);
}
