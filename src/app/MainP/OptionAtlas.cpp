#include "MainP/OptionAtlas.h"

#include "states/Play.h"

void optionatlas::load(Game& game, OwnAtlasLoader& loader, const std::string& base,
                       std::function<void(Play&, std::shared_ptr<engine::TextureAtlas>)> arrived) {
  Play::loadOptionSet(game, loader, base, std::move(arrived));
}
