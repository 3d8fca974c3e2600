/*
 * Builds a small font from an inline description and a plain texture, so text tests can work out
 * widths and positions by hand.
 */
#pragma once
// A tiny bitmap font made in memory: glyphs 'A' and 'B' are solid white 8x12 blocks.
#include <memory>
#include <string>
#include <vector>

#include "engine/BitmapFont.h"
#include "engine/Texture.h"

namespace enginetest {

// Kerning brings B closer after A: in "AB" the pen moves 10 - 2 = 8, and B's block starts at 8 + 1
// = 9.
inline std::shared_ptr<engine::BitmapFont> makeTestFont() {
  auto tex = engine::Texture::fromColor(32, 16, 0xFFFFFFFF);
  const char* fnt = R"(<?xml version="1.0"?>
<font>
  <info face="test" size="16"/>
  <common lineHeight="20" base="16" scaleW="32" scaleH="16" pages="1"/>
  <pages><page id="0" file="test.png"/></pages>
  <chars count="3">
    <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="5" page="0" chnl="15"/>
    <char id="65" x="0" y="0" width="8" height="12" xoffset="1" yoffset="2" xadvance="10" page="0" chnl="15"/>
    <char id="66" x="10" y="0" width="8" height="12" xoffset="1" yoffset="2" xadvance="10" page="0" chnl="15"/>
  </chars>
  <kernings count="1"><kerning first="65" second="66" amount="-2"/></kernings>
</font>)";
  std::string error;
  auto font = engine::BitmapFont::fromXml(tex, fnt, &error);
  // A failed parse marks the test as failed but does not stop it, and the caller then receives
  // null.
  EXPECT_TRUE(font) << error;
  return font;
}

}  // namespace enginetest
