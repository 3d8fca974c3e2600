// Candy sorting.
#include <gtest/gtest.h>

#include <set>

#include "AppHarness.h"
#include "engine/Image.h"
#include "managers/PlayGenericSound.h"
#include "platform/Random.h"
#include "screen_support.h"
#include "services_support.h"
#include "states/Sort.h"

using servicetest::interstitialShowing;
using servicetest::passInterval;

namespace {

// Enters the game directly instead of through a menu tap, so the app must already have reached the
// menu. It waits for the full deal of 16 candies, since the tests index into them at once.
Sort& openSort(AppHarness& app) {
  app.game().changeState(Game::SORT);
  EXPECT_TRUE(app.until([&] {
    auto* s = currentScreen<Sort>(app);
    return s && s->candiesTosort.size() == 16;
  }));
  return *currentScreen<Sort>(app);
}

// Returns the index of the first candy still in the heap. A negative kind matches any kind, and -1
// comes back when nothing matches.
int firstUntaken(const Sort& s, int kind = -1) {
  for (std::size_t i = 0; i < s.candiesTosort.size(); ++i)
    if (!s.candiesTosort[i].taken && (kind < 0 || s.candiesTosort[i].kind == kind)) return static_cast<int>(i);
  return -1;
}

// Drags a candy by touch from where it lies to the middle of a box's zone.
void dragInto(AppHarness& app, Sort& s, int index, int box) {
  auto& image = *s.candiesTosort[static_cast<std::size_t>(index)].image;
  s.raiseToTop(&image);  // the child picks the candy on top of the heap
  const double p = s.P();
  // Boxes 0 and 3 are on the left, 1 and 2 on the right; 0 and 2 are above, 1 and 3 below. A zone
  // is 0.9 P wide, so the right one, from 2.7 P to 3.6 P, has its middle at 3.15 P. The y of 1.65
  // P serves both lower boxes.
  const double zx = box == 0 || box == 3 ? s.X() + 0.45 * p : s.X() + 3.15 * p;
  const double zy = box == 0 || box == 2 ? s.Y() + 0.45 * p : s.Y() + 1.65 * p;
  std::vector<std::array<double, 2>> path;
  // Six moves, because a candy is taken while the finger moves and a single leap would not show
  // the way there. The whole path is worked out before the drag starts, since the image then
  // follows the finger.
  for (int k = 1; k <= 6; ++k)
    path.push_back({image.x() + (zx - image.x()) * k / 6, image.y() + (zy - image.y()) * k / 6});
  drag(app, image.x(), image.y(), path);
}

}  // namespace

TEST(SortCandies, KindsFollowTheDifficulty) {
  // The seed makes the 200 rounds of random draws repeatable, so a failure can be reproduced.
  platform::Random::shared().seed(3);
  for (int round = 0; round < 200; ++round) {
    for (int difficulty = 0; difficulty <= 3; ++difficulty) {
      SCOPED_TRACE(difficulty);
      // A kind is a letter from a to d followed by a digit from 1 to 6, and a draw holds four
      // different ones, one for each box.
      const auto k = Sort::drawKinds(difficulty);
      std::set<std::string> distinct(k.begin(), k.end());
      EXPECT_EQ(distinct.size(), 4u);
      for (const auto& kind : k) {
        ASSERT_EQ(kind.size(), 2u);
        EXPECT_TRUE(kind[0] >= 'a' && kind[0] <= 'd');
        EXPECT_TRUE(kind[1] >= '1' && kind[1] <= '6');
      }
      // At difficulty 0 the four share one letter and differ by digit, for example b1, b3, b4, b6.
      // The rules for the higher levels don't apply, so the loop moves on.
      if (difficulty == 0) {
        for (const auto& kind : k) EXPECT_EQ(kind[0], k[0][0]) << "one letter";
        for (int i = 1; i < 4; ++i) EXPECT_LT(k[i - 1][1], k[i][1]) << "digits rising";
        continue;
      }
      for (int i = 0; i < 4; ++i) EXPECT_EQ(k[i][0], "abcd"[i]);
      // From difficulty 1 the letters are a, b, c, d in order, and this many leading kinds share a
      // digit: 2, 3 or 4. At difficulty 2, a4, b4, c4, d1 fits. The rest must differ from the
      // first digit but may equal one another.
      const int sameUpTo = difficulty == 1 ? 2 : difficulty == 2 ? 3 : 4;
      for (int i = 0; i < 4; ++i) {
        if (i < sameUpTo) {
          EXPECT_EQ(k[i][1], k[0][1]);
        }
        else EXPECT_NE(k[i][1], k[0][1]);
      }
    }
  }
}

