/*
 * Builds triangles as strokes are drawn and submits them on render. Each lineTo bakes the current
 * colour and alpha into its vertices, so a later lineStyle leaves earlier segments as they are.
 * The vertices stay in local coordinates and pile up until clear.
 */
#include "engine/Canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/RenderSupport.h"

namespace engine {

void Canvas::lineStyle(double thickness, std::uint32_t color, double alpha) {
  thickness_ = std::max(0.0, thickness);
  color_ = color & 0xFFFFFF;
  alpha_ = static_cast<float>(std::clamp(alpha, 0.0, 1.0));
}

void Canvas::moveTo(double x, double y) {
  pen_ = {x, y};
  penDown_ = true;
  penDotted_ = false;
}

// Grows the bounds by half the thickness around the point: thickness 4 at (10, 10) covers 8 to 12
// both ways. The first point replaces the default box instead of being merged with it.
void Canvas::include(Point p) {
  double r = thickness_ / 2;
  Rectangle b{p.x - r, p.y - r, 2 * r, 2 * r};
  bounds_ = hasBounds_ ? bounds_.united(b) : b;
  hasBounds_ = true;
}

// A fan of triangles: the centre is at base and the rim at base + 1 to base + n.
void Canvas::addDisc(Point c, double radius, std::uint32_t rgb, float alpha) {
  int n = radius < 4 ? 8 : 12;
  int base = static_cast<int>(vertices_.size());
  Vertex centre{static_cast<float>(c.x), static_cast<float>(c.y), 0, 0, 0, 0, 0, 0};
  setVertexColor(centre, rgb, alpha);
  vertices_.push_back(centre);
  for (int i = 0; i < n; ++i) {
    double a = 2 * std::numbers::pi * i / n;
    Vertex v = centre;
    v.x = static_cast<float>(c.x + radius * std::cos(a));
    v.y = static_cast<float>(c.y + radius * std::sin(a));
    vertices_.push_back(v);
  }
  for (int i = 0; i < n; ++i) {
    indices_.push_back(base);
    indices_.push_back(base + 1 + i);
    // The modulo closes the circle: with n = 8 the last triangle uses rim points base + 8 and base
    // + 1.
    indices_.push_back(base + 1 + (i + 1) % n);
  }
}

void Canvas::lineTo(double x, double y) {
  Point from = pen_;  // (0, 0) before any moveTo
  Point to{x, y};
  pen_ = to;
  penDown_ = true;
  // An invisible line moves the pen but adds no segment.
  if (thickness_ <= 0 || alpha_ <= 0) return;
  ++segments_;
  // One translucent segment makes the whole canvas blend as not opaque until clear.
  if (alpha_ < 1) opaque_ = false;
  double r = thickness_ / 2;
  bool round = thickness_ > 2;
  double dx = to.x - from.x, dy = to.y - from.y, len = std::hypot(dx, dy);
  if (len > 0) {
    // The direction turned a quarter and cut to half the thickness: (0, 0) to (10, 0) at thickness
    // 4 gives (0, 2).
    double nx = -dy / len * r, ny = dx / len * r;
    int base = static_cast<int>(vertices_.size());
    const Point corners[4] = {
        {from.x + nx, from.y + ny}, {to.x + nx, to.y + ny}, {from.x - nx, from.y - ny}, {to.x - nx, to.y - ny}};
    for (const Point& p : corners) {
      Vertex v{static_cast<float>(p.x), static_cast<float>(p.y), 0, 0, 0, 0, 0, 0};
      setVertexColor(v, color_, alpha_);
      vertices_.push_back(v);
    }
    for (int i : {0, 1, 2, 1, 3, 2}) indices_.push_back(base + i);
  } else if (!round) {
    // A dot: a square of the line's thickness.
    int base = static_cast<int>(vertices_.size());
    const Point corners[4] = {{to.x - r, to.y - r}, {to.x + r, to.y - r}, {to.x - r, to.y + r}, {to.x + r, to.y + r}};
    for (const Point& p : corners) {
      Vertex v{static_cast<float>(p.x), static_cast<float>(p.y), 0, 0, 0, 0, 0, 0};
      setVertexColor(v, color_, alpha_);
      vertices_.push_back(v);
    }
    for (int i : {0, 1, 2, 1, 3, 2}) indices_.push_back(base + i);
  }
  // The start disc is left out when an earlier segment already ended at the pen. A round line of
  // zero length is drawn by its discs alone.
  if (round) {
    if (!penDotted_) addDisc(from, r, color_, alpha_);
    addDisc(to, r, color_, alpha_);
  }
  penDotted_ = true;
  include(from);
  include(to);
  setRequiresRedraw();
}

void Canvas::clear() {
  vertices_.clear();
  indices_.clear();
  segments_ = 0;
  opaque_ = true;
  hasBounds_ = false;
  bounds_ = {};
  penDown_ = false;
  penDotted_ = false;
  setRequiresRedraw();
}

void Canvas::render(RenderSupport& support) {
  if (vertices_.empty()) return;
  const Matrix& m = support.matrix();
  float a = support.alpha();
  // Works on copies, since transforming vertices_ itself would add up from frame to frame.
  scratch_.resize(vertices_.size());
  for (size_t i = 0; i < vertices_.size(); ++i) {
    const Vertex& s = vertices_[i];
    Vertex& d = scratch_[i];
    Point p = m.transform(s.x, s.y);
    d = s;
    d.x = static_cast<float>(p.x);
    d.y = static_cast<float>(p.y);
    // Adding 0.5 rounds to nearest: 255 at alpha 0.5 becomes 128.
    if (a < 1) d.a = static_cast<std::uint8_t>(static_cast<float>(s.a) * a + 0.5f);
  }
  support.addTriangles(nullptr, support.effectiveBlend(opaque_), scratch_.data(), static_cast<int>(scratch_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
}

}  // namespace engine
