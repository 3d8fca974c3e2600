#pragma once
#include <memory>

namespace engine {
class Texture;
class TextureAtlas;
}  // namespace engine
class Game;

// The shared atlas, loaded once at start-up and kept for the whole run.
class General {
 public:
  static std::shared_ptr<engine::TextureAtlas> ta;
  // Starts the atlas load on the game's own loader; calls GeneralLoadFinish of the game when
  // both files have arrived and the font is in.
  static void init(Game& game);
  // The shared atlas's empty placeholder ("emtyTexture"), or a blank one before it has loaded.
  static std::shared_ptr<engine::Texture> emptyTexture();
  // Releases the atlas (the end of the run, and tests that start the app again).
  static void reset();
};
