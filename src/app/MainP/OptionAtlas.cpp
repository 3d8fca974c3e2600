/*
 * Ties an atlas load to the screen that asked for it: the answer reaches arrived only while that
 * screen is still current and the game has a state.
 */
#include "MainP/OptionAtlas.h"

#include "MainP/Game.h"

void optionatlas::load(Game& game, OwnAtlasLoader& loader, const std::string& base,
                       std::function<void(Istate&, std::shared_ptr<engine::TextureAtlas>)> arrived) {
  // Held weakly, so a load under way does not keep a left screen alive.
  std::weak_ptr<engine::DisplayObject> asker = game.currentScreen;
  Game* g = &game;
  loader.load(game.runtime(), base, [g, asker, arrived = std::move(arrived)](std::shared_ptr<engine::TextureAtlas> atlas) {
    // A screen that is still alive means its Game is too.
    auto screen = asker.lock();
    if (!screen || g->currentScreen != screen || !g->current_state) return;
    arrived(*g->current_state, std::move(atlas));
  });
}
