#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/TextFormat.h"

namespace engine::systemfont {

// Text drawn white on transparent, ready to be tinted.
struct Rendered {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // ARGB
  // Emoji pictures in their own colours, the same size as `pixels` and drawn untinted over
  // them; empty when the text has none.
  std::vector<std::uint32_t> colour;
  double x = 0, y = 0;                // where the picture goes in the box
  double fontSize = 0;                // the size used (smaller than asked when shrunk to fit)
  int lines = 0;
};

// Lays out and renders text in a box with an installed font found by name: a known family
// (DejaVu Sans, DejaVu Sans Mono, DejaVu Serif, Noto Sans, Noto Sans Hebrew, Noto Serif Hebrew),
// a path to a .ttf file, or else the closest kind (sans serif for names like "Verdana"); for
// characters the font lacks, Noto Sans Hebrew, DejaVu Sans, Noto Sans. Right-to-left runs are
// put in visual order first, then drawn left to right. Without autoScale lines wrap at spaces
// in the box; with it the size shrinks until every line fits. The picture is clipped to the box.
// A character that has a picture in the emoji folder is drawn as that picture, an em square.
Rendered render(std::string_view utf8, const std::string& fontName, bool bold, double fontSize, double boxWidth,
                double boxHeight, HAlign hAlign, VAlign vAlign, bool autoScale);

// One line in the order it is drawn, left to right (right-to-left runs reversed, digits and
// Latin inside them kept in reading order).
std::string visualOrder(std::string_view utf8);

// The text without the characters that neither a font of the chain nor an emoji picture can
// draw (they would show as boxes).
std::string drawable(std::string_view utf8, const std::string& fontName, bool bold);

// Where the font families live (default /usr/share/fonts/truetype/; a phone build sets its own).
void setFontDirectory(const std::string& dir);

// Where the emoji pictures are: one PNG per character, named by its code point in lower-case
// hex ("1f464.png"). Empty, or a folder without them, means none.
void setEmojiFolder(const std::string& dir);
bool hasEmoji(char32_t c);

// The font file used for a name (for tests and diagnostics); empty when none is found.
std::string resolveFontFile(const std::string& fontName, bool bold);

}  // namespace engine::systemfont
