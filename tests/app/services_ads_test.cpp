// Advert pacing, the banner and its native stand-in, interstitial errors and the resume of a
// game after an advert.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/services/Adverts.h"
#include "services_support.h"

using namespace servicetest;

namespace {

std::function<void(RuntimeOptions&)> with(std::vector<std::pair<std::string, std::string>> settings) {
  return [settings](RuntimeOptions& o) {
    for (const auto& [key, value] : settings) o.settings.set(key, value);
  };
}

int requests(AppHarness& app, platform::AdKind kind) {
  const auto& all = static_cast<platform::LocalAdNetwork&>(*app.runtime->ads).requests();
  return static_cast<int>(std::count_if(all.begin(), all.end(), [kind](const auto& r) { return r.kind == kind; }));
}

AdView& view(AppHarness& app) { return *app.runtime->adView; }

}  // namespace

TEST(ServicesAds, PacingOnTheSteppedClock) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  app.frames(3);
  Game& game = app.game();
  auto& clock = *app.runtime->steppedClock();
  // Nothing until more than 80 s have passed since start-up, however often one asks.
  clock.step(80000 - (clock.nowMs() - game.timeCounter));
  EXPECT_FALSE(game.interIsReady());
  EXPECT_FALSE(game.interIsReady());
  clock.step(1);
  EXPECT_TRUE(game.interIsReady());
  EXPECT_FALSE(game.interIsReady()) << "a true answer restarts the interval at once";
  EXPECT_EQ(game.timeCounter, clock.nowMs());
  clock.step(80000);
  EXPECT_FALSE(game.interIsReady());
  clock.step(1);
  EXPECT_TRUE(game.interIsReady());
}

TEST(ServicesAds, WithAdvertsOffOrAbsentTheStripIsOnePixelAndNothingLoads) {
  for (const auto& settings : std::vector<std::vector<std::pair<std::string, std::string>>>{
           {{"enableAds", "false"}}, {{"ads.mode", "absent"}}}) {
    SCOPED_TRACE(settings[0].first);
    AppHarness app(1024, 768, with(settings));
    ASSERT_TRUE(app.startToMenu());
    app.frames(5);
    Game& game = app.game();
    EXPECT_EQ(game.admobHeight, 1);
    EXPECT_TRUE(static_cast<platform::LocalAdNetwork&>(*app.runtime->ads).requests().empty());
    passInterval(app, 500);
    EXPECT_FALSE(game.interIsReady());
    EXPECT_FALSE(view(app).bannerVisible() || view(app).nativeVisible());
    // The back key on the menu goes straight to the exit dialog.
    app.back();
    EXPECT_EQ(openTitles(game), std::vector<std::string>{kExitTitle});
  }
}

TEST(ServicesAds, ABannerErrorBringsANativeAdvertUntilABannerLoads) {
  // Portrait, so that the banner (its own shape) and the native strip differ in height.
  AppHarness app(400, 800,
                 with({{"ads.mode", "fail"}, {"ads.failOnly", "banner"}, {"ads.failFirst", "2"},
                       {"ads.bannerRefreshMs", "5000"}}));
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  ASSERT_TRUE(app.until([&] { return view(app).nativeVisible(); }));
  EXPECT_EQ(game.admobHeight, 80);
  EXPECT_FALSE(view(app).bannerVisible());
  EXPECT_EQ(app.count("Admob Err", "Error3"), 1);
  EXPECT_EQ(requests(app, platform::AdKind::Native), 1);

  // A second banner error while the native advert shows: the earlier one goes, a new one comes.
  app.runtime->steppedClock()->step(5000);
  ASSERT_TRUE(app.until([&] { return app.count("Admob Err") == 2; }));
  EXPECT_FALSE(view(app).nativeVisible()) << "the earlier native advert is destroyed first";
  ASSERT_TRUE(app.until([&] { return view(app).nativeVisible(); }));
  EXPECT_EQ(requests(app, platform::AdKind::Native), 2);
  EXPECT_EQ(game.admobHeight, 80);

  // A screen that hides the banner hides its stand-in too.
  {
    ScreenSlot series(Game::SERIES);
    game.changeState(Game::SERIES);
    current(app)->showsBannerAgain = true;
    EXPECT_FALSE(view(app).nativeVisible());
    game.changeState(0);
    EXPECT_TRUE(view(app).nativeVisible());
  }

  // The banner loads at last: the native advert goes and the banner takes the strip for good.
  app.runtime->steppedClock()->step(5000);
  ASSERT_TRUE(app.until([&] { return view(app).bannerVisible(); }));
  EXPECT_FALSE(view(app).nativeVisible());
  EXPECT_EQ(game.admobHeight, 63);  // 1280x200 at 400 wide
  for (int k = 0; k < 3; ++k) {
    app.runtime->steppedClock()->step(5000);
    app.frames(3);
  }
  EXPECT_EQ(requests(app, platform::AdKind::Native), 2);
  EXPECT_TRUE(view(app).bannerVisible());
  EXPECT_EQ(app.count("nativeAd"), 0);
}

