/*
 * Runs the local advert network through its normal, slow, fail and absent modes with a stepped
 * clock, so that no test waits in real time. Listeners append text to one event list and a fake
 * presenter logs drawing calls, which lets the tests compare exact sequences. Loads are answered
 * later, through timers and the task queue, so a test calls load, pumps, and then looks at the
 * events. Settings have to be in place before the network is made.
 */
#include <gtest/gtest.h>

#include "platform/services/Adverts.h"
#include "services_support.h"

using namespace platform;
using servicetest::LogCapture;
using servicetest::TempDir;

namespace {

// Records what the network asks to draw; closes an interstitial when the test says so.
class FakePresenter : public AdPresenter {
 public:
  void showBanner(const std::string& path, AdRect rect) override {
    calls.push_back("showBanner " + path);
    bannerRect = rect;
  }
  void hideBanner() override { calls.push_back("hideBanner"); }
  void showNative(const std::string& path, AdRect rect) override {
    calls.push_back("showNative " + path);
    nativeRect = rect;
  }
  void hideNative() override { calls.push_back("hideNative"); }
  void showInterstitial(const std::string& path, std::function<void()> onClose) override {
    calls.push_back("showInterstitial " + path);
    // Kept rather than called, so the test decides when the interstitial closes and can call it
    // twice.
    close = std::move(onClose);
  }
  // Logged apart from the drawing calls, so the exact comparisons of calls are not disturbed by
  // releases.
  void release(const std::string& path) override { released.push_back(path); }
  std::vector<std::string> calls;
  std::vector<std::string> released;  // prepared pictures let go
  AdRect bannerRect, nativeRect;
  std::function<void()> close;
};

// Member order matters: assets is built from assetsDir, and timers from clock. The network works
// with references to these members and the listeners capture this, so the fixture must outlive the
// network and its adverts. The tests declare it first, which destroys it last.
struct AdFixture {
  TempDir assetsDir;
  AssetFolder assets{assetsDir.path()};
  Settings settings;
  SteppedClock clock;
  Timers timers{clock};
  TaskQueue queue;
  std::shared_ptr<FakePresenter> presenter = std::make_shared<FakePresenter>();
  std::vector<std::string> events;

  AdFixture() {
    for (const char* name : {"banner.png", "native.png", "interstitial.png", "interstitial_land.png"}) {
      servicetest::writeFile(assetsDir.path() / "houseAds" / name, "png");
    }
  }
  std::unique_ptr<LocalAdNetwork> make() {
    auto n = std::make_unique<LocalAdNetwork>(settings, queue, timers, &assets);
    n->setPresenter(presenter);
    n->setScreenSize(2048, 1536);
    return n;
  }
  // One frame's worth of main-thread work.
  void pump(double ms = 16) {
    // The clock moves first so that timers see the new time, and the queue runs last so that work
    // posted by a timer is done in the same pump.
    clock.step(ms);
    timers.advance();
    queue.runPending();
  }
  // Leaves "initialised" as the first event, which the later event counts include.
  void initialise(LocalAdNetwork& n) {
    n.initialise([this] { events.push_back("initialised"); });
    pump();
    AdRequestConfiguration config;
    config.testDevices = {"test-device"};
    n.setRequestConfiguration(config);
  }
  BannerListener banner() {
    return {[this](int h) { events.push_back("banner loaded " + std::to_string(h)); },
            [this](const AdError& e) { events.push_back("banner failed " + std::to_string(e.code) + " " + e.message); }};
  }
  InterstitialListener interstitial() {
    return {[this] { events.push_back("inter loaded"); },
            [this](const AdError& e) { events.push_back("inter error " + std::to_string(e.code) + " " + e.message); },
            [this] { events.push_back("inter shown"); }, [this] { events.push_back("inter dismissed"); }};
  }
  NativeListener native() {
    return {[this] { events.push_back("native loaded"); },
            [this](const AdError& e) { events.push_back("native failed " + std::to_string(e.code)); }};
  }
  // The last number, 153, is the banner height that comes back in the "banner loaded 153" event.
  BannerOptions bannerOptions() const { return {"house-banner-android-1", 2048, 1536, 153}; }
};

// A failed ASSERT leaves only this helper, not the calling test. The count covers loads that went
// on to fail as well as those that were filled.
void expectAllChildDirected(const LocalAdNetwork& n, std::size_t count) {
  ASSERT_EQ(n.requests().size(), count);
  for (const auto& r : n.requests()) EXPECT_TRUE(r.childDirected) << r.unitId;
}

}  // namespace

