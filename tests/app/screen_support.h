#pragma once
// Helpers of the game screens' tests: reaching a screen from the menu as a child does.
#include <memory>
#include <string>

#include "AppHarness.h"
#include "Objects/MenuButton.h"
#include "states/Menu.h"

template <class T>
T* currentScreen(AppHarness& app) {
  return dynamic_cast<T*>(app.game().current_state);
}

// Every sound decode fails while it lives, as with a broken decoder: nothing may wait on a sound.
struct EveryDecodeFails {
  EveryDecodeFails() { platform::Audio::failDecodes(true); }
  ~EveryDecodeFails() { platform::Audio::failDecodes(false); }
  EveryDecodeFails(const EveryDecodeFails&) = delete;
  EveryDecodeFails& operator=(const EveryDecodeFails&) = delete;
};

// The age group, then the game's button on the menu.
inline void tapMenuGame(AppHarness& app, const std::string& age, const std::string& key) {
  EXPECT_TRUE(app.tapGameOnMenu(age, key));
}

// Presses at one point, moves through the given points one frame each and lifts at the last.
template <class Points>
void drag(AppHarness& app, double x, double y, const Points& path) {
  app.runtime->onPointerDown(0, static_cast<float>(x), static_cast<float>(y));
  app.frames(1);
  for (const auto& p : path) {
    app.runtime->onPointerMove(0, static_cast<float>(p[0]), static_cast<float>(p[1]));
    app.frames(1);
  }
  const auto& last = path.empty() ? std::array<double, 2>{x, y} : std::array<double, 2>{path.back()[0], path.back()[1]};
  app.runtime->onPointerUp(0, static_cast<float>(last[0]), static_cast<float>(last[1]));
  app.frames(1);
}

// After the home button or the back key: true once the menu is back, with a second more run so
// that anything the left screen had pending would have come due.
inline bool backOnMenuAndSettled(AppHarness& app) {
  const bool back = app.until([&] { return app.game().current_state == nullptr; });
  app.frames(60);
  return back;
}
