// libFuzzer target for the bitmap-font description XML. Built by scripts/fuzz, not by CMake.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/BitmapFont.h"
#include "engine/Texture.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto picture = engine::Texture::empty(256, 128);
  std::string error;
  auto font = engine::BitmapFont::fromXml(picture, fuzzText(data, size), &error);
  if (!font) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (!(font->lineHeight() > 0) || !(font->size() > 0)) std::abort();
  // Whatever the description held, laying a text out with it stays sane.
  for (bool autoScale : {false, true}) {
    auto layout = font->arrangeChars(120, 40, "8402 ניצי\nab c", engine::BitmapFont::NativeSize, engine::HAlign::Center,
                                     engine::VAlign::Center, autoScale);
    for (const auto& glyph : layout.glyphs)
      if (!glyph.ch) std::abort();
  }
  return 0;
}
