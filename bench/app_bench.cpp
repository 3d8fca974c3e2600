// Start-up to the first menu frame, and a menu frame, headless with the software renderer.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "MainP/Game.h"
#include "Runtime.h"
#include "engine/Engine.h"
#include "states/Menu.h"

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

// A fully redrawn frame of a game screen in play, entered from the menu and given time to lay
// itself out and start (the train in motion, the monsters jumping, the cards dealt).
static void BM_ScreenFrame(benchmark::State& state, int screen, int warmFrames) {
  const auto storage = std::filesystem::temp_directory_path() / ("nitzi-bench-screen-" + std::to_string(screen));
  Runtime rt(benchOptions(storage));
  while (!menuReady(rt)) rt.frame();
  rt.game()->changeState(screen);
  for (int i = 0; i < warmFrames; ++i) rt.frame();
  for (auto _ : state) {
    rt.frame();
    rt.engine->requestRedraw();
    rt.engine->render();
  }
  std::filesystem::remove_all(storage);
}
BENCHMARK_CAPTURE(BM_ScreenFrame, SeriesTrain, Game::SERIES, 200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, SortCandies, Game::SORT, 60)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, MatrixPuzzle, Game::MATRIX, 60)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, LogicStory, Game::LOGICSTORY, 60)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, Monsters, Game::MONSTERS, 90)->Unit(benchmark::kMillisecond);
