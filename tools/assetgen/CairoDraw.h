#pragma once
// Drawing helpers shared by the generator's own recipes (the mascot, the young animals, the boards).
#include <cairo.h>

namespace assetgen::draw {

inline constexpr double kPi = 3.14159265358979323846;

// A colour written 0xRRGGBB, at an alpha.
inline void rgb(cairo_t* cr, unsigned hex, double a = 1) {
  cairo_set_source_rgba(cr, ((hex >> 16) & 255) / 255.0, ((hex >> 8) & 255) / 255.0, (hex & 255) / 255.0, a);
}

// A new closed sub-path: an ellipse about (cx, cy), turned by angleDeg.
inline void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry, double angleDeg = 0) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angleDeg * kPi / 180);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
}

}  // namespace assetgen::draw
