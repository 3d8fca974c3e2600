// Shape outlines: the layout, the drag and snap of the loose shape, trios and the count of them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "AppHarness.h"
#include "cli_support.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Texture.h"
#include "managers/PlayGenericSound.h"
#include "platform/Random.h"
#include "screen_support.h"
#include "states/Shapes.h"

namespace {

// Opens the game from the menu and waits until the outlines have dropped in and a shape waits.
Shapes& openShapes(AppHarness& app) {
  EXPECT_TRUE(app.tapMenuGame("1", "shapes"));
  EXPECT_TRUE(app.until([&] {
    auto* s = currentScreen<Shapes>(app);
    return s && s->theOne && s->theOne->visible() && s->placements[2] && s->placements[0]->visible() &&
           s->placements[0]->y() == s->layout.theY;
  }));
  return *currentScreen<Shapes>(app);
}

std::array<double, 2> outlineCentre(const Shapes& s, int i) {
  return {s.layout.pointPlaces[static_cast<std::size_t>(i)], static_cast<double>(s.layout.theY)};
}

int outlineOf(const Shapes& s, int shape) {
  for (int i = 0; i < 3; ++i)
    if (s.place[static_cast<std::size_t>(i)] == shape) return i;
  return -1;
}

// Presses the loose shape and moves it to a point in a few steps, leaving the finger down.
void holdAt(AppHarness& app, Shapes& s, double x, double y) {
  const double x0 = s.theOne->x(), y0 = s.theOne->y();
  app.runtime->onPointerDown(0, static_cast<float>(x0), static_cast<float>(y0));
  app.frames(1);
  for (int k = 1; k <= 5; ++k) {
    app.runtime->onPointerMove(0, static_cast<float>(x0 + (x - x0) * k / 5), static_cast<float>(y0 + (y - y0) * k / 5));
    app.frames(1);
  }
}

void lift(AppHarness& app, double x, double y) {
  app.runtime->onPointerUp(0, static_cast<float>(x), static_cast<float>(y));
  app.frames(1);
}

// Drags the loose shape onto its own outline and waits for the next one to stand ready.
void placeShape(AppHarness& app, Shapes& s) {
  const auto c = outlineCentre(s, outlineOf(s, s.theChosen));
  holdAt(app, s, c[0], c[1]);
  lift(app, c[0], c[1]);
  ASSERT_TRUE(app.until([&] { return !s.theOne->visible(); }));
  ASSERT_TRUE(app.until([&] { return s.theOne->visible() && s.placements[0]->y() == s.layout.theY; }));
}

}  // namespace

// A shape's loose picture, outline and filled outline are one square size and one silhouette, so
// the filled outline takes the loose shape's place exactly; each has its spoken name.
TEST(ShapesContent, EachShapesThreePicturesShareSizeAndSilhouetteAndItsNameIsSpoken) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(NITZI_ASSETS_DIR) / "shapes";
  auto decode = [&](const std::string& name) {
    std::ifstream in(dir / name, std::ios::binary);
    return engine::Texture::decode(std::vector<std::uint8_t>{std::istreambuf_iterator<char>(in), {}});
  };
  EXPECT_TRUE(decode("backGround.png"));
  EXPECT_TRUE(fs::is_regular_file(fs::path(NITZI_ASSETS_DIR) / "audio" / "shapes.mp3"));
  for (int n = 1; n <= Shapes::howManyShapes; ++n) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(fs::is_regular_file(fs::path(NITZI_ASSETS_DIR) / "audio" / (std::to_string(n) + "-a.mp3")));
    auto a = decode(std::to_string(n) + "-a.png"), b = decode(std::to_string(n) + "-b.png"),
         c = decode(std::to_string(n) + "-c.png");
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->width, a->height);
    for (const auto* other : {&*b, &*c}) {
      ASSERT_EQ(other->width, a->width);
      ASSERT_EQ(other->height, a->height);
      std::size_t inside = 0, differ = 0;
      for (std::size_t i = 0; i < a->pixels.size(); ++i) {
        const bool inA = (a->pixels[i] >> 24) > 128, inOther = (other->pixels[i] >> 24) > 128;
        inside += inA;
        differ += inA != inOther;
      }
      EXPECT_GT(inside, a->pixels.size() / 8) << "a shape fills a good part of its square";
      EXPECT_LT(differ, inside / 100 + 1);
    }
  }
}