TEST(SortCandies, SortZonesAreOffsetFromTheBoxPicturesWithXBoundsInAndYBoundsOut) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  Sort& s = openSort(app);
  const double P = s.P(), X = s.X(), Y = s.Y();
  // A point given in units of the box size P from the corner X, Y, and whether it counts as inside
  // that box's zone. The rows sit on or just beside the edges, where an inclusive and an exclusive
  // comparison give different answers.
  struct Case {
    int box;
    double x, y;
    bool in;
  } cases[] = {
      {2, X + 2.75 * P, Y + 0.5 * P, true},  // left of box 2's picture, inside its zone
      {2, X + 2.7 * P, Y + 0.5 * P, true},   {2, X + 3.6 * P, Y + 0.5 * P, true},
      {2, X + 3.0 * P, Y, false},            {2, X + 3.0 * P, Y + 0.9 * P, false},
      {0, X, Y + 0.5 * P, true},             {0, X + 0.9 * P, Y + 0.5 * P, true},
      {0, X + 0.5 * P, Y + 0.9 * P, false},  {1, X + 3.0 * P, Y + 1.15 * P, true},
      {3, X + 0.5 * P, Y + 1.15 * P, false},  // box 3's zone starts lower than box 1's
      {3, X + 0.5 * P, Y + 1.21 * P, true},  {1, X + 2.69 * P, Y + 1.5 * P, false},
  };
  for (const auto& c : cases) EXPECT_EQ(s.inZone(c.box, c.x, c.y), c.in) << "box " << c.box << " at " << c.x << "," << c.y;
}

TEST(SortCandies, ACandyIsTakenByItsOwnBoxOnlyWhileTheFingerMovesAndStaysWhereDropped) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  tapMenuGame(app, "1", "sort");
  ASSERT_TRUE(app.until([&] {
    auto* s = currentScreen<Sort>(app);
    return s && s->candiesTosort.size() == 16;
  }));
  Sort& s = *currentScreen<Sort>(app);
  EXPECT_EQ(app.game().whichScreenMI, 16);
  EXPECT_TRUE(app.until([&] { return app.game().playSound->mainBusy(); }, 60)) << "the instruction";

  const int index = firstUntaken(s);
  // A candy's kind is also the number of the box that takes it. The table swaps 0 with 1 and 2
  // with 3, the pairs that lie diagonally across from each other.
  const int own = s.candiesTosort[static_cast<std::size_t>(index)].kind, other = std::array<int, 4>{1, 0, 3, 2}[static_cast<std::size_t>(own)];
  // The opposite corner: the way there crosses no zone of the candy's own box.
  // Over another kind's box: not taken, and released it stays there.
  dragInto(app, s, index, other);
  auto& image = *s.candiesTosort[static_cast<std::size_t>(index)].image;
  EXPECT_FALSE(s.candiesTosort[static_cast<std::size_t>(index)].taken);
  EXPECT_TRUE(s.inZone(other, image.x(), image.y()));
  EXPECT_EQ(s.success, 0);
  EXPECT_FALSE(s.dragging);

  // The finger band: above 0.1 H the candy keeps its last y.
  const double keptY = image.y();
  // The finger goes to y 40 on a stage 800 high, above the limit of 80. The x is unchanged, so the
  // comparison below is about y alone.
  drag(app, image.x(), image.y(), std::vector<std::array<double, 2>>{{image.x(), 0.05 * 800}});
  EXPECT_EQ(image.y(), keptY);

  dragInto(app, s, index, own);
  EXPECT_TRUE(s.candiesTosort[static_cast<std::size_t>(index)].taken);
  EXPECT_EQ(s.success, 1);
  // Taking a candy starts its box spinning, and whichToRotate tells which box that is.
  EXPECT_TRUE(s.rotateNow);
  EXPECT_EQ(s.whichToRotate, own);
  const auto corner = s.boxCorner(own);
  EXPECT_GE(image.x(), corner[0] + 0.1 * s.P());
  EXPECT_LE(image.x(), corner[0] + s.P());
  // A taken candy no longer answers.
  const double x = image.x(), y = image.y();
  // Tries to pull the candy away again. The position is compared exactly, as a taken candy must
  // not move at all.
  drag(app, x, y, std::vector<std::array<double, 2>>{{x + 0.5 * s.P(), y + 0.5 * s.P()}});
  EXPECT_EQ(image.x(), x);
  EXPECT_EQ(image.y(), y);
}

