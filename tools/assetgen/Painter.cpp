/*
 * Checks and paints pictures described as JSON lists of drawing operations. The same walk serves
 * both jobs: without a cairo context it validates the values and notes which emoji and text a
 * recipe uses, and with one it also draws. Every operation passes through one dispatcher, which
 * reads its parameters, builds a path and hands it to a shared fill-and-stroke step. Groups,
 * repeats and stereograms hold lists of their own and go back through the walk, some on a separate
 * layer with a second painter. Errors carry the place in the recipe, which grows with the nesting.
 * Parameter substitution is a separate step that rewrites the JSON and draws nothing.
 */
#include "assetgen/Painter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>

#include "assetgen/Image.h"
#include "assetgen/LudoBoard.h"
#include "assetgen/Mascot.h"
#include "assetgen/Text.h"
#include "assetgen/YoungAnimals.h"
#include "Objects/snakesNLeaders/SnakesBoard.h"

namespace assetgen {

namespace {
constexpr double kPi = 3.14159265358979323846;

using Contour = std::vector<std::array<double, 2>>;

// The outlines of an alpha mask (ARGB32) at half coverage, as closed polylines in pixel units:
// marching squares over the pixel centres, the crossings joined edge to edge.
std::vector<Contour> traceContours(const unsigned char* data, int stride, int w, int h) {
  // Pixels outside the mask count as empty, which lets the cells on the border ask for neighbours
  // without a test. Byte 3 of a pixel is its alpha, as cairo keeps ARGB32 in native 32-bit words
  // and the low byte comes first on little-endian machines.
  auto alpha = [&](int x, int y) -> double {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return data[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4 + 3] / 255.0;
  };
  // Cells span pixel centres from (-1, -1) to (w, h), so a figure touching the border closes too.
  const int cw = w + 1, ch = h + 1;
  // Gives each cell edge one number, so that the two cells sharing it find the same crossing.
  // Corners start at -1, hence the + 1. With w = 3 a row has 5 corners, and corner (0, 0) has edge
  // 12 to its right and edge 13 below it.
  auto edgeId = [&](int x, int y, bool vertical) {  // the edge from corner (x, y) right or down
    return (static_cast<long long>(y + 1) * (cw + 1) + (x + 1)) * 2 + (vertical ? 1 : 0);
  };
  // One crossing point per cut edge, and for each cut edge the edges it is joined to through the
  // cells on either side. Ordered maps make the contours come out in the same order each time.
  std::map<long long, std::array<double, 2>> points;
  std::map<long long, std::vector<long long>> links;
  auto crossing = [&](int x0, int y0, int x1, int y1, bool vertical) {
    const long long id = edgeId(x0, y0, vertical);
    if (!points.count(id)) {
      const double a0 = alpha(x0, y0), a1 = alpha(x1, y1);
      // Linear interpolation to the place where the alpha passes one half: from 0.2 to 1.0 it lies
      // at 0.3 / 0.8 = 0.375 of the way. The divisor is not zero, because crossing is called just
      // for edges with one end at or above 0.5 and the other below. The 0.5 added to the
      // coordinates below moves from pixel index to pixel centre.
      const double t = std::clamp((0.5 - a0) / (a1 - a0), 0.0, 1.0);
      points[id] = {x0 + 0.5 + (x1 - x0) * t, y0 + 0.5 + (y1 - y0) * t};
    }
    return id;
  };
  for (int y = -1; y < ch - 1; ++y)
    for (int x = -1; x < cw - 1; ++x) {
      const bool tl = alpha(x, y) >= 0.5, tr = alpha(x + 1, y) >= 0.5;
      const bool bl = alpha(x, y + 1) >= 0.5, br = alpha(x + 1, y + 1) >= 0.5;
      // Going round a cell the inside and outside change an even number of times, so this holds 0,
      // 2 or 4 edges. With 4, two opposite corners are inside, and the order top, right, bottom,
      // left pairs top with right and bottom with left. The pushes must keep that order, or the
      // two lines would cross.
      std::vector<long long> cut;
      if (tl != tr) cut.push_back(crossing(x, y, x + 1, y, false));
      if (tr != br) cut.push_back(crossing(x + 1, y, x + 1, y + 1, true));
      if (br != bl) cut.push_back(crossing(x, y + 1, x + 1, y + 1, false));
      if (bl != tl) cut.push_back(crossing(x, y, x, y + 1, true));
      for (size_t i = 0; i + 1 < cut.size(); i += 2) {
        links[cut[i]].push_back(cut[i + 1]);
        links[cut[i + 1]].push_back(cut[i]);
      }
    }
  std::vector<Contour> out;
  std::set<long long> seen;
  // Follows the links from an unvisited edge until no unvisited neighbour is left, which is back
  // beside the start. The first point is not repeated at the end, so whoever draws the contour has
  // to close it.
  for (const auto& [start, next] : links) {
    if (seen.count(start)) continue;
    Contour c;
    long long at = start, from = -1;
    while (!seen.count(at)) {
      seen.insert(at);
      c.push_back(points[at]);
      const auto& n = links[at];
      long long to = -1;
      for (long long k : n)
        if (k != from && !seen.count(k)) to = k;
      if (to < 0) break;
      from = at;
      at = to;
    }
    // One or two points enclose no area, so they are dropped. This also means a caller can use the
    // first point without testing for an empty contour.
    if (c.size() > 2) out.push_back(std::move(c));
  }
  return out;
}

// Walks a recipe for one context. A null cr means a check: parameters are read and tested, but no
// cairo call may be made, which is why drawing calls stand behind a test of cr_. The emoji library
// and the RecipeUse are borrowed and must outlive the painter.
class Painter {
 public:
  Painter(cairo_t* cr, const EmojiLibrary& emoji, RecipeUse* use, int w, int h)
      : cr_(cr), emoji_(emoji), use_(use), width_(w), height_(h) {}

  // The index becomes part of the place named in errors, so a fault in the first child of the
  // third operation reads "draw[2] (group).ops[0]: ...".
  void ops(const json& list, const std::string& path) {
    if (!list.is_array()) fail(path, "expected a list of drawing operations");
    for (size_t i = 0; i < list.size(); ++i) op(list[i], path + "[" + std::to_string(i) + "]");
  }

 private:
  // Being noreturn, it lets the readers below use a value right after the test that guards it, and
  // lets functions end in a call to it without a return.
  [[noreturn]] static void fail(const std::string& path, const std::string& message) {
    throw Error(path + ": " + message);
  }

