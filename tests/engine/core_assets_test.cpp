/*
 * Loads textures, atlas indexes and bitmap font descriptions from memory and checks what comes
 * back for good and for damaged input. A small two-colour texture lies under the atlas and font
 * cases, so expected sizes and colours follow from the coordinates in the XML. Input that is
 * unusable as a whole must give a null or empty result and an error text, while a bad entry among
 * good ones is dropped and logged. The log sink and the renderer's size limit are shared settings,
 * so the tests that change them put them back right after each load.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/BitmapFont.h"
#include "engine/Image.h"
#include "engine/TextureAtlas.h"
#include "engine_fixture.h"
#include "support/DeclaredPicture.h"

using namespace engine;

namespace {

// 64x32: left half red, right half blue.
std::shared_ptr<Texture> twoColours() {
  // Opaque ARGB pixels: columns 0 to 31 red, 32 to 63 blue. The regions and glyphs below are
  // placed against this size and this boundary.
  std::vector<std::uint32_t> px(64 * 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) px[static_cast<size_t>(y * 64 + x)] = x < 32 ? 0xFFFF0000 : 0xFF0000FF;
  return Texture::fromPixels(64, 32, std::move(px));
}

// part2 covers columns 28 to 35, across the colour boundary, so its rotation can be seen when
// drawn. part10 is a 16 x 16 region in a 20 x 22 frame: the negative offsets leave 2 empty columns
// on the left and 3 empty rows on top, and as many on the right and below.
const char* kAtlas = R"(<?xml version="1.0" encoding="UTF-8"?>
<TextureAtlas imagePath="parts.png">
  <SubTexture name="part2" x="28" y="0" width="8" height="16" rotated="true"/>
  <SubTexture name="part10" x="0" y="0" width="16" height="16" frameX="-2" frameY="-3" frameWidth="20" frameHeight="22"/>
  <SubTexture name="part1" x="0" y="16" width="10" height="10"/>
  <SubTexture name="other" x="40" y="0" width="4" height="4"/>
</TextureAtlas>)";

}  // namespace

class Atlas : public enginetest::EngineFixture {};

TEST_F(Atlas, FramesRotationAndSortedListing) {
  std::string error;
  auto atlas = TextureAtlas::fromXml(twoColours(), kAtlas, &error);
  ASSERT_TRUE(atlas) << error;
  // Names sort as plain text, so "part10" comes before "part2"; frames numbered without leading
  // zeros don't list in number order.
  EXPECT_EQ(atlas->getNames("part"), (std::vector<std::string>{"part1", "part10", "part2"}));
  EXPECT_EQ(atlas->getNames(), (std::vector<std::string>{"other", "part1", "part10", "part2"}));
  auto textures = atlas->getTextures("part");
  ASSERT_EQ(textures.size(), 3u);
  // Compares pointers: the list and the lookup by name must hand out the same Texture object, in
  // the order of the names.
  EXPECT_EQ(textures[1], atlas->getTexture("part10"));
  EXPECT_EQ(atlas->getTexture("missing"), nullptr);

  auto framed = atlas->getTexture("part10");
  // A framed texture reports its frame's size, not the 16 x 16 of its region.
  EXPECT_DOUBLE_EQ(framed->width(), 20);
  EXPECT_DOUBLE_EQ(framed->height(), 22);
  auto rotated = atlas->getTexture("part2");
  EXPECT_DOUBLE_EQ(rotated->width(), 16);  // shown turned back: 16 wide, 8 high
  EXPECT_DOUBLE_EQ(rotated->height(), 8);

  // Drawn: the rotated region (left 4 columns red, right 4 blue in the atlas) shows blue on
  // top and red below; the framed one leaves its frame margin empty.
  stage().setColor(0x00FF00);
  auto img = std::make_shared<Image>(rotated);
  img->setPosition(100, 100);
  img->setScale(4);  // 64 x 32
  auto fr = std::make_shared<Image>(framed);
  fr->setPosition(10, 10);
  stage().addChild(img);
  stage().addChild(fr);
  Bitmap shot = engine->drawToBitmap();
  // The image spans (100, 100) to (164, 132) at scale 4. Row 106 is 1.5 texture rows down, in the
  // upper four, and row 126 is 6.5 down, in the lower four.
  EXPECT_EQ(shot.rgb(132, 106), 0x0000FFu);
  EXPECT_EQ(shot.rgb(132, 126), 0xFF0000u);
  EXPECT_EQ(shot.rgb(10 + 1, 10 + 1), 0x00FF00u);  // margin: stage colour
  // Frame point (8, 10) less the margin of 2 and 3 is region pixel (6, 7), in the red half of the
  // atlas.
  EXPECT_EQ(shot.rgb(10 + 8, 10 + 10), 0xFF0000u);
  EXPECT_DOUBLE_EQ(fr->width(), 20);
}

TEST(AtlasIndex, DamagedIndexesGiveErrorsNotCrashes) {
  struct Case {
    const char* what;
    const char* xml;
    bool loads;
    size_t entries;
    size_t logLines;
  };
  // An index whose only entry is bad fails, but one with no entries at all loads empty. The far
  // region ends at column 100 of a picture 64 wide, so it alone is dropped, with one log line.
  const Case cases[] = {
      {"empty text", "", false, 0, 0},
      {"not XML", "this is <<< not xml", false, 0, 0},
      {"cut short", "<TextureAtlas><SubTexture name=\"a\" x=\"0\" y=", false, 0, 0},
      {"wrong root", "<Atlas><SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/></Atlas>", false, 0, 0},
      {"only entry lacks height", "<TextureAtlas><SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"4\"/></TextureAtlas>",
       false, 0, 1},
      {"one bad entry among good ones",
       "<TextureAtlas><SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/>"
       "<SubTexture name=\"b\" x=\"zero\" y=\"0\" width=\"4\" height=\"4\"/></TextureAtlas>",
       true, 1, 1},
      {"region outside the picture",
       "<TextureAtlas><SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/>"
       "<SubTexture name=\"far\" x=\"60\" y=\"30\" width=\"40\" height=\"40\"/></TextureAtlas>",
       true, 1, 1},
      {"no entries", "<TextureAtlas/>", true, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    platform::setLogSink([&](const std::string& l) { lines.push_back(l); });
    std::string error;
    auto atlas = TextureAtlas::fromXml(twoColours(), c.xml, &error);
    // The sink refers to this round's `lines`, so it must be replaced before that vector goes out
    // of scope.
    platform::setLogSink({});
    EXPECT_EQ(atlas != nullptr, c.loads) << c.what;
    // The error text must be empty exactly when the atlas loads; a dropped entry shows in the log
    // only.
    EXPECT_EQ(error.empty(), c.loads) << c.what << ": " << error;
    if (atlas) {
      EXPECT_EQ(atlas->size(), c.entries) << c.what;
    }
    EXPECT_EQ(lines.size(), c.logLines) << c.what;
  }
  // Without a texture even a good index gives null, and the error argument may be left out.
  EXPECT_EQ(TextureAtlas::fromXml(nullptr, kAtlas), nullptr);
}

TEST(FontDescription, DamagedDescriptionsGiveErrorsNotCrashes) {
  const std::string good = R"(<font><info face="t" size="16"/><common lineHeight="20" base="16"/>
    <chars><char id="65" x="0" y="0" width="8" height="12" xoffset="0" yoffset="2" xadvance="10"/></chars></font>)";
  struct Case {
    const char* what;
    std::string xml;
    bool loads;
    size_t logLines;
  };
  // Lines are logged for dropped parts, not for descriptions refused outright as malformed or
  // incomplete. Glyph 66 starts at column 500 of a 64-wide picture, which with the "oops" pair
  // makes two lines. The two pairs that are no code points, -7 and 1e300, share a single line. The
  // absurd size, 9444444459, doesn't fit in 32 bits.
  const Case cases[] = {
      {"good", good, true, 0},
      {"not XML", "{\"font\": 1}", false, 0},
      {"cut short", good.substr(0, good.size() / 2), false, 0},
      {"no font element", "<fnt/>", false, 0},
      {"no size", "<font><info face=\"t\"/><common lineHeight=\"20\"/><chars/></font>", false, 0},
      {"no line height", "<font><info size=\"16\"/><chars/></font>", false, 0},
      {"an absurd size", "<font><info size=\"9444444459\"/><common lineHeight=\"20\"/><chars/></font>", false, 0},
      {"no characters", "<font><info size=\"16\"/><common lineHeight=\"20\"/></font>", false, 0},
      {"only bad characters",
       "<font><info size=\"16\"/><common lineHeight=\"20\"/><chars><char id=\"x\"/></chars></font>", false, 1},
      {"a bad character among good ones",
       R"(<font><info size="16"/><common lineHeight="20"/><chars>
          <char id="65" x="0" y="0" width="8" height="12" xadvance="10"/>
          <char id="66" x="500" y="0" width="8" height="12" xadvance="10"/></chars>
          <kernings><kerning first="65" second="oops" amount="-1"/></kernings></font>)",
       true, 2},
      {"kerning pairs that are no code points",
       R"(<font><info size="16"/><common lineHeight="20"/><chars>
          <char id="65" x="0" y="0" width="8" height="12" xadvance="10"/></chars>
          <kernings><kerning first="65" second="-7" amount="-1"/><kerning first="1e300" second="65" amount="-1"/>
          <kerning first="65" second="65" amount="-1"/></kernings></font>)",
       true, 1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    platform::setLogSink([&](const std::string& l) { lines.push_back(l); });
    std::string error;
    auto font = BitmapFont::fromXml(twoColours(), c.xml, &error);
    // Detached before the checks, as the lambda holds a reference to this round's `lines`.
    platform::setLogSink({});
    EXPECT_EQ(font != nullptr, c.loads) << c.what << ": " << error;
    EXPECT_EQ(error.empty(), c.loads) << c.what;
    EXPECT_EQ(lines.size(), c.logLines) << c.what;
  }
}

TEST(TextureDecode, PicturesDecodeAndBadBytesReportAnError) {
  // A real PNG written by the engine itself, decoded back.
  Bitmap b(3, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF, 0x00000000, 0xFF123456});
  std::vector<std::uint8_t> png = b.encodePng();
  ASSERT_FALSE(png.empty());
  std::string error;
  auto img = Texture::decode(png, &error);
  ASSERT_TRUE(img) << error;
  EXPECT_EQ(img->width, 3);
  EXPECT_EQ(img->height, 2);
  // Exact equality also covers the half-transparent white: with colours multiplied by alpha,
  // 0x80FFFFFF would come back as 0x80808080.
  EXPECT_EQ(img->pixels, b.pixels());
  // The decode step runs on a worker; only the texture is made on the main thread.
  std::optional<DecodedImage> fromWorker;
  std::thread worker([&] { fromWorker = Texture::decode(png); });
  // The join makes the worker's write to fromWorker visible here, so it must come before the first
  // read.
  worker.join();
  ASSERT_TRUE(fromWorker);
  EXPECT_EQ(fromWorker->pixels, b.pixels());
  // This gives the pixels away, so the comparisons with `img` come first. Two of the six pixels
  // have alpha below 0xFF, hence not opaque.
  auto tex = Texture::fromDecoded(std::move(*img));
  ASSERT_TRUE(tex);
  EXPECT_FALSE(tex->isOpaque());

  // Twenty bytes reach just past the width in the PNG header: 8 of signature, 8 of chunk length
  // and type, 4 of width.
  std::vector<std::uint8_t> junk(png.begin(), png.begin() + 20);
  EXPECT_FALSE(Texture::decode(junk, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Texture::fromBytes({}, &error), nullptr);
}

namespace {

// A real 8x8 JPEG, with the frame header's size replaced when asked.
std::vector<std::uint8_t> jpeg(int declaredW = 0, int declaredH = 0) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, 0xFF3366CC);
  // A memory stream can't grow, so the buffer is made larger than the JPEG needs and cut to the
  // written length afterwards.
  std::vector<std::uint8_t> out(4096);
  SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
  // The 0 tells SDL_image not to close the stream, which is still needed to read the length from
  // its position.
  EXPECT_EQ(IMG_SaveJPG_RW(s, rw, 0, 90), 0) << IMG_GetError();
  out.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  if (declaredW) {
    // Starts after the two-byte start marker. The bound keeps all the bytes patched below, up to i
    // + 8, inside the data.
    for (std::size_t i = 2; i + 9 < out.size(); ++i)
      if (out[i] == 0xFF && out[i + 1] == 0xC0) {  // baseline frame: length, precision, height, width
        // JPEG stores sizes high byte first and height before width: 30000 is 0x7530, written as
        // 0x75, 0x30.
        out[i + 5] = static_cast<std::uint8_t>(declaredH >> 8);
        out[i + 6] = static_cast<std::uint8_t>(declaredH);
        out[i + 7] = static_cast<std::uint8_t>(declaredW >> 8);
        out[i + 8] = static_cast<std::uint8_t>(declaredW);
        break;
      }
  }
  return out;
}

}  // namespace

TEST(TextureDecode, APictureDeclaringMoreThanTheLargestSideIsRefusedBeforeTheDecoderAllocates) {
  using testsupport::pngDeclaring;
  const std::vector<std::uint8_t> realPng = Bitmap(20, 4, std::vector<std::uint32_t>(80, 0xFF00FF00)).encodePng();
  // Separates two kinds of failure: refusedForSize means the size check stopped the picture, while
  // decodes false without it means the decoder was reached and failed. The limits are inclusive:
  // 8192 passes and 8193 doesn't, and a side of 20 passes a renderer limit of 20 but not 16.
  // 0x80000001 would slip under the limit if compared as a signed number. The last case shows that
  // a renderer can lower the limit but not raise it.
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    int rendererSide;  // 0: the renderer sets no limit of its own
    bool refusedForSize;
    bool decodes;
  } cases[] = {
      {"a PNG of 30000 x 30000", pngDeclaring(30000, 30000), 0, true, false},
      {"one column too wide", pngDeclaring(8193, 1), 0, true, false},
      {"one row too tall", pngDeclaring(1, 8193), 0, true, false},
      {"the widest allowed reaches the decoder", pngDeclaring(8192, 1), 0, false, false},
      {"a width that is negative as a signed number", pngDeclaring(0x80000001u, 1), 0, true, false},
      {"a JPEG of 30000 x 30000", jpeg(30000, 30000), 0, true, false},
      {"a JPEG of 8 x 8", jpeg(), 0, false, true},
      {"over a renderer's own smaller limit", realPng, 16, true, false},
      {"within it", realPng, 20, false, true},
      {"a renderer with a larger limit changes nothing", pngDeclaring(8193, 1), 16384, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Texture::setRendererLargestSide(c.rendererSide);
    std::string error;
    std::optional<DecodedImage> img;
    std::size_t largest = 0;
    {
      // The watch lives only around the decode, and its result is copied out before the block
      // ends.
      testsupport::SdlAllocationWatch watch;
      img = Texture::decode(c.bytes, &error);
      largest = watch.largest();
    }
    // Reset before the checks, so the limit doesn't carry over into other tests; the last line
    // relies on this as well.
    Texture::setRendererLargestSide(0);
    EXPECT_EQ(img.has_value(), c.decodes) << error;
    // The wording of the message is what tells a refusal for size from any other error, so a
    // change to that text has to be made here too.
    EXPECT_EQ(error.find(", over the largest ") != std::string::npos, c.refusedForSize) << error;
    if (c.refusedForSize) {
      // Small allocations are tolerated, up to 65535 bytes. The pixels of 30000 x 30000 at four
      // bytes each would take 3.6 billion.
      EXPECT_LT(largest, std::size_t(1) << 16) << "the decoder was asked to allocate";
    }
  }
  EXPECT_EQ(Texture::largestSide(), Texture::kLargestSide);
}
