// Start-up to the first menu frame, and fully redrawn frames of the menu and of games in play,
// headless with the software renderer.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "MainP/Game.h"
#include "Runtime.h"
#include "engine/Engine.h"
#include "Objects/relax/RelaxPieces.h"
#include "engine/Texture.h"
#include "states/Menu.h"
#include "states/Relax.h"
#include "states/Stereogram.h"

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

// Times whole frames, each one redrawn in full; `between` runs after each, untimed work included.
void fullFrames(benchmark::State& state, Runtime& rt, const std::function<void()>& between = {}) {
  for (auto _ : state) {
    rt.frame();
    rt.engine->requestRedraw();
    rt.engine->render();
    if (between) between();
  }
}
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
  fullFrames(state, rt);
  std::filesystem::remove_all(storage);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond);

namespace {
// Opens a screen straight from the menu and steps until it is `ready`; null if it never is.
template <class S, class Ready>
S* openScreen(Runtime& rt, int state, Ready ready) {
  while (!menuReady(rt)) rt.frame();
  rt.game()->changeState(state);
  for (int i = 0; i < 600; ++i) {
    if (auto* screen = dynamic_cast<S*>(rt.game()->current_state); screen && ready(*screen)) return screen;
    rt.frame();
  }
  return nullptr;
}
}  // namespace

// The viewer with a picture over the stage and the grid behind it.
static void BM_StereogramFrame(benchmark::State& state) {
  const auto storage = std::filesystem::temp_directory_path() / "nitzi-bench-stereogram";
  Runtime rt(benchOptions(storage));
  auto* s = openScreen<Stereogram>(rt, Game::STEREOGRAM, [](Stereogram& v) { return v.buttons.size() == 9; });
  // The web pictures are generated beside the asset folder.
  std::ifstream in(std::filesystem::path(NITZI_ASSETS_DIR) / ".." / "web" / "stereogram" / "5.png", std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto picture = engine::Texture::fromBytes(bytes);
  if (!s || !picture) {
    state.SkipWithError("the viewer or its picture is missing");
    return;
  }
  s->setTheImage(picture);
  fullFrames(state, rt);
  std::filesystem::remove_all(storage);
}
BENCHMARK(BM_StereogramFrame)->Unit(benchmark::kMillisecond);

// The bubbles with twenty bubbles afloat and a burst in the air.
static void BM_RelaxFrame(benchmark::State& state) {
  const auto storage = std::filesystem::temp_directory_path() / "nitzi-bench-relax";
  Runtime rt(benchOptions(storage));
  auto* r = openScreen<Relax>(rt, Game::RELAX, [](Relax& v) { return v.chims.size() == 7; });
  if (!r) {
    state.SkipWithError("the bubbles screen did not open");
    return;
  }
  for (int i = 0; i < 20; ++i) r->addBubble(r->chims[static_cast<std::size_t>(i % 7)]->name(), i % 7);
  for (int i = 0; i < 60; ++i) rt.frame();
  r->bubbles.front()->clickOnTheBubble();
  // Keep the scene as busy as it started.
  fullFrames(state, rt, [r] {
    if (r->bubblesSmall.empty()) r->bubbles.front()->clickOnTheBubble();
    if (r->bubbles.size() < 20) r->addBubble("blue", 2);
  });
  std::filesystem::remove_all(storage);
}
BENCHMARK(BM_RelaxFrame)->Unit(benchmark::kMillisecond);

// A fully redrawn frame of a game screen in play, entered from the menu and given time to lay
// itself out and start (the train in motion, the monsters jumping, the cards dealt).
static void BM_ScreenFrame(benchmark::State& state, int screen, int warmFrames) {
  const auto storage = std::filesystem::temp_directory_path() / ("nitzi-bench-screen-" + std::to_string(screen));
  Runtime rt(benchOptions(storage));
  while (!menuReady(rt)) rt.frame();
  rt.game()->changeState(screen);
  for (int i = 0; i < warmFrames; ++i) rt.frame();
  fullFrames(state, rt);
  std::filesystem::remove_all(storage);
}
BENCHMARK_CAPTURE(BM_ScreenFrame, SeriesTrain, Game::SERIES, 200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, SortCandies, Game::SORT, 60)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, MatrixPuzzle, Game::MATRIX, 60)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, LogicStory, Game::LOGICSTORY, 60)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, Monsters, Game::MONSTERS, 90)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, TicTacToe, Game::TICTACTOE, 60)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, Connect4, Game::CONNECTFOUR, 60)->Unit(benchmark::kMillisecond);
// Dearer than the menu: two scaled pictures cover the stage, the backdrop stretched over all of it
// and the 1280-wide board over most of it, with the bobbing pieces above.
BENCHMARK_CAPTURE(BM_ScreenFrame, SnakesNLeaders, Game::SNAKENLEADERS, 60)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, PlayLetters, Game::PLAY_LETTERS, 400)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, FlyingLetters, Game::FLYINGLETTERS, 400)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, Counting, Game::COUNTING, 200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, Words, Game::WORDS, 200)->Unit(benchmark::kMillisecond);