  // The result refers into the object passed in, so it is valid just as long as that object is.
  static const json& field(const json& o, const char* key, const std::string& path) {
    auto it = o.find(key);
    if (it == o.end()) fail(path, std::string("missing \"") + key + "\"");
    return *it;
  }
  static double num(const json& o, const char* key, const std::string& path) {
    const json& v = field(o, key, path);
    if (!v.is_number()) fail(path, std::string("\"") + key + "\" must be a number");
    const double d = v.get<double>();
    if (!std::isfinite(d)) fail(path, std::string("\"") + key + "\" must be finite");
    return d;
  }
  // The default stands in for a missing key alone. A key that is present with the wrong type is
  // still an error.
  static double numOr(const json& o, const char* key, double def, const std::string& path) {
    return o.contains(key) ? num(o, key, path) : def;
  }
  static std::string str(const json& o, const char* key, const std::string& path) {
    const json& v = field(o, key, path);
    if (!v.is_string()) fail(path, std::string("\"") + key + "\" must be a text");
    return v.get<std::string>();
  }
  // Both limits are inclusive. A caller may index up to minCount - 1 without another test, but
  // must look at the size before it reads further.
  static std::vector<double> nums(const json& o, const char* key, size_t minCount, size_t maxCount,
                                  const std::string& path) {
    const json& v = field(o, key, path);
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount)
      fail(path, std::string("\"") + key + "\" must be a list of " + std::to_string(minCount) +
                     (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers");
    std::vector<double> out;
    for (const json& x : v) {
      if (!x.is_number()) fail(path, std::string("\"") + key + "\" must hold numbers");
      out.push_back(x.get<double>());
    }
    return out;
  }
  // The parser's error knows nothing of the recipe, so it is thrown again with the place in front.
  static Rgba color(const json& v, const std::string& path) {
    if (!v.is_string()) fail(path, "a colour must be a text like \"#FFAA00\"");
    try {
      return parseColor(v.get<std::string>());
    } catch (const Error& e) {
      fail(path, e.what());
    }
  }
  // At least two pairs come back, each with exactly two numbers, so the caller can start its path
  // at the first one unconditionally.
  static std::vector<std::vector<double>> points(const json& o, const std::string& path) {
    const json& v = field(o, "points", path);
    if (!v.is_array() || v.size() < 2) fail(path, "\"points\" must list at least two [x, y] pairs");
    std::vector<std::vector<double>> out;
    for (const json& p : v) {
      if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
        fail(path, "each point must be [x, y]");
      out.push_back({p[0].get<double>(), p[1].get<double>()});
    }
    return out;
  }

  // Sets the paint as the source; in a check only validates it.
  void source(const json& v, const std::string& path) {
    if (v.is_string()) {
      const Rgba c = color(v, path);
      if (cr_) cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
      return;
    }
    if (!v.is_object()) fail(path, "a paint is a colour or a gradient object");
    // Stays null in a check, where the stops are still read and their colours parsed but nothing
    // is built.
    cairo_pattern_t* pattern = nullptr;
    if (v.contains("linear")) {
      auto p = nums(v, "linear", 4, 4, path);
      if (cr_) pattern = cairo_pattern_create_linear(p[0], p[1], p[2], p[3]);
    } else if (v.contains("radial")) {
      auto p = nums(v, "radial", 3, 6, path);
      // The range given to nums also lets 4 and 5 numbers through, which match neither form.
      if (p.size() != 3 && p.size() != 6) fail(path, "\"radial\" is [cx, cy, r] or [cx0, cy0, r0, cx1, cy1, r1]");
      if (cr_) {
        // The short form starts from a circle of radius 0 at the same centre, so offset 0 is the
        // middle and offset 1 the rim.
        pattern = p.size() == 3 ? cairo_pattern_create_radial(p[0], p[1], 0, p[0], p[1], p[2])
                                : cairo_pattern_create_radial(p[0], p[1], p[2], p[3], p[4], p[5]);
      }
    } else {
      fail(path, "a gradient needs \"linear\" or \"radial\"");
    }
    const json& stops = field(v, "stops", path);
    if (!stops.is_array() || stops.size() < 2) fail(path, "a gradient needs at least two stops");
    for (const json& s : stops) {
      if (!s.is_array() || s.size() != 2 || !s[0].is_number()) {
        if (pattern) cairo_pattern_destroy(pattern);
        fail(path, "a stop is [offset, \"#colour\"]");
      }
      Rgba c;
      try {
        c = color(s[1], path);
      } catch (...) {
        if (pattern) cairo_pattern_destroy(pattern);
        throw;
      }
      if (pattern) cairo_pattern_add_color_stop_rgba(pattern, s[0].get<double>(), c.r, c.g, c.b, c.a);
    }
    if (pattern) {
      cairo_set_source(cr_, pattern);
      // The context took its own reference in cairo_set_source, so this one can be dropped at
      // once.
      cairo_pattern_destroy(pattern);
    }
  }

  // Fills and strokes the current path as the operation asks, then clears it.
  void finish(const json& o, const std::string& path, bool mustStroke = false) {
    // The fill goes first and keeps the path, so the stroke can use the same path and lies on top
    // with its full width. With mustStroke a fill alone is refused. Line width and dashes are
    // tested even if no stroke uses them.
    const bool hasFill = o.contains("fill"), hasStroke = o.contains("stroke");
    if (mustStroke && !hasStroke) fail(path, "missing \"stroke\"");
    if (!hasFill && !hasStroke) fail(path, "needs \"fill\" or \"stroke\"");
    const double width = numOr(o, "lineWidth", 2, path);
    if (width < 0) fail(path, "\"lineWidth\" must not be negative");
    std::vector<double> dash;
    if (o.contains("dash")) dash = nums(o, "dash", 1, 8, path);
    if (hasFill) {
      source(o["fill"], path + ".fill");
      if (cr_) cairo_fill_preserve(cr_);
    }
    if (hasStroke) {
      source(o["stroke"], path + ".stroke");
      if (cr_) {
        cairo_set_line_width(cr_, width);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        if (!dash.empty()) cairo_set_dash(cr_, dash.data(), static_cast<int>(dash.size()), 0);
        cairo_stroke_preserve(cr_);
        cairo_set_dash(cr_, nullptr, 0, 0);
      }
    }
    // The path is not part of what cairo_save and cairo_restore keep. Without this the next
    // operation would add its shape to this one and paint both.
    if (cr_) cairo_new_path(cr_);
  }

  // Adds to the current path and needs a context, so callers test cr_ first. The radius is held to
  // half the shorter side: 30 on a 100 by 40 box becomes 20, which gives a pill shape instead of
  // arcs that overlap.
  void roundedRect(double x, double y, double w, double h, double r) {
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    cairo_new_sub_path(cr_);
    if (r <= 0) {
      cairo_rectangle(cr_, x, y, w, h);
      return;
    }
    // The corners run clockwise from the top right. Cairo joins the end of one arc to the start of
    // the next with a straight line, which draws the sides.
    cairo_arc(cr_, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr_, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr_, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr_);
  }

  // Builds the ellipse as a unit circle under a scaled and turned matrix, angle in degrees. The
  // matrix is restored before anything is stroked, since a stroke under the uneven scale would be
  // thicker along one axis. The path keeps its shape through the restore.
  void ellipsePath(double cx, double cy, double rx, double ry, double angle) {
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_rotate(cr_, angle * kPi / 180);
    // A scale of 0 cannot be inverted and would put the context into an error state, after which
    // it draws nothing more. A radius of 0 therefore becomes a tiny one.
    cairo_scale(cr_, std::max(rx, 1e-6), std::max(ry, 1e-6));
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr_);
  }

