#pragma once
#include <memory>
#include <vector>

namespace engine {
class DisplayObjectContainer;
class Image;
class Texture;
}  // namespace engine

// Covers a W x H stage with sixteen untouchable copies of one picture, four across and four
// down, each stretched to a quarter of the stage each way; returns them in row order.
std::vector<std::shared_ptr<engine::Image>> addBackgroundTiles(engine::DisplayObjectContainer& parent,
                                                               const std::shared_ptr<engine::Texture>& texture,
                                                               double W, double H);
