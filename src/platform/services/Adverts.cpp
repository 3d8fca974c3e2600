#include "platform/services/Adverts.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace platform {

namespace {

// The house pictures' own sizes.
constexpr int kBannerW = 1280, kBannerH = 200;
constexpr int kNativeW = 1200, kNativeH = 300;

// Trims blanks around each item and drops empty ones: " a, ,b" gives {"a", "b"}, and an empty or
// blank text gives an empty list.
std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // The last item sets end to the text's size, so start becomes size + 1 and the loop ends; a
  // trailing comma only adds one empty item, which is dropped.
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    std::string item = text.substr(start, end - start);
    item.erase(0, item.find_first_not_of(" \t"));
    item.erase(item.find_last_not_of(" \t") + 1);
    if (!item.empty()) out.push_back(item);
    start = end + 1;
  }
  return out;
}

// The code may come from the settings, so numbers outside the named ones also need a text: 7 gives
// "Error 7".
std::string messageFor(int code) {
  switch (code) {
    case AdErrorCode::Internal: return "Internal error";
    case AdErrorCode::InvalidRequest: return "Invalid request";
    case AdErrorCode::Network: return "Network error";
    case AdErrorCode::NoFill: return "No fill";
  }
  return "Error " + std::to_string(code);
}

// The picture's aspect fitted into the box, centred.
AdRect fit(AdRect box, int pictureW, int pictureH) {
  // An empty box stays as it is; the minimum of one pixel below would otherwise give it a size.
  if (box.width <= 0 || box.height <= 0) return box;
  // The smaller ratio lets both sides fit. A 1280x200 picture in a 1080x192 box has ratios 0.84375
  // and 0.96, so it becomes 1080x169.
  double scale = std::min(static_cast<double>(box.width) / pictureW, static_cast<double>(box.height) / pictureH);
  int w = std::max(1, static_cast<int>(std::lround(pictureW * scale)));
  int h = std::max(1, static_cast<int>(std::lround(pictureH * scale)));
  return {box.x + (box.width - w) / 2, box.y + (box.height - h) / 2, w, h};
}

}  // namespace

AdUnits adUnitsFromSettings(const Settings& settings, bool ios) {
  AdUnits units;
  const std::string prefix = ios ? "ads.ios." : "ads.android.";
  if (ios) {
    units.banners = {settings.get(prefix + "banner")};
  } else {
    units.banners = {settings.get(prefix + "banner1"), settings.get(prefix + "banner2")};
  }
  // Empty units are dropped so that a random pick cannot land on one. The list itself can end up
  // empty, which callers must allow for.
  units.banners.erase(std::remove(units.banners.begin(), units.banners.end(), std::string()), units.banners.end());
  units.interstitial = settings.get(prefix + "interstitial");
  units.native = settings.get(prefix + "native");
  units.testDevices = splitList(settings.get("ads.testDevices"));
  return units;
}

// ---------------------------------------------------------------------------------------------

struct LocalAdNetwork::Core {
  Mode mode = Mode::Normal;
  double delayMs = 0;
  int failCode = AdErrorCode::NoFill;
  // Fail mode: which kinds fail, and how many loads of each (0: every one).
  bool fails[3] = {true, true, true};
  int failFirst = 0;
  int failed[3] = {0, 0, 0};
  double bannerRefreshMs = 0;
  TaskQueue& queue;
  Timers& timers;
  const AssetFolder* assets;
  std::shared_ptr<AdPresenter> presenter;
  AdRequestConfiguration configuration;
  std::vector<AdRequestRecord> requests;
  bool initialised = false;
  int screenW = 0, screenH = 0;
  // Which advert holds the presenter's banner and native slots, so that an older advert
  // going away never hides a newer one.
  const void* bannerOwner = nullptr;
  const void* nativeOwner = nullptr;
  // Native adverts that may still show the prepared native picture.
  int nativePictureUsers = 0;

  Core(TaskQueue& q, Timers& t, const AssetFolder* a) : queue(q), timers(t), assets(a) {}

