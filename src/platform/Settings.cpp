#include "platform/Settings.h"

#include <cctype>
#include <cstdlib>

#include "platform/Log.h"

namespace platform {

Settings::Settings() {
  // Switches.
  values_["enableAds"] = "true";
  // How frames reach the screen: auto | gpu | software (see AppOptions::renderer).
  values_["renderer"] = "auto";

  // Remote configuration: the realtime-database base that holds version.json and the
  // IntervalAndroid.json / IntervalIos.json advert intervals (empty: no remote checks, until a
  // deployment sets the address of its own database); a bound on each request.
  values_["remoteBaseUrl"] = "";
  values_["remoteTimeoutMs"] = "15000";

  // Store identifiers: the Android package id and the iOS App Store id (placeholder).
  values_["store.androidPackage"] = "com.nitzi.games";
  values_["store.iosId"] = "1000000000";
  // Store pages opened by the update dialog.
  values_["store.pageAndroid"] = "https://play.google.com/store/apps/details?id=com.nitzi.games";
  values_["store.pageIos"] = "https://apps.apple.com/app/id1000000000";
  // Review pages; "{id}" becomes the store identifier given to the review prompter.
  values_["review.urlAndroid"] = "https://play.google.com/store/apps/details?id={id}&showAllReviews=true";
  values_["review.urlIos"] = "https://apps.apple.com/app/id{id}?action=write-review";

  // Links in the share texts: the two store links of the app's share, the short link of a drawing.
  values_["share.appStoreLink"] = "https://apps.apple.com/app/id1000000000";
  values_["share.googlePlayLink"] = "https://play.google.com/store/apps/details?id=com.nitzi.games";
  values_["share.drawingLink"] = "https://nitzi.page.link/draw";

  // Advert units (house adverts of the local network). Android has two banner units.
  values_["ads.android.banner1"] = "house-banner-android-1";
  values_["ads.android.banner2"] = "house-banner-android-2";
  values_["ads.android.interstitial"] = "house-interstitial-android";
  values_["ads.android.native"] = "house-native-android";
  values_["ads.ios.banner"] = "house-banner-ios";
  values_["ads.ios.interstitial"] = "house-interstitial-ios";
  values_["ads.ios.native"] = "house-native-ios";
  // Test devices handed to the network, comma separated.
  values_["ads.testDevices"] = "";
  // The local network's behaviour: normal | slow | fail | absent.
  values_["ads.mode"] = "normal";
  // Error code of every load in "fail" mode (3: no fill).
  values_["ads.failCode"] = "3";
  // Delay of every answer in "slow" mode, in milliseconds of the app's clock.
  values_["ads.delayMs"] = "2000";

  // Local services: the analytics file in the storage folder (or an absolute path), the result
  // the local share sheet reports (complete | cancelled | failed | closed), and how links open
  // (system | record | auto: record when the video driver is headless).
  values_["analyticsFile"] = "analytics.jsonl";
  values_["shareResult"] = "complete";
  values_["urlOpener"] = "auto";

  // The stereogram viewer's nine pictures: the copies in the asset folder ("{assets}" is its
  // path), or any web address.
  for (int n = 1; n <= 9; ++n)
    values_["stereogram." + std::to_string(n)] = "file://{assets}/stereogram/" + std::to_string(n) + ".png";

  // The device maker that counts as the desktop test environment, where Ludo starts at once
  // with one child and no player-count sheet (scripted runs); none by default.
  values_["desktopMaker"] = "";
}

std::string Settings::get(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

bool Settings::getBool(const std::string& key, bool fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const std::string& v = it->second;
  if (v == "1" || v == "true" || v == "yes" || v == "on") return true;
  if (v == "0" || v == "false" || v == "no" || v == "off") return false;
  logLine("setting " + key + " is not a truth value: '" + v + "'");
  return fallback;
}

double Settings::getNumber(const std::string& key, double fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  char* end = nullptr;
  double d = std::strtod(it->second.c_str(), &end);
  if (end == it->second.c_str() || *end != '\0') {
    logLine("setting " + key + " is not a number: '" + it->second + "'");
    return fallback;
  }
  return d;
}

bool Settings::parseAssignment(const std::string& assignment) {
  auto eq = assignment.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  values_[assignment.substr(0, eq)] = assignment.substr(eq + 1);
  return true;
}

void Settings::applyEnvironment() {
  for (auto& [key, value] : values_) {
    std::string name = "NITZI_";
    for (char c : key) name += (c == '.' || c == '-') ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (const char* v = std::getenv(name.c_str())) value = v;
  }
}

}  // namespace platform