  // SVG-like path data with absolute M, L, H, V, C, Q and Z.
  void pathData(const std::string& d, const std::string& path) {
    std::istringstream in(d);
    char command = 0;
    // The current point in user units. H, V and Q need it, and keeping it here instead of asking
    // cairo lets the parser run the same way in a check.
    double cx = 0, cy = 0;
    auto read = [&](double& v) {
      in >> std::ws;
      if (!(in >> v)) fail(path, "bad path data near \"" + d.substr(std::min<size_t>(d.size(), in.tellg())) + "\"");
    };
    in >> std::ws;
    while (in.peek() != EOF) {
      const int next = in.peek();
      // A letter starts a new command. Anything else is taken as numbers for the command before
      // it, so "L 1 1 2 2" draws two lines.
      if (std::isalpha(next)) {
        command = static_cast<char>(in.get());
      } else if (command == 0) {
        fail(path, "path data must start with a command");
      }
      double a, b, c, e, f, g;
      switch (command) {
        // Further pairs after a move are lines, as in SVG: "M 0 0 10 0 10 10" is one move and two
        // lines.
        case 'M': read(a); read(b); if (cr_) cairo_move_to(cr_, a, b); cx = a; cy = b; command = 'L'; break;
        case 'L': read(a); read(b); if (cr_) cairo_line_to(cr_, a, b); cx = a; cy = b; break;
        case 'H': read(a); if (cr_) cairo_line_to(cr_, a, cy); cx = a; break;
        case 'V': read(a); if (cr_) cairo_line_to(cr_, cx, a); cy = a; break;
        case 'C':
          read(a); read(b); read(c); read(e); read(f); read(g);
          if (cr_) cairo_curve_to(cr_, a, b, c, e, f, g);
          cx = f; cy = g;
          break;
        case 'Q':
          read(a); read(b); read(c); read(e);
          if (cr_) {
            // Cairo has cubic curves only. The same curve comes from control points two thirds of
            // the way from each end to the quadratic one: with start 0, control 30 and end 60 they
            // lie at 20 and 40.
            cairo_curve_to(cr_, cx + 2.0 / 3 * (a - cx), cy + 2.0 / 3 * (b - cy), c + 2.0 / 3 * (a - c),
                           e + 2.0 / 3 * (b - e), c, e);
          }
          cx = c; cy = e;
          break;
        // Takes no numbers, so the command is cleared. Otherwise numbers after it would match this
        // case again without being read, and the loop would not end.
        case 'Z': case 'z': if (cr_) cairo_close_path(cr_); command = 0; break;
        default: fail(path, std::string("unknown path command '") + command + "'");
      }
      in >> std::ws;
      // One comma may stand between sets of numbers, as in "L 1 2, 3 4". Within a set the numbers
      // are parted by white space.
      if (in.peek() == ',') in.get();
      in >> std::ws;
    }
  }

