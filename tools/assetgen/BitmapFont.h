#pragma once
// An AngelCode-style bitmap font (one PNG page and an XML .fnt), white glyphs for tinting.
#include <string>

#include "assetgen/Util.h"

namespace assetgen {

struct BitmapFontRequest {
  fs::path hebrewFont;  // Hebrew block (U+0590..U+05FF, U+FB1D..U+FB4F)
  fs::path otherFont;   // everything else: Latin, digits, punctuation
  std::string face = "Noto Sans Hebrew";
  int size = 100;       // pixels per em
  int padding = 2;      // gap between glyphs on the page
  std::u32string chars;
  std::string pageFile;  // file name of the PNG, as the .fnt names it
};

struct BitmapFontFiles {
  std::string png;
  std::string fnt;
};

BitmapFontFiles buildBitmapFont(const BitmapFontRequest& spec);  // throws Error (e.g. a missing glyph)

std::u32string decodeUtf8(const std::string& text);  // throws Error on malformed input
std::string encodeUtf8(char32_t c);

}  // namespace assetgen
