/*
 * Looks up a picture by name; a null atlas and an unknown name end the same way, in a log line and
 * a 4 by 4 empty texture.
 */
#include "Objects/AtlasPicture.h"

#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "platform/Log.h"

std::shared_ptr<engine::Texture> atlasPicture(const engine::TextureAtlas* atlas, const std::string& name,
                                              const std::string& owner) {
  if (atlas)
    if (auto texture = atlas->getTexture(name)) return texture;
  platform::logLine(owner + ": picture \"" + name + "\" is missing");
  return engine::Texture::empty(4, 4);
}
