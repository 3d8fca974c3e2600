#include "Objects/words/WordsLetterStart.h"

#include "engine/Image.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"

namespace {
std::shared_ptr<engine::Image> cell(const engine::TextureAtlas* atlas, const char* name, double s, double y) {
  auto texture = atlas ? atlas->getTexture(name) : nullptr;
  auto image = std::make_shared<engine::Image>(texture ? texture : engine::Texture::empty(4, 4));
  image->setTouchable(false);
  image->setWidth(s);
  image->setHeight(s);
  image->setY(y);
  return image;
}
}  // namespace

WordsLetterStart::WordsLetterStart(const engine::TextureAtlas* atlas, double s, int where) : where(where) {
  setTouchable(false);
  up = cell(atlas, "buttontopenglish", s, 0);
  buttom = cell(atlas, "buttonbottomenglish", s, s + 0.455 * s);
  addChild(up);
  addChild(buttom);
}
