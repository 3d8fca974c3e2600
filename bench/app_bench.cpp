// Start-up to the first menu frame, and fully redrawn frames of the menu and of games in play,
// headless with the software renderer (NITZI_RENDERER=gpu: into the stage's own picture; auto or
// software: into the window's surface); with
// NITZI_BENCH_WINDOW=1 (under an X server) in an ordinary window on SDL's accelerated renderer
// (Mesa's llvmpipe without a GPU). CPU is the whole process's: a GL rasteriser has threads.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>

#include "MainP/Game.h"
#include "Runtime.h"
#include "engine/Engine.h"
#include "Objects/Button_Play.h"
#include "Objects/relax/RelaxPieces.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Stage.h"
#include "engine/Texture.h"
#include "engine/Canvas.h"
#include "states/ColorsParticles.h"
#include "states/ConnectTheDots.h"
#include "states/Paint.h"
#include "states/Menu.h"
#include "states/Play.h"
#include "states/Relax.h"
#include "states/Stereogram.h"
#include "states/findObjects.h"

#include "bench_support.h"

namespace {
using benchsupport::menuReady;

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
    Runtime rt(benchsupport::options(storage));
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
  Runtime rt(benchsupport::options(storage));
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
  // Loads complete by the wall clock in a window: allow 600 frames and ten seconds.
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 600 || std::chrono::steady_clock::now() - start < std::chrono::seconds(10); ++i) {
    if (auto* screen = dynamic_cast<S*>(rt.game()->current_state); screen && ready(*screen)) return screen;
    rt.frame();
  }
  return nullptr;
}
}  // namespace

