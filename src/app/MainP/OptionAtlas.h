#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Objects/OwnLoaders.h"

namespace engine {
class TextureAtlas;
}
class Game;
class Istate;
class Play;

namespace optionatlas {
// Loads the atlas on the loader and hands it to the screen that is current now, if that screen
// is still the current one when the atlas arrives.
void load(Game& game, OwnAtlasLoader& loader, const std::string& base,
          std::function<void(Istate&, std::shared_ptr<engine::TextureAtlas>)> arrived);
}  // namespace optionatlas

// A learning game's static atlas loader (its own loaders, its atlas in a static field).
// `Set` names the atlas (kPath) and what the screen does when it arrives (arrived, given the
// screen as a `ForScreen`). The screen releases the atlas when it is left.
template <class Set, class ForScreen = Play>
class OptionAtlas {
 public:
  static inline std::shared_ptr<engine::TextureAtlas> ta;
  static inline Game* game = nullptr;
  static void init(Game& g) {
    game = &g;
    optionatlas::load(g, loader_, Set::kPath, [](Istate& current, std::shared_ptr<engine::TextureAtlas> atlas) {
      auto* screen = dynamic_cast<ForScreen*>(&current);
      if (!screen) return;
      ta = std::move(atlas);
      Set::arrived(*screen);
    });
  }
  // Files of the load under way that have arrived.
  static int count() { return loader_.count(); }

 private:
  static inline OwnAtlasLoader loader_;
};
