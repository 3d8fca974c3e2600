#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Objects/AssetReads.h"
#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/InputScript.h"
#include "platform/Settings.h"
#include "platform/TaskQueue.h"
#include "platform/Timers.h"

namespace engine {
class Engine;
}
namespace platform {
class UrlOpener;
class Analytics;
class ReviewPrompter;
class ShareService;
class AdNetwork;
class RemoteConfig;
}  // namespace platform
class vostrel;
class Game;
class AdView;

struct RuntimeOptions {
  std::filesystem::path assets;   // the GeneralAssets folder
  std::filesystem::path storage;  // the private storage folder
  int width = 0, height = 0;      // 0: full screen (headless: 1280x800)
  bool headless = false;
  // Headless only: each frame waits for the web pictures under way (tests of what shows while
  // one comes turn it off).
  bool waitForWebPictures = true;
  std::optional<std::uint64_t> seed;
  platform::Settings settings;
};

// Everything that lives for the whole run, and the frame loop. Headless runs step the clock by
// exactly one 60th of a second per frame and draw only the frames they must.
class Runtime final : public platform::AppListener {
 public:
  explicit Runtime(RuntimeOptions options);
  ~Runtime() override;
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime* current();
  bool ok() const { return ok_; }

  // One frame: input, completions, timers, sounds, the animation clock and the frame event.
  void frame();
  // Windowed: runs until quit. Headless: runs `frames` frames (forever when negative).
  int run(long frames, const platform::InputScript* script, const std::string& screenshot);
  bool saveScreenshot(const std::string& file);
  void requestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }
  long frameCount() const { return frame_; }
  bool headless() const { return options_.headless; }
  const platform::Clock& clock() const { return *clock_; }
  platform::SteppedClock* steppedClock() { return stepped_; }

  // Input, as the window or a script reports it.
  void onPointerDown(int id, float x, float y) override;
  void onPointerMove(int id, float x, float y) override;
  void onPointerUp(int id, float x, float y) override;
  void onKey(int keyCode) override;
  void onActivate() override;
  void onDeactivate() override;
  void onExpose() override { exposed_ = true; }
  void onResize(int width, int height) override;
  void onQuitRequest() override { quit_ = true; }

  // Subscribers: Game listens here for the back key and activation.
  std::function<void(int)> keyHandler;
  std::function<void()> activateHandler, deactivateHandler;

  RuntimeOptions options_;
  platform::Settings& settings;

 private:
  std::unique_ptr<platform::Clock> clockOwner_;
  platform::SteppedClock* stepped_ = nullptr;
  platform::Clock* clock_ = nullptr;

 public:
  platform::TaskQueue mainQueue;
  // File reads and decoding. Headless runs wait for them at each frame, so a load always
  // arrives on the next frame and a run repeats exactly.
  platform::WorkerPool workers{3};
  // Network requests, which may take long and are never waited for.
  platform::WorkerPool netWorkers{2};
  // Web pictures. Headless runs wait for them at each frame too, up to each transfer's own time
  // limit, so a run with a web picture repeats exactly; windowed runs never wait.
  platform::WorkerPool webPictures{2};
  platform::Timers timers;
  platform::AssetFolder assets;
  platform::StorageFolder storage;
  platform::Audio audio;
  platform::Http http;
  // Made before the window, so start-up's files decode while it is made.
  assetreads::Early early{workers, assets};
  platform::App app;
  std::unique_ptr<engine::Engine> engine;
  // Stand-ins for the phone's services.
  std::shared_ptr<platform::UrlOpener> urlOpener;
  std::unique_ptr<platform::Analytics> analytics;
  std::unique_ptr<platform::ReviewPrompter> review;
  std::unique_ptr<platform::ShareService> share;
  std::unique_ptr<platform::AdNetwork> ads;
  std::unique_ptr<platform::RemoteConfig> remote;
  std::shared_ptr<AdView> adView;
  std::unique_ptr<vostrel> startup;

  Game* game() const;

 private:
  void applyScriptEvents(const platform::InputScript& script);
  void makeServices();
  bool ok_ = false;
  bool quit_ = false;
  bool active_ = true;
  bool exposed_ = false;
  long frame_ = 0;
};
