#include "MainP/Colors.h"

#include "engine/TextureAtlas.h"
#include "states/Play.h"

std::shared_ptr<engine::TextureAtlas> Colors::ta;
Game* Colors::game = nullptr;
OwnAtlasLoader Colors::loader_;

void Colors::init(Game& g) {
  game = &g;
  Play::loadOptionSet(g, loader_, "GeneralAssets/colors", [](Play& play, std::shared_ptr<engine::TextureAtlas> atlas) {
    ta = std::move(atlas);
    play.startColors();
  });
}
