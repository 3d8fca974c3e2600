/*
 * Turns a set of characters and two font files into a PNG page of white glyphs and the XML that
 * describes it. Each distinct character is rendered by FreeType into a coverage bitmap, the
 * bitmaps are packed onto one page, and a single loop then draws them and writes their entries.
 * All glyphs share one baseline, taken from the taller of the two fonts. The UTF-8 helpers convert
 * between text and code points, and any failure ends in a thrown Error.
 */
#include "assetgen/BitmapFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <vector>

#include "assetgen/Image.h"
#include "assetgen/Packer.h"

namespace assetgen {

// The lead byte tells how many continuation bytes follow, and each of those adds six bits. For D7
// 90, 0xD7 & 0x1F is 0x17, and (0x17 << 6) | 0x10 gives U+05D0. A continuation byte in lead
// position matches no pattern and throws, as does a sequence cut off by the end of the text.
std::u32string decodeUtf8(const std::string& text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) { cp = c; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
    else throw Error("malformed UTF-8 text");
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= text.size()) throw Error("malformed UTF-8 text");
      const unsigned char d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80) throw Error("malformed UTF-8 text");
      cp = (cp << 6) | (d & 0x3F);
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

// Mirrors decodeUtf8 by choosing the shortest form that holds the value: U+05D0 lies below 0x800
// and becomes D7 90.
std::string encodeUtf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

namespace {
// Must be declared before any Face that uses it, so that reverse destruction closes the faces
// before the library.
struct Library {
  FT_Library lib = nullptr;
  Library() {
    if (FT_Init_FreeType(&lib)) throw Error("FreeType cannot start");
  }
  ~Library() { FT_Done_FreeType(lib); }
};

struct Face {
  FT_Face face = nullptr;
  Face(FT_Library lib, const fs::path& file, int size) {
    if (FT_New_Face(lib, file.c_str(), 0, &face)) throw Error("cannot open font " + file.string());
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size))) {
      // The destructor does not run when a constructor throws, so the face is released by hand
      // here.
      FT_Done_Face(face);
      throw Error("cannot size font " + file.string());
    }
  }
  ~Face() { FT_Done_Face(face); }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
};

bool isHebrew(char32_t c) { return (c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F); }

// Offsets are in pixels, with yoffset counted down from the top of the line. The coverage holds
// one byte per pixel, row after row without padding.
struct Glyph {
  char32_t id = 0;
  int width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0;
  std::vector<unsigned char> coverage;
};

// Also serves as the name that ties a packed item back to its glyph, which works because distinct
// code points give distinct strings.
std::string hexCode(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}
}  // namespace

