// How the dialogs and the house adverts are drawn and touched.
#include <gtest/gtest.h>

#include "engine/Bitmap.h"
#include "engine/Button.h"
#include "engine/Stage.h"
#include "services_support.h"

using namespace servicetest;

namespace {

// The buttons of the dialog drawn on top, by their text.
std::shared_ptr<engine::Button> buttonOnTop(AppHarness& app, const std::string& text) {
  engine::Stage& stage = *app.runtime->engine->stage();
  auto top = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(stage.getChildAt(stage.numChildren() - 1));
  if (!top) return nullptr;
  for (int i = 0; i < top->numChildren(); ++i) {
    auto button = std::dynamic_pointer_cast<engine::Button>(top->getChildAt(i));
    if (button && button->text() == text) return button;
  }
  return nullptr;
}

// The summed colour of a small patch of the drawn frame.
long brightness(AppHarness& app, int cx, int cy) {
  auto bitmap = app.runtime->engine->drawToBitmap();
  long sum = 0;
  for (int y = cy - 3; y <= cy + 3; ++y)
    for (int x = cx - 20; x <= cx + 20; ++x) {
      const std::uint32_t p = bitmap.pixel(x, y);
      sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
    }
  return sum;
}

}  // namespace

TEST(ServicesDialogs, TheExitDialogIsOnTopTakesEveryTouchAndHasItsFirstButtonOnTheRight) {
  // The adverts come late, so the banner arrives while the dialog is open.
  AppHarness app(1024, 768, [](RuntimeOptions& o) {
    o.settings.set("ads.mode", "slow");
    o.settings.set("ads.delayMs", "3000");
  });
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  Menu& menu = *game.Menu_state;
  app.back();
  ASSERT_EQ(openTitles(game), std::vector<std::string>{kExitTitle});
  auto yes = buttonOnTop(app, "כן, להתראות בקרוב");
  auto no = buttonOnTop(app, "לא, המשיכו לשחק");
  ASSERT_TRUE(yes && no);
  EXPECT_GT(yes->getBounds(nullptr).x, no->getBounds(nullptr).x) << "the first button is on the right";
  EXPECT_EQ(yes->getBounds(nullptr).y, no->getBounds(nullptr).y);

  // The frame loop goes on under it; a touch on the menu below does nothing.
  bool fired = false;
  app.runtime->timers.after(4000, [&] { fired = true; });
  const int age = menu.nowAge;
  const int other = age == 5 ? 1 : age + 1;
  app.tap(*menu.ages[static_cast<std::size_t>(other - 1)]);
  app.frames(2);
  EXPECT_EQ(menu.nowAge, age);
  for (int k = 0; k < 4 && !app.runtime->adView->bannerVisible(); ++k) {
    app.runtime->steppedClock()->step(3500);
    app.frames(2);
  }
  ASSERT_TRUE(app.runtime->adView->bannerVisible());
  EXPECT_TRUE(fired);

  // The banner that came after the dialog is dimmed by it like everything else.
  const int bannerY = game.stageH - game.admobHeight / 2;
  const long dimmed = brightness(app, game.stageW / 2, bannerY);
  app.tap(*no);
  EXPECT_TRUE(game.dialogs().open().empty());
  EXPECT_TRUE(game.firstExit);
  const long clear = brightness(app, game.stageW / 2, bannerY);
  EXPECT_LT(dimmed, clear * 0.7);

  // A real tap on "yes" leaves.
  app.back();
  app.tap(*buttonOnTop(app, "כן, להתראות בקרוב"));
  EXPECT_TRUE(app.runtime->quitRequested());
}

TEST(ServicesDialogs, TheActionSheetListsItsChoicesInOrder) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  const std::vector<std::string> choices = {"שחקן אחד", "שני שחקנים", "שלושה שחקנים", "ארבעה שחקנים"};
  std::vector<int> chosen;
  for (int round = 0; round < 2; ++round) {
    game.dialogs().showActionSheet("כמה שחקנים?", choices, [&](int index) { chosen.push_back(index); });
    double lastY = -1;
    for (const auto& text : choices) {
      auto button = buttonOnTop(app, text);
      ASSERT_TRUE(button) << text;
      EXPECT_GT(button->getBounds(nullptr).y, lastY) << text;
      lastY = button->getBounds(nullptr).y;
    }
    if (round == 0) app.tap(*buttonOnTop(app, choices[2]));
    else app.back();
  }
  EXPECT_EQ(chosen, (std::vector<int>{2, -1}));
  EXPECT_TRUE(game.dialogs().open().empty());
}

TEST(ServicesDialogs, TheInterstitialCoversTheScreenAndClosesByItsButton) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  app.frames(3);
  passInterval(app);
  ASSERT_TRUE(game.interIsReady());
  game.showTheInter();
  app.frames(1);
  ASSERT_TRUE(interstitialShowing(app));
  // It takes the touches meant for the menu below, and draws (the whole picture is drawn).
  const int age = game.Menu_state->nowAge;
  app.tap(*game.Menu_state->ages[static_cast<std::size_t>(age == 5 ? 0 : age)]);
  EXPECT_EQ(game.Menu_state->nowAge, age);
  EXPECT_GT(app.runtime->engine->drawToBitmap().width(), 0);
  // An alert that opens over it is drawn above it and takes the back key first.
  bool closed = false;
  game.showSimpleAlert("Connection error", "try again", "OK", [&] { closed = true; });
  ASSERT_TRUE(buttonOnTop(app, "OK"));
  app.back();
  EXPECT_TRUE(closed);
  EXPECT_TRUE(interstitialShowing(app));
  // Its close button, in the top-right corner.
  app.tap(game.stageW - 0.09 * game.stageH * 0.8, 0.09 * game.stageH * 0.8);
  EXPECT_FALSE(interstitialShowing(app));
  app.frames(3);
  passInterval(app);
  EXPECT_TRUE(game.interIsReady()) << "a new one was loaded after the close";
}
