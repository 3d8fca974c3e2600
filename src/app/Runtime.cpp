/*
 * Builds the app's services, turns the frame loop and takes everything down again in a fixed
 * order. run() applies a script's events for the current frame number, calls frame(), and with a
 * window then draws and paces. frame() moves time and input first, then delivers finished work,
 * and only then advances timers, sounds and the engine. Worker results reach the app through
 * mainQueue, which is drained once per frame and a last time in the destructor.
 */
#include "Runtime.h"

#include <cstdlib>

#include "MainP/Game.h"
#include "engine/Engine.h"
#include "engine/SystemFont.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/services/Adverts.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/UrlOpener.h"
#include "platform/services/Analytics.h"
#include "platform/services/ReviewPrompter.h"
#include "platform/services/Share.h"
#include "Objects/AdView.h"
#include "vostrel.h"

namespace {
Runtime* gCurrent = nullptr;
constexpr double kFrameSeconds = 1.0 / 60.0;

std::unique_ptr<platform::Clock> makeClock(bool headless) {
  if (headless) return std::make_unique<platform::SteppedClock>();
  return std::make_unique<platform::SystemClock>();
}

platform::AppOptions appOptions(const RuntimeOptions& o) {
  platform::AppOptions a;
  a.headless = o.headless;
  a.width = o.width;
  a.height = o.height;
  a.renderer = o.settings.get("renderer", "auto");
  return a;
}
}  // namespace

Runtime* Runtime::current() { return gCurrent; }

// Members initialise in the order the header declares them: options_ comes first because settings
// refers into it, and the clock precedes the timers and audio that take it. The cast leaves
// stepped_ null for a system clock, which is how frame() tells the two apart.
Runtime::Runtime(RuntimeOptions options)
    : options_(std::move(options)),
      settings(options_.settings),
      clockOwner_(makeClock(options_.headless)),
      stepped_(dynamic_cast<platform::SteppedClock*>(clockOwner_.get())),
      clock_(clockOwner_.get()),
      timers(*clock_),
      assets(options_.assets),
      storage(options_.storage),
      // Headless runs are silent and every sound ends on the stepped clock, so runs repeat exactly.
      // A window does not wait for SDL's search for a sound device: it opens after the first frame.
      audio(mainQueue, *clock_, options_.headless ? platform::Audio::Mode::Clocked : platform::Audio::Mode::DeviceLater),
      http(netWorkers, mainQueue),
      app(appOptions(options_)) {
  gCurrent = this;
  storage.removeStaleTemporaries();
  // Seeded before startup is built, so random draws made during its construction repeat too.
  if (options_.seed) platform::Random::shared().seed(*options_.seed);
  if (!app.ok()) {
    platform::logLine("cannot start: " + app.error());
    // Leaves ok_ false and engine and startup null; run() then returns 1 without entering the
    // loop.
    return;
  }
  engine = std::make_unique<engine::Engine>(app.renderer(), app.width(), app.height(), app.surfaceWindow());
  engine::systemfont::setEmojiFolder((assets.root() / "emoji").string());
  makeServices();
  startup = std::make_unique<vostrel>(*this);
  ok_ = true;
}

Runtime::~Runtime() {
  // Quitting never waits for the network: requests under way end now, as failures.
  http.abortTransfers();
  // A worker may still be decoding for the app: let it finish before anything it uses goes.
  workers.waitIdle();
  startup.reset();
  ads.reset();
  adView.reset();
  engine.reset();
  // Workers may still be decoding for a screen: let them finish before the services they use go.
  workers.waitIdle();
  netWorkers.waitIdle();
  webPictures.waitIdle();
  // Completions the workers posted run here, while the queue, timers and audio still exist and
  // current() still answers.
  mainQueue.runPending();
  if (gCurrent == this) gCurrent = nullptr;
}

void Runtime::makeServices() {
  urlOpener = platform::makeUrlOpener(settings);
  analytics = std::make_unique<platform::JsonLinesAnalytics>(storage, settings, *clock_);
  review = std::make_unique<platform::LocalReviewPrompter>(storage, settings, urlOpener);
  share = std::make_unique<platform::LocalShareService>(storage, settings, mainQueue);
  // Held by its concrete type until the presenter and screen size are set, then handed to ads as
  // the general interface.
  auto network = std::make_unique<platform::LocalAdNetwork>(settings, mainQueue, timers, &assets);
  adView = std::make_shared<AdView>(*this);
  network->setPresenter(adView);
  network->setScreenSize(app.width(), app.height());
  ads = std::move(network);
  remote = std::make_unique<platform::RemoteConfig>(http, settings, mainQueue);
}

