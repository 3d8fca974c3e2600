// Adverts: the banner and its native fallback, interstitials, their pacing and the resume of a
// game after one closes.
#include "MainP/Game.h"
#include "MainP/StateTable.h"
#include "Runtime.h"
#include "interfaces/ScreenHooks.h"
#include "platform/Random.h"
#include "platform/services/Adverts.h"
#include "platform/services/Analytics.h"
#include "platform/services/ReviewPrompter.h"

namespace {
// The advert is not the child's business: errors go to analytics only.
std::string errorText(const platform::AdError& e) { return "Error" + std::to_string(e.code); }
}  // namespace

// With adverts switched off or unsupported, admobHeight becomes 1 and no advert object is made.
// Otherwise everything else waits for networkInitialised.
void Game::startAdverts() {
  enableAds = runtime_.settings.getBool("enableAds", true);
  platform::AdNetwork& network = *runtime_.ads;
  if (!enableAds || !network.supported()) {
    admobHeight = 1;
    return;
  }
  network.initialise(life_.bind([this] { networkInitialised(); }));
}

void Game::networkInitialised() {
  platform::AdNetwork& network = *runtime_.ads;
  const platform::AdUnits units = platform::adUnitsFromSettings(runtime_.settings, ios);
  platform::AdRequestConfiguration configuration;
  configuration.tagForChildDirectedTreatment = true;
  configuration.testDevices = units.testDevices;
  // Set before the banner and the interstitial are created, so that their requests are made under
  // it.
  network.setRequestConfiguration(configuration);

  platform::BannerOptions options;
  if (!units.banners.empty()) {
    // iOS takes the first unit, other platforms draw 0 or 1. The draw is limited to the last
    // index, so with a single unit a pick of 1 becomes 0.
    std::size_t pick = ios ? 0 : static_cast<std::size_t>(platform::Random::shared().next() * 2);
    options.unitId = units.banners[std::min(pick, units.banners.size() - 1)];
  }
  options.stageWidth = stageW;
  options.stageHeight = stageH;
  options.maxHeight = static_cast<int>(stageH * 0.1);
  platform::BannerListener listener;
  listener.loaded = life_.bind([this](int height) { bannerLoaded(height); });
  listener.failed = life_.bind([this](const platform::AdError& e) { bannerError(e); });
  banner_ = network.createBanner(options, listener);
  setAdmob();
}

// Only the first call counts, so it has to come after banner_ is created, as it does in
// networkInitialised. The flag also opens setNativeAdd, which refuses until it is set.
void Game::setAdmob() {
  if (admobAlreadySet) return;
  admobAlreadySet = true;
  if (!enableAds) return;
  if (banner_) banner_->load();
  platform::AdNetwork& network = *runtime_.ads;
  if (network.interstitialsSupported()) {
    const platform::AdUnits units = platform::adUnitsFromSettings(runtime_.settings, ios);
    platform::InterstitialListener listener;
    // Nothing to do here: interIsReady asks loaded() at the moment an advert is wanted.
    listener.loaded = [] {};
    listener.error = life_.bind([this](const platform::AdError& e) { interstitialError(e); });
    listener.shown = life_.bind([this] { interHasOpend(); });
    listener.dismissed = life_.bind([this] { showTheBanner(); });
    interstitial_ = network.createInterstitial(units.interstitial, listener);
    interstitial_->load();
  }
}

void Game::bannerLoaded(int height) {
  // The banner wins over the native fallback. Clearing this flag makes nativeLoaded destroy a
  // native advert that is still loading, while one already on show is removed below.
  youCanShowNativeAd = false;
  if (nativeShowing_ && native_) {
    native_->destroy();
    native_.reset();
    nativeShowing_ = false;
  }
  bannerReceived_ = true;
  // A banner that reloads while a screen that hid it is shown stays hidden.
  if (!bannerHidden_) banner_->show();
  admobHeight = height;
}

void Game::bannerError(const platform::AdError& e) {
  sendLogToCrashllytics("Admob Err " + errorText(e));
  if (analyticSupport) GAEvent("Admob Err", errorText(e));
  // Once a banner has arrived, a later failure no longer asks for a native advert in its place.
  if (enableAds && !bannerReceived_) setNativeAdd();
}