TEST(AdNetwork, NormalModeServesHouseAdvertsInOrder) {
  AdFixture f;
  auto network = f.make();
  EXPECT_TRUE(network->supported());
  network->initialise([&] { f.events.push_back("initialised"); });
  EXPECT_TRUE(f.events.empty()) << "never inside the call";
  f.pump();
  EXPECT_EQ(f.events, std::vector<std::string>{"initialised"});
  AdRequestConfiguration config;
  config.testDevices = {"test-device"};
  network->setRequestConfiguration(config);

  auto banner = network->createBanner(f.bannerOptions(), f.banner());
  auto inter = network->createInterstitial("house-interstitial-android", f.interstitial());
  banner->load();
  inter->load();
  EXPECT_FALSE(banner->loaded());
  f.pump();
  EXPECT_EQ(f.events, (std::vector<std::string>{"initialised", "banner loaded 153", "inter loaded"}));
  EXPECT_TRUE(f.presenter->calls.empty()) << "a banner shows only when asked";
  // The width follows from the height: 1280 x 153 / 200 = 979.2, cut to 979. The left edge is
  // (2048 - 979) / 2 = 534.5, cut to 534, and the top is 1536 - 153 = 1383.
  banner->show();
  // 1280x200 scaled to 153 high, centred on the bottom edge.
  EXPECT_EQ(f.presenter->bannerRect, (AdRect{534, 1383, 979, 153}));
  banner->hide();
  banner->show();

  ASSERT_TRUE(inter->loaded());
  f.events.clear();
  // Showing uses up the loaded interstitial at once, before any event arrives, so it has to be
  // loaded again before the next show.
  inter->show();
  EXPECT_FALSE(inter->loaded());
  f.pump();
  EXPECT_EQ(f.events, std::vector<std::string>{"inter shown"});
  ASSERT_TRUE(f.presenter->close);
  f.presenter->close();
  f.presenter->close();  // the back key and the close button both: one dismissal
  f.pump();
  EXPECT_EQ(f.events, (std::vector<std::string>{"inter shown", "inter dismissed"}));

  // A presenter that closes at once still gets shown before dismissed; portrait picks its picture.
  f.events.clear();
  network->setScreenSize(1080, 2340);
  inter->load();
  f.pump();
  inter->show();
  f.presenter->close();
  f.pump();
  EXPECT_EQ(f.events, (std::vector<std::string>{"inter loaded", "inter shown", "inter dismissed"}));

  f.events.clear();
  auto native = network->createNative("house-native-android", f.native());
  native->load();
  f.pump();
  // The picture keeps its 4:1 shape inside the given area: 154 high makes it 616 wide, centred at
  // (2048 - 616) / 2 = 716.
  native->show({0, 1382, 2048, 154});
  native->setVisible(false);
  native->setVisible(true);
  EXPECT_TRUE(f.presenter->released.empty()) << "a hidden advert may show again";
  native->destroy();
  EXPECT_EQ(f.presenter->released, std::vector<std::string>{"GeneralAssets/houseAds/native.png"});
  native->setVisible(true);  // dead: nothing
  EXPECT_EQ(f.events, std::vector<std::string>{"native loaded"});
  EXPECT_EQ(f.presenter->nativeRect, (AdRect{716, 1382, 616, 154}));

  // The last hideNative comes from destroy; the setVisible call after it adds nothing.
  EXPECT_EQ(f.presenter->calls,
            (std::vector<std::string>{"showBanner GeneralAssets/houseAds/banner.png", "hideBanner",
                                      "showBanner GeneralAssets/houseAds/banner.png",
                                      "showInterstitial GeneralAssets/houseAds/interstitial_land.png",
                                      "showInterstitial GeneralAssets/houseAds/interstitial.png",
                                      "showNative GeneralAssets/houseAds/native.png", "hideNative",
                                      "showNative GeneralAssets/houseAds/native.png", "hideNative"}));
  // One banner load, two interstitial loads and one native load make four requests.
  expectAllChildDirected(*network, 4);
  EXPECT_EQ(network->requests()[0].testDevices, std::vector<std::string>{"test-device"});
}

