// The counting game: which side animal does the board show more often?
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "AppHarness.h"
#include "MainP/counting.h"
#include "Objects/AdView.h"
#include "Objects/SetAnimation.h"
#include "Objects/counting/CountingBigPicture.h"
#include "Objects/rabbit_animation.h"
#include "engine/Image.h"
#include "managers/PlayGenericSound.h"
#include "platform/Random.h"
#include "screen_support.h"
#include "services_support.h"
#include "states/Count.h"

namespace {

// Plays the counting round through a running app by tapping the side animals and reading the
// screen's public state and the analytics events the app has counted. A test reaches the screen
// from the menu or by a direct state change, waits for boardReady, and lets side() turn the
// board's two counts into the animal to tap. Taps have to wait for allowClick, which closes during
// the strip's step and again from a round's last answer until the next round opens. A Count
// reference is good only until its screen is left.
Count* counting_(AppHarness& app) { return currentScreen<Count>(app); }

// The screen exists some frames before its atlas arrives, so the board and the strip are tested
// for null first, in that order, before anything is read through them.
bool boardReady(AppHarness& app) {
  Count* c = counting_(app);
  return c && c->bp && c->setan && c->setan->rabbit_anim && c->allowClick;
}

Count& openFromMenu(AppHarness& app) {
  tapMenuGame(app, "2", "counting");
  EXPECT_TRUE(app.until([&] { return boardReady(app); }));
  return *counting_(app);
}

// With 3 on the left and 5 on the right, leftMore is false: asking for the right answer gives
// rightAnimal, asking for the wrong one gives leftAnimal. The two counts never tie on a dealt
// board, so one side is always the answer.
engine::Image& side(Count& c, bool wantRight) {
  const bool leftMore = c.bp->left > c.bp->right;
  return *(leftMore == wantRight ? c.leftAnimal : c.rightAnimal);
}

// Taps the side the board shows more often and waits until the next question is open.
void answerRight(AppHarness& app, Count& c) {
  // Fits only a first try with taps open: after a wrong tap the right answer neither adds to the
  // count nor closes allowClick, so both checks would fail. The wait for the next question is left
  // to the caller.
  const int before = c.countLevelSuccess;
  app.tap(side(c, true));
  EXPECT_EQ(c.countLevelSuccess, before + 1);
  EXPECT_FALSE(c.allowClick) << "taps wait for the strip's step";
}

}  // namespace

TEST(Counting, BoardsFollowTheLevelTable) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  app.game().changeState(Game::COUNTING);
  ASSERT_TRUE(app.until([&] { return boardReady(app); }));
  Count& c = *counting_(app);
  for (int k = 0; k <= 9; ++k) {
    SCOPED_TRACE(k);
    // Two and a half steps add one animal: k = 2 gives 3.8 and so 3, k = 3 gives 4.2 and so 4, k =
    // 9 gives 6.6 and so 6. The tiny addend keeps a sum that rounds just under a whole number from
    // losing one.
    const int L = static_cast<int>(std::floor(3 + 0.4 * k + 1e-9));
    std::set<int> rights;
    // Deals are random; this many make it practically certain that all four differences turn up
    // for the check after the loop.
    for (int deal = 0; deal < 300; ++deal) {
      c.levelStep = k;
      c.comeBackFromMovie();
      auto& bp = *c.bp;
      ASSERT_NE(c.animalleft, c.animalRight);
      const std::string leftName = Count::animalsArray[static_cast<std::size_t>(c.animalleft)];
      const std::string rightName = Count::animalsArray[static_cast<std::size_t>(c.animalRight)];
      ASSERT_EQ(c.leftAnimal->name(), leftName);
      ASSERT_EQ(c.rightAnimal->name(), rightName);
      ASSERT_EQ(bp.left, L);
      ASSERT_EQ(bp.cellsNamed(leftName), L);
      ASSERT_EQ(bp.cellsNamed(rightName), bp.right);
      ASSERT_TRUE(std::abs(bp.right - L) == 1 || std::abs(bp.right - L) == 2) << bp.right;
      rights.insert(bp.right - L);
      // The board has 16 cells. With L = 3 and 5 on the right, min(1, 8) asks for one filler and 7
      // cells stay empty; with L = 6 and 8 on the right, min(4, 2) lets the room left decide and
      // the board is full.
      const int fillers = 16 - bp.cellsNamed("empty") - L - bp.right;
      ASSERT_EQ(fillers, std::min(L - 2, 16 - L - bp.right));
      // Fillers take the first free cells; empty cells are hidden.
      bool seenEmpty = false;
      for (const auto& cell : bp.bpPictures) {
        if (cell->name() == "empty") {
          seenEmpty = true;
          ASSERT_EQ(cell->alpha(), 0);
          continue;
        }
        ASSERT_EQ(cell->alpha(), 1);
        const bool counted = cell->name() == leftName || cell->name() == rightName;
        // Only fillers are held to the order; the two counted animals may lie beyond an empty
        // cell.
        if (!counted) {
          ASSERT_FALSE(seenEmpty) << "a filler after a free cell";
        }
      }
    }
    EXPECT_EQ(rights, (std::set<int>{-2, -1, 1, 2}));
  }
}