  // Load answers come on the next turn of the queue, or after the delay in slow mode.
  void later(std::function<void()> fn) {
    // Slow answers run from Timers::advance() and the others from TaskQueue::runPending(). Either
    // way the listener is not called from inside load().
    if (mode == Mode::Slow) {
      timers.after(delayMs, std::move(fn));
    } else {
      queue.post(std::move(fn));
    }
  }

  // The outcome of a load: empty code when it loads.
  std::optional<AdError> outcome(AdKind kind, const std::string& unitId, const std::string& picture) {
    // Recorded before any check, so refused loads are listed too, with the configuration as it was
    // at that moment.
    requests.push_back({kind, unitId, configuration.tagForChildDirectedTreatment, configuration.testDevices});
    // Tested before initialised, which stays false in absent mode and would otherwise give the
    // less exact message.
    if (mode == Mode::Absent) return AdError{AdErrorCode::Internal, "Adverts are unavailable"};
    if (!initialised) return AdError{AdErrorCode::Internal, "The network is not initialised"};
    if (unitId.empty()) return AdError{AdErrorCode::InvalidRequest, "Invalid request: no advert unit"};
    if (mode == Mode::Fail) {
      const int k = static_cast<int>(kind);
      // With failFirst 2, the first two loads of a kind fail and raise failed[k] to 2; the third
      // goes on to the picture check.
      if (fails[k] && (failFirst <= 0 || failed[k] < failFirst)) {
        ++failed[k];
        return AdError{failCode, messageFor(failCode)};
      }
    }
    // Without an asset folder the picture is taken to exist.
    if (assets && !assets->exists(picture)) {
      logLine("house advert picture missing: " + picture);
      return AdError{AdErrorCode::NoFill, messageFor(AdErrorCode::NoFill)};
    }
    return std::nullopt;
  }

  // A square screen counts as landscape, and so does the initial 0x0 before setScreenSize().
  std::string interstitialPicture() const {
    return screenH > screenW ? kInterstitialPicture : kInterstitialLandscapePicture;
  }
};

namespace {

using Core = LocalAdNetwork::Core;

// load() and show() may come in either order: present() draws once both have taken effect. It must
// be owned by a shared_ptr, since its callbacks use weak_from_this().
class LocalBanner final : public BannerAd, public std::enable_shared_from_this<LocalBanner> {
 public:
  LocalBanner(std::shared_ptr<Core> core, BannerOptions options, BannerListener listener)
      : core_(std::move(core)), options_(std::move(options)), listener_(std::move(listener)) {
    int stageW = std::max(0, options_.stageWidth), stageH = std::max(0, options_.stageHeight);
    // For a 1080x1920 stage and no maxHeight, the box is 192 high, the picture 1080x169 and its
    // top edge at 1920 - 169 = 1751.
    int maxH = options_.maxHeight > 0 ? options_.maxHeight : stageH / 10;
    rect_ = fit({0, stageH - maxH, stageW, maxH}, kBannerW, kBannerH);
    rect_.y = stageH - rect_.height;  // sits on the bottom edge
  }
  ~LocalBanner() override {
    if (core_->bannerOwner == this && core_->presenter) core_->presenter->hideBanner();
    if (core_->bannerOwner == this) core_->bannerOwner = nullptr;
  }

  void load() override {
    // Decided now, not when the answer arrives: a load made before initialisation fails even if
    // initialisation completes in between.
    auto result = core_->outcome(AdKind::Banner, options_.unitId, LocalAdNetwork::kBannerPicture);
    const unsigned generation = ++generation_;
    core_->later([weak = weak_from_this(), generation, result] {
      auto self = weak.lock();
      if (!self || self->generation_ != generation) return;
      // Scheduled before the listener runs, and after failures too. If the listener calls load(),
      // the generation moves on and this refresh lapses; scheduled afterwards, it would carry the
      // new generation and run beside the new load's own refresh.
      self->scheduleRefresh();
      // A failed refresh leaves loaded_ alone, so a banner that loaded earlier stays up.
      if (result) {
        if (self->listener_.failed) self->listener_.failed(*result);
        return;
      }
      self->loaded_ = true;
      self->present();
      if (self->listener_.loaded) self->listener_.loaded(self->rect_.height);
    });
  }
  bool loaded() const override { return loaded_; }
  void show() override {
    visible_ = true;
    present();
  }
  void hide() override {
    visible_ = false;
    if (core_->bannerOwner == this) {
      core_->bannerOwner = nullptr;
      if (core_->presenter) core_->presenter->hideBanner();
    }
  }
  // Tells that the banner was asked for and has loaded, not that it holds the presenter's slot.
  bool visible() const override { return visible_ && loaded_; }
  int heightPx() const override { return loaded_ ? rect_.height : 0; }
  AdRect rect() const override { return rect_; }

