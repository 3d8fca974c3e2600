#include "engine/Stage.h"

namespace engine {

Stage::Stage(int width, int height) : width_(width), height_(height) {
  isStage_ = true;
  stageRedraw_ = true;
}

void Stage::setStageSize(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  stageRedraw_ = true;
}

void Stage::setColor(std::uint32_t rgb) {
  rgb &= 0xFFFFFF;
  if (rgb == color_) return;
  color_ = rgb;
  stageRedraw_ = true;
}

DisplayObject* Stage::hitTest(Point local) {
  if (!visible() || !touchable()) return nullptr;
  if (DisplayObject* hit = DisplayObjectContainer::hitTest(local)) return hit;
  return Rectangle{0, 0, double(width_), double(height_)}.contains(local) ? this : nullptr;
}

}  // namespace engine
