#pragma once
// Text through pango: right-to-left Hebrew, mixed Latin and digits, niqqud.
#include <cairo.h>

#include <string>
#include <vector>

#include "assetgen/Util.h"

namespace assetgen {

// Hebrew first; Noto Sans Hebrew has no Latin letters or digits, so pango falls back in order.
inline constexpr const char* kTextFamilies = "Noto Sans Hebrew,Noto Sans,DejaVu Sans";

struct TextStyle {
  std::string text;
  std::string family = kTextFamilies;
  double size = 40;      // pixels; shrunk until the text fits the box
  int weight = 700;      // CSS-like weight
  Rgba color{1, 1, 1, 1};
  bool outline = false;
  Rgba outlineColor{0, 0, 0, 1};
  double outlineWidth = 0;
  std::string align = "center";   // left, center, right: of the line within the box
  std::string valign = "middle";  // top, middle, bottom
};

// Draws the text fitted into the box; returns the size it was drawn at.
double drawText(cairo_t* cr, const TextStyle& style, double x, double y, double w, double h);

// The font files fontconfig picks for the text families, for the inputs of a stamp.
std::vector<fs::path> textFontFiles();

// Drops the calling thread's pango font map (each thread has its own); call before a thread ends.
void releaseThreadFonts();
// Drops every font cache of cairo and fontconfig; call once no text work runs any more.
void releaseFontCaches();

// The file fontconfig picks for a family and weight; throws Error when it falls back to another family.
fs::path findFontFile(const std::string& family, bool bold);

}  // namespace assetgen