TEST(ShapesLayout, SizesFollowTheStageAndTheMiddleOfThreeComesHalfTheTime) {
  struct Case {
    int w, h, partWidth, gap, theY, minCheck;
  } cases[] = {
      {1280, 800, 320, 80, 168, 328},     // 0.4 stageH is the smaller
      {1024, 768, 286, 41, 150, 293},     // 0.28 stageW is the smaller
      {2048, 1536, 573, 82, 301, 587},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.w);
    const auto l = ShapesLayout::forStage(c.w, c.h);
    EXPECT_EQ(l.partWidth, c.partWidth);
    EXPECT_EQ(l.gap, c.gap);
    EXPECT_EQ(l.theY, c.theY);
    EXPECT_EQ(l.minCheck, c.minCheck);
    EXPECT_DOUBLE_EQ(l.pointPlaces[0], c.gap + 0.5 * c.partWidth);
    EXPECT_DOUBLE_EQ(l.pointPlaces[2], 2.5 * c.partWidth + 3 * c.gap);
  }
  // Three left: r below 0.25 the left one, up to 0.75 the middle, then the right.
  const std::array<std::array<double, 3>, 7> picks{{{3, 0.24, 0}, {3, 0.25, 1}, {3, 0.74, 1}, {3, 0.75, 2}, {2, 0.49, 0},
                                                    {2, 0.5, 1}, {1, 0.99, 0}}};
  for (const auto& p : picks)
    EXPECT_EQ(nextShapeIndex(static_cast<int>(p[0]), p[1]), static_cast<int>(p[2])) << p[0] << " left, r " << p[1];
}

TEST(Shapes, AShapeSnapsOnlyOnItsOwnOutlineWhileHeldAndADropOverTheAdvertGoesToTheMiddle) {
  platform::Random::shared().seed(11);
  AppHarness app(1280, 800);
  Shapes& s = openShapes(app);
  Game& game = app.game();
  EXPECT_EQ(game.whichScreenMI, 8);
  EXPECT_EQ(game.totalCounter, 0);
  EXPECT_EQ(std::set<int>(s.place.begin(), s.place.end()).size(), 3u);
  for (int shape : s.place) {
    EXPECT_GE(shape, 1);
    EXPECT_LE(shape, 40);
  }
  EXPECT_EQ(s.theOne->name(), std::to_string(s.theChosen));
  EXPECT_DOUBLE_EQ(s.theOne->y(), 0.9 * 800 - 0.5 * s.layout.partWidth);

  // Released with its centre over the advert strip: to the middle of the screen.
  const double x0 = s.theOne->x();
  holdAt(app, s, x0, 800 - 0.5 * game.admobHeight);
  lift(app, x0, 800 - 0.5 * game.admobHeight);
  EXPECT_DOUBLE_EQ(s.theOne->x(), 640);
  EXPECT_DOUBLE_EQ(s.theOne->y(), 400);

  // Held right over each other outline: nothing.
  const int own = outlineOf(s, s.theChosen);
  for (int i = 0; i < 3; ++i) {
    if (i == own) continue;
    const auto c = outlineCentre(s, i);
    holdAt(app, s, c[0], c[1]);
    app.frames(3);
    EXPECT_TRUE(s.allowTouce) << "outline " << i;
    lift(app, c[0], c[1]);
    EXPECT_DOUBLE_EQ(s.theOne->x(), c[0]) << "stays where released";
  }
  // Held near its own outline, just inside half a side: it snaps with the finger still down.
  ASSERT_TRUE(app.until([&] { return !game.playSound->mainBusy(); }, 900)) << "the instruction ends";
  const auto c = outlineCentre(s, own);
  holdAt(app, s, c[0] + 0.45 * s.layout.partWidth, c[1]);
  EXPECT_FALSE(s.allowTouce);
  EXPECT_EQ(s.landed, own);
  EXPECT_DOUBLE_EQ(s.theOne->x(), c[0]);
  EXPECT_DOUBLE_EQ(s.theOne->y(), c[1]);
  lift(app, c[0], c[1]);
  EXPECT_TRUE(app.until([&] { return !s.theOne->visible(); }));
  EXPECT_EQ(s.places.size(), 2u);
  // Half a second later the next shape, whose name is asked for on the main channel.
  EXPECT_TRUE(app.until([&] { return s.theOne->visible(); }, 60));
  EXPECT_EQ(s.places.size(), 1u);
  EXPECT_TRUE(app.until([&] { return game.playSound->mainBusy(); }, 60));
}

