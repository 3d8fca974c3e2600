#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Lifetime.h"
#include "platform/Settings.h"
#include "platform/TaskQueue.h"
#include "platform/Timers.h"

namespace platform {

struct AdRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const AdRect&) const = default;
};

// The network's error codes.
namespace AdErrorCode {
constexpr int Internal = 0;
constexpr int InvalidRequest = 1;
constexpr int Network = 2;
constexpr int NoFill = 3;
}  // namespace AdErrorCode

struct AdError {
  int code = 0;
  std::string message;
};

// Applied to every request the network makes.
struct AdRequestConfiguration {
  bool tagForChildDirectedTreatment = true;
  std::vector<std::string> testDevices;
};

enum class AdKind { Banner, Interstitial, Native };

// What a request carried, kept by the local network for tests.
struct AdRequestRecord {
  AdKind kind = AdKind::Banner;
  std::string unitId;
  bool childDirected = true;
  std::vector<std::string> testDevices;
};

// Drawing of the adverts, done by the app with the display engine. The network names the
// picture (an asset path) and where it goes, in stage pixels; onClose is to be called once when
// the child closes the interstitial (its close button or the back key).
class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  virtual void showBanner(const std::string& path, AdRect rect) = 0;
  virtual void hideBanner() = 0;
  virtual void showNative(const std::string& path, AdRect rect) = 0;
  virtual void hideNative() = 0;
  virtual void showInterstitial(const std::string& path, std::function<void()> onClose) = 0;
  // A picture that may be shown later: worth decoding now, off the main thread.
  virtual void prepare(const std::string& path) { (void)path; }
  // A prepared picture that no advert will show any more: its pixels can go.
  virtual void release(const std::string& path) { (void)path; }
};

struct BannerListener {
  std::function<void(int heightPx)> loaded;
  std::function<void(const AdError&)> failed;
};
struct InterstitialListener {
  std::function<void()> loaded;
  std::function<void(const AdError&)> error;
  std::function<void()> shown;
  std::function<void()> dismissed;
};
struct NativeListener {
  std::function<void()> loaded;
  std::function<void(const AdError&)> failed;
};

// An adaptive banner, horizontally centred at the bottom of the stage, at most maxHeight high.
struct BannerOptions {
  std::string unitId;
  int stageWidth = 0;
  int stageHeight = 0;
  int maxHeight = 0;  // 0: a tenth of the stage height
};

// Every load answers once, later, through the listener; a newer load of the same advert
// replaces an older one still under way.
class BannerAd {
 public:
  virtual ~BannerAd() = default;
  virtual void load() = 0;
  virtual bool loaded() const = 0;
  virtual void show() = 0;  // shown as soon as it has loaded
  virtual void hide() = 0;
  virtual bool visible() const = 0;
  virtual int heightPx() const = 0;  // 0 until loaded
  virtual AdRect rect() const = 0;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void load() = 0;
  virtual bool loaded() const = 0;
  // Only a loaded advert shows: shown, then dismissed once it is closed. It is then no
  // longer loaded.
  virtual void show() = 0;
  virtual bool showing() const = 0;
};

class NativeAd {
 public:
  virtual ~NativeAd() = default;
  virtual void load() = 0;
  virtual bool loaded() const = 0;
  // Shows the loaded advert with a template in the placement.
  virtual void show(AdRect placement, const std::string& templateName = "medium") = 0;
  virtual void setVisible(bool visible) = 0;
  virtual bool visible() const = 0;
  // Hides it and drops whatever is still under way; it stays dead.
  virtual void destroy() = 0;
};

// The advertising network. Main thread only; every event arrives later on the main thread.
class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual bool supported() const = 0;
  virtual bool interstitialsSupported() const = 0;
  virtual void initialise(std::function<void()> onInitialised) = 0;
  virtual bool initialised() const = 0;
  virtual void setRequestConfiguration(const AdRequestConfiguration& configuration) = 0;
  virtual AdRequestConfiguration requestConfiguration() const = 0;
  virtual std::shared_ptr<BannerAd> createBanner(const BannerOptions& options, BannerListener listener) = 0;
  virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId,
                                                             InterstitialListener listener) = 0;
  virtual std::shared_ptr<NativeAd> createNative(const std::string& unitId, NativeListener listener) = 0;
};

// The advert units of a platform, from the settings "ads.android.*" or "ads.ios.*".
struct AdUnits {
  std::vector<std::string> banners;  // Android has two, to be picked from at random
  std::string interstitial;
  std::string native;
  std::vector<std::string> testDevices;  // "ads.testDevices", comma separated
};
AdUnits adUnitsFromSettings(const Settings& settings, bool ios);

// House adverts from "GeneralAssets/houseAds/", served without any network or identifier.
// The setting "ads.mode": normal (answers on the next turn of the main queue), slow (answers
// after "ads.delayMs" on the app's clock), fail (every load fails with "ads.failCode") or
// absent (not supported: it never initialises and every load fails).
// In fail mode "ads.failOnly" (a comma list of banner, interstitial, native; empty: all) names
// the kinds that fail, and "ads.failFirst" (0: all) makes only that many loads of each fail.
// "ads.bannerRefreshMs" (0: never) makes a banner load again that long after each answer, as a
// network refreshes its banners.
class LocalAdNetwork : public AdNetwork {
 public:
  enum class Mode { Normal, Slow, Fail, Absent };
  // assets (optional) lets a load fail, with a log line, when its picture is missing.
  LocalAdNetwork(const Settings& settings, TaskQueue& mainQueue, Timers& timers, const AssetFolder* assets = nullptr);
  ~LocalAdNetwork() override;

  void setPresenter(std::shared_ptr<AdPresenter> presenter);
  // Chooses the interstitial's picture: portrait when higher than wide.
  void setScreenSize(int width, int height);
  Mode mode() const;
  const std::vector<AdRequestRecord>& requests() const;

  bool supported() const override;
  bool interstitialsSupported() const override { return supported(); }
  void initialise(std::function<void()> onInitialised) override;
  bool initialised() const override;
  void setRequestConfiguration(const AdRequestConfiguration& configuration) override;
  AdRequestConfiguration requestConfiguration() const override;
  std::shared_ptr<BannerAd> createBanner(const BannerOptions& options, BannerListener listener) override;
  std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId, InterstitialListener listener) override;
  std::shared_ptr<NativeAd> createNative(const std::string& unitId, NativeListener listener) override;

  static constexpr const char* kBannerPicture = "GeneralAssets/houseAds/banner.png";
  static constexpr const char* kNativePicture = "GeneralAssets/houseAds/native.png";
  static constexpr const char* kInterstitialPicture = "GeneralAssets/houseAds/interstitial.png";
  static constexpr const char* kInterstitialLandscapePicture = "GeneralAssets/houseAds/interstitial_land.png";

  struct Core;

 private:
  std::shared_ptr<Core> core_;
  LifeToken life_;
};

}  // namespace platform
