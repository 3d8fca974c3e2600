#include <gtest/gtest.h>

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