TEST(Shapes, TotalCounterCountsTriosAndTheHomeButtonReportsIt) {
  platform::Random::shared().seed(5);
  AppHarness app(1280, 800);
  Shapes& s = openShapes(app);
  std::vector<int> firstPicks;
  for (int trio = 0; trio < 3; ++trio) {
    const std::vector<int> shown = s.place;
    firstPicks.push_back(s.theChosen);
    for (int k = 0; k < 3; ++k) placeShape(app, s);
    EXPECT_EQ(app.game().totalCounter, trio + 1);
    EXPECT_NE(s.place, shown);
    EXPECT_EQ(std::set<int>(s.place.begin(), s.place.end()).size(), 3u);
  }
  app.tap(*app.game().home);
  EXPECT_TRUE(app.until([&] { return app.game().current_state == nullptr; }));
  EXPECT_EQ(app.count("SHAPES", "3"), 1);
}

TEST(Shapes, BackSendsNoCountAndLeavingAtAnyMomentLeavesNothingBehind) {
  for (int wait : {0, 1, 3, 8, 20, 45}) {
    SCOPED_TRACE(wait);
    AppHarness app(1024, 768);
    ASSERT_TRUE(app.tapMenuGame("1", "shapes"));
    ASSERT_TRUE(app.until([&] { return currentScreen<Shapes>(app) != nullptr; }));
    app.frames(wait);
    if (auto* s = currentScreen<Shapes>(app); s && s->theOne && wait > 10) {
      // Mid-snap: the filled picture and the half-second timer are still to come.
      const auto c = outlineCentre(*s, outlineOf(*s, s->theChosen));
      holdAt(app, *s, c[0], c[1]);
    }
    app.back();
    EXPECT_TRUE(backOnMenuAndSettled(app));
    EXPECT_EQ(app.count("SHAPES"), 0);
    EXPECT_FALSE(app.game().playSound->mainBusy());
  }
}

// Played by touch through the executable from the menu, at 1280x800.
class ShapesCli : public clisupport::RecordedRunTest {};

TEST_F(ShapesCli, ThreeTriosOfShapesDraggedHomeLeaveWithTheirCount) {
  clisupport::Recording rec("1", "shapes");
  AppHarness& app = rec.app;
  clisupport::Recorder& r = rec.script;
  r.step(600);
  const auto layout = ShapesLayout::forStage(1280, 800);
  for (int shape = 0; shape < 9; ++shape) {
    // The loose shape waits at the bottom middle; carried along the three outlines it snaps
    // into its own and ignores the others.
    const double x0 = 0.5 * 1280, y0 = 0.9 * 800 - 0.5 * layout.partWidth;
    r.down(x0, y0);
    r.move(layout.pointPlaces[0], 0.5 * (y0 + layout.theY));
    for (double x : layout.pointPlaces) {
      r.move(x, layout.theY);
      r.move(x, layout.theY);
    }
    r.up(layout.pointPlaces[2], layout.theY);
    r.step(shape % 3 == 2 ? 600 : 300);
  }
  ASSERT_EQ(app.game().totalCounter, 3);
  r.tap(0.005 * 1280 + 1280 / 40.0, 0.005 * 1280 + 1280 / 40.0);  // the home button
  r.step(30);
  EXPECT_EQ(app.count("SHAPES", "3"), 1);
  play(r, 30);
  EXPECT_EQ(lines("screen_name", "shapes"), 1);
  EXPECT_EQ(lines("SHAPES", "3"), 1);
}
