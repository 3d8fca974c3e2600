#include "MainP/numbers2.h"

#include "engine/TextureAtlas.h"
#include "states/Play.h"

std::shared_ptr<engine::TextureAtlas> numbers2::ta;
Game* numbers2::game = nullptr;
OwnAtlasLoader numbers2::loader_;

void numbers2::init(Game& g) {
  game = &g;
  Play::loadOptionSet(g, loader_, "GeneralAssets/numbers2", [](Play& play, std::shared_ptr<engine::TextureAtlas> atlas) {
    ta = std::move(atlas);
    play.startNumbers2();
  });
}
