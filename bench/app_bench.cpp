// Start-up to the first menu frame, and fully redrawn frames of the menu and of games in play,
// headless with the software renderer.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "MainP/Game.h"
#include "Runtime.h"
#include "engine/Engine.h"
#include "Objects/SetAnimation.h"
#include "Objects/words/ManageWords.h"
#include "states/Count.h"
#include "states/Menu.h"
#include "states/Words.h"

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
// A fully redrawn frame of a game screen once its board and strip are up.
template <class Screen>
void gameFrame(benchmark::State& state, int stateId, const char* name, bool (*inPlay)(Screen&)) {
  const auto storage = std::filesystem::temp_directory_path() / name;
  Runtime rt(benchOptions(storage));
  while (!menuReady(rt)) rt.frame();
  rt.game()->changeState(stateId);
  auto ready = [&] {
    auto* screen = dynamic_cast<Screen*>(rt.game()->current_state);
    return screen && inPlay(*screen);
  };
  for (int i = 0; i < 1000 && !ready(); ++i) rt.frame();
  if (!ready()) state.SkipWithError("the screen never came into play");
  for (auto _ : state) {
    rt.frame();
    rt.engine->requestRedraw();
    rt.engine->render();
  }
  std::filesystem::remove_all(storage);
}
}  // namespace

static void BM_CountFrame(benchmark::State& state) {
  gameFrame<Count>(state, Game::COUNTING, "nitzi-bench-count",
                   [](Count& c) { return c.bp && c.setan && c.setan->rabbit_anim; });
}
BENCHMARK(BM_CountFrame)->Unit(benchmark::kMillisecond);

static void BM_WordsFrame(benchmark::State& state) {
  gameFrame<Words>(state, Game::WORDS, "nitzi-bench-words",
                   [](Words& w) { return w.manW && w.setan && w.setan->rabbit_anim; });
}
BENCHMARK(BM_WordsFrame)->Unit(benchmark::kMillisecond);
