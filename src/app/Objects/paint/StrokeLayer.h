#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/DisplayObjectContainer.h"
#include "engine/Geometry.h"

namespace engine {
class Canvas;
}

// One stroke layer of the painting board: straight segments, each in the line style current
// when it was added. The segments go into short runs of their own, so that a stroke that grows
// redraws only the place of its newest run, not every segment the layer holds.
class StrokeLayer : public engine::Sprite {
 public:
  static constexpr std::size_t kRun = 12;

  StrokeLayer();
  void lineStyle(double thickness, std::uint32_t color, double alpha);
  void addSegment(engine::Point from, engine::Point to);
  std::size_t numSegments() const { return segments_; }

 private:
  std::shared_ptr<engine::Canvas> run_;
  double thickness_ = 1;
  std::uint32_t color_ = 0;
  double alpha_ = 1;
  std::size_t segments_ = 0;
};