void Game::setNativeAdd() {
  if (!enableAds || !runtime_.ads->supported() || !admobAlreadySet) return;
  youCanShowNativeAd = true;
  // Only one native advert at a time: an earlier one is destroyed before another is made.
  if (native_) {
    native_->destroy();
    native_.reset();
    nativeShowing_ = false;
  }
  const platform::AdUnits units = platform::adUnitsFromSettings(runtime_.settings, ios);
  platform::NativeListener listener;
  listener.loaded = life_.bind([this] { nativeLoaded(); });
  listener.failed = life_.bind([this](const platform::AdError& e) { nativeError(e); });
  native_ = runtime_.ads->createNative(units.native, listener);
  native_->load();
}

platform::AdRect Game::nativePlacement() const {
  // The bottom tenth of the stage: at 1024 by 768 the top is 691, the width 1024 and the height
  // 76.
  return {0, static_cast<int>(stageH * 0.9), stageW, static_cast<int>(stageH * 0.1)};
}

void Game::nativeLoaded() {
  if (!native_) return;
  if (youCanShowNativeAd) {
    native_->show(nativePlacement(), "medium");
    // The advert is placed even when the screen hides adverts, so that showAdBannr needs only
    // setVisible to bring it back.
    if (bannerHidden_) native_->setVisible(false);
    nativeShowing_ = true;
    admobHeight = static_cast<int>(stageH * 0.1);
  } else {
    native_->destroy();
    native_.reset();
  }
}

void Game::nativeError(const platform::AdError& e) {
  const std::string text = "errorHandler: " + std::to_string(e.code) + "::" + e.message;
  sendLogToCrashllytics("nativeAd " + text);
  GAEvent("nativeAd", text);
  // With neither kind of advert the height falls to 1; a banner that came earlier keeps the height
  // it reported.
  if (!bannerReceived_) admobHeight = 1;
}

void Game::interstitialError(const platform::AdError& e) {
  sendLogToCrashllytics("AdmobInterErr " + errorText(e));
  if (analyticSupport) GAEvent("AdmobInterErr", errorText(e));
  // The count runs over the whole run, not per advert. After two retries further errors load
  // nothing here, but showTheBanner still loads a new advert when one closes.
  if (numberOfTry < 2) {
    ++numberOfTry;
    if (interstitial_ && !interstitial_->loaded()) interstitial_->load();
  }
}

double Game::getCurrentTime() const { return (runtime_.clock().nowMs() - timeCounter) * 0.001; }

// A yes restarts the wait, so ask only when the advert will be shown at once. With an interval of
// 80 and the last yes at 100000 ms, the answer is no at 180000 and yes at 180001, provided an
// advert is loaded. An advert that is not loaded leaves the wait untouched.
bool Game::interIsReady() {
  if (!enableAds || !runtime_.ads->supported() || !interstitial_ || !interstitial_->loaded()) return false;
  if (!(getCurrentTime() > adsInterval)) return false;
  timeCounter = runtime_.clock().nowMs();
  return true;
}

void Game::showTheInter() {
  runtime_.review->reportSignificantEvent();
  if (!interstitial_) return;
  if (ios) {
    // The timer lets the caller's next steps, such as changeState in backToMenu, run before the
    // advert opens. The pointer is tested again because this runs later.
    runtime_.timers.after(100, life_.bind([this] {
      if (interstitial_) interstitial_->show();
    }));
  } else {
    interstitial_->show();
  }
}

void Game::interHasOpend() {
  if (whichScreenMI != CONNECTTHEDOTS) return;
  if (auto* dots = current_state ? dynamic_cast<RestartOnAdvertHooks*>(current_state) : nullptr) dots->startOver();
}

// Runs when an interstitial closes and loads the next one first. A screen is resumed only if its
// id is on the list and it implements Resumable; after a return to the menu current_state is null
// and nothing is resumed.
void Game::showTheBanner() {
  if (interstitial_ && !interstitial_->loaded()) interstitial_->load();
  if (!states::resumesAfterInter(whichScreenMI) || !current_state) return;
  if (auto* screen = dynamic_cast<Resumable*>(current_state)) screen->resumeAfterInter();
}

void Game::destroyTheBanner() {
  // Recorded before the checks, because bannerLoaded and nativeLoaded read it when an advert
  // arrives later.
  bannerHidden_ = true;
  if (!runtime_.ads->supported() || !enableAds) return;
  if (bannerReceived_ && banner_) banner_->hide();
  if (nativeShowing_ && native_) native_->setVisible(false);
}

void Game::showAdBannr() {
  bannerHidden_ = false;
  if (!runtime_.ads->supported() || !enableAds) return;
  if (bannerReceived_ && banner_) banner_->show();
  if (nativeShowing_ && native_) native_->setVisible(true);
}
