// Alerts, analytics, sharing and the two remote checks of start-up.
#include "MainP/Game.h"
#include "Objects/Dialogs.h"
#include "Runtime.h"
#include "platform/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/Share.h"
#include "platform/services/UrlOpener.h"

// Built on the first call and kept in dialogs_, so all alerts of this Game go through the same
// layer.
Dialogs& Game::dialogs() {
  if (!dialogs_) dialogs_ = std::make_unique<Dialogs>(runtime_);
  return *dialogs_;
}

// An empty label becomes "OK", and fn may be left out: the stored callback tests it before the
// call.
void Game::showSimpleAlert(const std::string& title, const std::string& message, const std::string& button,
                           std::function<void()> fn) {
  // Each alert keeps its own function, so a second alert cannot take over the first one's.
  dialogs().showAlert(title, message, {button.empty() ? std::string("OK") : button},
                      [fn = std::move(fn)](int) {
                        if (fn) fn();
                      });
}

void Game::showAlertWithOptions(const std::string& title, const std::string& message, const std::string& first,
                                std::function<void()> firstFn, const std::string& second,
                                std::function<void()> secondFn) {
  dialogs().showAlert(title, message, {first, second},
                      [firstFn = std::move(firstFn), secondFn = std::move(secondFn)](int chosen) {
                        // The answer is an index into the two labels: 0 is first, and another
                        // value counts as second. The inner test is nested so that choosing first
                        // with no firstFn does nothing, rather than falling through to secondFn.
                        if (chosen == 0) {
                          if (firstFn) firstFn();
                        } else if (secondFn) {
                          secondFn();
                        }
                      });
}

void Game::GAEvent(const std::string& category, const std::string& text) {
  runtime_.analytics->logEvent(category, {{"theEvent", text}});
}

void Game::GAScreen(const std::string& name) { runtime_.analytics->logScreenView(name); }

void Game::sendLogToCrashllytics(const std::string&) {}

void Game::listenToShareResults() {
  if (!firstTimeShare) return;
  firstTimeShare = false;
  // The handler captures this, so it is bound to life_, the token that ends with this Game.
  runtime_.share->setResultHandler(life_.bind([this](const platform::ShareEvent& e) {
    share_shareHandler(e.type, e.activityType, e.error);
  }));
}

// The tap is logged and the result handler registered before the support check, so both happen
// even where sharing is not supported.
void Game::shareUsFromButton() {
  GAEvent("Share", "shareButton");
  listenToShareResults();
  if (!runtime_.share->supported()) return;
  const std::string link = "App Store-  " + runtime_.settings.get("share.appStoreLink") + " \n\nplay store- " +
                           runtime_.settings.get("share.googlePlayLink");
  platform::ShareRequest request;
  request.text = kShareText;
  // On iOS the links go into the text as well as the link field; elsewhere they are in the link
  // field alone.
  if (ios) request.text += " " + link;
  request.link = link;
  runtime_.share->share(request);
}

// The parts are joined by "::" and empty ones keep their place: kind "a", target "b" and no error
// give "a::b::".
void Game::share_shareHandler(const std::string& kind, const std::string& target, const std::string& error) {
  GAEvent("share", kind + "::" + target + "::" + error);
}

void Game::sendRemoteRequests() {
  using Kind = platform::RemoteValue::Kind;
  // With the checks off, storeVersion stays empty and adsInterval keeps its starting 80.
  if (!runtime_.remote->enabled()) {
    platform::logLine("remote checks off: no remoteBaseUrl is set");
    return;
  }
  runtime_.remote->fetchVersion(life_.bind([this](const platform::RemoteValue& v) {
    if (v.kind == Kind::SecurityError) return GAScreen("fireBase notAllowedServer Error:" + std::to_string(v.error));
    if (v.kind == Kind::IoError) return GAScreen("fireBase notFoundServer Error:" + std::to_string(v.error));
    if (v.kind != Kind::Text) return;
    // Dotted numbers, so that 10.0 is newer than 9.9; a text that is no version is ignored.
    const auto newer = platform::compareVersions(v.text, thisMobileVersion);
    // Empty when the two texts cannot be compared; storeVersion then keeps its old value.
    if (!newer) return;
    storeVersion = v.text;
    // storeVersion is already recorded here, also when there is nothing to offer. With 9.9
    // installed, an answer of 9.9 compares as 0 and ends here, while 10.0 goes on to the dialog.
    if (*newer <= 0) return;
    showAlertWithOptions(
        "גרסה חדשה!", "קיימת גרסה חדשה עם משחקים חדשים, מוזמנים להוריד כעת", "הורד",
        [this] {
          // The choice is logged and the store page opened before the quit is requested, which has
          // to come last.
          GAScreen("GOTO Update from Version" + thisMobileVersion + " to version: " + storeVersion);
          runtime_.urlOpener->open(runtime_.settings.get(ios ? "store.pageIos" : "store.pageAndroid"));
          runtime_.requestQuit();
        },
        "לא, תודה",
        [this] { GAScreen("notUpgrading Version" + thisMobileVersion + " to version: " + storeVersion); });
  }));
  // Independent of the version check: this answer touches adsInterval alone. "120" sets it to 120;
  // "0" leaves it as it was.
  runtime_.remote->fetchInterval(ios, life_.bind([this](const platform::RemoteValue& v) {
    if (v.kind == Kind::SecurityError)
      return GAScreen("fireBase notAllowedServerInterval Error:" + std::to_string(v.error));
    if (v.kind == Kind::IoError) return GAScreen("fireBase notFoundServerInterval Error:" + std::to_string(v.error));
    if (v.kind != Kind::Text) return;
    // Only a positive whole number changes the interval.
    if (auto seconds = platform::parsePositiveWholeSeconds(v.text)) adsInterval = *seconds;
  }));
}
