#pragma once
// Headless runs of the executable that open a game from the menu by touch: where the menu's
// places are at the run's size (read from the same layout in this process), and a fixture that
// runs an input script and reads back screenshots and analytics.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "AppHarness.h"
#include "cli_support.h"
#include "engine/Bitmap.h"
#include "engine/Texture.h"

namespace clisupport {

struct Point {
  int x, y;
};
inline Point middle(const engine::DisplayObject& o) {
  auto b = o.getBounds(nullptr);
  return {static_cast<int>(b.x + b.width / 2), static_cast<int>(b.y + b.height / 2)};
}

// Where the age tab and the game's button are.
struct MenuPlaces {
  Point age, game;
};
inline MenuPlaces menuPlaces(AppHarness& app, const std::string& age, const std::string& key) {
  MenuRoute r;
  EXPECT_TRUE(findMenuRoute(app, age, key, r));
  return {{static_cast<int>(r.ageX), static_cast<int>(r.ageY)}, {static_cast<int>(r.gameX), static_cast<int>(r.gameY)}};
}

inline std::string tap(long frame, Point p) {
  return std::to_string(frame) + " tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}

class ScriptedRun : public RunFolderTest {
 protected:
  bool run(const std::string& script, const std::string& extra, long frames) { return runScript(script, extra, frames); }
  engine::Bitmap shot(const std::string& name) const { return screenshot(name); }
  std::string analytics() const { return fileText(dir_ / "storage" / "analytics.jsonl"); }
};

}  // namespace clisupport
