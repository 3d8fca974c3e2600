#pragma once
#include <cstdint>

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
  void forceRedraw() { stageRedraw_ = true; }

 private:
  int width_;
  int height_;
  std::uint32_t color_ = 0x000000;
};

}  // namespace engine
