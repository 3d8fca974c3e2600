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
// Loads the atlas on the loader and hands it to the screen that is current now, only while that
// screen is still the current one.
void load(Game& game, OwnAtlasLoader& loader, const std::string& base,
          std::function<void(Istate&, std::shared_ptr<engine::TextureAtlas>)> arrived);
}  // namespace optionatlas

// A learning screen's static atlas loader (its own loaders, its atlas in a static field).
// `Set` names the atlas (kPath) and what the screen does when it arrives (arrived); `Target` is
// the screen class that may take it. The screen releases the atlas when it is left.
template <class Set, class Target = Play>
class OptionAtlas {
 public:
  static inline std::shared_ptr<engine::TextureAtlas> ta;
  static inline Game* game = nullptr;
  static void init(Game& g) {
    game = &g;
    optionatlas::load(g, loader_, Set::kPath, [](Istate& screen, std::shared_ptr<engine::TextureAtlas> atlas) {
      auto* target = dynamic_cast<Target*>(&screen);
      if (!target) return;
      ta = std::move(atlas);
      Set::arrived(*target);
    });
  }
  // Files of the load under way that have arrived.
  static int count() { return loader_.count(); }

 private:
  static inline OwnAtlasLoader loader_;
};
