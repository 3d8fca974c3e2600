// The shape outlines: trios of three different outlines, a loose shape that snaps only onto its
// own outline while held, a drop over the advert strip, and trios counted in totalCounter.
#include <gtest/gtest.h>

#include <set>

#include "engine/Image.h"
#include "open_game.h"
#include "states/Shapes.h"

namespace {

Shapes& openShapes(AppHarness& app) {
  return openGame<Shapes>(app, "1", "shapes", [](const Shapes& s) {
    return s.theOne && s.theOne->visible() && s.placements[2] && s.placements[2]->visible();
  });
}

int outlineOf(const Shapes& s) {
  for (int i = 0; i < 3; ++i)
    if (std::to_string(s.place[static_cast<std::size_t>(i)]) == s.theOne->name()) return i;
  return -1;
}

void press(AppHarness& app, double x, double y) {
  app.runtime->onPointerDown(0, static_cast<float>(x), static_cast<float>(y));
  app.frames(1);
}
void moveTo(AppHarness& app, double x, double y) {
  app.runtime->onPointerMove(0, static_cast<float>(x), static_cast<float>(y));
  app.frames(1);
}
void lift(AppHarness& app, double x, double y) {
  app.runtime->onPointerUp(0, static_cast<float>(x), static_cast<float>(y));
  app.frames(1);
}

// Drags the loose shape onto its outline and waits for the next one.
void placeOne(AppHarness& app, Shapes& s) {
  ASSERT_TRUE(app.until([&] { return s.theOne->visible() && !s.allowTouce; }));
  const auto target = static_cast<std::size_t>(outlineOf(s));
  press(app, s.oneX(), s.oneY());
  moveTo(app, s.pointPlaces[target], s.theY + 5);
  lift(app, s.pointPlaces[target], s.theY + 5);
  ASSERT_TRUE(app.until([&] { return !s.theOne->visible(); }));
}

}  // namespace

TEST(Shapes, AShapeSnapsWhileHeldOnlyOverItsOwnOutline) {
  AppHarness app(1280, 800);
  Shapes& s = openShapes(app);
  EXPECT_EQ(app.game().whichScreenMI, Game::SHAPES);
  EXPECT_EQ(app.game().totalCounter, 0);
  EXPECT_EQ(s.partWidth, static_cast<int>(std::min(0.28 * 1280, 0.4 * 800)));
  EXPECT_NEAR(s.oneY(), 0.9 * 800 - 0.5 * s.partWidth, 1e-6);
  // The outlines drop in from above the stage to their centres at theY.
  ASSERT_TRUE(app.until([&] { return std::abs(s.placements[0]->y() - (s.theY - 0.5 * s.partWidth)) < 1e-6; }, 40));
  const int right = outlineOf(s);
  ASSERT_GE(right, 0);
  press(app, s.oneX(), s.oneY());
  // Over each other outline's very centre, held: nothing.
  for (int i = 0; i < 3; ++i) {
    if (i == right) continue;
    moveTo(app, s.pointPlaces[static_cast<std::size_t>(i)], s.theY);
    app.frames(3);
    EXPECT_TRUE(s.allowTouce) << i;
    EXPECT_EQ(s.landed, -1);
  }
  // Close to its own outline's centre, still held: it snaps onto it.
  moveTo(app, s.pointPlaces[static_cast<std::size_t>(right)] + 0.4 * s.partWidth, s.theY);
  EXPECT_FALSE(s.allowTouce);
  EXPECT_EQ(s.landed, right);
  EXPECT_DOUBLE_EQ(s.oneX(), s.pointPlaces[static_cast<std::size_t>(right)]);
  EXPECT_DOUBLE_EQ(s.oneY(), s.theY);
  lift(app, s.oneX(), s.oneY());
  ASSERT_TRUE(app.until([&] { return !s.theOne->visible(); }));
  ASSERT_TRUE(app.until([&] { return s.theOne->visible(); }));
  EXPECT_NE(s.theOne->name(), std::to_string(s.place[static_cast<std::size_t>(right)]));
}

TEST(Shapes, AShapeDroppedOverTheAdvertStripComesToTheMiddle) {
  AppHarness app(1280, 800);
  Shapes& s = openShapes(app);
  const double strip = 800 - app.game().admobHeight;
  press(app, s.oneX(), s.oneY());
  moveTo(app, 300, strip + 10);
  lift(app, 300, strip + 10);
  EXPECT_DOUBLE_EQ(s.oneX(), 640);
  EXPECT_DOUBLE_EQ(s.oneY(), 400);
  // Dropped on the stage above the strip it stays.
  press(app, s.oneX(), s.oneY());
  moveTo(app, 300, strip - 30);
  lift(app, 300, strip - 30);
  EXPECT_DOUBLE_EQ(s.oneX(), 300);
  EXPECT_DOUBLE_EQ(s.oneY(), strip - 30);
}

TEST(Shapes, TriosOfThreeDifferentShapesAreCountedAsTheyComplete) {
  AppHarness app(1280, 800);
  Shapes& s = openShapes(app);
  for (int trio = 1; trio <= 3; ++trio) {
    SCOPED_TRACE(trio);
    EXPECT_EQ(std::set<int>(s.place.begin(), s.place.end()).size(), 3u);
    const auto before = s.place;
    for (int k = 0; k < 3; ++k) placeOne(app, s);
    ASSERT_TRUE(app.until([&] { return app.game().totalCounter == trio; }));
    EXPECT_NE(s.place, before);
    ASSERT_TRUE(app.until([&] { return s.placements[0]->visible() && s.theOne->visible(); }));
  }
}