 private:
  // A newer load (the app's own or a refresh) replaces the refresh still waiting.
  void scheduleRefresh() {
    if (core_->bannerRefreshMs <= 0) return;
    const unsigned generation = generation_;
    core_->timers.after(core_->bannerRefreshMs, [weak = weak_from_this(), generation] {
      if (auto self = weak.lock(); self && self->generation_ == generation) self->load();
    });
  }
  void present() {
    // A banner that already holds the slot is not drawn again, so a refresh does not disturb the
    // picture on screen.
    if (!visible_ || !loaded_ || core_->bannerOwner == this) return;
    core_->bannerOwner = this;
    if (core_->presenter) core_->presenter->showBanner(LocalAdNetwork::kBannerPicture, rect_);
  }
  std::shared_ptr<Core> core_;
  BannerOptions options_;
  BannerListener listener_;
  AdRect rect_;
  unsigned generation_ = 0;
  bool loaded_ = false;
  bool visible_ = false;
};

// One successful load allows one showing: show() uses up loaded_, and another load() is needed
// before the next.
class LocalInterstitial final : public InterstitialAd, public std::enable_shared_from_this<LocalInterstitial> {
 public:
  LocalInterstitial(std::shared_ptr<Core> core, std::string unitId, InterstitialListener listener)
      : core_(std::move(core)), unitId_(std::move(unitId)), listener_(std::move(listener)) {}

  void load() override {
    // An ignored load gets no answer through the listener, only the log line.
    if (showing_) {
      logLine("interstitial load asked while it shows; ignored");
      return;
    }
    // Unlike a banner, an earlier loaded advert is given up as soon as a new load starts; if that
    // fails there is nothing to show.
    loaded_ = false;
    auto result = core_->outcome(AdKind::Interstitial, unitId_, core_->interstitialPicture());
    const unsigned generation = ++generation_;
    core_->later([weak = weak_from_this(), generation, result] {
      auto self = weak.lock();
      if (!self || self->generation_ != generation) return;
      if (result) {
        if (self->listener_.error) self->listener_.error(*result);
        return;
      }
      self->loaded_ = true;
      if (self->listener_.loaded) self->listener_.loaded();
    });
  }
  bool loaded() const override { return loaded_; }
  bool showing() const override { return showing_; }

  void show() override {
    if (!loaded_ || showing_) {
      logLine(showing_ ? "interstitial already showing" : "interstitial shown before it loaded; ignored");
      return;
    }
    loaded_ = false;
    // Set before the presenter is called: it may close at once, and onClose ignores a close while
    // showing_ is false, which would leave the advert showing for good.
    showing_ = true;
    ++generation_;
    std::weak_ptr<LocalInterstitial> weak = weak_from_this();
    // Shown and dismissed both go through the queue, so shown always comes first, even when
    // the presenter closes at once.
    core_->queue.post([weak] {
      if (auto self = weak.lock(); self && self->listener_.shown) self->listener_.shown();
    });
    // Ties a close to its own showing. If the callback of showing 1 is called again during showing
    // 2, showing_ is true but 1 differs from 2, so the second showing stays open.
    const unsigned showId = ++shows_;
    auto onClose = [weak, showId] {
      auto self = weak.lock();
      if (!self || !self->showing_ || self->shows_ != showId) return;  // a second close is nothing
      // Cleared at once while dismissed is still queued, so a new load() is accepted from here on.
      self->showing_ = false;
      // Posted straight to the queue rather than through later(): slow mode delays load answers,
      // not the closing events.
      self->core_->queue.post([weak] {
        if (auto s = weak.lock(); s && s->listener_.dismissed) s->listener_.dismissed();
      });
    };
    if (core_->presenter) {
      // The picture is chosen again here, so it follows a screen size set since the load.
      core_->presenter->showInterstitial(core_->interstitialPicture(), onClose);
    } else {
      logLine("no advert presenter: the interstitial closes at once");
      onClose();
    }
  }

