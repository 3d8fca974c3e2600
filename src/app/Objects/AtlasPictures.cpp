/*
 * Tries the atlas first; a miss falls through to a new 4 x 4 empty texture, so callers need no
 * null check.
 */
#include "Objects/AtlasPictures.h"

#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "platform/Log.h"

std::shared_ptr<engine::Texture> atlasPicture(const engine::TextureAtlas& atlas, const std::string& name) {
  if (auto texture = atlas.getTexture(name)) return texture;
  platform::logLine("atlas: no picture named '" + name + "'");
  return engine::Texture::empty(4, 4);
}
