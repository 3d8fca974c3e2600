// The home button, the back key, deactivation and the way out of the app.
#include <gtest/gtest.h>

#include "engine/AnimationClock.h"
#include "engine/Quad.h"
#include "engine/Tween.h"
#include "managers/PlayGenericSound.h"
#include "platform/services/ReviewPrompter.h"
#include "services_support.h"

using namespace servicetest;

namespace {

std::vector<std::string> texts(AppHarness& app, const std::string& event) {
  std::vector<std::string> out;
  for (const auto& r : app.analytics())
    if (r.event == event) out.push_back(r.params.at("theEvent"));
  return out;
}

const std::vector<std::string> kExitButtons = {"כן, להתראות בקרוב", "לא, המשיכו לשחק"};

}  // namespace

TEST(ServicesExit, BackOnTheMenuGoesThroughAnAdvertOrTheExitDialog) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  app.frames(3);

  // First press, no advert due yet: the exit dialog.
  app.back();
  ASSERT_EQ(openTitles(game), std::vector<std::string>{kExitTitle});
  EXPECT_EQ(game.dialogs().open()[0].message, "תודה ששיחקתם בניצי!\n\nתרצו לצאת כעת?");
  EXPECT_EQ(game.dialogs().open()[0].buttons, kExitButtons);
  EXPECT_FALSE(game.firstExit);
  // The back key on the dialog is a close other than "yes": the child stays.
  app.back();
  EXPECT_TRUE(game.dialogs().open().empty());
  EXPECT_TRUE(game.firstExit);
  EXPECT_FALSE(app.runtime->quitRequested());

  // A first press with an advert due shows the advert and nothing else; the back key closes it.
  passInterval(app);
  app.back();
  EXPECT_TRUE(interstitialShowing(app));
  EXPECT_TRUE(game.dialogs().open().empty());
  app.back();
  EXPECT_FALSE(interstitialShowing(app));
  EXPECT_EQ(game.whichScreenMI, 0);
  app.frames(3);

  // A later press opens the dialog without asking for an advert, even with one due.
  passInterval(app);
  const double clock = game.timeCounter;
  app.back();
  EXPECT_EQ(openTitles(game), std::vector<std::string>{kExitTitle});
  EXPECT_EQ(game.timeCounter, clock);
  EXPECT_FALSE(interstitialShowing(app));

  // "No, go on playing" makes the next press a first press again: the advert comes.
  ASSERT_TRUE(game.dialogs().choose(1));
  EXPECT_TRUE(game.firstExit);
  const double stayedAt = game.cancelTime;
  EXPECT_EQ(stayedAt, app.runtime->clock().nowMs());
  app.back();
  EXPECT_TRUE(interstitialShowing(app));
  app.back();
  app.frames(3);

  // "Yes, see you soon" 30 seconds later: the seconds since the stay, then quit.
  app.runtime->steppedClock()->step(30000);
  app.back();
  ASSERT_EQ(openTitles(game), std::vector<std::string>{kExitTitle});
  const double seconds = (app.runtime->clock().nowMs() - stayedAt) * 0.001;
  ASSERT_TRUE(game.dialogs().choose(0));
  EXPECT_TRUE(app.runtime->quitRequested());
  auto sent = texts(app, "exit");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].find_first_not_of("0123456789."), std::string::npos) << sent[0];
  EXPECT_NEAR(std::stod(sent[0]), seconds, 1e-9);
  EXPECT_GT(seconds, 30);
}

TEST(ServicesExit, YesWithoutAnEarlierStaySendsZeroAndALongStayStaysPlainDecimals) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  app.back();
  ASSERT_TRUE(game.dialogs().choose(0));
  EXPECT_EQ(texts(app, "exit"), std::vector<std::string>{"0"});
  EXPECT_TRUE(app.runtime->quitRequested());

  // Some 23 days away: still a plain decimal number.
  game.cancelTime = app.runtime->clock().nowMs();
  app.runtime->steppedClock()->step(2e9 + 250);
  game.exit();
  const std::string text = texts(app, "exit").back();
  EXPECT_EQ(text.find_first_not_of("0123456789."), std::string::npos) << text;
  EXPECT_NEAR(std::stod(text), 2000000.25, 1e-6);
}

