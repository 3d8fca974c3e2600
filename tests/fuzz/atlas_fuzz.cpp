// libFuzzer target for the atlas index XML. Built by scripts/fuzz, not by CMake.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto picture = engine::Texture::empty(256, 128);
  std::string error;
  auto atlas = engine::TextureAtlas::fromXml(picture, fuzzText(data, size), &error);
  if (!atlas) {
    if (error.empty()) std::abort();
    return 0;
  }
  // Every region it kept lies inside the picture and can be looked up by its name.
  for (const auto& name : atlas->getNames()) {
    auto texture = atlas->getTexture(name);
    if (!texture) std::abort();
    const auto& r = texture->region();
    if (r.x < 0 || r.y < 0 || r.x + r.width > 256.5 || r.y + r.height > 128.5) std::abort();
    (void)texture->rootUV(0.5, 0.5);
    (void)texture->contentInFrame();
  }
  return 0;
}
