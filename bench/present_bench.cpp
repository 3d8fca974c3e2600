// Screens played as the app runs them for ten seconds: paced at 60 frames a second by the wall
// clock, each frame drawn and presented only when something changed. `core` is the process's CPU
// over the wall time (1 = one whole core), `presents/s` what reached the screen. Headless by
// default; NITZI_BENCH_WINDOW=1 opens a window (under an X server), and NITZI_RENDERER
// (auto | gpu | software) picks the way to the screen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "MainP/Game.h"
#include "Runtime.h"
#include "engine/Engine.h"
#include "Objects/relax/RelaxPieces.h"
#include "states/AirHocky.h"
#include "states/Menu.h"
#include "states/Relax.h"

#include "bench_support.h"

namespace {

// Opens a screen from the menu and steps until `ready`; null if it never is.
template <class S>
S* open(Runtime& rt, int screen, const std::function<bool(S&)>& ready) {
  for (int i = 0; i < 1000 && !benchsupport::menuReady(rt); ++i) rt.frame();
  rt.game()->changeState(screen);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 600 || std::chrono::steady_clock::now() - start < std::chrono::seconds(10); ++i) {
    if (auto* s = dynamic_cast<S*>(rt.game()->current_state); s && ready(*s)) return s;
    rt.frame();
    rt.engine->renderIfNeeded();
  }
  return nullptr;
}

// Ten seconds at 60 frames a second; `input` runs before each frame.
void tenSeconds(benchmark::State& state, Runtime& rt, const std::function<void(int)>& input) {
  using namespace std::chrono;
  constexpr auto kFrame = microseconds(16667);
  for (auto _ : state) {
    const long presents = rt.engine->renderer().presents();
    const std::clock_t cpu = std::clock();
    const auto start = steady_clock::now();
    double redrawn = 0;
    for (int f = 0; f < 600; ++f) {
      input(f);
      rt.frame();
      if (rt.engine->renderIfNeeded())
        for (const auto& a : rt.engine->redrawnAreas()) redrawn += static_cast<double>(a.area());
      std::this_thread::sleep_until(start + (f + 1) * kFrame);
    }
    const double wall = duration<double>(steady_clock::now() - start).count();
    state.counters["core"] = static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC / wall;
    state.counters["presents/s"] = static_cast<double>(rt.engine->renderer().presents() - presents) / wall;
    // The share of the stage's pixels redrawn in an average frame.
    state.counters["redrawn"] = redrawn / 600 / (rt.engine->stageWidth() * rt.engine->stageHeight());
  }
}

}  // namespace

// The screen as a child finds it (the argument 0), or with that many bubbles kept rising, a new
// one blown whenever one bursts away.
static void BM_BubblesTenSeconds(benchmark::State& state) {
  const auto storage = std::filesystem::temp_directory_path() / "nitzi-bench-bubbles";
  Runtime rt(benchsupport::options(storage));
  auto* r = open<Relax>(rt, Game::RELAX, [](Relax& v) { return v.chims.size() == 7; });
  if (!r) {
    state.SkipWithError("the bubbles screen did not open");
    return;
  }
  const auto bubbles = static_cast<std::size_t>(state.range(0));
  for (std::size_t i = 0; i < bubbles; ++i) r->addBubble(r->chims[i % 7]->name(), static_cast<int>(i % 7));
  tenSeconds(state, rt, [r, bubbles](int f) {
    if (r->bubbles.size() < bubbles) r->addBubble(r->chims[static_cast<std::size_t>(f % 7)]->name(), f % 7);
  });
  std::filesystem::remove_all(storage);
}
BENCHMARK(BM_BubblesTenSeconds)->Arg(0)->Arg(3)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// A finger drives the left handle round a circle, striking the puck now and then.
static void BM_AirHockeyTenSeconds(benchmark::State& state) {
  const auto storage = std::filesystem::temp_directory_path() / "nitzi-bench-hockey";
  Runtime rt(benchsupport::options(storage));
  auto* h = open<AirHocky>(rt, Game::AIRHOCKY, [](AirHocky& v) { return v.handle1 != nullptr; });
  if (!h) {
    state.SkipWithError("the air hockey table did not open");
    return;
  }
  const float cx = 0.25f * 1280, cy = 0.5f * 800, radius = 0.15f * 800;
  auto at = [&](int f) {
    const double a = f * 0.05;
    return std::pair{cx + radius * static_cast<float>(std::cos(a)), cy + radius * static_cast<float>(std::sin(a))};
  };
  rt.onPointerDown(0, at(0).first, at(0).second);
  tenSeconds(state, rt, [&](int f) {
    auto [x, y] = at(f);
    rt.onPointerMove(0, x, y);
  });
  rt.onPointerUp(0, cx, cy);
  std::filesystem::remove_all(storage);
}
BENCHMARK(BM_AirHockeyTenSeconds)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
