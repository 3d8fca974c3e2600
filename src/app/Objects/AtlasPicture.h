#pragma once
#include <memory>
#include <string>

namespace engine {
class Texture;
class TextureAtlas;
}  // namespace engine

// A named picture of an atlas; a missing one logs a line naming `owner` and gives an empty
// picture, so the screen goes on without it.
std::shared_ptr<engine::Texture> atlasPicture(const engine::TextureAtlas* atlas, const std::string& name,
                                              const std::string& owner);
inline std::shared_ptr<engine::Texture> atlasPicture(const engine::TextureAtlas& atlas, const std::string& name) {
  return atlasPicture(&atlas, name, "atlas");
}