// Also null while the vostrel constructor runs, because startup is assigned only once that
// returns.
Game* Runtime::game() const { return startup ? startup->game() : nullptr; }

void Runtime::frame() {
  if (frame_ == 1) audio.openDevice();
  if (stepped_) stepped_->step(1000.0 * kFrameSeconds);
  app.pumpEvents(*this);
  if (options_.headless) {
    // Waiting before runPending() lets finished work be delivered in this same frame. A load that
    // a timer submits later in the frame is waited for in the next one.
    workers.waitIdle();
    if (options_.waitForWebPictures) webPictures.waitIdle();
  }
  mainQueue.runPending();
  timers.advance();
  audio.update();
  engine->advanceFrame(kFrameSeconds);
  ++frame_;
}

bool Runtime::saveScreenshot(const std::string& file) {
  if (!engine->saveScreenshot(file)) {
    platform::logLine("screenshot " + file + " could not be written");
    return false;
  }
  return true;
}

void Runtime::applyScriptEvents(const platform::InputScript& script) {
  // frame_ counts finished frames, so events listed for 10 apply after ten frames and before the
  // eleventh.
  const auto* events = script.at(frame_);
  if (!events) return;
  for (const auto& e : *events) {
    using K = platform::InputEvent::Kind;
    switch (e.kind) {
      case K::Down: onPointerDown(e.finger, e.x, e.y); break;
      case K::Move: onPointerMove(e.finger, e.x, e.y); break;
      case K::Up: onPointerUp(e.finger, e.x, e.y); break;
      case K::Back: onKey(platform::kBackKeyCode); break;
      case K::Deactivate: onDeactivate(); break;
      case K::Activate: onActivate(); break;
      case K::Screenshot: saveScreenshot(e.file); break;
    }
  }
}

// The limit is on the total count, not on this call: after run(60), run(100) adds 40 frames. A
// failed final screenshot also returns 1.
int Runtime::run(long frames, const platform::InputScript* script, const std::string& screenshot) {
  if (!ok_) return 1;
  while (!quit_ && (frames < 0 || frame_ < frames)) {
    const double start = clock_->nowMs();
    if (script) applyScriptEvents(*script);
    frame();
    if (!options_.headless) {
      // The engine presents what it draws; an uncovered window shows its last frame again even
      // while the app sleeps.
      if (exposed_)
        engine->render();
      else if (active_ && startup->rendering())
        engine->renderIfNeeded();
      exposed_ = false;
      // Wall-clock pacing at 60 frames a second; vsync usually does this already.
      const double spent = clock_->nowMs() - start;
      // After 6 ms of work, 10.67 ms remain and the cast drops the fraction, giving a 10 ms delay.
      if (spent < 1000.0 * kFrameSeconds) SDL_Delay(static_cast<Uint32>(1000.0 * kFrameSeconds - spent));
    }
  }
  if (!screenshot.empty() && !saveScreenshot(screenshot)) return 1;
  return 0;
}

void Runtime::onPointerDown(int id, float x, float y) { engine->pointerDown(id, x, y); }
void Runtime::onPointerMove(int id, float x, float y) { engine->pointerMove(id, x, y); }
void Runtime::onPointerUp(int id, float x, float y) { engine->pointerUp(id, x, y); }

void Runtime::onKey(int keyCode) {
  if (keyHandler) keyHandler(keyCode);
}

void Runtime::onActivate() {
  // Repeated reports are ignored, so handlers run once per change; active_ starts true, so an
  // activation without an earlier deactivation does nothing.
  if (active_) return;
  active_ = true;
  if (startup) startup->setActive(true);
  engine->requestRedraw();
  if (activateHandler) activateHandler();
}

void Runtime::onDeactivate() {
  if (!active_) return;
  active_ = false;
  if (startup) startup->setActive(false);
  if (deactivateHandler) deactivateHandler();
}

void Runtime::onResize(int width, int height) {
  if (startup) startup->resize(width, height);
}
