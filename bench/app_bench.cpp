// Start-up to the first menu frame, and a menu frame, headless with the software renderer.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>

#include "MainP/Game.h"
#include "Runtime.h"
#include "engine/Engine.h"
#include "states/FlyingLetters.h"
#include "states/Menu.h"
#include "states/PlayLetters.h"

namespace {
RuntimeOptions benchOptions(const std::filesystem::path& storage) {
  RuntimeOptions options;
  options.assets = NITZI_ASSETS_DIR;
  options.storage = storage;
  options.headless = true;
  options.width = 1280;
  options.height = 800;
  options.seed = 3;
  options.settings.set("urlOpener", "record");
  options.settings.set("remoteBaseUrl", "http://127.0.0.1:9/");
  return options;
}

bool menuReady(Runtime& rt) { return rt.game() && rt.game()->Menu_state && rt.game()->Menu_state->atlas; }
}  // namespace

static void BM_StartupToFirstMenuFrame(benchmark::State& state) {
  const auto storage = std::filesystem::temp_directory_path() / "nitzi-bench-startup";
  for (auto _ : state) {
    Runtime rt(benchOptions(storage));
    int frames = 0;
    while (!menuReady(rt) && frames++ < 1000) rt.frame();
    rt.engine->render();
    benchmark::DoNotOptimize(frames);
  }
  std::filesystem::remove_all(storage);
}
BENCHMARK(BM_StartupToFirstMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_MenuFrame(benchmark::State& state) {
  const auto storage = std::filesystem::temp_directory_path() / "nitzi-bench-menu";
  Runtime rt(benchOptions(storage));
  while (!menuReady(rt)) rt.frame();
  for (auto _ : state) {
    rt.frame();
    rt.engine->requestRedraw();
    rt.engine->render();
  }
  std::filesystem::remove_all(storage);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond);

namespace {
// A screen in play, reached from the menu by its state id, drawn in full each frame.
void screenFrames(benchmark::State& state, int screen, const char* folder,
                  const std::function<bool(Runtime&)>& ready) {
  const auto storage = std::filesystem::temp_directory_path() / folder;
  Runtime rt(benchOptions(storage));
  while (!menuReady(rt)) rt.frame();
  rt.game()->changeState(screen);
  for (int frames = 0; !ready(rt) && frames < 1000; ++frames) rt.frame();
  // Into play: letters on their way.
  for (int i = 0; i < 300; ++i) rt.frame();
  for (auto _ : state) {
    rt.frame();
    rt.engine->requestRedraw();
    rt.engine->render();
  }
  std::filesystem::remove_all(storage);
}
}  // namespace

static void BM_PlayLettersFrame(benchmark::State& state) {
  screenFrames(state, Game::PLAY_LETTERS, "nitzi-bench-letters", [](Runtime& rt) {
    auto* screen = dynamic_cast<PlayLetters*>(rt.game()->current_state);
    return screen && screen->doAnim;
  });
}
BENCHMARK(BM_PlayLettersFrame)->Unit(benchmark::kMillisecond);

static void BM_FlyingLettersFrame(benchmark::State& state) {
  screenFrames(state, Game::FLYINGLETTERS, "nitzi-bench-flying", [](Runtime& rt) {
    auto* screen = dynamic_cast<FlyingLetters*>(rt.game()->current_state);
    return screen && screen->manageFlyingLetters;
  });
}
BENCHMARK(BM_FlyingLettersFrame)->Unit(benchmark::kMillisecond);
