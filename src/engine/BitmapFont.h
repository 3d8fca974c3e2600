#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Geometry.h"
#include "engine/TextFormat.h"
#include "engine/Texture.h"

namespace engine {

struct BitmapChar {
  char32_t id = 0;
  std::shared_ptr<Texture> texture;  // null for empty glyphs (space)
  double xOffset = 0, yOffset = 0, xAdvance = 0;
  double width = 0, height = 0;
  std::unordered_map<char32_t, double> kernings;  // amount when preceded by the key
  double kerning(char32_t previous) const {
    auto it = kernings.find(previous);
    return it == kernings.end() ? 0 : it->second;
  }
};

// A font of pictures (AngelCode XML .fnt): glyphs are laid left to right.
class BitmapFont {
 public:
  // Pass as fontSize to use the font's own size.
  static constexpr double NativeSize = -1;

  // Null, with *error set, when the description is not XML, lacks <info size> or
  // <common lineHeight>, or has no usable character. A single bad character is skipped with one
  // log line.
  static std::shared_ptr<BitmapFont> fromXml(std::shared_ptr<Texture> texture, std::string_view fntXml,
                                             std::string* error = nullptr);

  // The process-wide registry that text fields look fonts up in, by name (main thread).
  static void registerFont(const std::string& name, std::shared_ptr<BitmapFont> font);
  static void unregisterFont(std::string_view name);
  static std::shared_ptr<BitmapFont> get(std::string_view name);
  // Changes whenever a font is registered or unregistered.
  static std::uint64_t registryVersion();

  const std::string& face() const { return face_; }
  double size() const { return size_; }
  double lineHeight() const { return lineHeight_; }
  double baseline() const { return baseline_; }
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  const BitmapChar* getChar(char32_t id) const;

  struct Glyph {
    const BitmapChar* ch;
    double x, y;  // top-left of the glyph's picture in box coordinates
    double scale;
  };
  struct Layout {
    std::vector<Glyph> glyphs;
    double fontSize = 0;  // the size used (smaller than asked when shrunk to fit)
    int lines = 0;
    Rectangle textBounds;  // of the glyph pictures, box coordinates
  };
  // Lays text out in a width x height box. Without autoScale, lines wrap at spaces (a word longer
  // than the box is split) and lines below the box are dropped (the first is always kept). With
  // autoScale the size shrinks until every line (only explicit newlines break) fits the box.
  Layout arrangeChars(double width, double height, std::string_view utf8, double fontSize, HAlign hAlign, VAlign vAlign,
                      bool autoScale, bool kerning = true) const;

 private:
  std::string face_;
  double size_ = 0, lineHeight_ = 0, baseline_ = 0;
  std::shared_ptr<Texture> texture_;
  std::unordered_map<char32_t, BitmapChar> chars_;
  mutable std::set<char32_t> reportedMissing_;
};

}  // namespace engine