TEST(ServicesExit, TheReviewOfferComesOncePerSevenHundredSecondsWhenItsConditionsHold) {
  AppHarness app(1024, 768, [](RuntimeOptions& o) { o.settings.set("enableAds", "false"); });
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  auto& review = *app.runtime->review;
  for (int k = 0; k < 5; ++k) {
    review.reportLaunch();
    review.reportSignificantEvent();
  }
  ASSERT_TRUE(review.conditionsMet());

  // Not before 700 seconds of run time.
  app.runtime->steppedClock()->step(690000);
  app.back();
  EXPECT_EQ(openTitles(game), std::vector<std::string>{kExitTitle});
  game.dialogs().choose(1);

  app.runtime->steppedClock()->step(11000);
  const double offeredAt = app.runtime->clock().nowMs();
  app.back();
  ASSERT_EQ(openTitles(game), std::vector<std::string>{kReviewTitle});
  EXPECT_EQ(game.dialogs().open()[0].message, "נשמח לשמוע את דעתכם!\n\nספרו לנו על החוויה שלכם מהמשחק.");
  EXPECT_EQ(game.dialogs().open()[0].buttons, (std::vector<std::string>{"כתבו ביקרות", "בפעם אחרת"}));
  EXPECT_EQ(texts(app, "Review_From_Exit"), std::vector<std::string>{"showAlertMessage"});

  // "Later": the next press is a first press, but the next offer waits 700 s from this one.
  game.dialogs().choose(1);
  EXPECT_TRUE(game.firstExit);
  EXPECT_EQ(game.timeFromStartGame, offeredAt);
  app.back();
  EXPECT_EQ(openTitles(game), std::vector<std::string>{kExitTitle});
  game.dialogs().choose(1);
  app.runtime->steppedClock()->step(700001);
  app.back();
  ASSERT_EQ(openTitles(game), std::vector<std::string>{kReviewTitle});

  // "Write a review" opens the store's review page; the next press opens the exit dialog.
  game.dialogs().choose(0);
  EXPECT_EQ(texts(app, "Review_From_Exit"),
            (std::vector<std::string>{"showAlertMessage", "showAlertMessage", "Review"}));
  auto& prompter = static_cast<platform::LocalReviewPrompter&>(review);
  EXPECT_EQ(prompter.openedUrls().size(), 1u);
  EXPECT_FALSE(game.firstExit);
  app.back();
  EXPECT_EQ(openTitles(game), std::vector<std::string>{kExitTitle});
}

