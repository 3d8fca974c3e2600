/*
 * Reads an XML bitmap font, keeps fonts in a registry by name, and turns UTF-8 text into placed
 * glyphs. fromXml() gives up on a fault in the font's basic data but only skips faulty characters
 * and kernings. arrangeChars() breaks text into lines in the font's own pixels, shrinks the size
 * if asked, and scales positions to the requested size at the end.
 */
#include "engine/BitmapFont.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <pugixml.hpp>

#include "engine/Xml.h"
#include "platform/Log.h"

namespace engine {

namespace {

std::optional<double> number(const pugi::xml_node& n, const char* name) { return xmlNumber(n, name); }

// The transparent comparison lets fonts be looked up by string_view without building a string. The
// version rises with each register or unregister call, so a holder of a font can tell that the
// registry may have changed.
struct Registry {
  std::map<std::string, std::shared_ptr<BitmapFont>, std::less<>> fonts;
  std::uint64_t version = 1;
};

Registry& registry() {
  static Registry r;
  return r;
}

// Slack for rounding, so that text exactly as wide or high as its box still counts as fitting.
constexpr double kEps = 1e-6;
constexpr double kMaxSize = 4096;

}  // namespace

std::shared_ptr<BitmapFont> BitmapFont::fromXml(std::shared_ptr<Texture> texture, std::string_view xml,
                                                std::string* error) {
  auto fail = [&](std::string msg) -> std::shared_ptr<BitmapFont> {
    if (error) *error = "font description: " + msg;
    return nullptr;
  };
  if (!texture) return fail("no texture");
  pugi::xml_document doc;
  if (auto why = loadXml(doc, xml)) return fail(*why);
  pugi::xml_node font = doc.child("font");
  if (!font) return fail("no <font> element");
  auto size = number(font.child("info"), "size");
  // Zero is refused because the layout divides by this size; a negative one is accepted and its
  // sign dropped below.
  if (!size || *size == 0) return fail("no <info size>");
  // Text fields that shrink to fit step down from the font's own size one pixel at a time.
  if (std::abs(*size) > kMaxSize) return fail("<info size> above " + std::to_string(int(kMaxSize)));
  auto lineHeight = number(font.child("common"), "lineHeight");
  if (!lineHeight || *lineHeight <= 0) return fail("no <common lineHeight>");

  auto f = std::make_shared<BitmapFont>();
  f->face_ = font.child("info").attribute("face").value();
  f->size_ = std::abs(*size);  // some tools write negative sizes
  f->lineHeight_ = *lineHeight;
  f->baseline_ = number(font.child("common"), "base").value_or(*lineHeight);
  f->texture_ = texture;
  const double tw = texture->contentWidth(), th = texture->contentHeight();

  int entries = 0;
  for (pugi::xml_node c : font.child("chars").children("char")) {
    ++entries;
    auto id = number(c, "id"), x = number(c, "x"), y = number(c, "y"), w = number(c, "width"), h = number(c, "height"),
         xo = number(c, "xoffset"), yo = number(c, "yoffset"), xa = number(c, "xadvance");
    // The two offsets are not required and default to 0 further down.
    if (!id || !x || !y || !w || !h || !xa || *id < 0 || *id > 0x10FFFF || *w < 0 || *h < 0) {
      platform::logLine("engine: font character entry " + std::to_string(entries) +
                        " skipped: it needs numeric id, x, y, width, height and xadvance");
      continue;
    }
    if (number(c, "page").value_or(0) != 0) {
      platform::logLine("engine: font character " + std::to_string(long(*id)) + " skipped: only page 0 is supported");
      continue;
    }
    // Half a pixel of slack is allowed at the right and bottom edges: in a picture 256 wide, x =
    // 250 with width 6 passes and width 7 does not.
    if (*x < 0 || *y < 0 || *x + *w > tw + 0.5 || *y + *h > th + 0.5) {
      platform::logLine("engine: font character " + std::to_string(long(*id)) +
                        " skipped: its region lies outside the picture");
      continue;
    }
    BitmapChar ch;
    ch.id = static_cast<char32_t>(*id);
    ch.xOffset = xo.value_or(0);
    ch.yOffset = yo.value_or(0);
    ch.xAdvance = *xa;
    ch.width = *w;
    ch.height = *h;
    // A character without area keeps its advance but gets no texture, so it moves the pen and
    // draws nothing.
    if (*w > 0 && *h > 0) ch.texture = Texture::fromTexture(texture, {*x, *y, *w, *h});
    f->chars_[ch.id] = std::move(ch);
  }
  if (f->chars_.empty()) return fail(entries ? "none of its characters is usable" : "no characters");

  int badKernings = 0;
  // Kernings come after the characters because each is stored on the second character under the
  // first one's code. A pair whose second character is not in the font is dropped without being
  // counted as malformed.
  for (pugi::xml_node k : font.child("kernings").children("kerning")) {
    auto first = number(k, "first"), second = number(k, "second"), amount = number(k, "amount");
    // Code points only: anything else has no character to kern, and would not convert.
    auto codePoint = [](const std::optional<double>& v) { return v && *v >= 0 && *v <= 0x10FFFF; };
    if (!codePoint(first) || !codePoint(second) || !amount) {
      ++badKernings;
      continue;
    }
    auto it = f->chars_.find(static_cast<char32_t>(*second));
    if (it != f->chars_.end()) it->second.kernings[static_cast<char32_t>(*first)] = *amount;
  }
  if (badKernings)
    platform::logLine("engine: " + std::to_string(badKernings) + " malformed kerning entries skipped in font \"" +
                      f->face_ + "\"");
  // Without a space glyph words would run together.
  if (!f->chars_.count(U' ')) {
    BitmapChar space;
    space.id = U' ';
    space.xAdvance = f->size_ * 0.25;
    f->chars_[U' '] = space;
  }
  return f;
}

// A null font removes the name.
void BitmapFont::registerFont(const std::string& name, std::shared_ptr<BitmapFont> font) {
  auto& r = registry();
  if (font)
    r.fonts[name] = std::move(font);
  else
    r.fonts.erase(name);
  ++r.version;
}

void BitmapFont::unregisterFont(std::string_view name) {
  auto& r = registry();
  auto it = r.fonts.find(name);
  if (it != r.fonts.end()) r.fonts.erase(it);
  ++r.version;
}

std::shared_ptr<BitmapFont> BitmapFont::get(std::string_view name) {
  auto& r = registry();
  auto it = r.fonts.find(name);
  return it == r.fonts.end() ? nullptr : it->second;
}

std::uint64_t BitmapFont::registryVersion() { return registry().version; }

// The pointer leads into this font's own table, so it must not be kept longer than the font.
const BitmapChar* BitmapFont::getChar(char32_t id) const {
  auto it = chars_.find(id);
  return it == chars_.end() ? nullptr : &it->second;
}

// Returns an empty layout for empty text or a size of 0. Spaces and other characters without a
// texture take up room but are not among the returned glyphs.
BitmapFont::Layout BitmapFont::arrangeChars(double width, double height, std::string_view utf8, double fontSize,
                                            HAlign hAlign, VAlign vAlign, bool autoScale, bool kerning) const {
  Layout out;
  std::u32string text = decodeUtf8(utf8);
  if (text.empty() || size_ <= 0) return out;
  // A negative size multiplies the font's own: -2 with a font of size 32 gives 64.
  double size = fontSize < 0 ? size_ * -fontSize : fontSize;
  if (size <= 0) return out;

  struct Placed {
    const BitmapChar* ch;
    double x;
  };
  struct Line {
    std::vector<Placed> glyphs;
    double width = 0;
  };
  std::vector<Line> lines;

  // Each pass lays out the whole text at one size; only autoScale leads to another pass.
  for (;;) {
    double scale = size / size_;
    // The box is converted to font pixels, so the offsets and advances below need no scaling. A
    // box 200 wide at size 16 with a font of size 32 becomes 400.
    double cw = width / scale, chh = height / scale;
    // Text that may shrink is not wrapped; only its own line breaks split it.
    bool wrap = !autoScale;
    lines.clear();
    Line cur;
    double pen = 0;
    char32_t last = 0;
    long lastSpace = -1;  // index in text of the last space on the current line
    // Runs parallel to cur.glyphs and holds each glyph's index in text; both must be pushed and
    // popped together.
    std::vector<long> cpIndex;
    auto finish = [&] {
      // Trailing spaces are dropped so that they do not shift centred or right-aligned lines.
      while (!cur.glyphs.empty() && cur.glyphs.back().ch->id == U' ') {
        cur.glyphs.pop_back();
        cpIndex.pop_back();
      }
      if (!cur.glyphs.empty()) {
        const Placed& p = cur.glyphs.back();
        // The stored x includes the glyph's offset, so it is taken out again to get the pen
        // position, and the advance is added.
        cur.width = p.x - p.ch->xOffset + p.ch->xAdvance;
      }
      lines.push_back(std::move(cur));
      cur = Line{};
      cpIndex.clear();
      pen = 0;
      last = 0;
      lastSpace = -1;
    };
    size_t i = 0;
    while (i < text.size()) {
      char32_t c = text[i];
      if (c == U'\r' || c == U'\n') {
        // A carriage return followed by a line feed counts as one break.
        if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
        finish();
        ++i;
        continue;
      }
      const BitmapChar* ch = getChar(c);
      if (!ch) {
        // Each missing character is logged once per font. It is skipped without changing last, so
        // its neighbours are kerned as if they were adjacent.
        if (reportedMissing_.insert(c).second) {
          char hex[16];
          std::snprintf(hex, sizeof hex, "U+%04X", unsigned(c));
          platform::logLine("engine: font \"" + face_ + "\" has no character " + hex);
        }
        ++i;
        continue;
      }
      double kern = kerning && last ? ch->kerning(last) : 0;
      double gx = pen + kern + ch->xOffset;
      // A space never starts a wrap, and the first glyph of a line is always accepted, so the loop
      // moves on even in a box narrower than one glyph.
      if (wrap && c != U' ' && !cur.glyphs.empty() && gx + ch->width > cw + kEps) {
        if (lastSpace >= 0) {
          // Move the word that overflows to the next line.
          while (!cpIndex.empty() && cpIndex.back() >= lastSpace) {
            cpIndex.pop_back();
            cur.glyphs.pop_back();
          }
          // Read before finish(), which resets lastSpace. In "ab cd" with d overflowing, lastSpace
          // is 2: the space and c are taken back, "ab" is finished, and the next line starts at
          // index 3.
          size_t resume = static_cast<size_t>(lastSpace) + 1;
          finish();
          i = resume;
          while (i < text.size() && text[i] == U' ') ++i;
        } else {
          // With no space to break at, the line ends here and the same character is tried again on
          // the next one.
          finish();
        }
        continue;
      }
      cur.glyphs.push_back({ch, gx});
      cpIndex.push_back(static_cast<long>(i));
      pen += kern + ch->xAdvance;
      last = c;
      if (c == U' ') lastSpace = static_cast<long>(i);
      ++i;
    }
    // Ends the last line; text that ends with a line break therefore gets an empty line, which
    // counts towards the height.
    finish();

    bool fits = static_cast<double>(lines.size()) * lineHeight_ <= chh + kEps;
    for (const Line& l : lines) fits = fits && l.width <= cw + kEps;
    // Shrinks by 1 per pass and stops at size 1, where the text is accepted even if it does not
    // fit.
    if (autoScale && !fits && size > 1) {
      size = std::max(1.0, size - 1);
      continue;
    }
    if (!autoScale) {
      // Whole lines that do not fit are cut, but one is always kept: a height of 100 with lines of
      // 30 keeps 3.
      size_t maxLines = static_cast<size_t>(std::max(1.0, std::floor((chh + kEps) / lineHeight_)));
      if (lines.size() > maxLines) lines.resize(maxLines);
    }

    double totalH = static_cast<double>(lines.size()) * lineHeight_;
    double yOff = vAlign == VAlign::Top ? 0 : vAlign == VAlign::Center ? (chh - totalH) / 2 : chh - totalH;
    bool first = true;
    for (size_t li = 0; li < lines.size(); ++li) {
      const Line& l = lines[li];
      double xOff = hAlign == HAlign::Left ? 0 : hAlign == HAlign::Center ? (cw - l.width) / 2 : cw - l.width;
      for (const Placed& p : l.glyphs) {
        if (!p.ch->texture) continue;
        // Alignment is added in font pixels and the sum is scaled once, back to the units of the
        // box.
        Glyph g{p.ch, (p.x + xOff) * scale, (static_cast<double>(li) * lineHeight_ + p.ch->yOffset + yOff) * scale,
                scale};
        Rectangle r{g.x, g.y, p.ch->width * scale, p.ch->height * scale};
        // The first glyph sets the bounds itself, so the default rectangle has no part in them.
        out.textBounds = first ? r : out.textBounds.united(r);
        first = false;
        out.glyphs.push_back(g);
      }
    }
    // Reports the size actually used, which may be smaller than the one requested after shrinking.
    out.fontSize = size;
    out.lines = static_cast<int>(lines.size());
    return out;
  }
}

}  // namespace engine
