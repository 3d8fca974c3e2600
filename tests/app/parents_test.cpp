/*
 * Drives the parents screen through a fresh app harness per test, starting at the menu. One test
 * enters by tap, checks layout, shares twice and goes back; the other switches states directly and
 * leaves within two frames. Both end by checking that the menu's screen number, 0, is restored.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "AppHarness.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "states/ScreeParents.h"

namespace {
int sharesWritten(const std::filesystem::path& storage) {
  int n = 0;
  // With the error code, a missing folder yields an empty range and a count of 0 instead of an
  // exception.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(storage / "shares", ec))
    if (entry.path().extension() == ".txt") ++n;
  return n;
}
}  // namespace

TEST(ParentsScreen, EveryTapOnShareSendsBothEventsAndOpensTheShare) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  app.tap(*game.parentsZone);
  EXPECT_EQ(game.whichScreenMI, Game::SCREENPARENTS);
  EXPECT_EQ(app.count("parentScreen", "open"), 1);
  auto* screen = dynamic_cast<ScreeParents*>(game.current_state);
  ASSERT_NE(screen, nullptr);
  // The button pointer stays null until the screen is built, so the layout checks must wait for
  // it.
  ASSERT_TRUE(app.until([&] { return screen->shareButton != nullptr; }));

  const double W = game.stageW, H = game.stageH;
  EXPECT_DOUBLE_EQ(screen->backImg->width(), W);
  EXPECT_DOUBLE_EQ(screen->backImg->height(), H);
  EXPECT_FALSE(screen->backImg->touchable());
  EXPECT_NEAR(screen->title->x() + screen->title->width(), (1706.0 + 321.0) / 2048 * W, 1e-6);
  EXPECT_NEAR(screen->shareButton->x(), 0.29 * W, 1e-6);
  EXPECT_NEAR(screen->shareButton->y(), 0.10677 * H, 1e-6);
  // The string runs from the top of the screen into the button's top.
  EXPECT_EQ(screen->string->y(), 0);
  EXPECT_GT(screen->string->height(), screen->shareButton->y());
  EXPECT_LT(screen->string->height(), screen->shareButton->y() + screen->shareButton->height());

  // Counts are cumulative, so after tap 2 each event and the stored files must total 2; a second
  // share overwriting the first would fail.
  for (int tap = 1; tap <= 2; ++tap) {
    app.tap(*screen->shareButton);
    app.frames(3);
    EXPECT_EQ(app.count("perents", "shareButton"), tap);
    EXPECT_EQ(app.count("Share", "shareButton"), tap);
    EXPECT_EQ(sharesWritten(app.storage()), tap);
  }
  app.back();
  EXPECT_EQ(game.whichScreenMI, 0);
}

TEST(ParentsScreen, LeavingBeforeItsPicturesArriveIsHarmless) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  // A wait of 0 leaves before any frame has run on the screen.
  for (int wait : {0, 1, 2}) {
    game.changeState(Game::SCREENPARENTS);
    app.frames(wait);
    game.changeState(Game::MENU_STATE);
    app.frames(5);
    EXPECT_EQ(game.whichScreenMI, 0) << wait;
    EXPECT_EQ(game.current_state, nullptr);
  }
}