  // Reads the parameters first and draws afterwards, so a check and a painting refuse the same
  // values. A new kind needs its drawing behind cr_ and should call finish if it leaves a path.
  void op(const json& o, const std::string& path) {
    if (!o.is_object()) fail(path, "a drawing operation is an object");
    const std::string kind = str(o, "op", path);
    const std::string here = path + " (" + kind + ")";
    // Whatever an operation does to the matrix, clip or source ends with it and does not reach its
    // neighbours in the list.
    if (cr_) cairo_save(cr_);
    if (kind == "fill") {
      source(field(o, "paint", here), here + ".paint");
      // Covers everything inside the current clip, so it fills the whole canvas unless a group
      // around it clips.
      if (cr_) cairo_paint(cr_);
    } else if (kind == "rect") {
      const double x = num(o, "x", here), y = num(o, "y", here), w = num(o, "w", here), h = num(o, "h", here);
      const double r = numOr(o, "r", 0, here);
      if (w < 0 || h < 0) fail(here, "negative size");
      if (cr_) roundedRect(x, y, w, h, r);
      finish(o, here);
    } else if (kind == "circle") {
      const double cx = num(o, "cx", here), cy = num(o, "cy", here), r = num(o, "r", here);
      if (r < 0) fail(here, "negative radius");
      if (cr_) {
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, cx, cy, r, 0, 2 * kPi);
      }
      finish(o, here);
    } else if (kind == "ellipse") {
      const double cx = num(o, "cx", here), cy = num(o, "cy", here);
      const double rx = num(o, "rx", here), ry = num(o, "ry", here), angle = numOr(o, "rotate", 0, here);
      if (rx < 0 || ry < 0) fail(here, "negative radius");
      if (cr_) ellipsePath(cx, cy, rx, ry, angle);
      finish(o, here);
    } else if (kind == "poly" || kind == "line") {
      auto pts = points(o, here);
      // An open poly changes the stroke alone, as cairo closes a shape by itself when filling.
      const bool closed = kind == "poly" && o.value("closed", true);
      if (cr_) {
        cairo_move_to(cr_, pts[0][0], pts[0][1]);
        for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr_, pts[i][0], pts[i][1]);
        if (closed) cairo_close_path(cr_);
      }
      finish(o, here, kind == "line");
    } else if (kind == "star") {
      const double cx = num(o, "cx", here), cy = num(o, "cy", here), r = num(o, "r", here);
      const double inner = numOr(o, "inner", 0.5, here), rot = numOr(o, "rotate", 0, here);
      // Here "points" is a count, not a list as in a poly. Fractions are cut off, and 5.9 gives 5.
      const int n = static_cast<int>(numOr(o, "points", 5, here));
      if (n < 3 || n > 64) fail(here, "\"points\" must be 3 to 64");
      if (cr_) {
        // 2n corners alternate between the outer and the inner radius, beginning straight up. With
        // n = 5 they are 36 degrees apart, so the outer ones are at -90, -18, 54 and so on, and
        // "rotate" shifts them all.
        for (int i = 0; i < 2 * n; ++i) {
          const double a = (rot - 90) * kPi / 180 + i * kPi / n;
          const double rr = i % 2 ? r * inner : r;
          if (i == 0) cairo_move_to(cr_, cx + rr * std::cos(a), cy + rr * std::sin(a));
          else cairo_line_to(cr_, cx + rr * std::cos(a), cy + rr * std::sin(a));
        }
        cairo_close_path(cr_);
      }
      finish(o, here);
    } else if (kind == "arc") {
      const double cx = num(o, "cx", here), cy = num(o, "cy", here), r = num(o, "r", here);
      const double from = num(o, "from", here), to = num(o, "to", here);
      if (cr_) {
        cairo_new_sub_path(cr_);
        // Angles are degrees, clockwise from the right on a canvas whose y axis points down. Cairo
        // raises an end angle smaller than the start by full turns, so from 350 to 10 draws the 20
        // degrees between them.
        cairo_arc(cr_, cx, cy, r, from * kPi / 180, to * kPi / 180);
        if (o.value("pie", false)) {
          cairo_line_to(cr_, cx, cy);
          cairo_close_path(cr_);
        }
      }
      finish(o, here);
    } else if (kind == "path") {
      pathData(str(o, "d", here), here);
      finish(o, here);
    } else if (kind == "emoji") {
      emojiOp(o, here);
    } else if (kind == "text") {
      textOp(o, here);
    } else if (kind == "glow") {
      const double cx = num(o, "cx", here), cy = num(o, "cy", here), r = num(o, "r", here);
      const Rgba c = color(field(o, "color", here), here);
      const double core = numOr(o, "core", 0, here);
      // With core at 1 there would be no room for the fall-off, and a radius of 0 would leave
      // nothing to shade.
      if (r <= 0 || core < 0 || core >= 1) fail(here, "needs r > 0 and 0 <= core < 1");
      if (cr_) {
        cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
        cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, c.a);
        cairo_pattern_add_color_stop_rgba(g, core, c.r, c.g, c.b, c.a);
        // A smooth fall-off: several stops along (1 - t)^2.
        for (int i = 1; i <= 8; ++i) {
          // The offsets run from the core to the rim. With core 0.2, step 4 is at 0.2 + 0.8 * 0.5
          // = 0.6 with a quarter of the alpha. Step 8 reaches the rim with alpha 0, so the disc
          // has no visible edge.
          const double t = core + (1 - core) * i / 8.0;
          const double f = 1 - static_cast<double>(i) / 8;
          cairo_pattern_add_color_stop_rgba(g, t, c.r, c.g, c.b, c.a * f * f);
        }
        cairo_set_source(cr_, g);
        cairo_arc(cr_, cx, cy, r, 0, 2 * kPi);
        cairo_fill(cr_);
        cairo_pattern_destroy(g);
      }
    } else if (kind == "mascot") {
      const double x = num(o, "x", here), y = num(o, "y", here), w = num(o, "w", here), h = num(o, "h", here);
      const std::string pose = o.contains("pose") ? str(o, "pose", here) : "happy";
      // Tested before the test of cr_, so a wrong pose is found by a check and not first when
      // painting.
      if (!isMascotPose(pose)) fail(here, "unknown pose \"" + pose + "\" (happy, wave, wink, surprised)");
      if (cr_) drawMascot(cr_, x, y, w, h, pose);
    } else if (kind == "young") {
      const double x = num(o, "x", here), y = num(o, "y", here), w = num(o, "w", here), h = num(o, "h", here);
      const std::string animal = str(o, "animal", here);
      if (!isYoungAnimal(animal)) {
        std::string known;
        for (const auto& n : youngAnimalNames()) known += (known.empty() ? "" : ", ") + n;
        fail(here, "no young animal \"" + animal + "\" (" + known + ")");
      }
      if (cr_) drawYoungAnimal(cr_, x, y, w, h, animal);
    } else if (kind == "plate") {
      plateOp(o, here);
    } else if (kind == "stereogram") {
      stereogramOp(o, here);
    } else if (kind == "ludoBoard") {
      if (cr_) drawLudoBoard(cr_);
    } else if (kind == "group") {
      groupOp(o, here);
    } else if (kind == "repeat") {
      repeatOp(o, here);
    } else if (kind == "snakesBoard") {
      if (cr_) snakesBoard();
    } else {
      if (cr_) cairo_restore(cr_);
      fail(here, "unknown operation");
    }
    if (cr_) cairo_restore(cr_);
  }

  // The snakes-and-ladders road with its ladders and snakes, from the table the game walks, in
  // units of the 816 by 544 board.
  void snakesBoard() {
    using snakesboard::road;
    auto rgb = [&](double r, double g, double b, double a = 1) { cairo_set_source_rgba(cr_, r, g, b, a); };
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    // Index 0 of the road is not drawn: the squares start at 1. The path is made afresh for each
    // stroke, because cairo_stroke clears it.
    auto roadPath = [&] {
      cairo_new_path(cr_);
      cairo_move_to(cr_, road[1].x, road[1].y);
      for (std::size_t i = 2; i < road.size(); ++i) cairo_line_to(cr_, road[i].x, road[i].y);
    };
    roadPath();
    // The dark line of 40 lies under the light one of 32, which leaves a border of 4 on each side.
    cairo_set_line_width(cr_, 40);
    rgb(0.55, 0.38, 0.2);
    cairo_stroke(cr_);
    roadPath();
    cairo_set_line_width(cr_, 32);
    rgb(0.98, 0.86, 0.6);
    cairo_stroke(cr_);
    const double stones[3][3] = {{1.0, 0.55, 0.55}, {0.6, 0.8, 1.0}, {0.7, 0.93, 0.6}};
    // Stops before the last square, which gets the star below instead of a stone.
    for (std::size_t i = 1; i + 1 < road.size(); ++i) {
      const auto& c = stones[i % 3];
      cairo_new_path(cr_);
      cairo_arc(cr_, road[i].x, road[i].y, 11, 0, 2 * kPi);
      rgb(c[0], c[1], c[2]);
      cairo_fill_preserve(cr_);
      rgb(0.45, 0.32, 0.18, 0.6);
      cairo_set_line_width(cr_, 2);
      cairo_stroke(cr_);
    }
    const auto& end = road.back();
    cairo_new_path(cr_);
    // Ten corners, 36 degrees apart, alternating between radius 22 and 9 and starting at the top.
    for (int i = 0; i < 10; ++i) {
      const double a = -kPi / 2 + i * kPi / 5, r = i % 2 ? 9 : 22;
      if (i == 0) cairo_move_to(cr_, end.x + r * std::cos(a), end.y + r * std::sin(a));
      else cairo_line_to(cr_, end.x + r * std::cos(a), end.y + r * std::sin(a));
    }
    cairo_close_path(cr_);
    rgb(1, 0.8, 0.1);
    cairo_fill_preserve(cr_);
    rgb(0.7, 0.45, 0);
    cairo_set_line_width(cr_, 2.5);
    cairo_stroke(cr_);

    for (const auto& jump : snakesboard::jumps) {
      const auto& a = road[static_cast<std::size_t>(jump.from)];
      const auto& b = road[static_cast<std::size_t>(jump.to)];
      const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
      // Unit vector at right angles to the jump, used to step sideways for rails, rungs, body
      // waves and eyes. The division needs the two squares to lie at different points.
      const double nx = -dy / len, ny = dx / len;
      // A jump to a higher square is a ladder, and the rest are snakes. This is the one place that
      // tells them apart.
      if (jump.to > jump.from) {
        // A ladder: two rails, rungs between them, a wooden peg on each end point.
        cairo_set_line_width(cr_, 6);
        rgb(0.5, 0.3, 0.12);
        for (double side : {-13.0, 13.0}) {
          cairo_new_path(cr_);
          cairo_move_to(cr_, a.x + side * nx, a.y + side * ny);
          cairo_line_to(cr_, b.x + side * nx, b.y + side * ny);
          cairo_stroke(cr_);
        }
        cairo_set_line_width(cr_, 5);
        rgb(0.7, 0.45, 0.2);
        // Rungs start 14 from the lower square and stop at least 8 short of the upper one, clear
        // of most of each peg. A length of 100 has rungs at 14, 34, 54 and 74.
        for (double t = 14; t < len - 8; t += 20) {
          const double px = a.x + dx * t / len, py = a.y + dy * t / len;
          cairo_new_path(cr_);
          cairo_move_to(cr_, px - 13 * nx, py - 13 * ny);
          cairo_line_to(cr_, px + 13 * nx, py + 13 * ny);
          cairo_stroke(cr_);
        }
        for (const auto* p : {&a, &b}) {
          cairo_new_path(cr_);
          cairo_arc(cr_, p->x, p->y, 9, 0, 2 * kPi);
          rgb(0.5, 0.3, 0.12);
          cairo_fill(cr_);
        }
        continue;
      }
      // A snake: its head on the square it bites, its body winding down to its tail.
      const int steps = 48;
      auto at = [&](int i, double& x, double& y) {
        // One and a half waves, damped by a half sine that is 0 at both ends, so the body meets
        // the head and the tail exactly on their squares. In the middle the swing reaches the full
        // 16.
        const double t = static_cast<double>(i) / steps, wave = 16 * std::sin(t * 3 * kPi) * std::sin(t * kPi);
        x = a.x + dx * t + nx * wave;
        y = a.y + dy * t + ny * wave;
      };
      // The dark rim is drawn for the whole body before the green. In a single pass the rim of
      // each piece would cover the end of the piece before it.
      for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < steps; ++i) {
          double x0, y0, x1, y1;
          at(i, x0, y0);
          at(i + 1, x1, y1);
          // Tapers from 18 at the head to a little over 4 at the tail. The first pass adds 4, a
          // rim of 2 on each side.
          const double width = 4 + 14 * (1 - static_cast<double>(i) / steps);
          cairo_new_path(cr_);
          cairo_move_to(cr_, x0, y0);
          cairo_line_to(cr_, x1, y1);
          cairo_set_line_width(cr_, pass == 0 ? width + 4 : width);
          if (pass == 0) rgb(0.1, 0.35, 0.1);
          else rgb(i % 8 < 4 ? 0.35 : 0.55, i % 8 < 4 ? 0.75 : 0.85, 0.2);
          cairo_stroke(cr_);
        }
      cairo_new_path(cr_);
      cairo_arc(cr_, a.x, a.y, 13, 0, 2 * kPi);
      rgb(0.3, 0.65, 0.15);
      cairo_fill_preserve(cr_);
      rgb(0.1, 0.35, 0.1);
      cairo_set_line_width(cr_, 2.5);
      cairo_stroke(cr_);
      for (double side : {-5.0, 5.0}) {
        cairo_new_path(cr_);
        // The eyes sit 5 to either side of the centre and 4 forward, which is away from the body
        // because (dx, dy) points to the tail.
        cairo_arc(cr_, a.x + side * nx - 4 * dx / len, a.y + side * ny - 4 * dy / len, 3, 0, 2 * kPi);
        rgb(1, 1, 1);
        cairo_fill(cr_);
      }
      cairo_new_path(cr_);
      cairo_arc(cr_, b.x, b.y, 4, 0, 2 * kPi);
      rgb(0.1, 0.35, 0.1);
      cairo_fill(cr_);
    }
    cairo_new_path(cr_);
  }

  void emojiOp(const json& o, const std::string& here) {
    const std::string code = str(o, "code", here);
    const double x = num(o, "x", here), y = num(o, "y", here), w = num(o, "w", here), h = num(o, "h", here);
    if (w <= 0 || h <= 0) fail(here, "an emoji needs a box with w > 0 and h > 0");
    const double alpha = numOr(o, "alpha", 1, here);
    const double angle = numOr(o, "rotate", 0, here);
    const bool flip = o.value("flip", false);
    std::optional<Rgba> silhouette;
    if (o.contains("silhouette")) silhouette = color(o["silhouette"], here + ".silhouette");
    try {
      // Called for its error alone, so that an unknown code is reported with its place in a check
      // as well.
      emoji_.fileOf(code);
    } catch (const Error& e) {
      fail(here, e.what());
    }
    // Recorded before the return below, since it is the check that passes a RecipeUse.
    if (use_) use_->emoji.insert(code);
    if (!cr_) return;
    // Turns and mirrors about the middle of the box. Cairo applies the last call to a point first,
    // so the picture is centred, mirrored, turned and then moved into place. Drawing starts at (0,
    // 0) after this.
    cairo_translate(cr_, x + w / 2, y + h / 2);
    cairo_rotate(cr_, angle * kPi / 180);
    if (flip) cairo_scale(cr_, -1, 1);
    cairo_translate(cr_, -w / 2, -h / 2);
    // Transparency has to apply to the finished picture, or overlapping parts would show through
    // each other. A silhouette needs the picture apart too, as it uses its coverage and not its
    // colours.
    const bool grouped = silhouette || alpha < 1;
    if (grouped) cairo_push_group(cr_);
    emoji_.draw(cr_, code, 0, 0, w, h);
    if (!grouped) return;
    cairo_pattern_t* picture = cairo_pop_group(cr_);
    if (silhouette) {
      // The picture serves as a mask, so soft edges stay soft. The colour's own alpha and the
      // operation's alpha are multiplied.
      cairo_set_source_rgba(cr_, silhouette->r, silhouette->g, silhouette->b, silhouette->a * alpha);
      cairo_mask(cr_, picture);
    } else {
      cairo_set_source(cr_, picture);
      cairo_paint_with_alpha(cr_, alpha);
    }
    cairo_pattern_destroy(picture);
  }

  // Reads all of a text's look but not its box. Text and size are required, and for the rest
  // TextStyle's own defaults stay unless the recipe names a value.
  TextStyle textStyle(const json& o, const std::string& here) {
    TextStyle style;
    style.text = str(o, "text", here);
    if (style.text.empty()) fail(here, "empty text");
    style.size = num(o, "size", here);
    if (style.size <= 0) fail(here, "\"size\" must be positive");
    if (o.contains("color")) style.color = color(o["color"], here + ".color");
    if (o.contains("family")) style.family = str(o, "family", here);
    if (o.contains("weight")) {
      const std::string wgt = str(o, "weight", here);
      if (wgt == "normal") style.weight = 400;
      else if (wgt == "bold") style.weight = 700;
      else if (wgt == "heavy") style.weight = 900;
      else fail(here, "\"weight\" is normal, bold or heavy");
    }
    if (o.contains("align")) style.align = str(o, "align", here);
    // Tested outside the if, so whatever value ends up in the style, given or default, is one of
    // the three.
    if (style.align != "left" && style.align != "center" && style.align != "right")
      fail(here, "\"align\" is left, center or right");
    if (o.contains("valign")) style.valign = str(o, "valign", here);
    if (style.valign != "top" && style.valign != "middle" && style.valign != "bottom")
      fail(here, "\"valign\" is top, middle or bottom");
    if (o.contains("outline")) {
      const json& ol = o["outline"];
      if (!ol.is_object()) fail(here, "\"outline\" is {\"color\", \"width\"}");
      style.outline = true;
      style.outlineColor = color(field(ol, "color", here), here + ".outline");
      style.outlineWidth = num(ol, "width", here);
    }
    return style;
  }

  void textOp(const json& o, const std::string& here) {
    TextStyle style = textStyle(o, here);
    const double x = num(o, "x", here), y = num(o, "y", here), w = num(o, "w", here), h = num(o, "h", here);
    if (w <= 0 || h <= 0) fail(here, "a text needs a box with w > 0 and h > 0");
    // Tells the caller of a check that the recipe draws text. Plates do the same for their figure.
    if (use_) use_->text = true;
    if (cr_) drawText(cr_, style, x, y, w, h);
  }

  // A disc of dots in one set of colours, with the dots inside a figure drawn in another.
  void plateOp(const json& o, const std::string& here) {
    const double cx = num(o, "cx", here), cy = num(o, "cy", here), r = num(o, "r", here);
    if (r <= 0) fail(here, "negative radius");
    TextStyle figure;
    figure.text = str(o, "text", here);
    figure.size = r * 1.7;
    figure.weight = 900;
    // The lists may not be empty, because a dot's colour is later picked with a modulo by the
    // list's size.
    auto colours = [&](const char* key) {
      const json& list = field(o, key, here);
      if (!list.is_array() || list.empty()) fail(here, std::string("\"") + key + "\" must list colours");
      std::vector<Rgba> out;
      for (const json& c : list) out.push_back(color(c, here + "." + key));
      return out;
    };
    const auto back = colours("colors"), front = colours("textColors");
    std::uint32_t seed = static_cast<std::uint32_t>(numOr(o, "seed", 1, here));
    if (use_) use_->text = true;
    if (!cr_) return;
    // Rasterise the figure into a mask in view units, one cell per unit.
    const int side = static_cast<int>(std::ceil(2 * r));
    // A disc with r = 100 gets a mask of 200 by 200. The text's box leaves 8 % free at the left
    // and right and 6 % at the top and bottom, which keeps the figure off the mask's edge.
    SurfacePtr mask = makeSurface(side, side);
    {
      ContextPtr m = makeContext(mask.get());
      drawText(m.get(), figure, side * 0.08, side * 0.06, side * 0.84, side * 0.88);
    }
    // Cairo may still hold drawing back, so the surface is flushed before its bytes are read
    // directly.
    cairo_surface_flush(mask.get());
    const unsigned char* data = cairo_image_surface_get_data(mask.get());
    const int stride = cairo_image_surface_get_stride(mask.get());
    // Cell (0, 0) of the mask is the top left of the square around the disc, so that corner is
    // subtracted first. A point beyond the mask counts as background.
    auto inFigure = [&](double px, double py) {
      const int ix = static_cast<int>(px - (cx - r)), iy = static_cast<int>(py - (cy - r));
      if (ix < 0 || iy < 0 || ix >= side || iy >= side) return false;
      return data[static_cast<size_t>(iy) * stride + static_cast<size_t>(ix) * 4 + 3] > 128;
    };
    auto next = [&seed] {  // xorshift32: the same dots on every machine
      seed ^= seed << 13;
      seed ^= seed >> 17;
      seed ^= seed << 5;
      // The upper 24 bits divided by 2 to the 24th give a number from 0 up to but not including 1.
      return (seed >> 8) / 16777216.0;
    };
    // Shifts and xors turn 0 into 0 for ever, so a seed of 0 becomes 1.
    if (seed == 0) seed = 1;
    // Dots small beside the figure's strokes, so each stroke is several dots wide and the number
    // reads at a glance; a grid of cells finds the neighbours of a new dot.
    const double minDot = r * 0.01, maxDot = r * 0.022, gap = r * 0.006;
    // As wide as the greatest distance at which two dots can be too close, about 5 for r = 100. A
    // conflicting dot is thus in the same cell or one next to it, and the 3 by 3 search below is
    // enough. Larger dots or gaps must widen the cell too.
    const double cell = 2 * maxDot + gap;
    const int cells = static_cast<int>(std::ceil(2 * r / cell)) + 1;
    std::vector<std::vector<std::array<double, 3>>> grid(static_cast<size_t>(cells * cells));
    auto cellOf = [&](double v, double origin) {
      return std::clamp(static_cast<int>((v - origin) / cell), 0, cells - 1);
    };
    // Throws dots at random and drops those that come too close to an earlier one. The fixed
    // number of tries bounds the time, and how many dots result depends on the seed.
    for (int tries = 0; tries < 200000; ++tries) {
      const double dr = minDot + (maxDot - minDot) * next();
      // The square root spreads the dots evenly over the area, where a plain random distance would
      // crowd them in the middle. Taking dr off the radius keeps the whole dot inside the disc.
      // The order of the calls to next decides the picture, so one more or one fewer changes every
      // later dot.
      const double a = next() * 2 * kPi, d = std::sqrt(next()) * (r - dr);
      const double px = cx + d * std::cos(a), py = cy + d * std::sin(a);
      const int gx = cellOf(px, cx - r), gy = cellOf(py, cy - r);
      bool clear = true;
      for (int y = std::max(0, gy - 1); clear && y <= std::min(cells - 1, gy + 1); ++y)
        for (int x = std::max(0, gx - 1); clear && x <= std::min(cells - 1, gx + 1); ++x)
          for (const auto& p : grid[static_cast<size_t>(y * cells + x)])
            if (std::hypot(p[0] - px, p[1] - py) < p[2] + dr + gap) {
              clear = false;
              break;
            }
      if (!clear) continue;
      grid[static_cast<size_t>(gy * cells + gx)].push_back({px, py, dr});
      // The dot's centre decides which set it belongs to, so a dot on the figure's edge is not
      // split.
      const auto& set = inFigure(px, py) ? front : back;
      const Rgba c = set[static_cast<size_t>(next() * set.size()) % set.size()];
      cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
      cairo_new_sub_path(cr_);
      cairo_arc(cr_, px, py, dr, 0, 2 * kPi);
      cairo_fill(cr_);
    }
  }

  // A random-dot stereogram of the box: the figure drawn by "shape" (in the picture's own
  // units) stands out in front of the background when the eyes look through the picture.
  // The dots are computed on a grid of "dots" columns, so a smaller copy of the same entry
  // shows the same picture.
  void stereogramOp(const json& o, const std::string& here) {
    const double x = num(o, "x", here), y = num(o, "y", here), w = num(o, "w", here), h = num(o, "h", here);
    if (w <= 0 || h <= 0) fail(here, "a stereogram needs a box with w > 0 and h > 0");
    const int cols = static_cast<int>(num(o, "dots", here));
    const int strips = static_cast<int>(numOr(o, "strips", 8, here));
    if (cols < 64 || cols > 4096) fail(here, "\"dots\" must be 64 to 4096");
    if (strips < 4 || strips > cols / 16) fail(here, "\"strips\" must be 4 to dots / 16");
    // The pattern's repeat in dots. With 640 dots and 8 strips it is 80, and the default depth is
    // 80 * 0.15 = 12, so raised parts repeat every 68. The limit on strips keeps it at 16 or more.
    const int period = cols / strips;
    const int depth = static_cast<int>(numOr(o, "depth", period * 0.15, here));
    if (depth < 1 || depth >= period / 2) fail(here, "\"depth\" must be 1 to half a strip");
    const json& list = field(o, "colors", here);
    if (!list.is_array() || list.size() < 2) fail(here, "\"colors\" must list at least two colours");
    std::vector<Rgba> colours;
    for (const json& c : list) colours.push_back(color(c, here + ".colors"));
    std::uint32_t seed = static_cast<std::uint32_t>(numOr(o, "seed", 1, here));
    if (seed == 0) seed = 1;
    const json& shape = field(o, "shape", here);
    // Makes the dots about square: 640 columns over a box of 400 by 300 give 480 rows. A very flat
    // box still gets one row.
    const int rows = std::max(1, static_cast<int>(std::lround(cols * h / w)));
    // By now the other parameters have been tested. The shape is walked too, which finds its
    // errors and records the emoji and text in it.
    if (!cr_) {
      ops(shape, here + ".shape");
      return;
    }
    SurfacePtr mask = makeSurface(cols, rows);
    {
      ContextPtr m = makeContext(mask.get());
      // Maps the box onto the mask, with (x, y) landing on (0, 0), so the shape uses the same
      // coordinates as the rest of the recipe. The scale is called first but applies after the
      // shift.
      cairo_scale(m.get(), cols / w, rows / h);
      cairo_translate(m.get(), -x, -y);
      // Gets the mask's size as its canvas, because a shadow or outline inside the shape makes
      // layers of that size.
      Painter inner(m.get(), emoji_, use_, cols, rows);
      inner.ops(shape, here + ".shape");
    }
    cairo_surface_flush(mask.get());
    const unsigned char* maskData = cairo_image_surface_get_data(mask.get());
    const int maskStride = cairo_image_surface_get_stride(mask.get());
    auto next = [&seed] {  // xorshift32: the same dots on every machine
      seed ^= seed << 13;
      seed ^= seed >> 17;
      seed ^= seed << 5;
      return seed;
    };
    SurfacePtr dots = makeSurface(cols, rows);
    cairo_surface_flush(dots.get());
    unsigned char* out = cairo_image_surface_get_data(dots.get());
    const int outStride = cairo_image_surface_get_stride(dots.get());
    std::vector<std::uint32_t> packed;
    for (const Rgba& c : colours) {
      auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
      // Each dot is opaque, whatever alpha its colour has, so the channels need no premultiplying
      // for cairo's format.
      packed.push_back(0xFF000000u | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b));
    }
    // For each column, the column further right whose colour it takes, or its own index if it is
    // free. Set up again for every row.
    std::vector<int> same(static_cast<size_t>(cols));
    std::vector<std::uint32_t> row(static_cast<size_t>(cols));
    for (int r = 0; r < rows; ++r) {
      // Each dot is tied to the one a separation to its right; nearer parts have the smaller
      // separation. Chains of ties are kept consistent, then coloured from the right.
      for (int c = 0; c < cols; ++c) same[static_cast<size_t>(c)] = c;
      for (int c = 0; c < cols; ++c) {
        const bool raised = maskData[static_cast<size_t>(r) * maskStride + static_cast<size_t>(c) * 4 + 3] > 127;
        const int separation = period - (raised ? depth : 0);
        // The two dots lie half a separation to either side of c: with 80, column 100 ties 60 to
        // 140. Where one of them would fall outside the row no tie is made.
        int left = c - separation / 2, right = left + separation;
        if (left < 0 || right >= cols) continue;
        int k = same[static_cast<size_t>(left)];
        while (k != left && k != right) {
          if (k < right) {
            left = k;
            k = same[static_cast<size_t>(left)];
          } else {
            same[static_cast<size_t>(left)] = right;
            left = right;
            k = same[static_cast<size_t>(left)];
            right = k;
          }
        }
        same[static_cast<size_t>(left)] = right;
      }
      // Links point to the right, so going from right to left finds the linked dot already
      // coloured. Free dots draw a new random colour, and the sequence runs on from row to row.
      for (int c = cols - 1; c >= 0; --c) {
        const int link = same[static_cast<size_t>(c)];
        row[static_cast<size_t>(c)] =
            link == c ? packed[next() % packed.size()] : row[static_cast<size_t>(link)];
      }
      // Copied row by row, since a surface's stride may be larger than the width times 4.
      std::memcpy(out + static_cast<size_t>(r) * outStride, row.data(), static_cast<size_t>(cols) * 4);
    }
    // The pixels were written behind cairo's back, and this tells it to drop anything it has
    // cached of them.
    cairo_surface_mark_dirty(dots.get());
    cairo_translate(cr_, x, y);
    cairo_scale(cr_, w / cols, h / rows);
    cairo_set_source_surface(cr_, dots.get(), 0, 0);
    // Crisp dots at any size, and few colours, which keeps the files small.
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr_, 0, 0, cols, rows);
    cairo_fill(cr_);
  }

  // Applies translate, rotate, scale and the clips in this fixed order, whatever the order of the
  // keys. Each works in the coordinates the earlier ones left, so a clip is given in the
  // children's own units. The caller's save and restore undo them all.
  void groupOp(const json& o, const std::string& here) {
    const json& children = field(o, "ops", here);
    if (o.contains("translate")) {
      auto t = nums(o, "translate", 2, 2, here);
      if (cr_) cairo_translate(cr_, t[0], t[1]);
    }
    if (o.contains("rotate")) {
      const double angle = num(o, "rotate", here);
      // Rotation and scaling share the "origin" key, which is the point that stays in place.
      // Scaling by 2 about [50, 50] moves (60, 50) to (70, 50).
      std::vector<double> origin{0, 0};
      if (o.contains("origin")) origin = nums(o, "origin", 2, 2, here);
      if (cr_) {
        cairo_translate(cr_, origin[0], origin[1]);
        cairo_rotate(cr_, angle * kPi / 180);
        cairo_translate(cr_, -origin[0], -origin[1]);
      }
    }
    if (o.contains("scale")) {
      double sx, sy;
      if (o["scale"].is_number()) {
        sx = sy = num(o, "scale", here);
      } else {
        auto s = nums(o, "scale", 2, 2, here);
        sx = s[0];
        sy = s[1];
      }
      std::vector<double> origin{0, 0};
      if (o.contains("origin")) origin = nums(o, "origin", 2, 2, here);
      // A zero scale cannot be inverted, and cairo would refuse to draw from then on. Negative
      // values are allowed and mirror the children.
      if (sx == 0 || sy == 0) fail(here, "a scale of 0");
      if (cr_) {
        cairo_translate(cr_, origin[0], origin[1]);
        cairo_scale(cr_, sx, sy);
        cairo_translate(cr_, -origin[0], -origin[1]);
      }
    }
    if (o.contains("clip")) {
      auto c = nums(o, "clip", 4, 5, here);
      if (cr_) {
        roundedRect(c[0], c[1], c[2], c[3], c.size() > 4 ? c[4] : 0);
        cairo_clip(cr_);
      }
    }
    if (o.contains("clipCircle")) {
      auto c = nums(o, "clipCircle", 3, 3, here);
      if (cr_) {
        cairo_new_sub_path(cr_);
        // A group may have both clips. Cairo intersects them, and just the area inside both is
        // drawn.
        cairo_arc(cr_, c[0], c[1], c[2], 0, 2 * kPi);
        cairo_clip(cr_);
      }
    }
    const double alpha = numOr(o, "alpha", 1, here);
    const bool hasShadow = o.contains("shadow");
    double dx = 0, dy = 0, blur = 0;
    Rgba shade{0, 0, 0, 0.3};
    if (hasShadow) {
      const json& s = o["shadow"];
      if (!s.is_object()) fail(here, "\"shadow\" is {\"dx\", \"dy\", \"color\", \"blur\"}");
      dx = numOr(s, "dx", 0, here);
      dy = numOr(s, "dy", 4, here);
      blur = numOr(s, "blur", 0, here);
      if (blur < 0 || blur > 200) fail(here, "\"blur\" must be 0 to 200");
      if (s.contains("color")) shade = color(s["color"], here + ".shadow");
    }
    // A silhouette paints the children's coverage in one colour (a place on a board, a shadow).
    std::optional<Rgba> silhouette;
    if (o.contains("silhouette")) silhouette = color(o["silhouette"], here + ".silhouette");
    if (silhouette && hasShadow) fail(here, "a group has a shadow or a silhouette, not both");
    // An outline fills the children's coverage lightly and strokes its edge, so any figure can
    // be an empty place drawn like the geometric ones.
    const bool hasOutline = o.contains("outline");
    if (hasOutline) {
      if (silhouette || hasShadow) fail(here, "a group with an outline has no shadow or silhouette");
      const json& ol = o["outline"];
      if (!ol.is_object()) fail(here, "\"outline\" is {\"fill\", \"stroke\", \"lineWidth\", \"dash\"}");
      const json& look = ol;
      if (!cr_) {
        // The look is tested by the same function that later draws with it, so an outline without
        // a stroke is refused here.
        finish(look, here + ".outline", true);
        ops(children, here + ".ops");
        return;
      }
      outlineOf(children, look, alpha, here);
      return;
    }
    if (!cr_) {
      ops(children, here + ".ops");
      return;
    }
    if (!hasShadow) {
      // A layer is used just where one is needed. Opaque children without a silhouette go straight
      // to the canvas.
      const bool grouped = alpha < 1 || silhouette;
      if (grouped) cairo_push_group(cr_);
      ops(children, here + ".ops");
      if (grouped && silhouette) {
        cairo_pattern_t* picture = cairo_pop_group(cr_);
        cairo_set_source_rgba(cr_, silhouette->r, silhouette->g, silhouette->b, silhouette->a * alpha);
        cairo_mask(cr_, picture);
        cairo_pattern_destroy(picture);
      } else if (grouped) {
        cairo_pop_group_to_source(cr_);
        cairo_paint_with_alpha(cr_, alpha);
      }
      return;
    }
    // The children go to a canvas-sized layer in device space; its blurred alpha is the shadow.
    SurfacePtr layer = childrenLayer(children, here);
    // The offset is in the group's units and the layers are in pixels, so the matrix is applied to
    // it without its translation. Under a scale of 2 a dy of 4 moves the shadow by 8 pixels.
    double ddx = dx, ddy = dy, dblur = blur, zero = 0;
    cairo_user_to_device_distance(cr_, &ddx, &ddy);
    cairo_user_to_device_distance(cr_, &dblur, &zero);
    // The blur works on a second surface, because the layer itself is painted sharp on top of the
    // shadow afterwards.
    SurfacePtr shadow = cropSurface(layer.get(), 0, 0, width_, height_);
    blurSurface(shadow.get(), static_cast<int>(std::lround(std::abs(dblur))));
    // The layer already contains the transform, so it has to be painted pixel for pixel. With the
    // old matrix in force the children would be moved and scaled twice.
    cairo_identity_matrix(cr_);
    cairo_set_source_rgba(cr_, shade.r, shade.g, shade.b, shade.a * alpha);
    cairo_mask_surface(cr_, shadow.get(), ddx, ddy);
    cairo_set_source_surface(cr_, layer.get(), 0, 0);
    cairo_paint_with_alpha(cr_, alpha);
  }

  // The children drawn alone on a canvas-sized layer in device space, under the same transform.
  SurfacePtr childrenLayer(const json& children, const std::string& here) {
    // As large as the canvas, so that a pixel has the same position in both and the layer can be
    // laid over it at (0, 0).
    SurfacePtr layer = makeSurface(width_, height_);
    {
      ContextPtr lc = makeContext(layer.get());
      cairo_matrix_t m;
      cairo_get_matrix(cr_, &m);
      // Copies the matrix but not the clip. Shadow and children are clipped when they are painted
      // onto the canvas, and outlines are traced from the unclipped figure.
      cairo_set_matrix(lc.get(), &m);
      Painter inner(lc.get(), emoji_, use_, width_, height_);
      inner.ops(children, here + ".ops");
    }
    cairo_surface_flush(layer.get());
    return layer;
  }

  void outlineOf(const json& children, const json& look, double alpha, const std::string& here) {
    SurfacePtr layer = childrenLayer(children, here);
    const auto contours = traceContours(cairo_image_surface_get_data(layer.get()),
                                        cairo_image_surface_get_stride(layer.get()), width_, height_);
    // The line's width and dashes are in view units; the contours are in pixels.
    double unit = 1, zero = 0;
    cairo_user_to_device_distance(cr_, &unit, &zero);
    // The length in pixels of one unit along x. Both components count, as under a quarter turn at
    // scale 3 the unit becomes (0, 3).
    const double scale = std::hypot(unit, zero);
    cairo_identity_matrix(cr_);
    // Fill and stroke overlap along the edge, so their transparency is applied to both together at
    // the end.
    if (alpha < 1) cairo_push_group(cr_);
    for (const Contour& c : contours) {
      cairo_move_to(cr_, c[0][0], c[0][1]);
      for (size_t i = 1; i < c.size(); ++i) cairo_line_to(cr_, c[i][0], c[i][1]);
      cairo_close_path(cr_);
    }
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);  // the contours' turns differ: holes stay holes
    // Comes after the path is laid, which therefore stays in pixels, while the line width and
    // dashes set in finish follow the new scale: a lineWidth of 2 at scale 3 is 6 pixels wide.
    cairo_scale(cr_, scale, scale);
    finish(look, here + ".outline", true);
    if (alpha < 1) {
      cairo_pop_group_to_source(cr_);
      cairo_paint_with_alpha(cr_, alpha);
    }
  }

  void repeatOp(const json& o, const std::string& here) {
    auto count = nums(o, "count", 2, 2, here);
    auto step = nums(o, "step", 2, 2, here);
    const json& children = field(o, "ops", here);
    const int cols = static_cast<int>(count[0]), rows = static_cast<int>(count[1]);
    // Bounds the work too: a grid may hold at most 10000 copies.
    if (cols < 1 || rows < 1 || cols * rows > 10000) fail(here, "\"count\" must be [columns, rows], each at least 1");
    const json* vary = nullptr;
    if (o.contains("vary")) {
      vary = &o["vary"];
      if (!vary->is_array() || vary->empty()) fail(here, "\"vary\" must list parameter sets");
    }
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        // Counts row by row, and the parameter sets are used in turn. With 4 columns and 3 sets
        // the second row starts at index 4 and so with the second set.
        const size_t index = static_cast<size_t>(r * cols + c);
        json cell = children;
        if (vary) {
          try {
            // Not strict, so a "$name" this set lacks stays as it is. A repeat inside this one can
            // then fill it from its own list.
            cell = substitute(children, (*vary)[index % vary->size()], false);
          } catch (const Error& e) {
            fail(here, e.what());
          }
        }
        if (cr_) {
          cairo_save(cr_);
          // Copy (0, 0) stays where the children were drawn, and each further column or row moves
          // by one step.
          cairo_translate(cr_, c * step[0], r * step[1]);
        }
        ops(cell, here + ".ops");
        if (cr_) cairo_restore(cr_);
        // With "vary" the loop goes on, because each set can put different values into the
        // children.
        if (!cr_ && !vary) return;  // one check of identical copies is enough
      }
  }

  cairo_t* cr_;
  const EmojiLibrary& emoji_;
  // Null when painting, so uses are collected by a check alone.
  RecipeUse* use_;
  // Size in pixels of the layers made for shadows and outlines. It is 0 in a check, which makes
  // none.
  int width_, height_;
};
}  // namespace

