/*
 * Builds the grid row by row, so the tile of row r and column c ends up at index 4 * r + c of the
 * returned list. On an 800 x 600 stage index 6 is row 1, column 2: a 200 x 150 tile at (400, 150).
 */
#include "Objects/BackgroundTiles.h"

#include "engine/DisplayObjectContainer.h"
#include "engine/Image.h"

std::vector<std::shared_ptr<engine::Image>> addBackgroundTiles(engine::DisplayObjectContainer& parent,
                                                               const std::shared_ptr<engine::Texture>& texture,
                                                               double W, double H) {
  std::vector<std::shared_ptr<engine::Image>> tiles;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      auto tile = std::make_shared<engine::Image>(texture);
      tile->setTouchable(false);
      tile->setWidth(0.25 * W);
      tile->setHeight(0.25 * H);
      tile->setPosition(c * 0.25 * W, r * 0.25 * H);
      parent.addChild(tile);
      tiles.push_back(tile);
    }
  return tiles;
}
