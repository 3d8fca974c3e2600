/*
 * Draws a round green leafy character with cairo, in one of four poses. drawMascot maps a design
 * space 100 wide and 120 high into the caller's box, then paints from back to front, so the order
 * of the blocks decides what hides what. The helpers work in that design space and share the
 * context's path, source and line settings. The pose changes only the right arm, the eyes and the
 * mouth.
 */
#include "assetgen/Mascot.h"

#include <algorithm>
#include <cmath>

#include "assetgen/CairoDraw.h"

namespace assetgen {

// Matches exact lower-case names. drawMascot does not call this: a name it does not know gets the
// "happy" drawing, so a new pose needs both places changed.
bool isMascotPose(const std::string& pose) {
  return pose == "happy" || pose == "wave" || pose == "wink" || pose == "surprised";
}

namespace {
using draw::kPi;
using draw::rgb;
using draw::ellipsePath;

// Expects a finished path and uses it up: the fill keeps it, the stroke clears it. The line goes
// on top, so its inner half covers the fill's edge.
void fillStroke(cairo_t* cr, unsigned fill, unsigned line, double width) {
  rgb(cr, fill);
  cairo_fill_preserve(cr);
  rgb(cr, line);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// A pointed leaf from its base towards its tip, bulging to both sides.
void leaf(cairo_t* cr, double bx, double by, double tx, double ty, double bulge) {
  const double dx = tx - bx, dy = ty - by;
  // This makes bulge a fraction of the leaf's length. From (50, 22) to (20, 6) the length is 34,
  // so a bulge of 0.32 puts the first control point about 10.9 units off the axis.
  const double nx = -dy, ny = dx;  // normal, same length as the leaf
  cairo_move_to(cr, bx, by);
  cairo_curve_to(cr, bx + dx * 0.25 + nx * bulge, by + dy * 0.25 + ny * bulge, bx + dx * 0.8 + nx * bulge * 0.7,
                 by + dy * 0.8 + ny * bulge * 0.7, tx, ty);
  cairo_curve_to(cr, bx + dx * 0.8 - nx * bulge * 0.7, by + dy * 0.8 - ny * bulge * 0.7, bx + dx * 0.25 - nx * bulge,
                 by + dy * 0.25 - ny * bulge, bx, by);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(bx, by, tx, ty);
  cairo_pattern_add_color_stop_rgb(g, 0, 0x3F / 255.0, 0xA3 / 255.0, 0x3A / 255.0);
  cairo_pattern_add_color_stop_rgb(g, 1, 0x9C / 255.0, 0xE6 / 255.0, 0x5C / 255.0);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  rgb(cr, 0x2E7D32);
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  // Midrib.
  cairo_move_to(cr, bx + dx * 0.1, by + dy * 0.1);
  cairo_curve_to(cr, bx + dx * 0.4 + nx * 0.06, by + dy * 0.4 + ny * 0.06, bx + dx * 0.7 + nx * 0.04,
                 by + dy * 0.7 + ny * 0.04, bx + dx * 0.88, by + dy * 0.88);
  rgb(cr, 0x2E7D32, 0.7);
  cairo_set_line_width(cr, 1.4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

// A closed eye returns early and ignores lookX and big. For an open one, big only makes the white
// taller, 13 against 12, and lookX shifts the pupil with both its highlights.
void eye(cairo_t* cr, double cx, double cy, double lookX, bool closed, bool big) {
  if (closed) {  // a happy closed eye: an upward arc
    cairo_move_to(cr, cx - 8, cy + 2);
    cairo_curve_to(cr, cx - 4, cy - 6, cx + 4, cy - 6, cx + 8, cy + 2);
    rgb(cr, 0x233021);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    return;
  }
  const double ry = big ? 13 : 12;
  ellipsePath(cr, cx, cy, 10, ry);
  fillStroke(cr, 0xFFFFFF, 0x2E5E2A, 1.8);
  ellipsePath(cr, cx + lookX, cy + 2, 6.2, 7);
  rgb(cr, 0x233021);
  cairo_fill(cr);
  ellipsePath(cr, cx + lookX + 2.2, cy - 1.5, 2.4, 2.6);
  rgb(cr, 0xFFFFFF);
  cairo_fill(cr);
  ellipsePath(cr, cx + lookX - 2, cy + 5, 1.1, 1.1);
  rgb(cr, 0xFFFFFF, 0.8);
  cairo_fill(cr);
}

// A positive angle turns clockwise on screen: 25 swings the left arm's lower end outwards, and 35
// leans the raised right arm's top outwards.
void arm(cairo_t* cr, double cx, double cy, double angle) {
  ellipsePath(cr, cx, cy, 6, 11, angle);
  fillStroke(cr, 0x5DBB46, 0x2E7D32, 2);
}
}  // namespace

void drawMascot(cairo_t* cr, double x, double y, double w, double h, const std::string& pose) {
  // The smaller ratio keeps the aspect; spare width is split evenly and spare height goes above. A
  // 200 by 120 box gives scale 1 and a shift of 50 to the right. Both w and h must be above zero,
  // as cairo cannot invert a zero scale.
  const double scale = std::min(w / 100.0, h / 120.0);
  cairo_save(cr);
  cairo_translate(cr, x + (w - 100 * scale) / 2, y + h - 120 * scale);
  cairo_scale(cr, scale, scale);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

  // Shadow on the ground.
  ellipsePath(cr, 50, 114, 30, 4.5);
  rgb(cr, 0x000000, 0.16);
  cairo_fill(cr);

  // Feet.
  ellipsePath(cr, 37, 108, 10, 6);
  fillStroke(cr, 0x3E9B3A, 0x2E6B2A, 2);
  ellipsePath(cr, 63, 108, 10, 6);
  fillStroke(cr, 0x3E9B3A, 0x2E6B2A, 2);

  // Arms behind the body; a raised one for a wave.
  arm(cr, 14, 80, 25);
  if (pose == "wave") {
    arm(cr, 88, 55, 35);
  } else {
    arm(cr, 86, 80, -25);
  }

  // Stem and leaves.
  cairo_move_to(cr, 50, 40);
  // The stem starts at y 40, just below the body's top at 37, so the body painted later hides its
  // foot.
  cairo_curve_to(cr, 49, 32, 51, 26, 50, 21);
  rgb(cr, 0x388E3C);
  cairo_set_line_width(cr, 4.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  leaf(cr, 50, 22, 20, 6, 0.32);
  leaf(cr, 50, 22, 82, 2, 0.3);

  // Body: a round ball lit from the upper left.
  ellipsePath(cr, 50, 73, 38, 36);
  cairo_pattern_t* body = cairo_pattern_create_radial(38, 56, 4, 50, 73, 42);
  cairo_pattern_add_color_stop_rgb(body, 0, 0xB8 / 255.0, 0xF0 / 255.0, 0x7A / 255.0);
  cairo_pattern_add_color_stop_rgb(body, 0.6, 0x6C / 255.0, 0xCB / 255.0, 0x4A / 255.0);
  cairo_pattern_add_color_stop_rgb(body, 1, 0x3F / 255.0, 0x9E / 255.0, 0x37 / 255.0);
  cairo_set_source(cr, body);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(body);
  rgb(cr, 0x2E6B2A);
  cairo_set_line_width(cr, 2.6);
  cairo_stroke(cr);

  // Belly.
  ellipsePath(cr, 50, 88, 21, 15);
  rgb(cr, 0xE4F8C4, 0.85);
  cairo_fill(cr);

  // Shine on the head.
  ellipsePath(cr, 34, 50, 8, 4.5, -30);
  rgb(cr, 0xFFFFFF, 0.45);
  cairo_fill(cr);

  // Eyes.
  const bool surprised = pose == "surprised";
  // The opposite signs turn both pupils slightly towards the middle.
  eye(cr, 37, 66, 0.8, false, surprised);
  eye(cr, 63, 66, -0.8, pose == "wink", surprised);

  // Cheeks.
  ellipsePath(cr, 25, 80, 6.5, 4);
  rgb(cr, 0xFF9BB3, 0.9);
  cairo_fill(cr);
  ellipsePath(cr, 75, 80, 6.5, 4);
  // Still uses the pink set for the first cheek, since a fill clears the path but keeps the
  // source.
  cairo_fill(cr);

  // Mouth.
  if (surprised) {
    ellipsePath(cr, 50, 87, 5, 6);
    fillStroke(cr, 0x8B1E3F, 0x5A1028, 1.6);
  } else {
    cairo_move_to(cr, 39, 81);
    cairo_curve_to(cr, 42, 94, 58, 94, 61, 81);
    cairo_curve_to(cr, 54, 84, 46, 84, 39, 81);
    cairo_close_path(cr);
    fillStroke(cr, 0x8B1E3F, 0x5A1028, 1.6);
    // Tongue.
    cairo_save(cr);
    cairo_move_to(cr, 39, 81);
    cairo_curve_to(cr, 42, 94, 58, 94, 61, 81);
    cairo_close_path(cr);
    // The tongue reaches down to y 96.5 while the lower lip's middle is at 90.75, so it is cut to
    // the lip's curve. A clip can only shrink, so the restore below is what lifts it.
    cairo_clip(cr);
    ellipsePath(cr, 50, 92, 7, 4.5);
    rgb(cr, 0xFF6F91);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  cairo_restore(cr);
}

}  // namespace assetgen
