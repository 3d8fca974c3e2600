// Start-up to the first menu frame, a menu frame and a frame of screens in play, headless with
// the software renderer.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>

#include "MainP/Game.h"
#include "Objects/Dialogs.h"
#include "Runtime.h"
#include "engine/Engine.h"
#include "states/AirHocky.h"
#include "states/Hanoi.h"
#include "states/Menu.h"
#include "states/SlidePuzzle.h"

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
// A fully redrawn frame of one screen in play: opened from the menu's state machine, its
// pictures arrived and its first-visit instructions closed.
void screenFrame(benchmark::State& state, int screen, const char* name,
                 const std::function<void(Runtime&)>& inPlay = {}) {
  const auto storage = std::filesystem::temp_directory_path() / (std::string("nitzi-bench-") + name);
  {
    Runtime rt(benchOptions(storage));
    while (!menuReady(rt)) rt.frame();
    rt.game()->changeState(screen);
    for (int i = 0; i < 60; ++i) rt.frame();
    while (rt.game()->dialogs().backKey()) rt.frame();
    if (inPlay) inPlay(rt);
    for (auto _ : state) {
      rt.frame();
      rt.engine->requestRedraw();
      rt.engine->render();
    }
  }
  std::filesystem::remove_all(storage);
}
}  // namespace

static void BM_PegSolitareFrame(benchmark::State& state) { screenFrame(state, Game::PEGSOLITARE, "peg"); }
BENCHMARK(BM_PegSolitareFrame)->Unit(benchmark::kMillisecond);

static void BM_HanoiFrame(benchmark::State& state) {
  // Nine disks, the most the screen draws.
  screenFrame(state, Game::HANOI, "hanoi", [](Runtime& rt) {
    if (auto* h = dynamic_cast<Hanoi*>(rt.game()->current_state)) h->setHowManyDisks(6);
  });
}
BENCHMARK(BM_HanoiFrame)->Unit(benchmark::kMillisecond);

static void BM_A2048Frame(benchmark::State& state) { screenFrame(state, Game::AA2048, "2048"); }
BENCHMARK(BM_A2048Frame)->Unit(benchmark::kMillisecond);

static void BM_SlidePuzzleFrame(benchmark::State& state) {
  // The largest level, 19 tiles.
  screenFrame(state, Game::SLIDEPUZZLE, "slide", [](Runtime& rt) {
    if (auto* s = dynamic_cast<SlidePuzzle*>(rt.game()->current_state)) s->changeLevel(3);
  });
}
BENCHMARK(BM_SlidePuzzleFrame)->Unit(benchmark::kMillisecond);

static void BM_AirHockyFrame(benchmark::State& state) {
  // The puck on the move.
  screenFrame(state, Game::AIRHOCKY, "airhocky", [](Runtime& rt) {
    if (auto* a = dynamic_cast<AirHocky*>(rt.game()->current_state)) {
      a->physics.movePuck = true;
      a->physics.speed = 1;
      a->physics.shipua = 0.7;
    }
  });
}
BENCHMARK(BM_AirHockyFrame)->Unit(benchmark::kMillisecond);
