/*
 * Drives a headless App with made-up SDL events and checks which listener calls come out, then
 * checks how the renderer is recognised and chosen. Events are pushed onto SDL's queue, pumpEvents
 * turns them into callbacks, and the recorder's log is compared with the expected words. The
 * renderer tests build no events: one feeds names to a plain function, the other opens one App per
 * setting.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/App.h"
#include "platform/Log.h"

using namespace platform;

namespace {

// Keeps one word per callback and drops the arguments, so the tests compare which calls came and
// in what order, not their coordinates.
struct Recorder : AppListener {
  std::vector<std::string> log;
  void onPointerDown(int, float, float) override { log.push_back("down"); }
  void onPointerMove(int, float, float) override { log.push_back("move"); }
  void onPointerUp(int, float, float) override { log.push_back("up"); }
  void onKey(int) override { log.push_back("key"); }
  void onActivate() override { log.push_back("activate"); }
  void onDeactivate() override { log.push_back("deactivate"); }
  void onExpose() override { log.push_back("expose"); }
  void onResize(int, int) override { log.push_back("resize"); }
  void onQuitRequest() override { log.push_back("quit"); }
};

}  // namespace

// Without a window manager a covered window is never given its focus back: being uncovered
// shows its frame again, and being shown again or pressed wakes it.
TEST(AppEvents, ExposeRepaintsAndAPressOrBeingShownActivates) {
  AppOptions options;
  options.headless = true;
  App app(options);
  ASSERT_TRUE(app.ok()) << app.error();
  const Uint32 id = SDL_GetWindowID(app.window());
  // SDL_PushEvent copies the event, so a zeroed local is enough. The window id ties it to the
  // app's own window.
  auto window = [&](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id;
    e.window.event = what;
    SDL_PushEvent(&e);
  };
  auto button = [&](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    SDL_PushEvent(&e);
  };
  Recorder r;
  // Drains whatever opening the window has queued, so the first row starts from an empty log.
  app.pumpEvents(r);
  r.log.clear();

  // The rows share one App and run in order. An expose alone must not activate, while a press must
  // report the activation before the press itself.
  const struct {
    std::function<void()> events;
    std::vector<std::string> heard;
  } cases[] = {
      {[&] { window(SDL_WINDOWEVENT_FOCUS_LOST); }, {"deactivate"}},
      {[&] { window(SDL_WINDOWEVENT_EXPOSED); }, {"expose"}},
      {[&] { button(SDL_MOUSEBUTTONDOWN), button(SDL_MOUSEBUTTONUP); }, {"activate", "down", "up"}},
      {[&] { window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_SHOWN); }, {"deactivate", "activate"}},
      {[&] {
         SDL_Event e{};
         e.type = SDL_FINGERDOWN;
         e.tfinger.fingerId = 3;
         SDL_PushEvent(&e);
       },
       {"activate", "down"}},
  };
  for (const auto& c : cases) {
    c.events();
    app.pumpEvents(r);
    EXPECT_EQ(r.log, c.heard);
    r.log.clear();
  }
}

TEST(AppRenderer, MesasSoftwareRasterisersAreToldFromAGpu) {
  // Case must not matter, and "LLVM" alone proves nothing: the Radeon name contains it too and is
  // still a GPU.
  const struct {
    const char* gl;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer (swrast)", true},
      {"LLVMPIPE", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", false},
      {"", false},  // not GL at all
  };
  for (const auto& c : cases) EXPECT_EQ(isSoftwareRasteriser(c.gl), c.software) << c.gl;
}

// Without an accelerated renderer the window's surface is drawn into, unless the GPU path is
// asked for; a setting that names no path is logged and taken as auto.
TEST(AppRenderer, TheSettingPicksTheWayToTheScreen) {
  std::vector<std::string> logged;
  setLogSink([&](const std::string& line) { logged.push_back(line); });
  // An unknown name behaves like "auto" but also leaves a log line; the three known names must log
  // nothing.
  const struct {
    const char* setting;
    bool onSurface;
    bool logs;
  } cases[] = {{"auto", true, false}, {"software", true, false}, {"gpu", false, false}, {"vulkan", true, true}};
  for (const auto& c : cases) {
    logged.clear();
    AppOptions options;
    options.headless = true;
    options.renderer = c.setting;
    App app(options);
    ASSERT_TRUE(app.ok()) << app.error();
    EXPECT_EQ(app.surfaceWindow() != nullptr, c.onSurface) << c.setting;
    EXPECT_EQ(!logged.empty(), c.logs) << c.setting;
  }
  // The sink refers to the local vector, so it is taken off before the vector goes.
  setLogSink({});
}
