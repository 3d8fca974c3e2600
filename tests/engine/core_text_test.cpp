#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/BitmapFont.h"
#include "engine/SystemFont.h"
#include "engine/TextField.h"
#include "engine_fixture.h"
#include "text_fixture.h"

using namespace engine;

class BitmapText : public enginetest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    BitmapFont::registerFont("testFont", enginetest::makeTestFont());
  }
  void TearDown() override {
    BitmapFont::unregisterFont("testFont");
    EngineFixture::TearDown();
  }
  // The x of every glyph, and the y of the first.
  static std::vector<double> xs(const TextField& tf) {
    std::vector<double> out;
    for (const auto& g : tf.glyphs()) out.push_back(g.x);
    return out;
  }
};

// Glyph metrics of the test font: A and B are 8 wide with xoffset 1, advance 10, yoffset 2;
// "AB" is kerned by -2; size 16, line height 20.
TEST_F(BitmapText, GlyphsAreLaidLeftToRightWithKerningAndAlignment) {
  struct Case {
    HAlign h;
    VAlign v;
    double size;
    std::vector<double> x;
    double y;
  };
  // Line width of "AB": 18 at size 16. Box 100 x 40.
  const Case cases[] = {
      {HAlign::Left, VAlign::Top, BitmapFont::NativeSize, {1, 9}, 2},
      {HAlign::Center, VAlign::Center, BitmapFont::NativeSize, {42, 50}, 12},
      {HAlign::Right, VAlign::Bottom, BitmapFont::NativeSize, {83, 91}, 22},
      {HAlign::Left, VAlign::Top, 32, {2, 18}, 4},  // twice the size: everything doubles
  };
  for (const Case& c : cases) {
    TextField tf(100, 40, "AB", "testFont", c.size, 0xFFFFFF);
    tf.setHAlign(c.h);
    tf.setVAlign(c.v);
    ASSERT_TRUE(tf.usesBitmapFont());
    EXPECT_EQ(xs(tf), c.x);
    ASSERT_FALSE(tf.glyphs().empty());
    EXPECT_DOUBLE_EQ(tf.glyphs()[0].y, c.y);
  }
  TextField noKerning(100, 40, "AB", "testFont", BitmapFont::NativeSize);
  noKerning.setHAlign(HAlign::Left);
  noKerning.setKerning(false);
  EXPECT_EQ(xs(noKerning), (std::vector<double>{1, 11}));
  // Characters the font lacks are skipped with one log line.
  TextField missing(100, 40, "AzzB", "testFont", BitmapFont::NativeSize);
  EXPECT_EQ(missing.glyphs().size(), 2u);
  EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(BitmapText, WrapsAtSpacesAndShrinksToFitWhenAutoScaled) {
  // "AB AB AB" in a 45-wide box: one "AB" (18) plus " AB" does not fit twice.
  TextField wrapped(45, 100, "AB AB AB", "testFont", BitmapFont::NativeSize);
  wrapped.setHAlign(HAlign::Left);
  wrapped.setVAlign(VAlign::Top);
  std::vector<double> ys;
  for (const auto& g : wrapped.glyphs()) ys.push_back(g.y);
  EXPECT_EQ(ys, (std::vector<double>{2, 2, 2, 2, 22, 22}));
  EXPECT_DOUBLE_EQ(wrapped.glyphs()[4].x, 1);  // the third word starts its own line

  // Ten letters are 90 wide at size 16; autoScale shrinks to 8 to fit 45 on one line.
  TextField fitted(45, 40, "ABABABABAB", "testFont", BitmapFont::NativeSize);
  fitted.setAutoScale(true);
  EXPECT_DOUBLE_EQ(fitted.renderedFontSize(), 8);
  Rectangle b = fitted.textBounds();
  EXPECT_GE(b.x, 0);
  EXPECT_LE(b.right(), 45 + 1e-9);
  for (const auto& g : fitted.glyphs()) EXPECT_DOUBLE_EQ(g.y, fitted.glyphs()[0].y);

  // A short text keeps its size.
  fitted.setText("AB");
  EXPECT_DOUBLE_EQ(fitted.renderedFontSize(), 16);

  // Drawn: glyph pixels in the text colour where the layout put them.
  TextField* raw = nullptr;
  auto tf = std::make_shared<TextField>(100, 40, "AB", "testFont", BitmapFont::NativeSize, 0xFF0000);
  raw = tf.get();
  tf->setHAlign(HAlign::Left);
  tf->setVAlign(VAlign::Top);
  tf->setPosition(20, 30);
  stage().addChild(tf);
  Bitmap shot = engine->drawToBitmap();
  EXPECT_EQ(shot.rgb(20 + 4, 30 + 6), 0xFF0000u);
  EXPECT_EQ(shot.rgb(20 + 30, 30 + 6), 0x000000u);
  raw->setColor(0x00FF00);
  EXPECT_EQ(engine->drawToBitmap().rgb(20 + 4, 30 + 6), 0x00FF00u);
}

class SystemText : public enginetest::EngineFixture {};

// Fonts that are not registered bitmap fonts come from the system: Hebrew with digits renders,
// and autoScale shrinks a long line into its box.
TEST(SystemTextOrder, RightToLeftRunsAreReversedAroundDigitsAndLatin) {
  EXPECT_EQ(systemfont::visualOrder("Play!"), "Play!");
  EXPECT_EQ(systemfont::visualOrder("שלום 123"), "123 םולש");
  EXPECT_EQ(systemfont::visualOrder("ניצי 2048!"), "!2048 יצינ");
  EXPECT_EQ(systemfont::visualOrder("Score: שלום"), "Score: םולש");
}

TEST_F(SystemText, HebrewWithDigitsRendersAndShrinksToFit) {
  EXPECT_FALSE(systemfont::resolveFontFile("Verdana", false).empty());
  auto tf = std::make_shared<TextField>(200, 60, "שלום 123", "Verdana", 40, 0xFFFFFF);
  ASSERT_FALSE(tf->usesBitmapFont());
  Rectangle b = tf->textBounds();
  EXPECT_GT(b.width, 20);
  EXPECT_LE(b.right(), 200);
  stage().addChild(tf);
  Bitmap shot = engine->drawToBitmap();
  int lit = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x) lit += (shot.rgb(x, y) & 0xFF) > 128;
  EXPECT_GT(lit, 50);

  auto longLine = std::make_shared<TextField>(100, 50, "ארוך מאוד מאוד 2048", "Verdana", 280, 0xFFFFFF, true);
  longLine->setAutoScale(true);
  EXPECT_LT(longLine->renderedFontSize(), 40);
  EXPECT_GT(longLine->renderedFontSize(), 4);
  Rectangle lb = longLine->textBounds();
  EXPECT_LE(lb.width, 100);
  EXPECT_LE(lb.height, 50);

  // Wrapping without autoScale puts the words on several lines inside the box.
  TextField wrapped(120, 200, "one two three four five six", "Verdana", 20);
  EXPECT_GT(wrapped.textBounds().height, 40);
  EXPECT_LE(wrapped.textBounds().width, 120);
}