BitmapFontFiles buildBitmapFont(const BitmapFontRequest& font) {
  if (font.size < 8 || font.size > 400) throw Error("font size must be 8 to 400 pixels");
  Library lib;
  Face hebrew(lib.lib, font.hebrewFont, font.size);
  Face other(lib.lib, font.otherFont, font.size);
  // FreeType metrics count 64 units to the pixel, so adding 32 before the shift rounds to the
  // nearest: 6870 units are 107.3 pixels and give 107. The descender is negative below the
  // baseline, hence the sign change in the next lambda.
  const auto ascent = [](const Face& f) { return static_cast<int>((f.face->size->metrics.ascender + 32) >> 6); };
  const auto descent = [](const Face& f) { return static_cast<int>((-f.face->size->metrics.descender + 32) >> 6); };
  const int base = std::max(ascent(hebrew), ascent(other));
  const int lineHeight = base + std::max(descent(hebrew), descent(other));

  // The set drops repeated characters and puts the output in code point order. Line breaks need no
  // glyph and would otherwise fail the lookup in fonts that lack them.
  std::set<char32_t> ids(font.chars.begin(), font.chars.end());
  ids.erase(U'\n');
  ids.erase(U'\r');
  std::vector<Glyph> glyphs;
  for (char32_t c : ids) {
    Face* first = isHebrew(c) ? &hebrew : &other;
    Face* second = first == &hebrew ? &other : &hebrew;
    // Index 0 means the font has no such glyph, so the other font is tried before giving up.
    FT_UInt index = FT_Get_Char_Index(first->face, c);
    Face* used = first;
    if (index == 0) {
      index = FT_Get_Char_Index(second->face, c);
      used = second;
    }
    if (index == 0) throw Error("no glyph for " + hexCode(c) + " \"" + encodeUtf8(c) + "\" in either font");
    // Unhinted outlines keep the letter shapes true at this large size and scale down cleanly.
    if (FT_Load_Glyph(used->face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) ||
        FT_Render_Glyph(used->face->glyph, FT_RENDER_MODE_NORMAL))
      throw Error("cannot render " + hexCode(c));
    // The next load on this face reuses the slot, so everything needed later is copied out now.
    const FT_GlyphSlot slot = used->face->glyph;
    Glyph g;
    g.id = c;
    g.width = static_cast<int>(slot->bitmap.width);
    g.height = static_cast<int>(slot->bitmap.rows);
    g.xoffset = slot->bitmap_left;
    // bitmap_top counts up from the baseline: with base 107 and a top of 70, the glyph starts 37
    // pixels below the line's top.
    g.yoffset = base - slot->bitmap_top;
    g.xadvance = static_cast<int>((slot->advance.x + 32) >> 6);
    g.coverage.resize(static_cast<size_t>(g.width) * g.height);
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x)
        g.coverage[static_cast<size_t>(y) * g.width + x] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
    glyphs.push_back(std::move(g));
  }

  // Glyphs without pixels, such as a space, take no room on the page but still get an entry below
  // for their advance.
  std::vector<PackItem> items;
  for (const Glyph& g : glyphs)
    if (g.width > 0 && g.height > 0) items.push_back({hexCode(g.id), g.width, g.height});
  // A border as wide as the gap keeps edge glyphs from sampling the page's wrap-around.
  for (PackItem& it : items) {
    // The glyph is later drawn padding pixels in from its item's left and top, so a 30 pixel glyph
    // with padding 2 needs an item 32 wide.
    it.width += font.padding;
    it.height += font.padding;
  }
  PackResult sheet = pack(items, font.padding, 4096);
  if (!sheet.fits) throw Error("the glyphs do not fit a 4096x4096 page");
  // Holds pointers into items, which must not grow or be reordered from here on.
  std::map<std::string, const PackItem*> place;
  for (const PackItem& it : items) place[it.name] = &it;

  // The extra padding gives the right and bottom edges their clear border.
  const int pageW = sheet.width + font.padding, pageH = sheet.height + font.padding;
  SurfacePtr page = makeSurface(pageW, pageH);
  // Cairo requires a flush before its pixels are written directly, and the matching mark_dirty
  // call after the loop before it uses the surface again.
  cairo_surface_flush(page.get());
  unsigned char* px = cairo_image_surface_get_data(page.get());
  const int stride = cairo_image_surface_get_stride(page.get());

  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("font");
  pugi::xml_node info = root.append_child("info");
  info.append_attribute("face") = font.face.c_str();
  info.append_attribute("size") = font.size;
  info.append_attribute("bold") = 1;
  info.append_attribute("italic") = 0;
  info.append_attribute("unicode") = 1;
  info.append_attribute("smooth") = 1;
  info.append_attribute("aa") = 1;
  info.append_attribute("padding") = "0,0,0,0";
  info.append_attribute("spacing") = (std::to_string(font.padding) + "," + std::to_string(font.padding)).c_str();
  pugi::xml_node common = root.append_child("common");
  common.append_attribute("lineHeight") = lineHeight;
  common.append_attribute("base") = base;
  common.append_attribute("scaleW") = pageW;
  common.append_attribute("scaleH") = pageH;
  common.append_attribute("pages") = 1;
  common.append_attribute("packed") = 0;
  pugi::xml_node pageNode = root.append_child("pages").append_child("page");
  pageNode.append_attribute("id") = 0;
  pageNode.append_attribute("file") = font.pageFile.c_str();
  pugi::xml_node chars = root.append_child("chars");
  chars.append_attribute("count") = static_cast<unsigned>(glyphs.size());
  for (const Glyph& g : glyphs) {
    // A glyph without pixels keeps position 0, 0 with its empty size.
    int gx = 0, gy = 0;
    if (g.width > 0 && g.height > 0) {
      // The lookup cannot miss, since the same size test chose the packed items.
      const PackItem* it = place.at(hexCode(g.id));
      gx = it->x + font.padding;
      gy = it->y + font.padding;
      for (int y = 0; y < g.height; ++y) {
        // The stride is in bytes, so the row is found on the byte pointer before the cast to whole
        // pixels.
        auto* row = reinterpret_cast<std::uint32_t*>(px + static_cast<size_t>(gy + y) * stride);
        for (int x = 0; x < g.width; ++x) {
          const std::uint32_t a = g.coverage[static_cast<size_t>(y) * g.width + x];
          // Premultiplied colour never exceeds alpha, so white at coverage 0x80 is 0x80808080.
          row[gx + x] = (a << 24) | (a << 16) | (a << 8) | a;  // premultiplied white
        }
      }
    }
    pugi::xml_node ch = chars.append_child("char");
    ch.append_attribute("id") = static_cast<unsigned>(g.id);
    ch.append_attribute("x") = gx;
    ch.append_attribute("y") = gy;
    ch.append_attribute("width") = g.width;
    ch.append_attribute("height") = g.height;
    ch.append_attribute("xoffset") = g.xoffset;
    ch.append_attribute("yoffset") = g.yoffset;
    ch.append_attribute("xadvance") = g.xadvance;
    ch.append_attribute("page") = 0;
    // All four channel bits are set, because the glyph is drawn into every channel.
    ch.append_attribute("chnl") = 15;
  }
  root.append_child("kernings").append_attribute("count") = 0;
  cairo_surface_mark_dirty(page.get());

  std::ostringstream xml;
  doc.save(xml, "  ", pugi::format_default, pugi::encoding_utf8);
  return {encodePng(page.get()), xml.str()};
}

}  // namespace assetgen