TEST(ServicesAds, ABannerThatReloadsWhileAScreenHidItStaysHidden) {
  AppHarness app(1024, 768, with({{"ads.bannerRefreshMs", "3000"}}));
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  ASSERT_TRUE(app.until([&] { return view(app).bannerVisible(); }));
  EXPECT_EQ(game.admobHeight, 76);
  for (int id : {Game::SERIES, Game::RELAX, Game::STICKERSBOOK, Game::AIRHOCKY}) {
    SCOPED_TRACE(id);
    ScreenSlot slot(id);
    game.changeState(id);
    current(app)->showsBannerAgain = true;
    EXPECT_FALSE(view(app).bannerVisible());
    const int loads = requests(app, platform::AdKind::Banner);
    app.runtime->steppedClock()->step(3000);
    ASSERT_TRUE(app.until([&] { return requests(app, platform::AdKind::Banner) > loads; }));
    app.frames(3);
    EXPECT_FALSE(view(app).bannerVisible());
    app.tap(*game.home);
    EXPECT_TRUE(view(app).bannerVisible());
  }
}

TEST(ServicesAds, InterstitialErrorsAndANativeErrorAreReportedAndTwoReloadsMade) {
  AppHarness app(1024, 768, with({{"ads.mode", "fail"}}));
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  ASSERT_TRUE(app.until([&] { return app.count("AdmobInterErr") == 3; }));
  app.frames(60);
  EXPECT_EQ(app.count("AdmobInterErr", "Error3"), 3);
  EXPECT_EQ(requests(app, platform::AdKind::Interstitial), 3) << "the first load and two reloads";
  EXPECT_EQ(game.numberOfTry, 2);
  // The banner failed, then its native stand-in: the strip is empty.
  EXPECT_EQ(app.count("Admob Err", "Error3"), 1);
  EXPECT_EQ(app.count("nativeAd", "errorHandler: 3::No fill"), 1);
  EXPECT_EQ(game.admobHeight, 1);
  passInterval(app);
  EXPECT_FALSE(game.interIsReady());
}

TEST(ServicesAds, AClosingAdvertResumesTheScreenByItsRecordedId) {
  ScreenSlot puzzle(Game::PUZZLEGAME, Game::COMPLICATEDPUZZLES), dots(Game::CONNECTTHEDOTS),
      flying(Game::FLYINGLETTERS), colours(Game::PLAY_STATE);
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  app.frames(3);
  struct Row {
    int state, recorded;
    std::vector<std::string> whenShown, whenClosed;
  };
  for (const Row& row : std::vector<Row>{{Game::PUZZLEGAME, 43, {}, {"resume"}},
                                         {Game::CONNECTTHEDOTS, 12, {"startOver"}, {}},
                                         {Game::FLYINGLETTERS, 5, {}, {}}}) {
    SCOPED_TRACE(row.state);
    game.changeState(row.state);
    EXPECT_EQ(game.whichScreenMI, row.recorded);
    passInterval(app);
    ASSERT_TRUE(game.interIsReady());
    hookLog.clear();
    game.showTheInter();
    app.frames(1);
    EXPECT_EQ(hookLog, row.whenShown);
    hookLog.clear();
    app.back();  // the advert takes the back key; the screen stays
    app.frames(1);
    EXPECT_EQ(hookLog, row.whenClosed);
    EXPECT_NE(game.current_state, nullptr);
    app.frames(3);
    game.changeState(0);
  }
  // An advert shown on the way to the menu closes over the menu and resumes nothing.
  game.changeState(Game::PLAY_STATE);
  game.totalCounter = 1;
  passInterval(app);
  app.tap(*game.home);
  ASSERT_TRUE(interstitialShowing(app));
  hookLog.clear();
  view(app).closeInterstitial();
  app.frames(3);
  EXPECT_TRUE(hookLog.empty());
  // A new advert is loaded after each close.
  passInterval(app);
  EXPECT_TRUE(game.interIsReady());
}