TEST(AdNetwork, SlowModeAnswersAfterTheDelayOnTheAppClock) {
  AdFixture f;
  f.settings.set("ads.mode", "slow");
  f.settings.set("ads.delayMs", "500");
  auto network = f.make();
  network->initialise([&] { f.events.push_back("initialised"); });
  // Initialising waits for the delay too: nothing at 499 ms, done at 500.
  f.pump(499);
  EXPECT_FALSE(network->initialised());
  f.pump(1);
  EXPECT_EQ(f.events, std::vector<std::string>{"initialised"});

  auto banner = network->createBanner(f.bannerOptions(), f.banner());
  auto inter = network->createInterstitial("house-interstitial-android", f.interstitial());
  banner->show();  // asked before it loaded: it appears once it has
  banner->load();
  f.pump(250);
  // This load starts 250 ms after the banner's and keeps its own deadline. The banner answers
  // after 250 + 249 + 1 = 500 ms, and the interstitial after 249 + 1 + 249 + 1 = 500 ms from its
  // own start.
  inter->load();
  f.pump(249);
  EXPECT_EQ(f.events.size(), 1u);
  f.pump(1);
  EXPECT_EQ(f.events.back(), "banner loaded 153");
  EXPECT_EQ(f.presenter->calls, std::vector<std::string>{"showBanner GeneralAssets/houseAds/banner.png"});
  f.pump(249);
  EXPECT_FALSE(inter->loaded());
  f.pump(1);
  EXPECT_TRUE(inter->loaded());
  // Showing and closing do not wait.
  inter->show();
  f.presenter->close();
  // Drains the queue without stepping the clock, so the shown and dismissed events cannot depend
  // on the delay.
  f.queue.runPending();
  EXPECT_EQ(f.events, (std::vector<std::string>{"initialised", "banner loaded 153", "inter loaded", "inter shown",
                                                "inter dismissed"}));
  expectAllChildDirected(*network, 2);
}

TEST(AdNetwork, FailAndAbsentModesReportErrorsAndShowNothing) {
  {
    AdFixture f;
    f.settings.set("ads.mode", "fail");
    f.settings.set("ads.failCode", "2");
    auto network = f.make();
    f.initialise(*network);
    auto banner = network->createBanner(f.bannerOptions(), f.banner());
    auto inter = network->createInterstitial("house-interstitial-android", f.interstitial());
    auto native = network->createNative("house-native-android", f.native());
    banner->load();
    inter->load();
    native->load();
    f.pump();
    EXPECT_EQ(f.events, (std::vector<std::string>{"initialised", "banner failed 2 Network error",
                                                  "inter error 2 Network error", "native failed 2"}));
    // Showing an advert that failed to load must neither draw nor raise an event, so the count
    // stays at four: one initialised and three failures.
    banner->show();
    inter->show();
    native->show({0, 1382, 2048, 154});
    f.pump();
    EXPECT_TRUE(f.presenter->calls.empty());
    EXPECT_EQ(f.events.size(), 4u);
    expectAllChildDirected(*network, 3);
  }
  {
    AdFixture f;
    f.settings.set("ads.mode", "absent");
    auto network = f.make();
    EXPECT_FALSE(network->supported());
    network->initialise([&] { f.events.push_back("initialised"); });
    // Ten seconds on the stepped clock, so a callback that was merely late would turn up.
    for (int k = 0; k < 10; ++k) f.pump(1000);
    EXPECT_TRUE(f.events.empty()) << "an absent network never initialises";
    auto inter = network->createInterstitial("house-interstitial-android", f.interstitial());
    // A load still gets an answer in absent mode: an error with code 0, not silence.
    inter->load();
    f.pump();
    EXPECT_EQ(f.events, std::vector<std::string>{"inter error 0 Adverts are unavailable"});
  }
}

TEST(AdNetwork, MissingPicturesAndDroppedAdvertsAreHandled) {
  AdFixture f;
  std::filesystem::remove(f.assetsDir.path() / "houseAds" / "banner.png");
  auto network = f.make();
  f.initialise(*network);
  // Starts after initialising, so the single line expected below belongs to the failed banner
  // load.
  LogCapture log;
  auto banner = network->createBanner(f.bannerOptions(), f.banner());
  banner->load();
  f.pump();
  EXPECT_EQ(f.events.back(), "banner failed 3 No fill");
  EXPECT_EQ(log.lines.size(), 1u);

  // An advert dropped, or loaded again, before its answer answers no more.
  auto dropped = network->createInterstitial("house-interstitial-android", f.interstitial());
  dropped->load();
  dropped.reset();
  auto twice = network->createNative("house-native-android", f.native());
  // The second load replaces the first, which leaves one "native loaded" event instead of two.
  twice->load();
  twice->load();
  f.pump();
  EXPECT_EQ(f.events, (std::vector<std::string>{"initialised", "banner failed 3 No fill", "native loaded"}));

  // An older native advert going away never hides the newer one.
  auto newer = network->createNative("house-native-android", f.native());
  newer->load();
  f.pump();
  // Both adverts use the same picture, and the newer one takes over the display. Destroying the
  // older must therefore neither hide nor release it; that happens once the newer one goes.
  twice->show({0, 1382, 2048, 154});
  newer->show({0, 1382, 2048, 154});
  f.presenter->released.clear();
  twice->destroy();
  twice.reset();
  EXPECT_EQ(f.presenter->calls.back(), "showNative GeneralAssets/houseAds/native.png");
  EXPECT_TRUE(f.presenter->released.empty()) << "the newer advert still shows the picture";
  newer.reset();
  EXPECT_EQ(f.presenter->calls.back(), "hideNative");
  EXPECT_EQ(f.presenter->released, std::vector<std::string>{"GeneralAssets/houseAds/native.png"});

  // A load before the configuration is set is tagged child-directed all the same.
  AdFixture g;
  auto early = g.make();
  // An empty callback is accepted here.
  early->initialise({});
  g.pump();
  auto b = early->createBanner(g.bannerOptions(), g.banner());
  b->load();
  // Checked before any pump, because the request is recorded when load is called and not when it
  // is answered.
  expectAllChildDirected(*early, 1);
}