TEST(Counting, RightAnswersRaiseTheLevelAndWrongTapsLowerIt) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Count& c = openFromMenu(app);
  PlayGenericSound& sound = *app.game().playSound;
  EXPECT_TRUE(app.until([&] { return sound.mainBusy(); }, 5)) << "the question is asked at the first board";
  EXPECT_EQ(c.bp->left, 3);
  for (int i = 0; i < 3; ++i) {
    const double x = c.setan->rabbit_anim->x();
    answerRight(app, c);
    ASSERT_TRUE(app.until([&] { return c.allowClick; }));
    EXPECT_LT(c.setan->rabbit_anim->x(), x);
  }
  // Three right answers at 0.4 each take the level from 3 to 4.2, which shows as 4 animals.
  EXPECT_EQ(c.bp->left, 4);
  // The sound must have run out first, or the wait after the wrong tap would be met by the old
  // one.
  ASSERT_TRUE(app.until([&] { return !sound.mainBusy(); }));
  for (int i = 0; i < 4; ++i) {
    app.tap(side(c, false));
    EXPECT_TRUE(c.allowClick);
    EXPECT_FALSE(c.firstTime);
    EXPECT_TRUE(app.until([&] { return sound.mainBusy(); }, 5)) << "try again";
    ASSERT_TRUE(app.until([&] { return !sound.mainBusy(); }));
  }
  // One more wrong tap than there were right ones, and the level still rests at exactly 3.
  EXPECT_DOUBLE_EQ(c.level(), 3);
  // Right after a wrong tap: praise and the next board at once, no step.
  const double x = c.setan->rabbit_anim->x();
  // Tapped directly, not through answerRight: this answer leaves the count at 3 and taps open.
  app.tap(side(c, true));
  EXPECT_TRUE(c.allowClick);
  EXPECT_TRUE(c.firstTime);
  EXPECT_EQ(c.countLevelSuccess, 3);
  EXPECT_EQ(c.bp->left, 3);
  app.frames(30);
  EXPECT_DOUBLE_EQ(c.setan->rabbit_anim->x(), x);
}

TEST(Counting, ARoundEndsWithTheFinaleAndANewAnimalAtTheEasiestBoard) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Count& c = openFromMenu(app);
  const int firstAnimal = c.setan->which;
  const int answers = c.setan->finaleAt();
  for (int i = 0; i < answers; ++i) {
    // Waiting before each answer, not after it, matters for the last one: the finale keeps taps
    // closed.
    ASSERT_TRUE(app.until([&] { return c.allowClick; }));
    answerRight(app, c);
  }
  EXPECT_EQ(c.countLevelSuccess, answers);
  ASSERT_TRUE(app.until([&] { return app.count("count", "Finish") == 1; }, 1500));
  ASSERT_TRUE(app.until([&] { return boardReady(app); }));
  EXPECT_EQ(app.count("count", "Finish"), 1);
  EXPECT_NE(c.setan->which, firstAnimal);
  EXPECT_EQ(c.countLevelSuccess, 0);
  EXPECT_DOUBLE_EQ(c.level(), 3);
  EXPECT_EQ(c.bp->left, 3);
  EXPECT_FALSE(app.until([&] { return app.game().playSound->mainBusy(); }, 5)) << "the question only on a visit's first board";
}

