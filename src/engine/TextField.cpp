/*
 * Draws a string in a box by one of two routes: a quad per glyph from a registered bitmap font, or
 * a single picture rendered by systemfont. The setters that affect layout only mark it stale;
 * render and the measuring getters call updateLayout first, which refills the mutable cache when
 * needed. Whether font_ is null then tells them which half of that cache holds the result.
 */
#include "engine/TextField.h"

#include "engine/RenderSupport.h"
#include "engine/SystemFont.h"

namespace engine {

TextField::TextField(double width, double height, std::string text, std::string fontName, double fontSize,
                     std::uint32_t color, bool bold)
    : boxW_(width),
      boxH_(height),
      text_(std::move(text)),
      fontName_(std::move(fontName)),
      fontSize_(fontSize),
      color_(color & 0xFFFFFF),
      bold_(bold) {}

void TextField::changed() {
  layoutDirty_ = true;
  setRequiresRedraw();
}

// An unchanged value returns early, so setting the same text every frame keeps the finished layout
// instead of building it again.
#define NITZI_TEXT_SETTER(fn, member, type) \
  void TextField::fn(type v) {              \
    if (member == v) return;                \
    member = std::move(v);                  \
    changed();                              \
  }
NITZI_TEXT_SETTER(setText, text_, std::string)
NITZI_TEXT_SETTER(setFontName, fontName_, std::string)
NITZI_TEXT_SETTER(setFontSize, fontSize_, double)
NITZI_TEXT_SETTER(setBold, bold_, bool)
NITZI_TEXT_SETTER(setHAlign, hAlign_, HAlign)
NITZI_TEXT_SETTER(setVAlign, vAlign_, VAlign)
NITZI_TEXT_SETTER(setAutoScale, autoScale_, bool)
NITZI_TEXT_SETTER(setKerning, kerning_, bool)
#undef NITZI_TEXT_SETTER

void TextField::setColor(std::uint32_t rgb) {
  // The top byte is dropped before comparing, so 0xFF112233 and 0x112233 count as the same colour.
  rgb &= 0xFFFFFF;
  if (rgb == color_) return;
  color_ = rgb;
  setRequiresRedraw();  // a tint: no new layout
}

void TextField::setWidth(double v) {
  // The value is the width after scaling: with scaleX 2, setWidth(100) stores a box of 50. A zero
  // scale cannot be divided by, so the value is then taken as it is.
  double w = scaleX() != 0 ? v / scaleX() : v;
  if (w == boxW_) return;
  boxW_ = w;
  changed();
}

void TextField::setHeight(double v) {
  double h = scaleY() != 0 ? v / scaleY() : v;
  if (h == boxH_) return;
  boxH_ = h;
  changed();
}

void TextField::updateLayout() const {
  // The dirty flag covers only this field's own setters. Comparing registry versions also catches
  // a change among the registered fonts, which may switch the field from one route to the other.
  std::uint64_t registry = BitmapFont::registryVersion();
  if (!layoutDirty_ && registry == fontVersion_) return;
  layoutDirty_ = false;
  fontVersion_ = registry;
  font_ = BitmapFont::get(fontName_);
  // Both routes are cleared before the early return, so emptied text or a box without area leaves
  // no old glyphs or picture to draw.
  layout_ = {};
  systemTexture_.reset();
  systemColour_.reset();
  systemRect_ = {};
  systemSize_ = 0;
  if (text_.empty() || boxW_ <= 0 || boxH_ <= 0) return;
  if (font_) {
    layout_ = font_->arrangeChars(boxW_, boxH_, text_, fontSize_, hAlign_, vAlign_, autoScale_, kerning_);
    return;
  }
  // A negative size such as NativeSize has a meaning only for bitmap fonts; an installed font gets
  // 12 instead.
  double size = fontSize_ < 0 ? 12 : fontSize_;
  systemfont::Rendered r =
      systemfont::render(text_, fontName_, bold_, size, boxW_, boxH_, hAlign_, vAlign_, autoScale_);
  systemSize_ = r.fontSize;
  if (r.width > 0 && r.height > 0) {
    systemTexture_ = Texture::fromPixels(r.width, r.height, std::move(r.pixels));
    if (!r.colour.empty()) systemColour_ = Texture::fromPixels(r.width, r.height, std::move(r.colour));
    systemRect_ = {r.x, r.y, double(r.width), double(r.height)};
  }
}

Rectangle TextField::textBounds() const {
  updateLayout();
  return font_ ? layout_.textBounds : systemRect_;
}

double TextField::renderedFontSize() const {
  updateLayout();
  return font_ ? layout_.fontSize : systemSize_;
}

bool TextField::usesBitmapFont() const {
  updateLayout();
  return font_ != nullptr;
}

// Empty when an installed font is used. The reference points into the cache, so its contents
// change with the next layout.
const std::vector<BitmapFont::Glyph>& TextField::glyphs() const {
  updateLayout();
  return layout_.glyphs;
}

void TextField::render(RenderSupport& support) {
  updateLayout();
  const Matrix& m = support.matrix();
  float alpha = support.alpha();
  if (font_) {
    if (layout_.glyphs.empty() || !font_->texture()) return;
    NativeTexture* native = font_->texture()->native(support.renderer());
    if (!native) return;
    // The count must match the loop below, which fills four vertices per glyph and then moves v on
    // by four. Corners and texture coordinates share one order: top left, top right, bottom left,
    // bottom right.
    Vertex* v = support.appendQuads(native, support.effectiveBlend(false), static_cast<int>(layout_.glyphs.size()));
    for (const BitmapFont::Glyph& g : layout_.glyphs) {
      const Texture& t = *g.ch->texture;
      double w = g.ch->width * g.scale, h = g.ch->height * g.scale;
      const Point local[4] = {{g.x, g.y}, {g.x + w, g.y}, {g.x, g.y + h}, {g.x + w, g.y + h}};
      const Point uv[4] = {t.rootUV(0, 0), t.rootUV(1, 0), t.rootUV(0, 1), t.rootUV(1, 1)};
      for (int i = 0; i < 4; ++i) {
        Point p = m.transform(local[i]);
        v[i].x = static_cast<float>(p.x);
        v[i].y = static_cast<float>(p.y);
        v[i].u = static_cast<float>(uv[i].x);
        v[i].v = static_cast<float>(uv[i].y);
        setVertexColor(v[i], color_, alpha);
      }
      v += 4;
    }
    return;
  }
  if (!systemTexture_) return;
  const Rectangle& r = systemRect_;
  const Point corners[4] = {{r.x, r.y}, {r.right(), r.y}, {r.x, r.bottom()}, {r.right(), r.bottom()}};
  support.addQuad(systemTexture_.get(), corners, color_, 1.0f, support.effectiveBlend(false));
  if (systemColour_) support.addQuad(systemColour_.get(), corners, 0xFFFFFF, 1.0f, support.effectiveBlend(false));
}

}  // namespace engine
