// Start-up to the first menu frame, a menu frame and frames of game screens, headless with the
// software renderer.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "MainP/Game.h"
#include "Runtime.h"
#include "engine/Engine.h"
#include "Objects/gettingReady/MorningReadyActivity.h"
#include "states/Animals.h"
#include "states/AnimalsSlide.h"
#include "states/GettingReadyInMorning.h"
#include "states/Lotto.h"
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

namespace {
// A fully redrawn frame of a game screen in play, once `ready` says it is laid out.
template <class Ready>
void screenFrame(benchmark::State& state, const char* name, int screen, Ready ready) {
  const auto storage = std::filesystem::temp_directory_path() / (std::string("nitzi-bench-") + name);
  Runtime rt(benchOptions(storage));
  while (!menuReady(rt)) rt.frame();
  rt.game()->changeState(screen);
  for (int i = 0; i < 600 && !ready(*rt.game()); ++i) rt.frame();
  if (!ready(*rt.game())) state.SkipWithError("the screen did not get ready");
  for (auto _ : state) {
    rt.frame();
    rt.engine->requestRedraw();
    rt.engine->render();
  }
  std::filesystem::remove_all(storage);
}
}  // namespace

static void BM_AnimalsFrame(benchmark::State& state) {
  screenFrame(state, "animals", Game::ANIMALS, [](Game& g) {
    auto* s = dynamic_cast<Animals*>(g.current_state);
    return s && !s->animals.empty();
  });
}
BENCHMARK(BM_AnimalsFrame)->Unit(benchmark::kMillisecond);

static void BM_AnimalsSlideFrame(benchmark::State& state) {
  screenFrame(state, "animalsslide", Game::ANIMALSSLIDE, [](Game& g) {
    auto* s = dynamic_cast<AnimalsSlide*>(g.current_state);
    return s && s->animalButton && !s->atlasPending;
  });
}
BENCHMARK(BM_AnimalsSlideFrame)->Unit(benchmark::kMillisecond);

static void BM_LottoFrame(benchmark::State& state) {
  screenFrame(state, "lotto", Game::LOTTO, [](Game& g) {
    auto* s = dynamic_cast<Lotto*>(g.current_state);
    return s && !s->animalsToPut.empty();
  });
}
BENCHMARK(BM_LottoFrame)->Unit(benchmark::kMillisecond);

static void BM_GettingReadyInMorningFrame(benchmark::State& state) {
  screenFrame(state, "planner", Game::GETTINGREADYINMORNING, [](Game& g) {
    auto* s = dynamic_cast<GettingReadyInMorning*>(g.current_state);
    if (!s || !s->updating) return false;
    // An activity under way: its countdown and bar change every frame.
    if (!s->activities[0]->running) s->startOrFinish(0);
    return true;
  });
}
BENCHMARK(BM_GettingReadyInMorningFrame)->Unit(benchmark::kMillisecond);