TEST(AdNetwork, UnitsComeFromTheSettingsPerPlatform) {
  Settings settings;
  // Names are trimmed and empty entries dropped, so this list yields just "one" and "two". The
  // unit names below are defaults, as nothing else is set.
  settings.set("ads.testDevices", " one, two ,,");
  AdUnits android = adUnitsFromSettings(settings, false);
  EXPECT_EQ(android.banners, (std::vector<std::string>{"house-banner-android-1", "house-banner-android-2"}));
  EXPECT_EQ(android.interstitial, "house-interstitial-android");
  EXPECT_EQ(android.native, "house-native-android");
  EXPECT_EQ(android.testDevices, (std::vector<std::string>{"one", "two"}));
  AdUnits ios = adUnitsFromSettings(settings, true);
  EXPECT_EQ(ios.banners, std::vector<std::string>{"house-banner-ios"});
  EXPECT_EQ(ios.interstitial, "house-interstitial-ios");
  EXPECT_EQ(ios.native, "house-native-ios");
}

// Here failOnly limits failures to banners, failFirst lets loads through after two failures, and
// bannerRefreshMs loads the banner again 1000 ms after each answer, failed or not.
TEST(AdNetwork, FailModeCanSpareKindsAndLetLaterLoadsThroughAndBannersRefresh) {
  AdFixture f;
  f.settings.set("ads.mode", "fail");
  f.settings.set("ads.failOnly", "banner, kite");
  f.settings.set("ads.failFirst", "2");
  f.settings.set("ads.bannerRefreshMs", "1000");
  LogCapture log;
  auto network = f.make();
  // Making the network already reads the settings, so the capture has to exist before it to see
  // the line about "kite".
  EXPECT_EQ(log.lines.size(), 1u) << "an unknown kind is named once";
  f.initialise(*network);
  auto banner = network->createBanner(f.bannerOptions(), f.banner());
  auto inter = network->createInterstitial("house-interstitial-android", f.interstitial());
  auto native = network->createNative("house-native-android", f.native());
  banner->show();
  banner->load();
  inter->load();
  native->load();
  f.pump();
  EXPECT_EQ(f.events, (std::vector<std::string>{"initialised", "banner failed 3 No fill", "inter loaded",
                                                "native loaded"}));
  // The refreshes: one more failure, then the banner comes, and goes on refreshing.
  f.pump(999);
  EXPECT_EQ(f.events.size(), 4u);
  // Completes the 1000 ms since the first failure, which brings the second and last one. The next
  // two pumps each bring a loaded banner.
  f.pump(1);
  f.pump(1000);
  f.pump(1000);
  EXPECT_EQ(std::vector<std::string>(f.events.begin() + 4, f.events.end()),
            (std::vector<std::string>{"banner failed 3 No fill", "banner loaded 153", "banner loaded 153"}));
  // The banner was asked to show before it loaded, so its first successful load draws it; the
  // refresh after that does not call showBanner again.
  EXPECT_EQ(f.presenter->calls, std::vector<std::string>{"showBanner GeneralAssets/houseAds/banner.png"});
  // A load of the app's own replaces the waiting refresh; a dropped banner refreshes no more.
  banner->load();
  f.pump(500);
  EXPECT_EQ(f.events.size(), 8u);
  f.pump(500);
  EXPECT_EQ(f.events.size(), 8u);
  f.pump(500);
  EXPECT_EQ(f.events.size(), 9u);
  // Dropping the banner hides it and cancels its refresh, so five more seconds add no event.
  banner.reset();
  for (int k = 0; k < 5; ++k) f.pump(1000);
  EXPECT_EQ(f.events.size(), 9u);
  EXPECT_EQ(f.presenter->calls.back(), "hideBanner");
}
