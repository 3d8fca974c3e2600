/*
 * Draws text into a box with Pango and Cairo, shrinking it until it fits, and finds the font files
 * behind the text through fontconfig. The release functions drop the font state that these
 * libraries keep between calls, per thread or for the whole process.
 */
#include "assetgen/Text.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <mutex>

namespace assetgen {

namespace {
// A layout is a reference-counted GObject while a font description is plain memory with its own
// free function, so each needs its own deleter.
struct LayoutDeleter {
  void operator()(PangoLayout* l) const { g_object_unref(l); }
};
struct DescDeleter {
  void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};

void traceLayout(cairo_t* cr, PangoLayout* layout) { pango_cairo_layout_path(cr, layout); }
}  // namespace

double drawText(cairo_t* cr, const TextStyle& style, double x, double y, double w, double h) {
  std::unique_ptr<PangoLayout, LayoutDeleter> layout(pango_cairo_create_layout(cr));
  // Hinting and metrics tied to the device would make sizes depend on the transform.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout.get()), options);
  cairo_font_options_destroy(options);
  // The layout was created before the options changed; without this call it could keep
  // measurements made with the old ones.
  pango_layout_context_changed(layout.get());

  std::unique_ptr<PangoFontDescription, DescDeleter> desc(pango_font_description_new());
  pango_font_description_set_family(desc.get(), style.family.c_str());
  pango_font_description_set_weight(desc.get(), static_cast<PangoWeight>(style.weight));
  pango_layout_set_text(layout.get(), style.text.c_str(), -1);
  pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER);

  // The requested size is an upper limit: text that is too small for the box is not enlarged, and
  // the size reached is returned.
  double size = style.size;
  PangoRectangle ink{}, logical{};
  const double pad = style.outline ? style.outlineWidth : 0;
  for (int attempt = 0; attempt < 12; ++attempt) {
    pango_font_description_set_absolute_size(desc.get(), size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), desc.get());
    pango_layout_get_pixel_extents(layout.get(), &ink, &logical);
    // The outline takes room on both sides. The 0.5 below allows for extents rounded to whole
    // pixels.
    const double needW = logical.width + 2 * pad, needH = logical.height + 2 * pad;
    if (needW <= w + 0.5 && needH <= h + 0.5) break;
    // The tighter direction decides, with 2% extra as glyph sizes do not scale exactly. At size
    // 40, text 400 wide in a box of 200 goes to 40 * 0.5 * 0.98 = 19.6.
    size *= std::min(w / needW, h / needH) * 0.98;
  }
  double tx = x + (w - logical.width) / 2;
  if (style.align == "left") tx = x + pad;
  if (style.align == "right") tx = x + w - pad - logical.width;
  double ty = y + (h - logical.height) / 2;
  if (style.valign == "top") ty = y + pad;
  if (style.valign == "bottom") ty = y + h - pad - logical.height;
  // The logical rectangle need not start at the layout's origin, so its offset is taken out.
  tx -= logical.x;
  ty -= logical.y;

  cairo_save(cr);
  cairo_move_to(cr, tx, ty);
  if (style.outline && style.outlineWidth > 0) {
    traceLayout(cr, layout.get());
    cairo_set_source_rgba(cr, style.outlineColor.r, style.outlineColor.g, style.outlineColor.b, style.outlineColor.a);
    // A stroke lies half inside the glyph, and the fill drawn later covers that half. A width of 3
    // is stroked as 6 to leave 3 visible.
    cairo_set_line_width(cr, 2 * style.outlineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // cairo_stroke clears the path and with it the current point, where the fill has to start.
    cairo_move_to(cr, tx, ty);
  }
  cairo_set_source_rgba(cr, style.color.r, style.color.g, style.color.b, style.color.a);
  pango_cairo_show_layout(cr, layout.get());
  cairo_restore(cr);
  return size;
}

void releaseThreadFonts() { pango_cairo_font_map_set_default(nullptr); }

// The order counts: the font map holds Cairo and fontconfig objects, so it goes first. No other
// thread may still be using either library.
void releaseFontCaches() {
  releaseThreadFonts();
  cairo_debug_reset_static_data();
  FcFini();
}

fs::path findFontFile(const std::string& family, bool bold) {
  static std::mutex mutex;  // fontconfig's configuration is shared by all threads
  std::lock_guard lock(mutex);
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  // fontconfig requires both substitutions before FcFontMatch.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) throw Error("no font for \"" + family + "\"");
  FcChar8* file = nullptr;
  FcChar8* found = nullptr;
  std::string path, foundFamily;
  // The strings belong to match, so they are copied before it is destroyed.
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
  if (FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch) foundFamily = reinterpret_cast<char*>(found);
  FcPatternDestroy(match);
  // FcFontMatch offers the nearest font when the family is missing, so only an equal name proves
  // it is installed. The weight is not compared: a family without bold can return its regular
  // file.
  if (path.empty() || foundFamily != family)
    throw Error("font \"" + family + "\" is not installed (fontconfig offers \"" + foundFamily + "\")");
  return path;
}

std::vector<fs::path> textFontFiles() {
  // Worked out once per process, so fonts installed later are not noticed.
  static const std::vector<fs::path> files = [] {
    std::vector<fs::path> out;
    for (const char* family : {"Noto Sans Hebrew", "Noto Sans", "DejaVu Sans"})
      for (bool bold : {false, true}) {
        try {
          out.push_back(findFontFile(family, bold));
        } catch (const Error&) {
          // A missing fallback only changes which glyphs pango borrows; the hash of what exists suffices.
        }
      }
    std::sort(out.begin(), out.end());
    // Both weights can come from one file; unique only removes neighbours, hence the sort before
    // it.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  }();
  return files;
}

}  // namespace assetgen
