// What is missing: the hit rectangle around each scene's detail, the shake of a wrong tap, the
// slide of a completed scene, and the group ends of the fixed order.
#include <gtest/gtest.h>

#include "engine/Image.h"
#include "open_game.h"
#include "states/FixImage.h"

namespace {

FixImage& openFix(AppHarness& app) {
  return openGame<FixImage>(app, "2", "fixImage", [](const FixImage& f) { return f.back != nullptr; });
}

// Until the scene in play stands centred and takes taps.
bool ready(AppHarness& app, FixImage& f) {
  return app.until([&] {
    return f.allowTouch && f.back && f.back->x() >= 0 && f.back->y() >= 0 && f.back->x() < app.game().stageW &&
           f.back->y() < 0.9 * app.game().stageH;
  }, 900);
}

// A point at fractions of the shown picture.
void tapAt(AppHarness& app, FixImage& f, double fx, double fy) {
  app.tap(f.back->x() + fx * f.back->width(), f.back->y() + fy * f.back->height());
}

void solve(AppHarness& app, FixImage& f) {
  ASSERT_TRUE(ready(app, f));
  const ImageCordinate& row = f.imageCor[static_cast<std::size_t>(f.imgNum)];
  tapAt(app, f, row.Ix + std::min(row.Iwidth, 1.0 - row.Ix) / 2, row.Iy + std::min(row.Iheight, 1.0 - row.Iy) / 2);
  ASSERT_FALSE(f.allowTouch);
  ASSERT_GT(f.counter, 0);
}

}  // namespace

TEST(FixImage, TheTableHoldsEveryScenesRow) {
  const auto& rows = FixImage::sceneTable();
  ASSERT_EQ(rows.size(), 68u);
  int down = 0, right = 0, left = 0;
  for (std::size_t n = 1; n < rows.size(); ++n) {
    down += rows[n].where == "Down";
    right += rows[n].where == "Right";
    left += rows[n].where == "Left";
  }
  EXPECT_EQ(down, 22);
  EXPECT_EQ(right, 20);
  EXPECT_EQ(left, 25);
  EXPECT_DOUBLE_EQ(rows[1].Ix, 0.009955752);
  EXPECT_DOUBLE_EQ(rows[24].Iwidth, 0.044585987);
  EXPECT_DOUBLE_EQ(rows[53].Iheight, 0.713333333);
  EXPECT_DOUBLE_EQ(rows[54].Iwidth, 1.01);
  EXPECT_EQ(rows[54].where, "Down");
  EXPECT_DOUBLE_EQ(rows[67].Ix, 0.466257669);
  EXPECT_EQ(rows[67].where, "Left");
}

TEST(FixImage, TheMarginAroundTheDetailHitsAndJustBeyondItMisses) {
  AppHarness app(1280, 800);
  FixImage& f = openFix(app);
  EXPECT_EQ(app.game().whichScreenMI, Game::FixImages);
  ASSERT_TRUE(ready(app, f));
  const ImageCordinate& row = f.imageCor[1];
  const double px = 1.0 / f.back->width();
  const double midY = row.Iy + row.Iheight / 2, midX = row.Ix + row.Iwidth / 2;
  struct Case {
    const char* what;
    double fx, fy;
    bool hit;
  };
  const Case cases[] = {
      {"a pixel beyond the right margin", row.Ix + row.Iwidth + 0.02 + 2 * px, midY, false},
      {"a pixel above the top margin", midX, row.Iy - 0.02 - 2 * px, false},
      {"inside the right margin", row.Ix + row.Iwidth + 0.015, midY, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ASSERT_TRUE(ready(app, f));
    const double home = f.back->x();
    tapAt(app, f, k.fx, k.fy);
    EXPECT_EQ(f.counter > 0, k.hit);
    EXPECT_FALSE(f.allowTouch);
    if (k.hit) break;
    // A wrong tap shakes the scene 0.02 W to the left and back, for one second.
    double leftmost = home;
    tapAt(app, f, row.Ix + row.Iwidth / 2, midY);  // during the shake: ignored
    EXPECT_EQ(f.counter, 0);
    for (int i = 0; i < 50; ++i) {
      app.frames(1);
      leftmost = std::min(leftmost, f.back->x());
    }
    EXPECT_NEAR(leftmost, home - 0.02 * 1280, 2);
    ASSERT_TRUE(app.until([&] { return f.allowTouch; }, 40));
    EXPECT_DOUBLE_EQ(f.back->x(), home);
  }
  // 49 frames after the right tap the completed scene slides right, off the stage.
  const double x = f.back->x();
  app.frames(47);
  EXPECT_DOUBLE_EQ(f.back->x(), x);
  ASSERT_TRUE(app.until([&] { return f.imgNum == 2; }, 200));
  EXPECT_GE(f.back->x(), 1280 - 1);
}

TEST(FixImage, GroupEndsComeBeforeEverySixthSceneAndTheEndGoesOnToTheFirst) {
  AppHarness app(1280, 800);
  FixImage& f = openFix(app);
  for (int n = 1; n <= 5; ++n) solve(app, f);
  ASSERT_TRUE(app.until([&] { return f.imgNum == 6; }, 400));
  EXPECT_EQ(app.count("fixImage", "6"), 1);
  EXPECT_FALSE(f.allowTouch) << "closed through the jingle";
  solve(app, f);
  ASSERT_TRUE(app.until([&] { return f.imgNum == 7; }, 400));

  // 66, 67 and then 1 to 5 are one group: "Finish" after 67, and no jingle before 1.
  f.imgNum = 66;
  solve(app, f);
  ASSERT_TRUE(app.until([&] { return f.imgNum == 67; }, 400));
  solve(app, f);
  ASSERT_TRUE(app.until([&] { return f.imgNum == 1; }, 400));
  EXPECT_EQ(app.count("fixImage", "Finish"), 1);
  EXPECT_TRUE(f.allowTouch);
  for (int n = 1; n <= 5; ++n) solve(app, f);
  ASSERT_TRUE(app.until([&] { return f.imgNum == 6; }, 400));
  EXPECT_EQ(app.count("fixImage", "6"), 2);
  EXPECT_EQ(app.count("fixImage"), 3);
}
