#pragma once
// What every app benchmark starts from: one way to make the runtime, one way to know the menu is up.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "MainP/Game.h"
#include "Runtime.h"
#include "states/Menu.h"

namespace benchsupport {

// A 1280x800 stage, headless unless NITZI_BENCH_WINDOW=1; NITZI_RENDERER and the other NITZI_*
// settings of the environment apply.
inline RuntimeOptions options(const std::filesystem::path& storage) {
  RuntimeOptions options;
  options.assets = NITZI_ASSETS_DIR;
  options.storage = storage;
  const char* window = std::getenv("NITZI_BENCH_WINDOW");
  options.headless = !(window && std::string(window) == "1");
  options.width = 1280;
  options.height = 800;
  options.seed = 3;
  options.settings.set("urlOpener", "record");
  options.settings.set("remoteBaseUrl", "http://127.0.0.1:9/");
  // Ludo starts at once with one child, as in the desktop test environment: no player-count sheet.
  options.settings.set("desktopMaker", "Linux");
  options.settings.applyEnvironment();
  return options;
}

inline bool menuReady(Runtime& rt) { return rt.game() && rt.game()->Menu_state && rt.game()->Menu_state->atlas; }

}  // namespace benchsupport
