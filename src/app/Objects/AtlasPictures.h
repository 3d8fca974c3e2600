#pragma once
#include <memory>
#include <string>

namespace engine {
class Texture;
class TextureAtlas;
}  // namespace engine

// The atlas's picture of that name; a picture the atlas lacks is logged and stands in as an
// empty one, so a damaged atlas shows a gap rather than stopping the screen.
std::shared_ptr<engine::Texture> atlasPicture(const engine::TextureAtlas& atlas, const std::string& name);
