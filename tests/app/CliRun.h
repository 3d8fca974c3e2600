#pragma once
// Runs the executable as a person or a script does, and finds where the menu's buttons lie so
// that an input script can tap them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "AppHarness.h"
#include "cli_menu.h"
#include "cli_support.h"
#include "Objects/MenuButton.h"
#include "engine/Button.h"
#include "engine/Texture.h"

namespace cli {

namespace fs = std::filesystem;

using clisupport::isPng;
using clisupport::Outcome;
using clisupport::runNitzi;
inline std::string textOf(const fs::path& file) { return clisupport::fileText(file); }

// The colour (0xRRGGBB) of one pixel of a screenshot.
inline std::uint32_t pixel(const fs::path& png, int x, int y) {
  auto bytes = textOf(png);
  auto image = engine::Texture::decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  if (!image || x >= image->width || y >= image->height) return 0xFFFFFFFF;
  return image->pixels[static_cast<std::size_t>(y * image->width + x)] & 0xFFFFFF;
}

// Whether the run's analytics log holds an event of this name with this text.
inline bool logged(const fs::path& storage, const std::string& event, const std::string& text) {
  return clisupport::linesWith(textOf(storage / "analytics.jsonl"),
                               {"\"event\":\"" + event + "\"", "\"theEvent\":\"" + text + "\""}) > 0;
}

using clisupport::Point;
inline Point centreOf(const engine::DisplayObject& o) { return clisupport::middle(o); }

// Where the age group's icon and then the game's button are tapped, at the harness's size.
using MenuTaps = clisupport::MenuPlaces;
inline MenuTaps menuTaps(AppHarness& app, int age, const std::string& key) {
  return clisupport::menuPlaces(app, std::to_string(age), key);
}

using Run = clisupport::RunFolderTest;

}  // namespace cli
