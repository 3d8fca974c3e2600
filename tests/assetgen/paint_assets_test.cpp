// The painting screen's generated pictures fit the way the screen uses them: outlines lie over
// the board with the strokes showing through, and every control the screen names has its shape.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "asset_files.h"
#include "engine/Texture.h"

namespace {

using assetfiles::bytesOf;
using assetfiles::kAssets;
using assetfiles::textOf;

// Pixels are 0xAARRGGBB, so the top byte is the alpha. The value is unsigned, so the shift brings
// in zeros and the result stays within 0 to 255.
int alphaOf(std::uint32_t p) { return static_cast<int>(p >> 24); }
// Luminance of a pixel laid over an opaque ground of grey level `ground`.
double lumaOver(std::uint32_t p, double ground) {
  const double a = alphaOf(p) / 255.0;
  const double l = 0.299 * ((p >> 16) & 0xFF) + 0.587 * ((p >> 8) & 0xFF) + 0.114 * (p & 0xFF);
  // The colour is weighted by its alpha here, so the pixel must not be premultiplied. Black at
  // alpha 128 over white gives about 0.502 * 0 + 0.498 * 255 = 127.
  return a * l + (1 - a) * ground;
}

}  // namespace

TEST(PaintAssets, OutlinesAreLineArtInsideTheOpenBoardAndPictureZeroShowsOnBlack) {
  std::set<std::vector<std::uint8_t>> distinct;
  for (int n = 0; n <= 19; ++n) {
    if (n == 17) continue;  // position 17 shows picture 0 on the black board
    SCOPED_TRACE("paintBoard" + std::to_string(n));
    const auto bytes = bytesOf(kAssets / ("paint/paintBoard" + std::to_string(n) + ".png"));
    // Whole files are compared, so two numbers holding the same picture collapse into one and the
    // count of 19 at the end fails.
    distinct.insert(bytes);
    auto image = engine::Texture::decode(bytes);
    ASSERT_TRUE(image);
    const int w = image->width, h = image->height;
    // Cross-multiplied whole numbers keep the check exact: 1000 x 800 gives 4000 on both sides.
    EXPECT_EQ(w * 4, h * 5) << "the outline is laid out at width 1.25 x height";
    long drawn = 0, outside = 0, darkOnWhite = 0, brightOnBlack = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::uint32_t p = image->pixels[static_cast<std::size_t>(y) * w + x];
        if (alphaOf(p) == 0) continue;
        ++drawn;
        // At a width of 1000 the open board runs from x 130 to 870. One drawn pixel beyond it,
        // however faint, is enough to fail.
        if (x < 0.13 * w || x > 0.87 * w || y < 0.14 * h || y > 0.85 * h) ++outside;
        // Dark needs a mostly solid pixel: black passes from alpha 156 up, since 255 - 156 = 99.
        if (lumaOver(p, 255) < 100) ++darkOnWhite;
        if (lumaOver(p, 0) > 160) ++brightOnBlack;
      }
    const double area = static_cast<double>(w) * h;
    EXPECT_EQ(outside, 0) << "lines under the controls";
    // Lines only: filled shapes would hide the strokes painted beneath them.
    EXPECT_GT(drawn, 0.01 * area);
    EXPECT_LT(drawn, 0.2 * area);
    EXPECT_GT(darkOnWhite, 0.01 * area);
    // A pixel brighter than 160 over black is at least as bright over white, so it can't count as
    // dark too. Picture 0 therefore needs both dark lines and separate light ones.
    if (n == 0) {
      EXPECT_GT(brightOnBlack, 0.01 * area);
    }
  }
  EXPECT_EQ(distinct.size(), 19u);
}

TEST(PaintAssets, AtlasHoldsEveryControlAtItsShapeAndTheSoundsExist) {
  auto sheet = engine::Texture::decode(bytesOf(kAssets / "paint/atlas.png"));
  ASSERT_TRUE(sheet);
  pugi::xml_document xml;
  ASSERT_TRUE(xml.load_string(textOf(kAssets / "paint/atlas.xml").c_str()));
  struct Region {
    int x, y, w, h;
  };
  std::map<std::string, Region> regions;
  for (pugi::xml_node s : xml.child("TextureAtlas").children("SubTexture"))
    regions[s.attribute("name").value()] = {s.attribute("x").as_int(), s.attribute("y").as_int(),
                                            s.attribute("width").as_int(), s.attribute("height").as_int()};
  // Coordinates count from the region's own corner and aren't checked against its size, so callers
  // keep within w and h.
  auto at = [&](const Region& r, int x, int y) {
    return sheet->pixels[static_cast<std::size_t>(r.y + y) * sheet->width + r.x + x];
  };
  auto middle = [&](const Region& r) { return at(r, r.w / 2, r.h / 2); };

  // A colour button shows, at its middle, exactly the colour it paints.
  const std::vector<std::pair<std::string, std::uint32_t>> colours = {
      {"colorYellow", 0xFFF200}, {"colorBlueLight", 0x2AB8EA}, {"colorOrange", 0xF7941D}, {"colorPink", 0xF93E93},
      {"colorRed", 0xED1C24},    {"colorGreen", 0x8DC63F},     {"colorBlue", 0x1B75BC},   {"colorPurple", 0xC13AC1}};
  std::vector<std::pair<std::string, double>> shapes = {
      {"colorPalleteButton", 1.0},     {"eraser", 131.0 / 129},          {"backattern", 1.0},
      {"changeImageLeft", 187.0 / 249}, {"changeImageRight", 187.0 / 249}, {"sendPaint", 365.0 / 372},
      {"closePallete", 67.0 / 77}};
  for (const auto& [name, rgb] : colours) {
    shapes.push_back({name, 1.0});
    // operator[] would add a zero-sized region for a missing name, so the name is checked first.
    ASSERT_TRUE(regions.count(name)) << name;
    EXPECT_EQ(middle(regions[name]), 0xFF000000u | rgb) << name;
  }
  for (int k = 1; k <= 8; ++k) {
    const std::string name = "patern" + std::to_string(k);
    shapes.push_back({name, 1.0});
    ASSERT_TRUE(regions.count(name)) << name;
    // Stamps overlap along a drag: a see-through pixel would show the stamp below.
    const Region& r = regions[name];
    int clear = 0;
    for (int y = 0; y < r.h; ++y)
      for (int x = 0; x < r.w; ++x) clear += alphaOf(at(r, x, y)) < 255;
    EXPECT_EQ(clear, 0) << name;
  }
  for (const auto& [name, aspect] : shapes) {
    ASSERT_TRUE(regions.count(name)) << name;
    const Region& r = regions[name];
    // The ratio is width over height. A 187 x 249 arrow drawn one pixel too wide still passes (188
    // / 249 is 0.004 off); two pixels too wide fails.
    EXPECT_NEAR(static_cast<double>(r.w) / r.h, aspect, 0.005) << name;
  }
  EXPECT_EQ(alphaOf(middle(regions["backattern"])), 0) << "the frame's middle lets the pattern show";

  // The eight colour names serve for both the buttons' pictures and their sounds. Only the file's
  // size is checked: more than 800 bytes.
  for (const char* name : {"colorYellow", "colorBlueLight", "colorOrange", "colorPink", "colorRed", "colorGreen",
                           "colorBlue", "colorPurple", "Pop_G", "Pop_D", "Pop_B", "Pop_H"})
    EXPECT_GT(bytesOf(kAssets / "audio/paint" / (std::string(name) + ".mp3")).size(), 800u) << name;
}