// Returns a copy with parameters filled in. A text is replaced as a whole, so "$size" can become a
// number, a list or an object, while a lone "$" or a "$" further inside a text is left alone. The
// inserted value is not searched for parameters again. A strict call throws on a name without a
// value.
json substitute(const json& value, const json& params, bool strict) {
  if (value.is_string()) {
    const std::string& s = value.get_ref<const std::string&>();
    if (s.size() > 1 && s[0] == '$') {
      auto it = params.find(s.substr(1));
      if (it != params.end()) return *it;
      if (strict) throw Error("no value for parameter " + s);
    }
    return value;
  }
  if (value.is_array()) {
    json out = json::array();
    for (const json& v : value) out.push_back(substitute(v, params, strict));
    return out;
  }
  if (value.is_object()) {
    json out = json::object();
    // Keys are copied unchanged, since parameters can stand for values only.
    for (auto it = value.begin(); it != value.end(); ++it) out[it.key()] = substitute(it.value(), params, strict);
    return out;
  }
  return value;
}

// Walks the whole recipe without a context and throws an Error at the first fault. What it finds
// is added to use, which is not cleared first, so several recipes can be gathered in one.
void checkRecipe(const json& ops, const EmojiLibrary& emoji, RecipeUse& use) {
  Painter(nullptr, emoji, &use, 0, 0).ops(ops, "draw");
}

// The canvas size must be that of the surface behind cr in pixels, because shadows and outlines
// are built on layers of that size. Values are tested on the way here too, and if one fails, what
// was drawn before it stays on the canvas.
void paintRecipe(cairo_t* cr, const json& ops, const EmojiLibrary& emoji, int canvasWidth, int canvasHeight) {
  Painter(cr, emoji, nullptr, canvasWidth, canvasHeight).ops(ops, "draw");
}

}  // namespace assetgen
