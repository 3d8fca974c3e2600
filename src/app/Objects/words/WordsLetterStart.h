#pragma once
#include <memory>

#include "engine/DisplayObjectContainer.h"

namespace engine {
class Image;
class TextureAtlas;
}  // namespace engine

// One place of the spelling board: the target cell on top and, 0.455 s below it, the cell its
// tile rests on. Neither takes touches.
class WordsLetterStart : public engine::Sprite {
 public:
  WordsLetterStart(const engine::TextureAtlas* atlas, double s, int where);

  std::shared_ptr<engine::Image> up, buttom;
  int where;
};
