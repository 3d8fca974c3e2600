/*
 * Tracks what changed on the stage since changes were last taken, either as lists of objects and
 * vacated areas or as one flag that the whole stage is due. A new size or colour, or a list that
 * is already full, sets the flag and drops the lists. takeChanges hands the result over and starts
 * afresh.
 */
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
  forceRedraw();
}

void Stage::setColor(std::uint32_t rgb) {
  rgb &= 0xFFFFFF;
  if (rgb == color_) return;
  color_ = rgb;
  forceRedraw();
}

void Stage::forceRedraw() {
  stageRedraw_ = true;
  if (!wholeStage_) dropChanges();
  wholeStage_ = true;
}

// An object's dirty_ flag mirrors its entry in the list, so the two are cleared together.
void Stage::dropChanges() {
  for (auto& w : dirty_)
    if (auto o = w.lock()) o->dirty_ = false;
  dirty_.clear();
  left_.clear();
}

void Stage::noteDirty(DisplayObject& object) {
  stageRedraw_ = true;
  // While the whole stage is due, nothing needs listing.
  if (wholeStage_) return;
  if (dirty_.size() >= kMaxChanges) {
    forceRedraw();
    return;
  }
  object.dirty_ = true;
  dirty_.push_back(object.weak_from_this());
}

void Stage::noteDamage(const PixelRect& area) {
  if (wholeStage_ || area.isEmpty()) return;
  if (left_.size() >= kMaxChanges) {
    forceRedraw();
    return;
  }
  left_.push_back(area);
}

// Objects destroyed or moved off this stage since they were listed are left out. When the whole
// stage is due the output lists gain nothing, but the flags are still reset. stageRedraw_ is
// untouched; clearRedraw resets it.
bool Stage::takeChanges(std::vector<std::shared_ptr<DisplayObject>>& changed, std::vector<PixelRect>& left) {
  const bool whole = wholeStage_;
  wholeStage_ = false;
  for (auto& w : dirty_) {
    auto o = w.lock();
    if (!o) continue;
    o->dirty_ = false;
    if (!whole && o->stage() == this) changed.push_back(std::move(o));
  }
  dirty_.clear();
  if (!whole) left.insert(left.end(), left_.begin(), left_.end());
  left_.clear();
  return whole;
}

DisplayObject* Stage::hitTest(Point local) {
  if (!visible() || !touchable()) return nullptr;
  if (DisplayObject* hit = DisplayObjectContainer::hitTest(local)) return hit;
  return Rectangle{0, 0, double(width_), double(height_)}.contains(local) ? this : nullptr;
}

}  // namespace engine