 private:
  std::shared_ptr<Core> core_;
  std::string unitId_;
  InterstitialListener listener_;
  unsigned generation_ = 0;
  unsigned shows_ = 0;
  bool loaded_ = false;
  bool showing_ = false;
};

class LocalNative final : public NativeAd, public std::enable_shared_from_this<LocalNative> {
 public:
  LocalNative(std::shared_ptr<Core> core, std::string unitId, NativeListener listener)
      : core_(std::move(core)), unitId_(std::move(unitId)), listener_(std::move(listener)) {}
  ~LocalNative() override {
    release();
    letPictureGo();
  }

  void load() override {
    if (destroyed_) return;
    auto result = core_->outcome(AdKind::Native, unitId_, LocalAdNetwork::kNativePicture);
    if (!result && core_->presenter) {
      core_->presenter->prepare(LocalAdNetwork::kNativePicture);
      if (!usesPicture_) {
        usesPicture_ = true;
        ++core_->nativePictureUsers;
      }
    }
    const unsigned generation = ++generation_;
    core_->later([weak = weak_from_this(), generation, result] {
      auto self = weak.lock();
      if (!self || self->destroyed_ || self->generation_ != generation) return;
      if (result) {
        if (self->listener_.failed) self->listener_.failed(*result);
        return;
      }
      self->loaded_ = true;
      if (self->listener_.loaded) self->listener_.loaded();
    });
  }
  bool loaded() const override { return loaded_; }
  void show(AdRect placement, const std::string& /*templateName*/) override {
    if (destroyed_ || !loaded_) {
      logLine("native advert shown before it loaded; ignored");
      return;
    }
    rect_ = fit(placement, kNativeW, kNativeH);
    placed_ = true;
    setVisible(true);
  }
  void setVisible(bool visible) override {
    if (destroyed_ || !placed_) return;
    visible_ = visible;
    if (visible) {
      core_->nativeOwner = this;
      if (core_->presenter) core_->presenter->showNative(LocalAdNetwork::kNativePicture, rect_);
    } else {
      release();
    }
  }
  bool visible() const override { return visible_; }
  void destroy() override {
    release();
    letPictureGo();
    destroyed_ = true;
    loaded_ = false;
    visible_ = false;
    ++generation_;
  }

 private:
  void release() {
    if (core_->nativeOwner != this) return;
    core_->nativeOwner = nullptr;
    if (core_->presenter) core_->presenter->hideNative();
  }
  // A hidden advert may show again; a dead one never does.
  void letPictureGo() {
    if (!usesPicture_) return;
    usesPicture_ = false;
    if (--core_->nativePictureUsers == 0 && core_->presenter)
      core_->presenter->release(LocalAdNetwork::kNativePicture);
  }
  std::shared_ptr<Core> core_;
  std::string unitId_;
  NativeListener listener_;
  bool usesPicture_ = false;
  AdRect rect_;
  unsigned generation_ = 0;
  bool loaded_ = false;
  bool placed_ = false;
  bool visible_ = false;
  bool destroyed_ = false;
};

}  // namespace

// ---------------------------------------------------------------------------------------------