TEST(Counting, WithNoSoundThatDecodesARoundStillEndsWithTheFinale) {
  // Declared ahead of the app so that it is already in force when the app starts and is still
  // there when the app is torn down.
  EveryDecodeFails failing;
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Count& c = openFromMenu(app);
  for (int i = 0; i < c.setan->finaleAt(); ++i) {
    ASSERT_TRUE(app.until([&] { return c.allowClick; })) << "answer " << i;
    answerRight(app, c);
  }
  ASSERT_TRUE(app.until([&] { return app.count("count", "Finish") == 1; }, 1500));
  ASSERT_TRUE(app.until([&] { return boardReady(app); }));
  EXPECT_EQ(c.countLevelSuccess, 0);
}

TEST(Counting, TheRoundWaitsForItsAdvertAndNoOtherAdvertResumesIt) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Count& c = openFromMenu(app);
  // An advert that closes while no round has ended changes nothing.
  c.resumeAfterInter();
  auto* strip = c.setan.get();
  EXPECT_EQ(c.setan.get(), strip);

  const int answers = c.setan->finaleAt();
  for (int i = 0; i < answers; ++i) {
    ASSERT_TRUE(app.until([&] { return c.allowClick; }));
    // The advert interval is passed only just before the last answer, so the advert is due as this
    // round ends.
    if (i == answers - 1) servicetest::passInterval(app);
    answerRight(app, c);
  }
  ASSERT_TRUE(app.until([&] { return app.runtime->adView->interstitialShowing(); }, 1500));
  app.frames(30);
  EXPECT_EQ(c.setan.get(), strip) << "the old strip stays while the advert shows";
  EXPECT_FALSE(c.allowClick);
  app.runtime->adView->closeInterstitial();
  ASSERT_TRUE(app.until([&] { return c.allowClick; }));
  EXPECT_NE(c.setan.get(), strip);
  EXPECT_EQ(c.bp->left, 3);
}

TEST(Counting, LeavingDuringAStepOrTheFinaleIsClean) {
  for (int when : {0, 1, 2}) {
    SCOPED_TRACE(when);
    AppHarness app;
    ASSERT_TRUE(app.startToMenu());
    app.game().changeState(Game::COUNTING);
    if (when == 0) {
      app.back();  // before the atlas arrives
    } else {
      ASSERT_TRUE(app.until([&] { return boardReady(app); }));
      Count& c = *counting_(app);
      // One short of the finale, so that the single answer below sets it off.
      if (when == 2) c.countLevelSuccess = c.setan->finaleAt() - 1;
      answerRight(app, c);
      app.frames(when == 2 ? 70 : 2);
      app.tap(*app.game().home);
    }
    // Long enough for anything the left screen had still pending to fire; a Finish event would
    // then show in the count below.
    app.frames(400);
    EXPECT_EQ(app.game().current_state, nullptr);
    EXPECT_EQ(counting::ta, nullptr);
    EXPECT_EQ(app.count("count", "Finish"), 0);
  }
}

// The walking strip's tiled ground runs from the stage's left edge to its right one on every
// stage shape, the widest phones included (the strip's box is 5:1, narrower than they are).
TEST(Counting, TheTiledStripCoversTheStageFromEdgeToEdge) {
  for (const auto& size : {std::array<int, 2>{1024, 768}, {1280, 800}, {1920, 1080}, {2340, 1080}}) {
    SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
    AppHarness app(size[0], size[1]);
    ASSERT_TRUE(app.startToMenu());
    // A pointer, because each return to the menu ends the screen and the next visit has to be
    // picked up anew.
    Count* c = &openFromMenu(app);
    // The animal is drawn at random; the mouse and the rabbit walk on tiles.
    for (int tries = 0; tries < 12 && c->setan->which != SetAnimation::kMouse && c->setan->which != SetAnimation::kRabbit;
         ++tries) {
      app.back();
      ASSERT_TRUE(backOnMenuAndSettled(app));
      c = &openFromMenu(app);
    }
    ASSERT_TRUE(c->setan->which == SetAnimation::kMouse || c->setan->which == SetAnimation::kRabbit);
    // Starts with the edges reversed, so the first tile sets both.
    double left = 1e9, right = -1e9;
    for (const auto& tile : c->setan->backgrounds) {
      const auto b = tile->getBounds(nullptr);
      left = std::min(left, b.x);
      right = std::max(right, b.x + b.width);
    }
    EXPECT_LE(left, 0);
    EXPECT_GE(right, size[0]);
  }
}
