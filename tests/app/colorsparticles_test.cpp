// The colour trails: stamps along a drag inside the frame, their turning and fading, the set
// buttons, and the hint hand's stored visit count.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "AppHarness.h"
#include "screen_support.h"
#include "Objects/SaveRetriveLocalStorage.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "states/ColorsParticles.h"

namespace {

constexpr const char* kKey = "colorsParticlesFirstTIme";

ColorsParticles* trails(AppHarness& app) { return dynamic_cast<ColorsParticles*>(app.game().current_state); }

ColorsParticles& openTrails(AppHarness& app, int storedVisits = -1) {
  EXPECT_TRUE(app.startToMenu());
  if (storedVisits >= 0) app.game().rt->writeObject(storedVisits, kKey);
  EXPECT_TRUE(app.tapMenuGame("2", "imagination"));
  EXPECT_TRUE(app.until([&] { return trails(app) && trails(app)->buttons.size() == 5; }));
  return *trails(app);
}

// Presses at the first point and moves through the others, one frame each.
void drag(AppHarness& app, const std::vector<engine::Point>& points) {
  std::vector<std::array<double, 2>> path;
  for (std::size_t i = 1; i < points.size(); ++i) path.push_back({points[i].x, points[i].y});
  ::drag(app, points.front().x, points.front().y, path);
}

// A horizontal drag with the given step (fractions of W) at height y (fraction of H).
std::vector<engine::Point> line(AppHarness& app, double fromX, double step, int moves, double y) {
  std::vector<engine::Point> out;
  for (int i = 0; i <= moves; ++i) out.push_back({(fromX + i * step) * app.game().stageW, y * app.game().stageH});
  return out;
}

}  // namespace

TEST(ColorsParticles, LaysStampsOnlyAlongMovesInsideTheFrameAtLeastAHundredthOfTheWidthApart) {
  // 0.07 W is whole here (up to rounding), so a finger can lie on the frame's left edge.
  AppHarness app(1000, 750);
  ColorsParticles& s = openTrails(app);
  const double W = app.game().stageW;
  EXPECT_EQ(app.game().whichScreenMI, Game::COLORSPARTICLES);
  EXPECT_EQ(s.whichPattern, "candy");

  app.tap(0.5 * W, 0.5 * app.game().stageH);
  EXPECT_TRUE(s.paintings.empty()) << "a tap lays nothing";

  // Moves of 0.006 W: only every second one is far enough from the last stamp.
  drag(app, line(app, 0.3, 0.006, 20, 0.5));
  ASSERT_EQ(s.paintings.size(), 10u);
  for (std::size_t i = 1; i < s.paintings.size(); ++i) {
    const auto& a = *s.paintings[i - 1];
    const auto& b = *s.paintings[i];
    EXPECT_GT(std::hypot(b.x() - a.x(), b.y() - a.y()), 0.01 * W);
  }

  // The frame's edges are outside: a drag from inside along its left and bottom edges, and one
  // from the background into the frame, lay nothing; one from the frame out over the buttons
  // lays only inside.
  const std::size_t before = s.paintings.size();
  std::vector<engine::Point> edge{{0.3 * W, 0.3 * app.game().stageH}};
  for (int i = 0; i < 10; ++i) edge.push_back({std::floor(s.backBaginX), (0.2 + 0.05 * i) * app.game().stageH});
  for (int i = 0; i < 10; ++i) edge.push_back({(0.2 + 0.05 * i) * W, s.backEndY});
  ASSERT_EQ(s.backEndY, std::floor(s.backEndY));
  ASSERT_LE(std::floor(s.backBaginX), s.backBaginX);
  drag(app, edge);
  EXPECT_EQ(s.paintings.size(), before);
  drag(app, line(app, 0.02, 0.02, 10, 0.1));
  EXPECT_EQ(s.paintings.size(), before);
  drag(app, line(app, 0.2, -0.02, 10, 0.8));
  EXPECT_EQ(s.paintings.size(), before + 6);
  for (std::size_t i = before; i < s.paintings.size(); ++i) EXPECT_GT(s.paintings[i]->x(), s.backBaginX);
}

TEST(ColorsParticles, AStampTurnsThreeDegreesAnUpdateAndGoesAtItsSevenHundredFiftiethUpdate) {
  AppHarness app(1024, 768);
  ColorsParticles& s = openTrails(app);
  // The chosen set names the stamps laid from then on.
  app.tap(*s.buttons[4]);
  EXPECT_EQ(s.whichPattern, "spiral");
  EXPECT_EQ(app.count("colorsParticles", "spiral"), 1);

  drag(app, {{400, 300}, {420, 300}});
  ASSERT_EQ(s.paintings.size(), 1u);
  std::weak_ptr<engine::Image> stamp = s.paintings[0];
  const double laidAlpha = s.paintingsAlpha[0];
  const int updatesSoFar = static_cast<int>(std::lround((1 - laidAlpha) / 0.001));
  EXPECT_NEAR(stamp.lock()->x(), 420, 1e-9);
  int updates = updatesSoFar;
  while (updates < 749) {
    app.frames(1);
    ++updates;
  }
  ASSERT_EQ(s.paintings.size(), 1u);
  EXPECT_NEAR(s.paintingsAlpha[0], 0.251, 1e-9);
  EXPECT_NEAR(s.paintings[0]->alpha(), 0.251, 1e-6);
  // 749 turns of 3 degrees, kept within a half turn either way.
  const double turned = std::remainder(749 * 3.0 * std::numbers::pi / 180, 2 * std::numbers::pi);
  EXPECT_NEAR(std::remainder(s.paintings[0]->rotation() - turned, 2 * std::numbers::pi), 0, 1e-6);
  app.frames(1);
  EXPECT_TRUE(s.paintings.empty());
  EXPECT_TRUE(s.paintingsAlpha.empty());
  EXPECT_TRUE(stamp.expired()) << "released with the screen's last hold on it";
}

TEST(ColorsParticles, TheHintEndsAndCountsAVisitOnlyWhenMoreThanThirtyStampsAreAlive) {
  struct Case {
    int stored, stamps, expected;
    bool handNextVisit;
  };
  for (const Case c : {Case{2, 31, 3, false}, Case{0, 30, 0, true}}) {
    SCOPED_TRACE(c.stored);
    AppHarness app(1024, 768);
    ColorsParticles& s = openTrails(app, c.stored);
    ASSERT_TRUE(s.pointer);
    EXPECT_TRUE(s.firstTimePlay);
    // The hand sweeps right from 0.4 W.
    const double x0 = s.pointer->x();
    app.frames(5);
    EXPECT_GT(s.pointer->x(), x0);
    drag(app, line(app, 0.1, 0.012, c.stamps, 0.5));
    ASSERT_EQ(static_cast<int>(s.paintings.size()), c.stamps);
    app.frames(2);
    EXPECT_EQ(app.game().rt->readObject(kKey), c.expected);
    EXPECT_EQ(s.firstTimePlay, c.stamps <= 30);
    app.back();
    ASSERT_TRUE(app.tapMenuGame("2", "imagination"));
    ASSERT_TRUE(app.until([&] { return trails(app) && trails(app)->buttons.size() == 5; }));
    EXPECT_EQ(static_cast<bool>(trails(app)->pointer), c.handNextVisit);
  }
}
