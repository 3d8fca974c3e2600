#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/DisplayObjectContainer.h"

namespace engine {

// The root of the display list. Touches that hit no child go to the stage itself.
class Stage : public DisplayObjectContainer {
 public:
  Stage(int width, int height);

  int stageWidth() const { return width_; }
  int stageHeight() const { return height_; }
  void setStageSize(int width, int height);
  // Background colour, 0xRRGGBB.
  std::uint32_t color() const { return color_; }
  void setColor(std::uint32_t rgb);

  DisplayObject* hitTest(Point local) override;

  // Something on the stage changed since the last frame was drawn.
  bool requiresRedraw() const { return stageRedraw_; }
  void clearRedraw() { stageRedraw_ = false; }
  // The next frame redraws the whole stage.
  void forceRedraw();

  // What changed since the last drawn frame: the objects to measure again and the areas left by
  // objects taken off. Both lists are emptied by the call; true when the whole stage must be drawn.
  bool takeChanges(std::vector<std::shared_ptr<DisplayObject>>& changed, std::vector<PixelRect>& left);

 private:
  friend class DisplayObject;
  friend class DisplayObjectContainer;
  void noteDirty(DisplayObject& object);
  void noteDamage(const PixelRect& area);
  void dropChanges();

  int width_;
  int height_;
  std::uint32_t color_ = 0x000000;
  // A run that steps many frames without drawing must not pile up changes: past this many the
  // next frame is simply drawn whole.
  static constexpr std::size_t kMaxChanges = 512;
  bool wholeStage_ = true;
  std::vector<std::weak_ptr<DisplayObject>> dirty_;
  std::vector<PixelRect> left_;
};

}  // namespace engine
