// Start-up to the first menu frame, and menu frames, headless with the software renderer; with
// NITZI_BENCH_WINDOW=1 (under an X server) in an ordinary window on SDL's accelerated renderer
// (Mesa's llvmpipe without a GPU). CPU is the whole process's: a GL rasteriser has threads.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "MainP/Game.h"
#include "Runtime.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Stage.h"
#include "engine/Texture.h"
#include "Objects/Button_Play.h"
#include "engine/Button.h"
#include "states/Menu.h"
#include "states/Play.h"

namespace {
RuntimeOptions benchOptions(const std::filesystem::path& storage) {
  RuntimeOptions options;
  options.assets = NITZI_ASSETS_DIR;
  options.storage = storage;
  const char* window = std::getenv("NITZI_BENCH_WINDOW");
  options.headless = !(window && std::string(window) == "1");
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

// As the app runs: frames paced by the wall clock and drawn when something changed, from the
// runtime's start to the menu with its buttons on the screen.
static void BM_StartupToMenuShown(benchmark::State& state) {
  const auto storage = std::filesystem::temp_directory_path() / "nitzi-bench-shown";
  for (auto _ : state) {
    Runtime rt(benchOptions(storage));
    while (!menuReady(rt) && rt.frameCount() < 1000) rt.run(rt.frameCount() + 1, nullptr, "");
    rt.engine->render();
  }
  std::filesystem::remove_all(storage);
}
BENCHMARK(BM_StartupToMenuShown)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime()->UseRealTime();

// One 128 px picture crossing the settled menu, a step a frame, the stage drawn whole or only
// where the picture was and is.
static void movingSpriteOverMenu(benchmark::State& state, bool partial) {
  const auto storage = std::filesystem::temp_directory_path() / "nitzi-bench-sprite";
  Runtime rt(benchOptions(storage));
  for (int i = 0; i < 120 || !menuReady(rt); ++i) rt.frame();
  engine::Engine& e = *rt.engine;
  e.setPartialRedraw(partial);
  auto sprite = std::make_shared<engine::Image>(engine::Texture::fromColor(128, 128, 0xC0FF8000));
  e.stage()->addChild(sprite);
  e.render();
  double x = 0;
  for (auto _ : state) {
    x = x > 1100 ? 0 : x + 7;
    sprite->setPosition(x, 300);
    e.render();
  }
  std::filesystem::remove_all(storage);
}
static void BM_SpriteOverMenuWhole(benchmark::State& state) { movingSpriteOverMenu(state, false); }
static void BM_SpriteOverMenuPartial(benchmark::State& state) { movingSpriteOverMenu(state, true); }
BENCHMARK(BM_SpriteOverMenuWhole)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_SpriteOverMenuPartial)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The colours quiz played for ten seconds as the app runs it, a tap a second on one of the two
// answers. Process CPU divided by the wall time is the share of a core the quiz costs.
static void BM_QuizPlayedTenSeconds(benchmark::State& state) {
  const auto storage = std::filesystem::temp_directory_path() / "nitzi-bench-quiz";
  Runtime rt(benchOptions(storage));
  auto step = [&] { rt.run(rt.frameCount() + 1, nullptr, ""); };
  while (!menuReady(rt) && rt.frameCount() < 1000) step();
  rt.game()->whichGame = "colors";
  rt.game()->changeState(Game::PLAY_STATE);
  for (int i = 0; i < 120; ++i) step();
  auto* quiz = dynamic_cast<Play*>(rt.game()->current_state);
  long drawn = 0;
  for (auto _ : state) {
    const long before = rt.engine->framesDrawn();
    for (int f = 0; f < 600; ++f) {
      if (f % 60 == 0 && quiz && quiz->left && quiz->right) {
        auto b = ((f / 60) % 2 ? quiz->left : quiz->right)->buttonplay->getBounds(nullptr);
        rt.onPointerDown(0, static_cast<float>(b.x + b.width / 2), static_cast<float>(b.y + b.height / 2));
        step();
        rt.onPointerUp(0, static_cast<float>(b.x + b.width / 2), static_cast<float>(b.y + b.height / 2));
      }
      step();
    }
    drawn += rt.engine->framesDrawn() - before;
  }
  state.counters["framesDrawn/s"] = benchmark::Counter(static_cast<double>(drawn) / 10.0, benchmark::Counter::kAvgIterations);
  std::filesystem::remove_all(storage);
}
BENCHMARK(BM_QuizPlayedTenSeconds)->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime();
