#include "MainP/numbers1.h"

#include "engine/TextureAtlas.h"
#include "states/Play.h"

std::shared_ptr<engine::TextureAtlas> numbers1::ta;
Game* numbers1::game = nullptr;
OwnAtlasLoader numbers1::loader_;

void numbers1::init(Game& g) {
  game = &g;
  Play::loadOptionSet(g, loader_, "GeneralAssets/numbers1", [](Play& play, std::shared_ptr<engine::TextureAtlas> atlas) {
    ta = std::move(atlas);
    play.startNumbers1();
  });
}
