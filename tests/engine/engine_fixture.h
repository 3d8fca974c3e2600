/*
 * Gives a test a working engine with no visible display. SetUp builds the video subsystem, window,
 * renderer and engine in that order, since each step needs the one before, and TearDown releases
 * them in reverse. The pointer helpers pass an event to the engine and then advance one frame, so
 * a test can check the effect right after the call. Log lines sent to the platform sink collect in
 * logLines meanwhile.
 */
#pragma once
// A hidden window with SDL's software renderer (dummy video driver) and an Engine on it, plus
// input, frame and log helpers for engine tests.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Texture.h"
#include "platform/Log.h"

namespace enginetest {

class EngineFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;
  static constexpr double kFrame = 1.0 / 60;

  void SetUp() override {
    // The final 0 keeps a driver already set in the environment. This has to come before the video
    // subsystem starts, because SDL picks its driver there.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("engine test", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    engine = std::make_unique<engine::Engine>(renderer, kWidth, kHeight);
    platform::setLogSink([this](const std::string& line) { logLines.push_back(line); });
  }

  void TearDown() override {
    // The sink's lambda holds this fixture's pointer, so it is replaced before the fixture goes
    // away.
    platform::setLogSink({});
    // The engine was built on the renderer, so it goes first. The null checks below cover a SetUp
    // that stopped at a failed ASSERT, after which gtest still calls TearDown.
    engine.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    renderer = nullptr;
    window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!tempDir_.empty()) {
      std::error_code ec;
      // The error_code overload keeps a failed delete from throwing out of TearDown.
      std::filesystem::remove_all(tempDir_, ec);
    }
  }

  engine::Stage& stage() { return *engine->stage(); }

  void frame(double seconds = kFrame) { engine->advanceFrame(seconds); }
  void down(float x, float y, int id = 0) {
    engine->pointerDown(id, x, y);
    frame();
  }
  void move(float x, float y, int id = 0) {
    engine->pointerMove(id, x, y);
    frame();
  }
  void up(float x, float y, int id = 0) {
    engine->pointerUp(id, x, y);
    frame();
  }
  void tap(float x, float y, int id = 0) {
    // A tap spans two frames, so the engine's time moves on by 2/60 s.
    down(x, y, id);
    up(x, y, id);
  }

  static std::shared_ptr<engine::Texture> solid(int w, int h, std::uint32_t argb) {
    return engine::Texture::fromColor(w, h, argb);
  }

  // A folder for this test, removed afterwards.
  std::filesystem::path tempDir() {
    if (tempDir_.empty()) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      tempDir_ = std::filesystem::temp_directory_path() / ("nitzi-engine-" + std::string(info->test_suite_name()) +
                                                           "-" + info->name() + "-" + std::to_string(SDL_GetTicks64()));
      std::filesystem::create_directories(tempDir_);
    }
    return tempDir_;
  }

  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<engine::Engine> engine;
  std::vector<std::string> logLines;

 private:
  std::filesystem::path tempDir_;
};

}  // namespace enginetest
