#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/BitmapFont.h"
#include "engine/DisplayObject.h"
#include "engine/TextFormat.h"
#include "engine/Texture.h"

namespace engine {

// Text in a box. fontName names a registered BitmapFont (glyph pictures laid left to right)
// or, when no such font is registered, an installed font (closest match; right-to-left text is
// shown in reading order). Width and height set the box, not the scale.
class TextField : public DisplayObject {
 public:
  TextField(double width, double height, std::string text = "", std::string fontName = "Verdana", double fontSize = 12,
            std::uint32_t color = 0x000000, bool bold = false);

  const std::string& text() const { return text_; }
  void setText(std::string text);
  const std::string& fontName() const { return fontName_; }
  void setFontName(std::string name);
  // BitmapFont::NativeSize (-1) uses a bitmap font's own size.
  double fontSize() const { return fontSize_; }
  void setFontSize(double size);
  std::uint32_t color() const { return color_; }
  void setColor(std::uint32_t rgb);
  bool bold() const { return bold_; }
  void setBold(bool bold);
  HAlign hAlign() const { return hAlign_; }
  void setHAlign(HAlign a);
  VAlign vAlign() const { return vAlign_; }
  void setVAlign(VAlign a);
  // Shrinks the font until the text fits the box (only explicit newlines break lines).
  bool autoScale() const { return autoScale_; }
  void setAutoScale(bool on);
  bool kerning() const { return kerning_; }
  void setKerning(bool on);

  // The box, in local coordinates.
  double boxWidth() const { return boxW_; }
  double boxHeight() const { return boxH_; }
  void setWidth(double v) override;
  void setHeight(double v) override;

  // Where the text's pixels lie in local coordinates (empty when there is no text).
  Rectangle textBounds() const;
  // The font size used (smaller than fontSize() when shrunk to fit).
  double renderedFontSize() const;
  // Whether the text is drawn with a registered bitmap font.
  bool usesBitmapFont() const;
  // Laid-out glyphs (bitmap font only), box coordinates.
  const std::vector<BitmapFont::Glyph>& glyphs() const;

  void render(RenderSupport& support) override;

 protected:
  Rectangle localBounds() const override { return {0, 0, boxW_, boxH_}; }
  bool colorValue(std::uint32_t& rgb) const override {
    rgb = color_;
    return true;
  }
  bool setColorValue(std::uint32_t rgb) override {
    setColor(rgb);
    return true;
  }

 private:
  void changed();
  void updateLayout() const;

  double boxW_, boxH_;
  std::string text_, fontName_;
  double fontSize_;
  std::uint32_t color_;
  bool bold_;
  HAlign hAlign_ = HAlign::Center;
  VAlign vAlign_ = VAlign::Center;
  bool autoScale_ = false;
  bool kerning_ = true;

  mutable bool layoutDirty_ = true;
  mutable std::uint64_t fontVersion_ = 0;
  mutable std::shared_ptr<BitmapFont> font_;
  mutable BitmapFont::Layout layout_;
  mutable std::shared_ptr<Texture> systemTexture_;
  mutable std::shared_ptr<Texture> systemColour_;  // emoji pictures, never tinted
  mutable Rectangle systemRect_;
  mutable double systemSize_ = 0;
};

}  // namespace engine
