#pragma once
#include <cstdint>
#include <vector>

#include "engine/DisplayObject.h"

namespace engine {

// Vector strokes of straight segments: lineStyle, moveTo, lineTo, clear. Each segment is a
// quad of the line's thickness; thick lines get round joins and ends.
class Canvas : public DisplayObject {
 public:
  Canvas() = default;

  // Applies to the segments drawn after it.
  void lineStyle(double thickness = 1, std::uint32_t color = 0x000000, double alpha = 1);
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  // Removes every segment; the line style stays.
  void clear();

  std::size_t numSegments() const { return segments_; }
  Point penPosition() const { return pen_; }

  void render(RenderSupport& support) override;

 protected:
  Rectangle localBounds() const override { return bounds_; }

 private:
  void addDisc(Point c, double radius, std::uint32_t rgb, float alpha);
  void include(Point p);

  double thickness_ = 1;
  std::uint32_t color_ = 0;
  float alpha_ = 1;
  Point pen_;
  bool penDown_ = false;  // a point to draw from exists
  bool penDotted_ = false;
  std::size_t segments_ = 0;
  bool opaque_ = true;
  Rectangle bounds_;
  bool hasBounds_ = false;
  std::vector<Vertex> vertices_;  // local coordinates
  std::vector<int> indices_;
  std::vector<Vertex> scratch_;
};

}  // namespace engine
