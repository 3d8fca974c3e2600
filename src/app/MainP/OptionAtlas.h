#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Objects/OwnLoaders.h"

namespace engine {
class TextureAtlas;
}
class Game;
class Play;

namespace optionatlas {
// Loads the atlas on the loader and hands it to the quiz screen that asked, if that screen is
// still the current one.
void load(Game& game, OwnAtlasLoader& loader, const std::string& base,
          std::function<void(Play&, std::shared_ptr<engine::TextureAtlas>)> arrived);
}  // namespace optionatlas

// A static loader of one of the quiz's option atlases (its own loaders, its atlas in a static
// field). `Set` names the atlas (kPath) and what the screen does when it arrives (arrived).
// The screen releases the atlas when it is left.
template <class Set>
class OptionAtlas {
 public:
  static inline std::shared_ptr<engine::TextureAtlas> ta;
  static inline Game* game = nullptr;
  static void init(Game& g) {
    game = &g;
    optionatlas::load(g, loader_, Set::kPath, [](Play& play, std::shared_ptr<engine::TextureAtlas> atlas) {
      ta = std::move(atlas);
      Set::arrived(play);
    });
  }
  // Files of the load under way that have arrived.
  static int count() { return loader_.count(); }

 private:
  static inline OwnAtlasLoader loader_;
};
