#include "Objects/paint/StrokeLayer.h"

#include "engine/Canvas.h"

StrokeLayer::StrokeLayer() { setTouchable(false); }

void StrokeLayer::lineStyle(double thickness, std::uint32_t color, double alpha) {
  thickness_ = thickness;
  color_ = color;
  alpha_ = alpha;
  if (run_) run_->lineStyle(thickness, color, alpha);
}

void StrokeLayer::addSegment(engine::Point from, engine::Point to) {
  if (!run_ || run_->numSegments() >= kRun) {
    run_ = std::make_shared<engine::Canvas>();
    run_->setTouchable(false);
    run_->lineStyle(thickness_, color_, alpha_);
    addChild(run_);
  }
  // A stroke going on joins its last segment: one round join there, not two overlapping ends
  // (which would show as darker dots along a see-through stroke).
  const engine::Point pen = run_->penPosition();
  if (run_->numSegments() == 0 || pen.x != from.x || pen.y != from.y) run_->moveTo(from.x, from.y);
  run_->lineTo(to.x, to.y);
  ++segments_;
}
