#pragma once
#include <memory>

namespace engine {
class TextureAtlas;
}
class Game;

// The shared atlas, loaded once at start-up and kept for the whole run.
class General {
 public:
  static std::shared_ptr<engine::TextureAtlas> ta;
  // Starts the atlas load on the game's own loader; calls GeneralLoadFinish of the game when
  // both files have arrived and the font is in.
  static void init(Game& game);
  // Releases the atlas (the end of the run, and tests that start the app again).
  static void reset();
};
