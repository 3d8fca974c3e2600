/*
 * Loads the shared atlas into a static pointer, tells the game when it is in, and supplies an
 * empty texture.
 */
#include "MainP/General.h"

#include "MainP/Game.h"
#include "Objects/Utils.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"

std::shared_ptr<engine::TextureAtlas> General::ta;

void General::init(Game& game) {
  // The loader dies with the game, and its answer with it.
  game.generalLoader.load(game.runtime(), "GeneralAssets/General", [&game](std::shared_ptr<engine::TextureAtlas> atlas) {
    // Stored before the game is told, because GeneralLoadFinish takes its button textures from it.
    ta = std::move(atlas);
    game.generalLoaded();
  });
}

void General::reset() { ta.reset(); }

std::shared_ptr<engine::Texture> General::emptyTexture() {
  auto t = ta ? ta->getTexture("emtyTexture") : nullptr;
  return t ? t : engine::Texture::empty(4, 4);
}
