#include "assetgen/YoungAnimals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>

#include "assetgen/CairoDraw.h"

namespace assetgen {

namespace {
using draw::ellipsePath;
using draw::kPi;
using draw::rgb;

// The palette of the emoji pictures beside them: flat fills, no outlines.
constexpr unsigned kEyeDark = 0x292F33;
constexpr unsigned kHoof = 0x3B2A20;
constexpr unsigned kPink = 0xF4ABBA;

void ellipse(cairo_t* cr, unsigned colour, double cx, double cy, double rx, double ry, double angleDeg = 0) {
  ellipsePath(cr, cx, cy, rx, ry, angleDeg);
  rgb(cr, colour);
  cairo_fill(cr);
}

void circle(cairo_t* cr, unsigned colour, double cx, double cy, double r) { ellipse(cr, colour, cx, cy, r, r); }

void poly(cairo_t* cr, unsigned colour, std::initializer_list<std::pair<double, double>> points) {
  bool first = true;
  for (const auto& [px, py] : points) {
    if (first) cairo_move_to(cr, px, py);
    else cairo_line_to(cr, px, py);
    first = false;
  }
  cairo_close_path(cr);
  rgb(cr, colour);
  cairo_fill(cr);
}

void line(cairo_t* cr, unsigned colour, double width, double x0, double y0, double cx, double cy, double x1,
          double y1) {
  cairo_move_to(cr, x0, y0);
  cairo_curve_to(cr, cx, cy, cx, cy, x1, y1);
  rgb(cr, colour);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

// A leg from its top to the ground, with a hoof or a paw of another colour at its foot.
void leg(cairo_t* cr, unsigned colour, unsigned foot, double x, double top, double bottom, double width,
         double footHeight) {
  const double r = width / 2;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, top + r, r, kPi, 2 * kPi);
  cairo_arc(cr, x, bottom - r * 0.6, r, 0, kPi);
  cairo_close_path(cr);
  rgb(cr, colour);
  cairo_fill(cr);
  cairo_rectangle(cr, x - r, bottom - footHeight, width, footHeight);
  rgb(cr, foot);
  cairo_fill(cr);
}

// The big round eye of the young, with its shine.
void eye(cairo_t* cr, double cx, double cy, double r) {
  circle(cr, kEyeDark, cx, cy, r);
  circle(cr, 0xFFFFFF, cx + r * 0.32, cy - r * 0.34, r * 0.36);
  circle(cr, 0xFFFFFF, cx - r * 0.3, cy + r * 0.38, r * 0.14);
}

void groundShadow(cairo_t* cr, double cx, double rx) {
  ellipsePath(cr, cx, 94, rx, 3.2);
  rgb(cr, 0x000000, 0.12);
  cairo_fill(cr);
}

// Paints inside the current path only, for markings on a body.
void within(cairo_t* cr, const std::function<void()>& shape, const std::function<void()>& paint) {
  cairo_save(cr);
  shape();
  cairo_clip(cr);
  paint();
  cairo_restore(cr);
}

void fawn(cairo_t* cr) {
  const unsigned body = 0xC47A3E, far = 0xA3602D, light = 0xF6DDB8, spot = 0xFFF6E6;
  groundShadow(cr, 50, 30);
  leg(cr, far, kHoof, 30, 52, 93, 5, 3);
  leg(cr, far, kHoof, 61, 52, 93, 5, 3);
  ellipse(cr, body, 24, 42, 3.5, 6, -35);  // the short tail, up
  ellipse(cr, 0xFFFFFF, 25.5, 44, 2, 4, -35);
  leg(cr, body, kHoof, 36, 52, 94, 5.5, 3);
  leg(cr, body, kHoof, 67, 52, 94, 5.5, 3);
  auto trunk = [cr] { ellipsePath(cr, 47, 49, 25, 12.5); };
  trunk();
  rgb(cr, body);
  cairo_fill(cr);
  within(cr, trunk, [&] {
    ellipse(cr, light, 48, 60, 20, 6);
    // The white spots along the back that only a fawn has.
    const double spots[][3] = {{31, 45, 1.9}, {37, 41.5, 2.1}, {44, 40.5, 2.2}, {51, 40.5, 2.1}, {58, 42, 2.0},
                               {34, 50, 1.8}, {41, 47, 2.0},   {48, 46.5, 2.1}, {55, 47.5, 2.0}, {63, 45, 1.8},
                               {45, 52.5, 1.6}, {52, 53, 1.6}};
    for (const auto& s : spots) circle(cr, spot, s[0], s[1], s[2]);
  });
  // Neck, ears, head.
  poly(cr, body, {{60, 44}, {66, 26}, {78, 26}, {72, 52}});
  ellipse(cr, body, 72, 13, 3.4, 8.5, 15);  // the far ear
  ellipse(cr, body, 65, 16, 3.8, 9, -40);
  ellipse(cr, 0xF2C09B, 65.3, 16.5, 2, 6.2, -40);
  ellipse(cr, body, 75, 26, 10, 8.5, 15);
  ellipse(cr, 0xE0A56E, 84, 30.5, 6.5, 5, 15);
  circle(cr, kEyeDark, 89.5, 30, 2);
  ellipse(cr, light, 71, 38, 3, 6);
  eye(cr, 76.5, 24, 2.8);
}

void foal(cairo_t* cr) {
  const unsigned body = 0xB5683A, far = 0x94512A, mane = 0x5C3317, muzzle = 0x8E4E2B;
  groundShadow(cr, 48, 28);
  // Long legs with knobbly knees: the foal stands high.
  for (double x : {30.0, 59.0}) {
    leg(cr, far, kHoof, x, 46, 93, 4.6, 3.2);
    ellipse(cr, far, x, 72, 3.1, 3.1);
  }
  ellipse(cr, mane, 22, 48, 3.5, 8, 25);  // a short, bushy tail
  for (double x : {35.0, 65.0}) {
    leg(cr, body, kHoof, x, 46, 94, 5, 3.2);
    ellipse(cr, body, x, 73, 3.4, 3.4);
  }
  auto trunk = [cr] { ellipsePath(cr, 47, 44, 23, 11); };
  trunk();
  rgb(cr, body);
  cairo_fill(cr);
  within(cr, trunk, [&] { ellipse(cr, 0xC98050, 44, 39, 18, 5); });
  // The upright neck with its short brush of a mane, then the long head.
  poly(cr, body, {{58, 40}, {62, 14}, {73, 15}, {71, 46}});
  line(cr, mane, 5, 60, 39, 60.5, 26, 63, 11);
  for (int i = 0; i < 5; ++i) ellipse(cr, mane, 58.6 + i * 0.5, 36 - i * 5.5, 1.8, 2.6, -15);
  poly(cr, body, {{66, 6}, {69, 1}, {71, 8}});  // ears: short and pointed
  poly(cr, far, {{70, 7}, {74, 2}, {75, 9}});
  ellipse(cr, body, 75, 19, 7.5, 11.5, -55);
  ellipse(cr, muzzle, 84.5, 25, 5, 4.2, -30);
  circle(cr, 0x3B2A20, 87.5, 24, 1.1);
  ellipse(cr, 0xFFFFFF, 76.5, 16.5, 1.3, 5, -55);  // the blaze
  ellipse(cr, mane, 68, 9.5, 4, 2.2, -20);          // forelock
  eye(cr, 72.5, 16.5, 2.4);
}

void calf(cairo_t* cr) {
  const unsigned body = 0xE9ECEF, far = 0xCCD3D9, patch = 0x2E2E33;
  groundShadow(cr, 48, 30);
  leg(cr, far, kHoof, 30, 58, 92, 8, 3.5);
  leg(cr, far, kHoof, 57, 58, 92, 8, 3.5);
  line(cr, body, 1.8, 23, 48, 18, 56, 19, 66);  // a thin tail with its tuft
  ellipse(cr, patch, 19, 68, 2, 3.2);
  leg(cr, body, kHoof, 37, 58, 93, 8.5, 3.5);
  leg(cr, body, kHoof, 64, 58, 93, 8.5, 3.5);
  auto trunk = [cr] { ellipsePath(cr, 46, 54, 25, 16); };
  trunk();
  rgb(cr, body);
  cairo_fill(cr);
  within(cr, trunk, [&] {
    ellipse(cr, patch, 32, 44, 9, 8, 20);
    ellipse(cr, patch, 52, 58, 8, 6, -10);
    ellipse(cr, patch, 60, 41, 5, 4);
  });
  // A big head turned to the child, hornless, ears out to the sides.
  ellipse(cr, body, 60, 33, 8, 3.6, -25);
  ellipse(cr, kPink, 60.5, 33.2, 5, 1.8, -25);
  ellipse(cr, body, 88, 33, 8, 3.6, 25);
  ellipse(cr, kPink, 87.5, 33.2, 5, 1.8, 25);
  auto head = [cr] { ellipsePath(cr, 74, 37, 12.5, 13.5); };
  head();
  rgb(cr, body);
  cairo_fill(cr);
  within(cr, head, [&] { ellipse(cr, patch, 66, 30, 6, 7.5, 20); });
  ellipse(cr, patch, 74, 24.5, 3.5, 2.2);  // the tuft where the horns would be
  ellipse(cr, kPink, 74, 46, 10, 7);
  ellipse(cr, 0xD97A90, 70, 46, 1.6, 2.2);
  ellipse(cr, 0xD97A90, 78, 46, 1.6, 2.2);
  eye(cr, 69, 35, 3);
  eye(cr, 79, 35, 3);
}

void lamb(cairo_t* cr) {
  const unsigned wool = 0xF7F3EA, rim = 0xD8CFBF, face = 0xF3D5C0, farLeg = 0xCDBFB0, nearLeg = 0xE6DACB;
  groundShadow(cr, 48, 29);
  leg(cr, farLeg, 0x6B5A50, 31, 58, 92, 6.5, 3.5);
  leg(cr, farLeg, 0x6B5A50, 59, 58, 92, 6.5, 3.5);
  leg(cr, nearLeg, 0x6B5A50, 37, 58, 93, 7, 3.5);
  leg(cr, nearLeg, 0x6B5A50, 65, 58, 93, 7, 3.5);
  // A cloud of wool: a ring of curls around a round body, each curl rimmed a little darker.
  std::vector<std::array<double, 3>> curls;
  for (int i = 0; i < 14; ++i) {
    const double a = i * 2 * kPi / 14;
    curls.push_back({47 + 22 * std::cos(a), 50 + 11 * std::sin(a), 7});
  }
  curls.push_back({47, 50, 16});
  curls.push_back({23, 47, 4.5});  // the little tail
  for (const auto& c : curls) circle(cr, rim, c[0], c[1], c[2] + 1.1);
  for (const auto& c : curls) circle(cr, wool, c[0], c[1], c[2]);
  ellipse(cr, wool, 47, 50, 22, 12);
  // The head, turned to the child: no horns, soft ears drooping to the sides.
  ellipse(cr, face, 62, 36, 7, 3.2, 25);
  ellipse(cr, kPink, 62, 36, 4.5, 1.6, 25);
  ellipse(cr, face, 87, 36, 7, 3.2, -25);
  ellipse(cr, kPink, 87, 36, 4.5, 1.6, -25);
  ellipse(cr, face, 74.5, 39, 10, 11.5);
  for (const auto& c : std::vector<std::array<double, 3>>{{68.5, 28, 4.2}, {74.5, 26, 4.6}, {80.5, 28, 4.2}}) {
    circle(cr, rim, c[0], c[1], c[2] + 1);
    circle(cr, wool, c[0], c[1], c[2]);
  }
  eye(cr, 70.5, 38, 2.7);
  eye(cr, 78.5, 38, 2.7);
  ellipse(cr, 0xD98A9A, 74.5, 45.5, 2.2, 1.5);
  line(cr, 0xB07060, 0.9, 72.5, 48.5, 74.5, 50, 76.5, 48.5);
}

void duckling(cairo_t* cr) {
  const unsigned down = 0xFFD93B, wing = 0xF5B82E, bill = 0xF4900C;
  groundShadow(cr, 50, 26);
  // Webbed orange feet.
  poly(cr, bill, {{38, 84}, {32, 92}, {46, 92}});
  poly(cr, bill, {{53, 84}, {48, 93}, {62, 93}});
  leg(cr, bill, bill, 39, 78, 88, 2.6, 1);
  leg(cr, bill, bill, 54, 78, 88, 2.6, 1);
  // A round downy body with a pointed tail, a small wing; a big head.
  poly(cr, down, {{16, 52}, {30, 58}, {28, 70}});
  ellipse(cr, down, 45, 66, 23, 17);
  ellipse(cr, wing, 41, 64, 12, 7.5, -18);
  ellipse(cr, down, 66, 38, 17, 16);
  for (const auto& t : std::vector<std::array<double, 3>>{{60, 22, -25}, {65, 20.5, 0}, {70, 21.5, 25}})
    ellipse(cr, down, t[0], t[1], 1.8, 4, t[2]);  // fluff on the crown
  // The wide flat bill that tells a duckling from a chick.
  ellipse(cr, bill, 86, 43, 10, 4.2, 6);
  ellipse(cr, 0xE07B00, 84, 46, 7.5, 2.2, 6);
  eye(cr, 71, 35, 3.2);
  ellipse(cr, 0xFFB0A0, 75, 44, 3, 2);
}

// A young animal sitting and facing the child: a small body under a big round head.
struct Sitter {
  unsigned fur, light, dark;
  double headR = 27;
};

void sittingBody(cairo_t* cr, const Sitter& s) {
  groundShadow(cr, 50, 27);
  ellipse(cr, s.fur, 50, 73, 20, 18);
  ellipse(cr, s.light, 50, 76, 11, 13);
  ellipse(cr, s.fur, 34, 88, 9, 5.5);
  ellipse(cr, s.fur, 66, 88, 9, 5.5);
  ellipse(cr, s.fur, 43, 89, 5.5, 4.6);
  ellipse(cr, s.fur, 57, 89, 5.5, 4.6);
  for (double x : {41.5, 43.5, 45.5, 54.5, 56.5, 58.5}) line(cr, s.dark, 0.7, x, 90.5, x, 92, x, 93);
}

void kitten(cairo_t* cr) {
  const Sitter s{0xF4A340, 0xFFE7C2, 0xC26F1A};
  line(cr, s.fur, 6, 66, 84, 84, 84, 80, 62);  // the tail curled up at the side
  line(cr, s.dark, 6, 80.5, 63.5, 80, 62, 80, 62);
  sittingBody(cr, s);
  poly(cr, s.fur, {{27, 34}, {29, 8}, {48, 22}});
  poly(cr, kPink, {{31, 29}, {32, 14}, {43, 23}});
  poly(cr, s.fur, {{73, 34}, {71, 8}, {52, 22}});
  poly(cr, kPink, {{69, 29}, {68, 14}, {57, 23}});
  auto head = [cr] { ellipsePath(cr, 50, 40, 26, 23); };
  head();
  rgb(cr, s.fur);
  cairo_fill(cr);
  within(cr, head, [&] {
    for (double x : {43.0, 50.0, 57.0}) ellipse(cr, s.dark, x, 17.5, 2, 6);  // tabby stripes
    ellipse(cr, s.light, 50, 52, 13, 9);
  });
  eye(cr, 39, 40, 6);
  eye(cr, 61, 40, 6);
  poly(cr, 0xE5677F, {{47, 47}, {53, 47}, {50, 50.5}});
  line(cr, 0x8A5A30, 1.1, 50, 50.5, 48, 54, 45, 53);
  line(cr, 0x8A5A30, 1.1, 50, 50.5, 52, 54, 55, 53);
  for (double dy : {-1.5, 2.0}) {
    line(cr, 0x8A5A30, 0.7, 37, 49 + dy, 30, 48 + dy, 22, 47 + dy * 1.8);
    line(cr, 0x8A5A30, 0.7, 63, 49 + dy, 70, 48 + dy, 78, 47 + dy * 1.8);
  }
}

void puppy(cairo_t* cr) {
  const Sitter s{0xDCA46A, 0xFBE6C8, 0x9B6535};
  const unsigned ear = 0x8B5A2B;
  line(cr, s.fur, 5, 66, 80, 76, 74, 78, 62);  // a short wagging tail
  sittingBody(cr, s);
  ellipse(cr, s.fur, 50, 40, 25, 22);
  // A patch over one eye.
  within(cr, [cr] { ellipsePath(cr, 50, 40, 25, 22); }, [&] { ellipse(cr, ear, 38, 38, 9, 9.5); });
  // Long floppy ears hanging beside the big head.
  ellipse(cr, ear, 24, 42, 7.5, 15, 18);
  ellipse(cr, ear, 76, 42, 7.5, 15, -18);
  ellipse(cr, s.light, 50, 51, 12, 8.5);
  eye(cr, 39, 39, 5.8);
  eye(cr, 61, 39, 5.8);
  ellipse(cr, kEyeDark, 50, 46.5, 5, 3.6);
  circle(cr, 0xFFFFFF, 48.5, 45.5, 1);
  line(cr, 0x6B4423, 1.1, 50, 50, 48, 53.5, 45, 52.5);
  line(cr, 0x6B4423, 1.1, 50, 50, 52, 53.5, 55, 52.5);
  ellipse(cr, 0xF06A80, 50, 56, 3, 3.6);  // the tongue
}

void lionCub(cairo_t* cr) {
  const Sitter s{0xE9AA52, 0xFCE3B5, 0xB8772A};
  line(cr, s.fur, 4, 68, 86, 86, 86, 84, 70);  // a thin tail with a small dark tip
  ellipse(cr, 0x8A5A2B, 84, 68.5, 2.6, 3.4, 15);
  sittingBody(cr, s);
  for (const auto& p : std::vector<std::array<double, 2>>{{36, 70}, {63, 68}, {40, 80}, {61, 79}})
    circle(cr, 0xD9963F, p[0], p[1], 1.8);  // the faint spots of a cub
  // Round ears and a round head without any mane.
  circle(cr, s.fur, 29, 21, 8);
  circle(cr, s.dark, 29, 21, 4.5);
  circle(cr, s.fur, 71, 21, 8);
  circle(cr, s.dark, 71, 21, 4.5);
  ellipse(cr, s.fur, 50, 40, 25, 22.5);
  ellipse(cr, s.fur, 50, 17.5, 3, 3.5);  // a tuft on the crown
  for (double x : {45.0, 55.0}) circle(cr, 0xD9963F, x, 25, 1.4);
  ellipse(cr, s.light, 44.5, 51, 7.5, 6.5);
  ellipse(cr, s.light, 55.5, 51, 7.5, 6.5);
  eye(cr, 39, 39, 5.5);
  eye(cr, 61, 39, 5.5);
  poly(cr, 0x6B3F1E, {{45.5, 45}, {54.5, 45}, {50, 50}});
  line(cr, 0x6B3F1E, 1.1, 50, 50, 50, 53, 50, 54);
  line(cr, 0x6B3F1E, 1.1, 50, 54, 47, 57, 44.5, 55);
  line(cr, 0x6B3F1E, 1.1, 50, 54, 53, 57, 55.5, 55);
}

void bunny(cairo_t* cr) {
  const Sitter s{0xC9C0B8, 0xF4EFEA, 0x8F857C};
  circle(cr, 0xFFFFFF, 71, 84, 6.5);  // a cotton tail
  sittingBody(cr, s);
  // Long ears straight up.
  ellipse(cr, s.fur, 40, 16, 6, 17, -8);
  ellipse(cr, kPink, 40, 17, 3, 13, -8);
  ellipse(cr, s.fur, 60, 16, 6, 17, 8);
  ellipse(cr, kPink, 60, 17, 3, 13, 8);
  ellipse(cr, s.fur, 50, 45, 22, 19);
  ellipse(cr, s.light, 44.5, 53, 6.5, 5);
  ellipse(cr, s.light, 55.5, 53, 6.5, 5);
  eye(cr, 40, 42, 5);
  eye(cr, 60, 42, 5);
  ellipse(cr, 0xE5677F, 50, 49.5, 3, 2.2);
  cairo_rectangle(cr, 48, 55, 4, 4);  // the two front teeth
  rgb(cr, 0xFFFFFF);
  cairo_fill(cr);
  line(cr, 0xD8D0C8, 0.6, 50, 55, 50, 57, 50, 59);
  ellipse(cr, kPink, 33, 50, 4, 2.5);
  ellipse(cr, kPink, 67, 50, 4, 2.5);
}

const std::map<std::string, void (*)(cairo_t*)>& recipes() {
  static const std::map<std::string, void (*)(cairo_t*)> all = {
      {"bunny", bunny}, {"calf", calf},     {"duckling", duckling}, {"fawn", fawn},
      {"foal", foal},   {"kitten", kitten}, {"lamb", lamb},         {"lion_cub", lionCub},
      {"puppy", puppy}};
  return all;
}
}  // namespace

const std::vector<std::string>& youngAnimalNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& [name, draw] : recipes()) out.push_back(name);
    return out;
  }();
  return names;
}

bool isYoungAnimal(const std::string& name) { return recipes().count(name) > 0; }

void drawYoungAnimal(cairo_t* cr, double x, double y, double w, double h, const std::string& name) {
  auto it = recipes().find(name);
  if (it == recipes().end()) return;
  const double scale = std::min(w, h) / 100.0;
  cairo_save(cr);
  cairo_translate(cr, x + (w - 100 * scale) / 2, y + (h - 100 * scale) / 2);
  cairo_scale(cr, scale, scale);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  it->second(cr);
  cairo_restore(cr);
}

}  // namespace assetgen
