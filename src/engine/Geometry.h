#pragma once
#include <algorithm>
#include <cmath>

namespace engine {

struct Point {
  double x = 0;
  double y = 0;
};

struct Rectangle {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  double left() const { return x; }
  double top() const { return y; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  bool isEmpty() const { return width <= 0 || height <= 0; }
  // Edges included on the left/top, excluded on the right/bottom, so tiled rectangles never
  // both claim a point.
  bool contains(double px, double py) const { return px >= x && py >= y && px < x + width && py < y + height; }
  bool contains(Point p) const { return contains(p.x, p.y); }
  // An empty operand still counts by its position, unlike in PixelRect: a default rectangle united
  // with {10, 10, 5, 5} gives {0, 0, 15, 15}.
  Rectangle united(const Rectangle& o) const {
    double l = std::min(x, o.x), t = std::min(y, o.y);
    double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
    return {l, t, r - l, b - t};
  }
  Rectangle inflated(double dx, double dy) const { return {x - dx, y - dy, width + 2 * dx, height + 2 * dy}; }
};

// Whole pixels [x0, x1) x [y0, y1) of a drawing target; empty when either side has no width.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
  long long area() const { return isEmpty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
  bool intersects(const PixelRect& o) const {
    return !isEmpty() && !o.isEmpty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
  PixelRect united(const PixelRect& o) const {
    if (isEmpty()) return o;
    if (o.isEmpty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
  PixelRect intersected(const PixelRect& o) const {
    PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    return r.isEmpty() ? PixelRect{} : r;
  }
  bool contains(const PixelRect& o) const {
    return o.isEmpty() || (x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1);
  }
  // Grown by n pixels on every side (an empty rectangle stays empty).
  PixelRect inflated(int n) const { return isEmpty() ? PixelRect{} : PixelRect{x0 - n, y0 - n, x1 + n, y1 + n}; }
  bool operator==(const PixelRect&) const = default;
};

// 2D affine transform: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Matrix identity() { return {}; }
  static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }

  Point transform(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
  Point transform(Point p) const { return transform(p.x, p.y); }

  // (*this) * m: applies m first, then this.
  Matrix operator*(const Matrix& m) const {
    // The order matters: in translation * m the shift is applied last, in the outer space, and is
    // not scaled by m.
    return {a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
            b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
  }

  Matrix inverted() const {
    double det = a * d - b * c;
    // A matrix that flattens the plane has no inverse. Every point then maps to (-tx, -ty), which
    // avoids dividing by zero.
    if (det == 0) return {0, 0, 0, 0, -tx, -ty};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }

  // Ignores tx and ty, which lets a filter keep its cached effect while the object only moves.
  bool sameLinearPart(const Matrix& m, double eps = 1e-9) const {
    return std::abs(a - m.a) < eps && std::abs(b - m.b) < eps && std::abs(c - m.c) < eps && std::abs(d - m.d) < eps;
  }
};

// Axis-aligned bounds of a rectangle after a transform.
inline Rectangle transformBounds(const Matrix& m, const Rectangle& r) {
  // All four corners are needed because a rotation changes which one is outermost. A quarter turn
  // (a = 0, b = 1, c = -1, d = 0) takes {0, 0, 4, 2} to {-2, 0, 2, 4}.
  Point p[4] = {m.transform(r.x, r.y), m.transform(r.right(), r.y), m.transform(r.x, r.bottom()),
                m.transform(r.right(), r.bottom())};
  double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
  for (const Point& q : p) {
    l = std::min(l, q.x);
    t = std::min(t, q.y);
    rr = std::max(rr, q.x);
    bb = std::max(bb, q.y);
  }
  return {l, t, rr - l, bb - t};
}

}  // namespace engine
