#include <SDL.h>
#include <gtest/gtest.h>

#include "AppHarness.h"
#include "engine/Engine.h"
#include "vostrel.h"

namespace {
// The app in an ordinary window (still the dummy video driver): it draws and presents frames
// itself, paced by the wall clock.
AppHarness windowed() {
  return AppHarness(640, 400, [](RuntimeOptions& o) { o.headless = false; });
}

void runFrames(Runtime& rt, long n) { rt.run(rt.frameCount() + n, nullptr, ""); }
}  // namespace

TEST(Window, EachDrawnFrameIsPresentedOnceAndACoveredWindowWakesUp) {
  AppHarness app = windowed();
  ASSERT_TRUE(app.runtime->ok());
  Runtime& rt = *app.runtime;
  engine::Engine& engine = *rt.engine;
  runFrames(rt, 40);
  ASSERT_TRUE(app.startToMenu());
  runFrames(rt, 20);
  EXPECT_GT(engine.framesDrawn(), 0);
  EXPECT_EQ(engine.renderer().presents(), engine.framesDrawn());

  // Covered: nothing is drawn, until the window is uncovered, which shows the frame again.
  rt.onDeactivate();
  const long drawn = engine.framesDrawn();
  engine.requestRedraw();
  runFrames(rt, 5);
  EXPECT_EQ(engine.framesDrawn(), drawn);
  rt.onExpose();
  runFrames(rt, 1);
  EXPECT_EQ(engine.framesDrawn(), drawn + 1);
  EXPECT_FALSE(rt.startup->rendering());

  // A press in the window wakes it, and the press still reaches the app.
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = SDL_GetWindowID(rt.app.window());
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 5;
  e.button.y = 5;
  SDL_PushEvent(&e);
  runFrames(rt, 2);
  EXPECT_TRUE(rt.startup->rendering());
  EXPECT_GT(engine.framesDrawn(), drawn + 1);
  EXPECT_EQ(engine.renderer().presents(), engine.framesDrawn());
}