namespace {

// Opaque pixels of a picture close to one colour.
int near(const std::vector<std::uint32_t>& argb, std::uint32_t rgb) {
  int n = 0;
  for (std::uint32_t p : argb) {
    if ((p >> 24) < 200) continue;
    bool close = true;
    for (int shift : {16, 8, 0}) close = close && std::abs(int((p >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) <= 16;
    n += close;
  }
  return n;
}

const char32_t kBust = 0x1F464;  // the player figure of Ludo's sheet, #269 in the picture

}  // namespace

// A character with an emoji picture is drawn as that picture, an em square that takes its room
// in the line, in its own colours whatever the text's tint.
TEST_F(SystemText, EmojiPicturesDrawInlineInTheirOwnColours) {
  systemfont::setEmojiFolder(std::string(NITZI_ASSETS_DIR) + "/emoji");
  ASSERT_TRUE(systemfont::hasEmoji(kBust));
  auto render = [](const std::string& text) {
    return systemfont::render(text, "Noto Sans Hebrew", true, 40, 300, 80, HAlign::Left, VAlign::Top, false);
  };
  const auto digit = render("2"), two = render("2 👤👤");
  EXPECT_TRUE(digit.colour.empty());
  ASSERT_EQ(two.colour.size(), two.pixels.size());
  EXPECT_GE(two.width, digit.width + 2 * 40);
  EXPECT_GT(near(two.colour, 0x226699), 2 * 40 * 40 / 3) << "two figures, each most of its square";
  // The digit alone is in the tinted layer; the figures are not.
  int tintedRightOfDigit = 0;
  for (int y = 0; y < two.height; ++y)
    for (int x = digit.width + 4; x < two.width; ++x)
      tintedRightOfDigit += (two.pixels[static_cast<std::size_t>(y * two.width + x)] >> 24) > 0;
  EXPECT_EQ(tintedRightOfDigit, 0);
  // Hebrew around a figure: the line still reads right to left, the figure in the middle.
  const auto hebrew = render("אחד 👤 שניים");
  ASSERT_FALSE(hebrew.colour.empty());
  int left = hebrew.width, right = 0;
  for (int y = 0; y < hebrew.height; ++y)
    for (int x = 0; x < hebrew.width; ++x)
      if ((hebrew.colour[static_cast<std::size_t>(y * hebrew.width + x)] >> 24) > 0) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  EXPECT_GT(left, hebrew.width / 5);
  EXPECT_LT(right, hebrew.width * 4 / 5);

  auto field = std::make_shared<TextField>(300, 80, "2 👤👤", "Noto Sans Hebrew", 40, 0xFF0000, true);
  field->setHAlign(HAlign::Left);
  stage().addChild(field);
  const Bitmap shot = engine->drawToBitmap();
  std::vector<std::uint32_t> pixels;
  int red = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 300; ++x) {
      pixels.push_back(0xFF000000u | shot.rgb(x, y));
      red += shot.rgb(x, y) == 0xFF0000u;
    }
  EXPECT_GT(red, 20) << "the digit takes the tint";
  EXPECT_GT(near(pixels, 0x226699), 2 * 40 * 40 / 3) << "the figures keep their colour";
}

// Bad pictures in the folder: names that are no code point are passed over, and a picture that
// does not decode leaves its room empty, with one log line however often it is drawn.
TEST_F(SystemText, AnUnreadableEmojiPictureLeavesAGapAndOneLogLine) {
  const auto dir = tempDir() / "emoji";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "1f464.png") << "not a picture";
  std::ofstream(dir / "1f43c.txt") << "x";
  std::ofstream(dir / "zz.png") << "x";
  std::ofstream(dir / "110000.png") << "x";
  systemfont::setEmojiFolder(dir.string());
  EXPECT_TRUE(systemfont::hasEmoji(kBust));
  EXPECT_FALSE(systemfont::hasEmoji(0x1F43C));
  EXPECT_FALSE(systemfont::hasEmoji(0x110000));
  for (int k = 0; k < 2; ++k) {
    const auto r = systemfont::render("2 👤", "Noto Sans Hebrew", true, 40, 300, 80, HAlign::Left, VAlign::Top, false);
    EXPECT_TRUE(r.colour.empty());
    EXPECT_GE(r.width, 40) << "its room stays";
  }
  EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                          [](const std::string& l) { return l.find("emoji picture") != std::string::npos; }),
            1);
  systemfont::setEmojiFolder(std::string(NITZI_ASSETS_DIR) + "/emoji");
}
