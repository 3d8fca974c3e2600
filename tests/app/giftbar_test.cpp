#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AppHarness.h"
#include "Objects/SaveRetriveLocalStorage.h"
#include "Objects/stickerBookBoxParameters.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "platform/Files.h"
#include "states/Menu.h"

namespace {
double shownValue(Menu& menu) { return menu.bar->width() / menu.barFullW; }

// Leaves the menu for a screen of its own and comes back, as the home button does.
void awayAndBack(AppHarness& app, int frames) {
  app.game().changeState(Game::SCREENPARENTS);
  app.frames(frames);
  app.game().changeState(Game::MENU_STATE);
}
}  // namespace

TEST(GiftBar, GrowsOnlyAwayAndShowsOnlyGainsAboveTheStep) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  Menu& menu = *game.Menu_state;
  EXPECT_NEAR(shownValue(menu), 0.35, 1e-6);
  EXPECT_FALSE(game.rt->readObjectNumber("barWidth"));
  EXPECT_GE(menu.barRandomProgress, 0);
  EXPECT_LT(menu.barRandomProgress, 0.00004);

  // Growth only while hidden, by the same step every frame.
  app.frames(50);
  EXPECT_DOUBLE_EQ(*game.giftBarProgressContinue, 0.35);
  awayAndBack(app, 100);
  EXPECT_NEAR(*game.giftBarProgressContinue, 0.35 + 100 * (0.000022 + menu.barRandomProgress), 1e-9);

  // A small gain shows nothing and is not stored; exactly the step is still too small.
  app.frames(200);
  EXPECT_NEAR(shownValue(menu), 0.35, 1e-6);
  game.giftBarProgressContinue = 0.35 + 0.15;
  awayAndBack(app, 0);
  app.frames(200);
  EXPECT_NEAR(shownValue(menu), 0.35, 1e-6);
  EXPECT_DOUBLE_EQ(game.giftBarProgress, 0.35);
  EXPECT_FALSE(game.rt->readObjectNumber("barWidth"));

  // Any further gain moves the bar over two seconds and stores the value at the end.
  game.giftBarProgressContinue = 0.5001;
  awayAndBack(app, 0);
  EXPECT_DOUBLE_EQ(game.giftBarProgress, 0.5001);
  app.frames(60);
  EXPECT_GT(shownValue(menu), 0.36);
  EXPECT_LT(shownValue(menu), 0.5);
  EXPECT_FALSE(game.rt->readObjectNumber("barWidth"));
  app.frames(65);
  EXPECT_NEAR(shownValue(menu), 0.5001, 1e-6);
  EXPECT_DOUBLE_EQ(game.rt->readObjectNumber("barWidth"), 0.5001);
  EXPECT_FALSE(menu.swipeTheGift);
}

TEST(GiftBar, FullBarMakesTheGiftDueOnlyWhenTheFillEnds) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  Menu& menu = *game.Menu_state;
  const std::string category = "sticker Book Box " + game.analyticsRandomNumber;

  game.giftBarProgressContinue = 0.9915;
  awayAndBack(app, 0);
  app.frames(30);
  EXPECT_FALSE(menu.swipeTheGift);
  EXPECT_DOUBLE_EQ(game.giftBarProgress, 0.35) << "the shown value is kept until the box is emptied";
  // Opening the album before the fill ends gives no box.
  app.tap(*menu.stickerBookButton);
  EXPECT_EQ(game.whichScreenMI, Game::STICKERSBOOK);
  EXPECT_FALSE(game.gotPresent);
  EXPECT_EQ(app.count("screen_view", "stickerBook"), 1);
  game.changeState(Game::MENU_STATE);
  ASSERT_TRUE(app.until([&] { return menu.swipeTheGift; }, 200));
  EXPECT_DOUBLE_EQ(game.rt->readObjectNumber("barWidth"), 0.9915);
  EXPECT_EQ(app.count(category, "swipeTheGift"), 1);
  // No further check runs on return while the gift is due.
  awayAndBack(app, 10);
  app.frames(200);
  EXPECT_EQ(app.count(category, "swipeTheGift"), 1);

  // The icon slides out and back, then jumps home.
  const double home = menu.albumX;
  double furthest = home;
  bool cameHome = false;
  for (int i = 0; i < 200; ++i) {
    app.frames(1);
    furthest = std::max(furthest, menu.giftIcon->x());
    if (menu.giftIcon->x() == home) cameHome = true;
  }
  EXPECT_NEAR(furthest - home, menu.slideDistance + menu.slideStep, menu.slideStep + 1e-6);
  EXPECT_TRUE(cameHome);

  app.tap(*menu.stickerBookButton);
  EXPECT_TRUE(game.gotPresent);
}