TEST(ServicesExit, HomeAndBackByScreen) {
  std::vector<std::unique_ptr<ScreenSlot>> slots;
  for (int id : {1, 2, 3, 8, 25, 29}) slots.push_back(std::make_unique<ScreenSlot>(id));
  slots.push_back(std::make_unique<ScreenSlot>(4, -1));  // records its id only after a load
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  app.frames(3);

  struct Row {
    const char* what;
    int state, counter;
    bool home, picture, panel;
    bool advert, stays;
    std::vector<std::string> hooks;  // besides the screen's destroy
    bool soundGoesOn;                // for a screen that stays
    const char* shapes;              // the "SHAPES" text sent, or none
  };
  const std::vector<Row> rows = {
      {"colours, nothing done: no advert asked", 1, 0, true, false, false, false, false, {}, false, nullptr},
      {"colours after a success", 1, 1, true, false, false, true, false, {}, false, nullptr},
      {"letters, back after two", 2, 2, false, false, false, false, false, {}, false, nullptr},
      {"letters, back after three", 2, 3, false, false, false, true, false, {}, false, nullptr},
      {"shapes, home after three", 8, 3, true, false, false, true, false, {}, false, "3"},
      {"shapes, home after one", 8, 1, true, false, false, false, false, {}, false, "1"},
      {"shapes, back: no event", 8, 3, false, false, false, true, false, {}, false, nullptr},
      {"another game never shows one", 3, 9, true, false, false, false, false, {}, false, nullptr},
      {"stereogram, home on the picture", 25, 0, true, true, false, false, true, {"hideStereoImage", "showButtons"},
       false, nullptr},
      {"stereogram, back on the picture", 25, 0, false, true, false, false, true, {"hideStereoImage"}, true, nullptr},
      {"stereogram, home without it", 25, 0, true, false, false, true, false, {}, false, nullptr},
      {"stereogram, back without it", 25, 0, false, false, false, true, false, {}, false, nullptr},
      {"planner, home with settings open", 29, 0, true, false, true, false, true, {"openCloseSettingsNow"}, true,
       nullptr},
      {"planner, back with settings open", 29, 0, false, false, true, false, true, {"openCloseSettingsNow"}, true,
       nullptr},
      {"planner, back with settings closed", 29, 9, false, false, false, false, false, {}, false, nullptr},
      {"before its id: home returns to the menu", 4, 9, true, false, false, false, false, {}, false, nullptr},
      // Last: the menu's first press with an advert due shows it over the screen.
      {"before its id: back runs the menu's exit flow", 4, 9, false, false, false, true, true, {}, true, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    game.changeState(row.state);
    HookScreen* screen = current(app);
    ASSERT_NE(screen, nullptr);
    screen->pictureShown = row.picture;
    screen->panelOpen = row.panel;
    game.totalCounter = row.counter;
    passInterval(app);
    bool soundEnded = false;
    game.playSound->PlaySoundNowWithFuncBack("endLevel", [&] { soundEnded = true; });
    ASSERT_TRUE(app.runtime->audio.playing(game.playSound->soundChannelFB));
    hookLog.clear();
    const int shapesBefore = app.count("SHAPES");
    const double clock = game.timeCounter;

    if (row.home) app.tap(*game.home);
    else app.back();

    EXPECT_EQ(interstitialShowing(app), row.advert);
    EXPECT_EQ(game.timeCounter != clock, row.advert) << "the advert clock restarts only for a shown advert";
    std::vector<std::string> hooks = row.hooks;
    if (!row.stays) hooks.push_back("destroy");
    EXPECT_EQ(hookLog, hooks);
    if (row.stays) {
      EXPECT_EQ(current(app), screen);
      EXPECT_EQ(app.runtime->audio.playing(game.playSound->soundChannelFB), row.soundGoesOn);
      EXPECT_FALSE(soundEnded);
    } else {
      EXPECT_EQ(game.current_state, nullptr);
      EXPECT_EQ(game.whichScreenMI, 0);
      EXPECT_TRUE(soundEnded) << "leaving stops the callback sound and runs its function";
    }
    EXPECT_EQ(app.count("SHAPES") - shapesBefore, row.shapes ? 1 : 0);
    if (row.shapes) {
      EXPECT_EQ(app.count("SHAPES", row.shapes), 1);
    }
    if (row.advert) {
      app.runtime->adView->closeInterstitial();
      app.frames(3);
    }
    if (row.stays) game.changeState(0);
    game.dialogs().backKey();
  }
  EXPECT_FALSE(game.firstExit) << "the last row went through the menu's first press";
}

TEST(ServicesExit, DeactivationStopsEverySoundInOrderButNotOnThePlanner) {
  ScreenSlot letters(2), planner(29);
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  PlayGenericSound& sound = *game.playSound;
  platform::Audio& audio = app.runtime->audio;

  std::vector<bool> atCallback;  // main and background busy when the pending function ran
  auto playAll = [&] {
    sound.PlaySoundNow("winGame");
    sound.PlayBackGroundSound("winGame");
    app.frames(2);
    sound.PlaySoundNowWithFuncBack("endLevel", [&] { atCallback = {sound.mainBusy(), sound.backgroundBusy()}; });
    ASSERT_TRUE(sound.mainBusy() && sound.callbackBusy() && sound.backgroundBusy());
  };

  game.changeState(2);
  current(app)->stream = true;
  playAll();
  auto& clock = app.runtime->engine->clock();
  auto quad = std::make_shared<engine::Quad>(4, 4);
  clock.tween(quad, 5.0)->animate("x", 100);
  ASSERT_GT(clock.size(), 0u);
  hookLog.clear();
  app.runtime->onDeactivate();
  EXPECT_EQ(atCallback, (std::vector<bool>{false, true})) << "main, then callback, then background";
  EXPECT_FALSE(sound.mainBusy() || sound.callbackBusy() || sound.backgroundBusy());
  EXPECT_FALSE(audio.playing(sound.soundChannel) || audio.playing(sound.soundChannelFB));
  EXPECT_EQ(clock.size(), 0u) << "the letters' animations are dropped";
  EXPECT_EQ(hookLog, std::vector<std::string>{"dropLetterStream"});
  app.runtime->onActivate();
  EXPECT_EQ(hookLog, (std::vector<std::string>{"dropLetterStream", "comeBack"}));

  // Before the board is built there is no stream to drop, and none is built on coming back.
  current(app)->stream = false;
  hookLog.clear();
  app.runtime->onDeactivate();
  app.runtime->onActivate();
  EXPECT_EQ(hookLog, std::vector<std::string>{"dropLetterStream"});

  // The morning planner's music plays on in the background.
  game.changeState(29);
  atCallback.clear();
  playAll();
  app.runtime->onDeactivate();
  EXPECT_TRUE(atCallback.empty());
  EXPECT_TRUE(sound.mainBusy() && sound.callbackBusy() && sound.backgroundBusy());
  EXPECT_TRUE(audio.playing(sound.soundChannelFB));
  app.runtime->onActivate();
}