TEST(SortCandies, TheSixteenthCandyDuringASpinStartsTheClosingSpinAndALevelBreakFollows) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  Sort& s = openSort(app);
  Game& game = app.game();
  std::vector<int> order;
  for (int i = 0; i < 16; ++i) order.push_back(i);
  // Fifteen taken; the last one is of another kind than the one that spins.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    // Sorting by kind puts candies of one kind next to each other, so the first and the last in
    // the order belong to different boxes.
    return s.candiesTosort[static_cast<std::size_t>(a)].kind < s.candiesTosort[static_cast<std::size_t>(b)].kind;
  });
  // The candies are taken without a frame in between, so the spin count is still at its start when
  // the 50 frames below begin.
  for (int i = 0; i < 15; ++i) s.takeCandy(order[static_cast<std::size_t>(i)]);
  app.frames(50);
  const int spinning = s.whichToRotate;
  EXPECT_EQ(s.rotationCount, 50);
  const int last = order[15];
  EXPECT_FALSE(s.rotateAll);
  s.takeCandy(last);
  EXPECT_TRUE(s.rotateAll);
  // The last candy sets the count back to 0, so the closing spin runs its full length instead of
  // going on from 50.
  EXPECT_EQ(s.rotationCount, 0);
  EXPECT_EQ(s.success, 16);
  const double before = s.candiesTosort[0].image->rotation();
  // After 99 frames the closing spin is still going and the level is unchanged; the two frames
  // further down complete it and clear the candies.
  app.frames(99);
  EXPECT_TRUE(s.rotateNow);
  EXPECT_EQ(s.difficulty, 0);
  EXPECT_NE(s.candiesTosort[0].image->rotation(), before) << "every candy spins";
  (void)spinning;
  // Done before the spin ends, because the break that follows is expected to bring an advert.
  passInterval(app);
  app.frames(2);
  EXPECT_TRUE(s.candiesTosort.empty());
  EXPECT_EQ(s.success, 0);
  EXPECT_EQ(s.difficulty, 1);
  EXPECT_TRUE(game.playSound->callbackBusy()) << "endLevel";
  // The advert waits for its close, which deals the next level.
  ASSERT_TRUE(app.until([&] { return interstitialShowing(app); }, 300));
  // Thirty frames with the advert open deal nothing, which shows that the close, and not the
  // passing of time, brings the next level.
  app.frames(30);
  EXPECT_TRUE(s.candiesTosort.empty());
  app.runtime->adView->closeInterstitial();
  ASSERT_TRUE(app.until([&] { return s.candiesTosort.size() == 16; }, 30));
  // The new deal follows difficulty 1: the first two kinds share their digit and differ in their
  // letter.
  EXPECT_EQ(s.numbersNow[0][1], s.numbersNow[1][1]);
  EXPECT_NE(s.numbersNow[0][0], s.numbersNow[1][0]);
}