// The viewer with a picture over the stage and the grid behind it.
static void BM_StereogramFrame(benchmark::State& state) {
  const auto storage = std::filesystem::temp_directory_path() / "nitzi-bench-stereogram";
  Runtime rt(benchsupport::options(storage));
  auto* s = openScreen<Stereogram>(rt, Game::STEREOGRAM, [](Stereogram& v) { return v.buttons.size() == 9; });
  std::ifstream in(std::filesystem::path(NITZI_ASSETS_DIR) / "stereogram" / "5.png", std::ios::binary);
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
  Runtime rt(benchsupport::options(storage));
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

namespace {
// Drags one finger along a zigzag through the screen's middle, one point a frame.
void zigzag(Runtime& rt, int moves, double y0, double y1) {
  rt.onPointerDown(0, 200, static_cast<float>(y0));
  rt.frame();
  for (int i = 1; i <= moves; ++i) {
    const double x = 200 + (i * 37) % 900;
    rt.onPointerMove(0, static_cast<float>(x), static_cast<float>(i % 2 ? y1 : y0));
    rt.frame();
  }
  rt.onPointerUp(0, 200, static_cast<float>(y0));
  rt.frame();
}
}  // namespace

// The trails with about two hundred stamps turning and fading. It costs more than the menu:
// every stamp is a rotated, half-faded picture over the full-screen frame, and the software
// renderer draws rotated pictures as textured triangles, far slower than upright ones.
static void BM_ColorsParticlesFrame(benchmark::State& state) {
  const auto storage = std::filesystem::temp_directory_path() / "nitzi-bench-trails";
  Runtime rt(benchsupport::options(storage));
  auto* s = openScreen<ColorsParticles>(rt, Game::COLORSPARTICLES, [](ColorsParticles& v) { return v.buttons.size() == 5; });
  if (!s) {
    state.SkipWithError("the trails screen did not open");
    return;
  }
  zigzag(rt, 200, 250, 550);
  fullFrames(state, rt);
  std::filesystem::remove_all(storage);
}
BENCHMARK(BM_ColorsParticlesFrame)->Unit(benchmark::kMillisecond);

// Picture 8, the largest, with half of its 109 segments drawn.
static void BM_ConnectTheDotsFrame(benchmark::State& state) {
  const auto storage = std::filesystem::temp_directory_path() / "nitzi-bench-dots";
  Runtime rt(benchsupport::options(storage));
  auto* s = openScreen<ConnectTheDots>(rt, Game::CONNECTTHEDOTS, [](ConnectTheDots& v) { return !v.dotsImages.empty(); });
  for (int i = 0; s && i < 17; ++i) {
    s->startOver();
    for (int f = 0; f < 600 && s->dotsImages.empty(); ++f) rt.frame();
  }
  if (!s || s->imageNumNow != 8) {
    state.SkipWithError("picture 8 did not open");
    return;
  }
  auto centre = [s](int k) {
    const auto& r = s->dotsImages[static_cast<std::size_t>(k)];
    return std::pair{static_cast<float>(r.x + r.width / 2), static_cast<float>(r.y + r.height / 2)};
  };
  auto [x0, y0] = centre(0);
  rt.onPointerDown(0, x0, y0);
  rt.frame();
  for (int k = 1; k <= 55; ++k) {
    auto [x, y] = centre(k);
    rt.onPointerMove(0, x, y);
    rt.frame();
  }
  fullFrames(state, rt);
  std::filesystem::remove_all(storage);
}
BENCHMARK(BM_ConnectTheDotsFrame)->Unit(benchmark::kMillisecond);
// The painting board after a heavy scribble: 600 strokes, each across most of the board, in four
// colours, then stamps of two patterns along two more zigzags. Drawn whole it costs several menus:
// every stroke is a see-through band of triangles blended over the board, millions of pixels in
// all; the app draws it whole only when a picture or the palette changes. The frames of painting
// redraw only the newest few segments' place.
static void BM_PaintFrame(benchmark::State& state) {
  const auto storage = std::filesystem::temp_directory_path() / "nitzi-bench-paint";
  Runtime rt(benchsupport::options(storage));
  auto* s = openScreen<Paint>(rt, Game::PAINT, [](Paint& v) { return v.sendButton != nullptr; });
  if (!s) {
    state.SkipWithError("the painting board did not open");
    return;
  }
  auto press = [&rt](const engine::DisplayObject& tool) {
    const auto b = tool.getBounds(nullptr);
    rt.onPointerDown(0, static_cast<float>(b.x + b.width / 2), static_cast<float>(b.y + b.height / 2));
    rt.frame();
    rt.onPointerUp(0, static_cast<float>(b.x + b.width / 2), static_cast<float>(b.y + b.height / 2));
    rt.frame();
  };
  for (int c = 0; c < 4; ++c) {
    press(*s->colourButtons[static_cast<std::size_t>(2 * c)]);
    zigzag(rt, 150, 200 + 40 * c, 600 - 40 * c);
  }
  for (int p = 0; p < 2; ++p) {
    press(*s->patternButtons[static_cast<std::size_t>(3 * p)]);
    zigzag(rt, 100, 300 + 60 * p, 500 - 60 * p);
  }
  if (state.range(0) == 0) {
    fullFrames(state, rt);
  } else {
    // The frames of painting itself: one more segment of a long stroke each, drawn as the app
    // draws (only what changed).
    press(*s->colourButtons[1]);
    rt.onPointerDown(0, 300, 300);
    rt.frame();
    int i = 0;
    for (auto _ : state) {
      ++i;
      rt.onPointerMove(0, static_cast<float>(250 + (i * 29) % 700), static_cast<float>(150 + (i * 13) % 500));
      rt.frame();
      rt.engine->renderIfNeeded();
    }
  }
  std::filesystem::remove_all(storage);
}
// 0: the whole stage; 1: a stroke going on.
BENCHMARK(BM_PaintFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// A fully redrawn frame of a game screen in play, entered from the menu and given time to lay
// itself out and start (the train in motion, the monsters jumping, the cards dealt).
static void BM_ScreenFrame(benchmark::State& state, int screen, int warmFrames) {
  const auto storage = std::filesystem::temp_directory_path() / ("nitzi-bench-screen-" + std::to_string(screen));
  Runtime rt(benchsupport::options(storage));
  while (!menuReady(rt)) rt.frame();
  rt.game()->changeState(screen);
  // In a window frames do not wait for the decodes on the workers: wait here, as headless does,
  // so that the board is laid out when timing starts.
  for (int i = 0; i < warmFrames; ++i) {
    rt.workers.waitIdle();
    rt.frame();
  }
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
// As the app runs: frames paced by the wall clock and drawn when something changed, from the
// runtime's start to the menu with its buttons on the screen.
static void BM_StartupToMenuShown(benchmark::State& state) {
  const auto storage = std::filesystem::temp_directory_path() / "nitzi-bench-shown";
  for (auto _ : state) {
    Runtime rt(benchsupport::options(storage));
    while (!menuReady(rt) && rt.frameCount() < 1000) rt.run(rt.frameCount() + 1, nullptr, "");
    rt.engine->render();
  }
  std::filesystem::remove_all(storage);
}
BENCHMARK(BM_StartupToMenuShown)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime()->UseRealTime();

// The floor for the one above: what bench/bare-sdl.c does up to its first frame (a window of the
// same size, the renderer the app would get, one full-screen texture drawn and presented).
// Compare the two under the same sound settings: the app's sound device opens after its first
// frame, so a machine whose sound start-up is slow delays neither.
static void BM_BareSdlFirstFrame(benchmark::State& state) {
  const char* window = std::getenv("NITZI_BENCH_WINDOW");
  const bool headless = !(window && std::string(window) == "1");
  for (auto _ : state) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      state.SkipWithError(SDL_GetError());
      break;
    }
    SDL_Window* w = SDL_CreateWindow("bare", 0, 0, 1280, 800, 0);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, (headless ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED) |
                                                      SDL_RENDERER_TARGETTEXTURE)
                        : nullptr;
    SDL_Texture* t = r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1280, 800) : nullptr;
    if (t) {
      std::vector<Uint32> pixels(1280 * 800);
      for (Uint32 i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | (i * 2654435761u >> 8);
      SDL_UpdateTexture(t, nullptr, pixels.data(), 1280 * 4);
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
      }
      SDL_RenderClear(r);
      SDL_RenderCopy(r, t, nullptr, nullptr);
      SDL_RenderPresent(r);
      SDL_DestroyTexture(t);
    }
    if (r) SDL_DestroyRenderer(r);
    if (w) SDL_DestroyWindow(w);
    SDL_Quit();
    if (!t) {
      state.SkipWithError("no window");
      break;
    }
  }
}
BENCHMARK(BM_BareSdlFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime()->UseRealTime();

// One 128 px picture crossing the settled menu, a step a frame, the stage drawn whole or only
// where the picture was and is.
static void movingSpriteOverMenu(benchmark::State& state, bool partial) {
  const auto storage = std::filesystem::temp_directory_path() / "nitzi-bench-sprite";
  Runtime rt(benchsupport::options(storage));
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
  Runtime rt(benchsupport::options(storage));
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
BENCHMARK_CAPTURE(BM_ScreenFrame, Animals, Game::ANIMALS, 200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, AnimalsSlide, Game::ANIMALSSLIDE, 200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, Lotto, Game::LOTTO, 200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, GettingReadyInMorning, Game::GETTINGREADYINMORNING, 200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, SlidePuzzle, Game::SLIDEPUZZLE, 120)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, A2048, Game::AA2048, 120)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, PegSolitare, Game::PEGSOLITARE, 120)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, Hanoi, Game::HANOI, 120)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, AirHocky, Game::AIRHOCKY, 120)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, Matching, Game::MATCHING, 200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, Shadow, Game::SHADOW, 200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, FindTheSame, Game::FINDTHESAME, 300)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, Emotions, Game::EMOTIONS, 300)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, FindImageNoCopy, Game::FINDIMAGENOCOPY, 300)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, FindMe, Game::FINDME, 200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, Ludo, Game::LUDO, 300)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, FindObjects, Game::FINDOBJECTS, 300)->Unit(benchmark::kMillisecond);
// Seek-and-find's first board while the hint hand bobs inside the shadowed crowd, each frame drawn
// as the app draws it (only what changed).
static void BM_FindObjectsHandBobs(benchmark::State& state) {
  const auto storage = std::filesystem::temp_directory_path() / "nitzi-bench-hand";
  Runtime rt(benchsupport::options(storage));
  while (!menuReady(rt)) rt.frame();
  rt.game()->changeState(Game::FINDOBJECTS);
  for (int i = 0; i < 300; ++i) {
    rt.workers.waitIdle();
    rt.frame();
  }
  auto* screen = dynamic_cast<findObjects*>(rt.game()->current_state);
  if (!screen || !screen->pointExample) state.SkipWithError("the hint hand is not shown");
  rt.engine->render();
  for (auto _ : state) {
    rt.frame();
    rt.engine->renderIfNeeded();
  }
  std::filesystem::remove_all(storage);
}
BENCHMARK(BM_FindObjectsHandBobs)->Unit(benchmark::kMillisecond)->Iterations(600)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK_CAPTURE(BM_ScreenFrame, Classic, Game::CLASSIC, 200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, FixImage, Game::FixImages, 200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, ColorBlind, Game::COLORBLIND, 200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, Changer, Game::CHANGER, 200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, Shapes, Game::SHAPES, 200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenFrame, ComplicatedPuzzle, Game::PUZZLEGAME, 300)->Unit(benchmark::kMillisecond);
