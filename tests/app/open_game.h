#pragma once
// Opening a game as a child does (its age group, then its button) and waiting until it is ready.
#include <string>

#include "screen_support.h"

template <class T, class Ready>
T& openGame(AppHarness& app, const std::string& age, const std::string& key, Ready ready) {
  EXPECT_TRUE(app.startToMenu());
  tapMenuGame(app, age, key);
  EXPECT_TRUE(app.until([&] {
    auto* screen = currentScreen<T>(app);
    return screen && ready(*screen);
  }));
  return *currentScreen<T>(app);
}
