/*
 * Stacks two square pictures of side s into one display object, which ManageWords positions and
 * measures its tiles against.
 */
#include "Objects/words/WordsLetterStart.h"

#include "Objects/AtlasPicture.h"
#include "engine/Image.h"

namespace {
std::shared_ptr<engine::Image> cell(const engine::TextureAtlas* atlas, const char* name, double s, double y) {
  auto image = std::make_shared<engine::Image>(atlasPicture(atlas, name, "words"));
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
  // ManageWords::restY repeats this offset of 1.455 s, so the two must change together.
  buttom = cell(atlas, "buttonbottomenglish", s, s + 0.455 * s);
  addChild(up);
  addChild(buttom);
}
