#pragma once
// Runs the real app headless: dummy video and audio, the software renderer, a stepped clock,
// a fresh storage folder, injected touches and keys, and the analytics kept in memory.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "MainP/Game.h"
#include "Objects/MenuButton.h"
#include "states/Menu.h"
#include "Runtime.h"
#include "engine/Engine.h"
#include "engine/SdlRenderer.h"
#include "engine/Texture.h"
#include "platform/services/Analytics.h"

class AppHarness {
 public:
  explicit AppHarness(int width = 1024, int height = 768, std::function<void(RuntimeOptions&)> configure = {})
      : storage_(makeStorageDir()) {
    RuntimeOptions options;
    options.assets = NITZI_ASSETS_DIR;
    options.storage = storage_;
    options.headless = true;
    options.width = width;
    options.height = height;
    options.seed = 7;
    options.settings.set("urlOpener", "record");
    // No test reaches outside this machine.
    options.settings.set("remoteBaseUrl", "http://127.0.0.1:9/");
    if (configure) configure(options);
    runtime = std::make_unique<Runtime>(std::move(options));
  }
  ~AppHarness() {
    runtime.reset();
    std::error_code ec;
    if (!keepStorage_) std::filesystem::remove_all(storage_, ec);
  }

  Game& game() { return *runtime->game(); }
  const std::filesystem::path& storage() const { return storage_; }
  void keepStorage() { keepStorage_ = true; }

  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime->frame();
  }
  // Steps until the condition holds; false after `limit` frames.
  bool until(const std::function<bool()>& condition, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      runtime->frame();
    }
    return condition();
  }
  bool startToMenu() {
    return until([&] { return runtime->game() && game().Menu_state && game().Menu_state->atlas; });
  }
  void tap(double x, double y) {
    runtime->onPointerDown(0, static_cast<float>(x), static_cast<float>(y));
    runtime->frame();
    runtime->onPointerUp(0, static_cast<float>(x), static_cast<float>(y));
    runtime->frame();
  }
  // Taps the middle of an object on the stage.
  void tap(const engine::DisplayObject& object) {
    auto b = object.getBounds(nullptr);
    tap(b.x + b.width / 2, b.y + b.height / 2);
  }
  // As a child opens a game: its age group on the menu, then its button.
  bool tapMenuGame(const std::string& age, const std::string& key) { return startToMenu() && tapGameOnMenu(age, key); }
  // The same on the menu already shown; false when the game's button does not come.
  bool tapGameOnMenu(const std::string& age, const std::string& key) {
    Menu& menu = *game().Menu_state;
    menu.selectAge(age);
    std::shared_ptr<engine::DisplayObject> button;
    const bool found = until([&] {
      for (auto& b : menu.games)
        if (b->visible() && b->name() == key) button = b;
      return button != nullptr;
    });
    if (found) tap(*button);
    return found;
  }
  void back() {
    runtime->onKey(platform::kBackKeyCode);
    runtime->frame();
  }

  // Pictures alive (decoded or uploaded) and textures in the renderer, after drawing the stage
  // so that what is shown is uploaded.
  std::pair<long, std::size_t> livePictures() {
    runtime->engine->drawToBitmap();
    auto& renderer = dynamic_cast<engine::SdlRenderer&>(runtime->engine->renderer());
    return {engine::Texture::livePictures(), renderer.liveTextures()};
  }

  const std::vector<platform::AnalyticsRecord>& analytics() const {
    return static_cast<platform::JsonLinesAnalytics&>(*runtime->analytics).records();
  }
  // How many analytics records have this name (and, when given, this text or screen name).
  int count(const std::string& name, const std::string& text = {}) const {
    int n = 0;
    for (const auto& r : analytics()) {
      if (r.event != name) continue;
      if (text.empty()) {
        ++n;
        continue;
      }
      for (const auto& [key, value] : r.params)
        if (value == text) ++n;
    }
    return n;
  }

  std::unique_ptr<Runtime> runtime;

 private:
  static std::filesystem::path makeStorageDir() {
    auto base = std::filesystem::temp_directory_path() / "nitzi-app-tests";
    std::filesystem::create_directories(base);
    std::random_device rd;
    auto dir = base / ("run-" + std::to_string(rd()) + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(dir);
    return dir;
  }
  std::filesystem::path storage_;
  bool keepStorage_ = false;
};