LocalAdNetwork::LocalAdNetwork(const Settings& settings, TaskQueue& mainQueue, Timers& timers,
                               const AssetFolder* assets)
    : core_(std::make_shared<Core>(mainQueue, timers, assets)) {
  const std::string mode = settings.get("ads.mode", "normal");
  if (mode == "slow") {
    core_->mode = Mode::Slow;
  } else if (mode == "fail") {
    core_->mode = Mode::Fail;
  } else if (mode == "absent") {
    core_->mode = Mode::Absent;
  } else if (mode != "normal") {
    // An unknown mode is only logged, and the network stays in normal mode.
    logLine("setting ads.mode is not normal, slow, fail or absent: '" + mode + "'");
  }
  core_->delayMs = std::max(0.0, settings.getNumber("ads.delayMs", 2000));
  core_->failCode = static_cast<int>(settings.getNumber("ads.failCode", AdErrorCode::NoFill));
  // A negative count becomes 0, which means that every load of the chosen kinds fails.
  core_->failFirst = std::max(0, static_cast<int>(settings.getNumber("ads.failFirst", 0)));
  core_->bannerRefreshMs = std::max(0.0, settings.getNumber("ads.bannerRefreshMs", 0));
  const std::vector<std::string> only = splitList(settings.get("ads.failOnly"));
  // An empty list keeps the default of all kinds failing. "banner, native" gives {true, false,
  // true}; a list of unknown names alone leaves no kind failing.
  if (!only.empty()) {
    // Must keep the order of AdKind, whose value indexes fails and failed in outcome().
    const char* names[3] = {"banner", "interstitial", "native"};
    for (int k = 0; k < 3; ++k) core_->fails[k] = std::find(only.begin(), only.end(), names[k]) != only.end();
    for (const auto& name : only) {
      if (std::find(std::begin(names), std::end(names), name) == std::end(names))
        logLine("setting ads.failOnly names an unknown kind: '" + name + "'");
    }
  }
}

// Adverts already handed out hold their own share of Core, so it lives on until the last of them
// goes.
LocalAdNetwork::~LocalAdNetwork() = default;

// Best set before initialise() and the first native load, as pictures are prepared only when a
// presenter is there.
void LocalAdNetwork::setPresenter(std::shared_ptr<AdPresenter> presenter) { core_->presenter = std::move(presenter); }
void LocalAdNetwork::setScreenSize(int width, int height) {
  core_->screenW = width;
  core_->screenH = height;
}
LocalAdNetwork::Mode LocalAdNetwork::mode() const { return core_->mode; }
const std::vector<AdRequestRecord>& LocalAdNetwork::requests() const { return core_->requests; }
bool LocalAdNetwork::supported() const { return core_->mode != Mode::Absent; }
bool LocalAdNetwork::initialised() const { return core_->initialised; }

// In absent mode onInitialised is not called at all, so nothing essential may wait for it.
void LocalAdNetwork::initialise(std::function<void()> onInitialised) {
  if (core_->mode == Mode::Absent) {
    logLine("adverts are absent (setting ads.mode): the network never initialises");
    return;
  }
  // The banner shows at once. The native strip stands in only for a banner that failed and is
  // decoded as it loads; a full-screen picture (12 MiB decoded) only when it shows.
  if (core_->presenter) core_->presenter->prepare(kBannerPicture);
  core_->later(life_.bind([core = core_, done = std::move(onInitialised)] {
    // Set before the callback runs, so that loads started inside it find the network initialised.
    core->initialised = true;
    if (done) done();
  }));
}

// Counts for later loads, including refreshes of banners that already exist; records already made
// keep their own copy.
void LocalAdNetwork::setRequestConfiguration(const AdRequestConfiguration& configuration) {
  core_->configuration = configuration;
}
AdRequestConfiguration LocalAdNetwork::requestConfiguration() const { return core_->configuration; }

std::shared_ptr<BannerAd> LocalAdNetwork::createBanner(const BannerOptions& options, BannerListener listener) {
  return std::make_shared<LocalBanner>(core_, options, std::move(listener));
}
std::shared_ptr<InterstitialAd> LocalAdNetwork::createInterstitial(const std::string& unitId,
                                                                   InterstitialListener listener) {
  return std::make_shared<LocalInterstitial>(core_, unitId, std::move(listener));
}
std::shared_ptr<NativeAd> LocalAdNetwork::createNative(const std::string& unitId, NativeListener listener) {
  return std::make_shared<LocalNative>(core_, unitId, std::move(listener));
}

}  // namespace platform