TEST(GiftBar, StoredValuesAreReadIntoRange) {
  struct Case {
    const char* what;
    platform::amf3::Value stored;
    double shown;
    bool due;
  };
  const Case cases[] = {
      {"a due gift", 0.995, 0.995, true},
      {"a value above one", 7.0, 1.0, true},
      {"a value below the start", 0.1, 0.35, false},
      {"a negative value", -3.0, 0.35, false},
      {"not a number", std::numeric_limits<double>::quiet_NaN(), 0.35, false},
      {"a text", "full", 0.35, false},
  };
  for (const auto& c : cases) {
    AppHarness app;
    {
      platform::StorageFolder folder(app.storage());
      platform::amf3::Object object;
      object.members.emplace_back("value", c.stored);
      ASSERT_TRUE(folder.write("barWidth", platform::amf3::encode(platform::amf3::Value(object))));
    }
    ASSERT_TRUE(app.startToMenu());
    Game& game = app.game();
    Menu& menu = *game.Menu_state;
    EXPECT_NEAR(game.giftBarProgress, c.shown, 1e-9) << c.what;
    EXPECT_NEAR(*game.giftBarProgressContinue, c.shown, 1e-9) << c.what;
    EXPECT_NEAR(shownValue(menu), c.shown, 1e-6) << c.what;
    EXPECT_EQ(menu.swipeTheGift, c.due) << c.what;
    if (c.due) {
      // Due at once: the icon slides, and no fill runs on the first return.
      app.frames(5);
      EXPECT_GT(menu.giftIcon->x(), menu.albumX) << c.what;
    }
  }
}

TEST(GiftBar, EmptiedBoxesResetTheBarAndCycleTheKinds) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  Menu& menu = *game.Menu_state;
  const char* expected[] = {"blue", "orange", "green", "green", "blue", "green", "orange", "green", "blue"};
  EXPECT_EQ(giftBoxKind(game.gifts[0]).name, "green");
  for (const char* kind : expected) {
    menu.swipeTheGift = true;
    game.gotPresent = true;
    game.giftBarProgress = 0.999;
    game.giftBarProgressContinue = 0.999;
    menu.giftIcon->setX(menu.albumX + 10);
    menu.resetBarAndGiftBox();
    EXPECT_EQ(giftBoxKind(game.gifts[static_cast<std::size_t>(game.giftsIndex)]).name, kind);
    EXPECT_EQ(game.rt->readObject("giftsIndex"), game.giftsIndex);
  }
  EXPECT_FALSE(menu.swipeTheGift);
  EXPECT_FALSE(game.gotPresent);
  EXPECT_DOUBLE_EQ(game.giftBarProgress, 0.35);
  EXPECT_DOUBLE_EQ(*game.giftBarProgressContinue, 0.35);
  EXPECT_DOUBLE_EQ(game.rt->readObjectNumber("barWidth"), 0.35);
  EXPECT_NEAR(shownValue(menu), 0.35, 1e-6);
  EXPECT_EQ(menu.giftIcon->x(), menu.albumX);
  EXPECT_LT(menu.barRandomProgress, 0.00001);

  // A finished album stops the growth for good.
  game.albumFinished = true;
  awayAndBack(app, 100);
  EXPECT_DOUBLE_EQ(*game.giftBarProgressContinue, 0.35);
}
