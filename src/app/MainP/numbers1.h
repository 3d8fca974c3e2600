#pragma once
#include <memory>

#include "Objects/OwnLoaders.h"

namespace engine {
class TextureAtlas;
}
class Game;

// The option atlas "GeneralAssets/numbers1" of the quiz: loaded with loaders of its own and handed
// to the quiz screen that asked (startNumbers1) while it is still the current screen. The screen
// releases the atlas when it is left.
class numbers1 {
 public:
  static std::shared_ptr<engine::TextureAtlas> ta;
  static Game* game;
  static void init(Game& game);
  // Files of the load under way that have arrived.
  static int count() { return loader_.count(); }

 private:
  static OwnAtlasLoader loader_;
};
