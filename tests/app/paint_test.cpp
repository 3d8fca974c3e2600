// The painting board: its geometry and share crop, strokes inside the board, the tools, the
// arrows, the stamps, the palette pick, and the parents' gate before a share.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>

#include "AppHarness.h"
#include "AssetOverlay.h"
#include "Objects/Dialogs.h"
#include "Objects/paint/PaintLayout.h"
#include "screen_support.h"
#include "engine/Bitmap.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "states/Paint.h"

namespace {

void noAdverts(RuntimeOptions& o) { o.settings.set("enableAds", "false"); }

Paint& openPaint(AppHarness& app) {
  EXPECT_TRUE(app.startToMenu());
  EXPECT_TRUE(app.tapMenuGame("1", "paint"));
  EXPECT_TRUE(app.until([&] {
    auto* s = currentScreen<Paint>(app);
    return s && s->sendButton && s->board->visible();
  }));
  return *currentScreen<Paint>(app);
}

// Presses at the first point and moves through the others, one frame each, then lifts.
void stroke(AppHarness& app, const std::vector<std::array<double, 2>>& points) {
  std::vector<std::array<double, 2>> path(points.begin() + 1, points.end());
  drag(app, points.front()[0], points.front()[1], path);
}

engine::Point middleOf(const engine::DisplayObject& o) {
  auto b = o.getBounds(nullptr);
  return {b.x + b.width / 2, b.y + b.height / 2};
}

// The tool's press point inside the board (the tool buttons overlap its edge).
engine::Point insideOf(const engine::DisplayObject& o, const Paint& s) {
  auto b = o.getBounds(nullptr);
  return {std::max(b.x + b.width / 2, s.boardX + 2), std::max(b.y + 0.8 * b.height, s.boardY + 2)};
}

std::size_t segments(const Paint& s) {
  std::size_t n = 0;
  for (auto& layer : s.shapes) n += layer->numSegments();
  return n;
}

}  // namespace

TEST(PaintLayout, BoardAndShareCropForWideAndSquareStagesWithAndWithoutTheAdvertStrip) {
  struct Case {
    double W, H, A;
    double boardH, boardW, boardX, boardY;
    paintlayout::PixelRect crop;
  };
  const Case cases[] = {
      {2340, 1080, 108, 939.6, 1226.1, 556.9, 52.3, {668, 137, 1067, 827}},
      {2340, 1080, 1, 918.0, 1197.9, 571.0, 52.3, {-1, -1, -1, -1}},
      // On 4:3 the row of arrows and outline is narrowed about its middle to fit the width.
      {2048, 1536, 153, 1148.2, 1498.3, 229.1, 74.4, {-1, -1, -1, -1}},
      // A 1.4 stage counts as narrow: the board keeps to the left, only as far as the left
      // arrow stays on the stage.
      {1400, 1000, 1, 750.0, 978.7, 167.8, 48.4, {-1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H) + " A=" + std::to_string(c.A));
    const auto b = paintlayout::board(c.W, c.H, c.A);
    EXPECT_NEAR(b.height, c.boardH, 0.05);
    EXPECT_NEAR(b.width, c.boardW, 0.05);
    EXPECT_NEAR(b.x, c.boardX, 0.05);
    EXPECT_NEAR(b.y, c.boardY, 0.05);
    const auto r = paintlayout::shareCrop(b);
    if (c.crop.width > 0) {
      EXPECT_EQ(r.x, c.crop.x);
      EXPECT_EQ(r.y, c.crop.y);
      EXPECT_EQ(r.width, c.crop.width);
      EXPECT_EQ(r.height, c.crop.height);
    }
    // The crop lies inside the board.
    EXPECT_GE(r.x, b.x);
    EXPECT_LE(r.x + r.width, b.x + b.width + 1);
    EXPECT_LE(r.y + r.height, b.y + b.height + 1);
  }
}

// The picture arrows on both sides of the outline lie on the stage, and a board that fits is
// left as it was.
TEST(PaintLayout, TheArrowsAndTheOutlineFitTheStageWidth) {
  for (auto [W, H, A] : {std::array<double, 3>{1024, 768, 76}, {1280, 800, 80}, {1920, 1080, 108},
                         {2340, 1080, 108}, {2048, 1536, 153}, {1000, 1000, 1}}) {
    SCOPED_TRACE(std::to_string(W) + "x" + std::to_string(H));
    const auto b = paintlayout::board(W, H, A);
    const double left = paintlayout::outlineX(b, W) - paintlayout::arrowWidth(b, W);
    const double right = paintlayout::outlineX(b, W) + paintlayout::kOutlineWidth * b.width + paintlayout::arrowWidth(b, W);
    EXPECT_GE(left, -1e-6);
    EXPECT_LE(right, W + 1e-6);
    EXPECT_LE(b.scale, 1);
    if (W == 1920) {
      EXPECT_EQ(b.scale, 1);
    }
  }
}

TEST(PaintLayout, ACropOffTheSnapshotIsOpaqueWhiteThereAndNeverReadsOutside) {
  // A board whose crop reaches past the stage's right edge.
  const paintlayout::Board b{111.308594, 48.412326, 978.7014, 750};
  const auto r = paintlayout::shareCrop(b);
  ASSERT_GT(r.x + r.width, 1000);
  std::vector<std::uint32_t> px(1000u * 1000u, 0x00336699u);  // clear pixels, as a drawing may leave
  const engine::Bitmap shot = paintlayout::opaque(engine::Bitmap(1000, 1000, std::move(px)));
  const engine::Bitmap crop = paintlayout::cropOpaque(shot, r);
  ASSERT_EQ(crop.width(), r.width);
  ASSERT_EQ(crop.height(), r.height);
  EXPECT_EQ(crop.pixel(0, 0), 0xFF336699u);
  EXPECT_EQ(crop.pixel(999 - r.x, r.height - 1), 0xFF336699u);
  EXPECT_EQ(crop.pixel(1000 - r.x, 0), 0xFFFFFFFFu);
  EXPECT_EQ(crop.pixel(r.width - 1, r.height - 1), 0xFFFFFFFFu);
}

TEST(Paint, StrokesNeedAMoveOfMoreThanTheRadiusAndBothEndsStrictlyInsideTheBoard) {
  AppHarness app(1280, 800, noAdverts);
  Paint& s = openPaint(app);
  EXPECT_EQ(app.game().whichScreenMI, Game::PAINT);
  EXPECT_GE(s.whichImageNow, 0);
  EXPECT_LE(s.whichImageNow, 10);
  const double r = s.radius, x0 = s.boardX + 0.3 * s.boardW, y0 = s.boardY + 0.5 * s.boardH;
  ASSERT_DOUBLE_EQ(r, 12.8);
  ASSERT_EQ(s.shapes.size(), 1u);

  stroke(app, {{x0, y0}, {x0 + 0.9 * r, y0 + 0.9 * r}});
  EXPECT_EQ(segments(s), 0u) << "a move within the radius on both axes";
  stroke(app, {{x0, y0}, {x0 + 1.1 * r, y0}});
  EXPECT_EQ(segments(s), 1u);
  EXPECT_EQ(s.colorNow, Paint::kOpeningColour);

  // Out across the left edge (a point on the edge is outside), and back in: the move coming in
  // starts outside and draws nothing; the next one draws. Low on the board, below the pattern
  // buttons, so that the stroke starts on no tool.
  // Touches arrive as floats: whole-pixel edges let a finger lie exactly on them.
  s.boardX = std::floor(s.boardX);
  s.boardY = std::floor(s.boardY);
  s.boardH = std::floor(s.boardH);
  const double left = s.boardX, low = s.boardY + s.boardH - 2 * r;
  stroke(app, {{left + 3 * r, low}, {left + 1.5 * r, low}, {left, low}, {left - 2 * r, low}, {left + 2 * r, low},
               {left + 4 * r, low}});
  EXPECT_EQ(segments(s), 3u);
  const double bottom = s.boardY + s.boardH;
  stroke(app, {{x0, bottom - 2 * r}, {x0, bottom}});
  EXPECT_EQ(segments(s), 3u);
  // A stroke that begins outside starts at its first accepted point inside.
  stroke(app, {{x0, bottom + 3 * r}, {x0, bottom - r}, {x0, bottom - 3 * r}});
  EXPECT_EQ(segments(s), 4u);
  EXPECT_EQ(s.shapes.size(), 1u) << "no tool was pressed";

  // A long stroke that goes on redraws only the place of its newest segments.
  auto& engine = *app.runtime->engine;
  app.runtime->onPointerDown(0, static_cast<float>(x0 - 200), static_cast<float>(y0 - 150));
  app.frames(1);
  for (int i = 1; i <= 60; ++i) {
    app.runtime->onPointerMove(0, static_cast<float>(x0 - 200 + 7 * i), static_cast<float>(y0 - 150 + 5 * i));
    app.frames(1);
  }
  engine.drawToBitmap();
  app.runtime->onPointerMove(0, static_cast<float>(x0 + 240), static_cast<float>(y0 + 165));
  app.frames(1);
  engine.drawToBitmap();
  long long redrawn = 0;
  for (const auto& a : engine.redrawnAreas()) redrawn += a.area();
  EXPECT_GT(redrawn, 0);
  EXPECT_LT(redrawn, 1280 * 800 / 20);
  app.runtime->onPointerUp(0, static_cast<float>(x0 + 240), static_cast<float>(y0 + 165));
  app.frames(1);
}

TEST(Paint, EachToolPressOpensALayerAndADragFromThePressDrawsInTheToolsStyle) {
  AppHarness app(1280, 800, noAdverts);
  Paint& s = openPaint(app);
  ASSERT_EQ(s.colourButtons.size(), 8u);
  ASSERT_EQ(s.patternButtons.size(), 8u);
  // Yellow, pressed where it overlaps the board, and dragged down.
  const auto p = insideOf(*s.colourButtons[0], s);
  stroke(app, {{p.x, p.y}, {p.x, p.y + 30}, {p.x, p.y + 60}});
  ASSERT_EQ(s.shapes.size(), 2u);
  EXPECT_EQ(s.shapes.back()->numSegments(), 2u);
  EXPECT_EQ(s.colorNow, 0xFFF200u);
  EXPECT_TRUE(s.paintColors);

  // The eraser paints in the board's colour, white here.
  const auto e = insideOf(*s.eraser, s);
  app.tap(e.x, e.y);
  EXPECT_EQ(s.shapes.size(), 3u);
  EXPECT_EQ(s.colorNow, 0xFFFFFFu);

  // A pattern press: pattern mode, its event; a drag lays stamps, not segments.
  const auto q = middleOf(*s.patternButtons[3]);
  const double y = s.boardY + 0.5 * s.boardH;
  stroke(app, {{q.x, q.y}, {s.boardX + 100, y}, {s.boardX + 120, y}, {s.boardX + 140, y}});
  EXPECT_FALSE(s.paintColors);
  EXPECT_EQ(s.whichPaternNow, "patern4");
  EXPECT_EQ(app.count("PatenPaint", "patern4"), 1);
  EXPECT_EQ(s.shapes.back()->numSegments(), 0u);
  ASSERT_EQ(s.paintings.size(), 3u);
  EXPECT_DOUBLE_EQ(s.paintings[0]->width(), 3 * s.radius);
  EXPECT_NEAR(s.paintings[0]->x(), s.boardX + 100, 1e-3) << "its top-left corner at the finger";

  // Over the older stamps with another pattern: the one within the radius takes it and comes on
  // top; no stamp is laid where one was reached, one is where none was.
  const auto q2 = middleOf(*s.patternButtons[7]);
  stroke(app, {{q2.x, q2.y}, {s.boardX + 125, y + 5}, {s.boardX + 125, y + 40}});
  ASSERT_EQ(s.paintings.size(), 4u);
  EXPECT_EQ(s.paintings[1]->texture(), s.paintings[3]->texture());
  EXPECT_NE(s.paintings[0]->texture(), s.paintings[1]->texture());
  EXPECT_NE(s.paintings[2]->texture(), s.paintings[1]->texture()) << "16 px away: out of reach";
  EXPECT_EQ(s.backSpr->getChildIndex(s.paintings[1].get()), s.backSpr->numChildren() - 2);
}

TEST(Paint, ArrowsWrapOverTwentyPositionsAndSeventeenIsPictureZeroOnABlackBoard) {
  AppHarness app(1280, 800, noAdverts);
  Paint& s = openPaint(app);
  EXPECT_EQ(Paint::outlinePath(17), "GeneralAssets/paint/paintBoard0.png");
  EXPECT_EQ(Paint::outlinePath(19), "GeneralAssets/paint/paintBoard19.png");

  auto arrive = [&] {
    const auto* before = s.imageTextureNow.get();
    return app.until([&] { return s.imageTextureNow.get() != before; });
  };
  s.whichImageNow = 19;
  app.tap(*s.nextArrow);
  EXPECT_EQ(s.whichImageNow, 0);
  app.tap(*s.previousArrow);
  EXPECT_EQ(s.whichImageNow, 19);
  ASSERT_TRUE(arrive());

  // A stroke and a stamp, then a change of picture: both go, the mode stays.
  const double y = s.boardY + 0.5 * s.boardH;
  stroke(app, {{s.boardX + 100, y}, {s.boardX + 140, y}});
  const auto q = middleOf(*s.patternButtons[0]);
  stroke(app, {{q.x, q.y}, {s.boardX + 200, y}});
  ASSERT_EQ(s.paintings.size(), 1u);
  s.whichImageNow = 16;
  app.tap(*s.nextArrow);
  EXPECT_EQ(s.whichImageNow, 17);
  EXPECT_EQ(s.board->color(), 0x000000u) << "black at the tap";
  ASSERT_TRUE(arrive());
  EXPECT_TRUE(s.paintings.empty());
  ASSERT_EQ(s.shapes.size(), 1u);
  EXPECT_EQ(s.shapes[0]->numSegments(), 0u);
  EXPECT_FALSE(s.paintColors);
  EXPECT_EQ(s.colorNow, Paint::kOpeningColour);
  const auto e = insideOf(*s.eraser, s);
  app.tap(e.x, e.y);
  EXPECT_EQ(s.colorNow, 0x000000u);
  app.tap(*s.previousArrow);
  EXPECT_EQ(s.whichImageNow, 16);
  EXPECT_EQ(s.board->color(), 0xFFFFFFu);
}

TEST(Paint, APalettePickReadsTheStageAndAfterPatternModeNewLayersKeepThePickedColour) {
  AssetOverlay assets;
  std::vector<std::uint32_t> yellow(64u * 24u, 0xFFFFF200u);
  const auto png = engine::Bitmap(64, 24, std::move(yellow)).encodePng();
  assets.write("stickerBook/colorPallete.png", std::string(png.begin(), png.end()));
  AppHarness app(1280, 800, [&](RuntimeOptions& o) {
    noAdverts(o);
    o.assets = assets.root();
  });
  Paint& s = openPaint(app);
  const auto q = middleOf(*s.patternButtons[0]);
  app.tap(q.x, q.y);
  ASSERT_FALSE(s.paintColors);

  app.tap(*s.palleteButton);
  EXPECT_EQ(app.count("paintPallete", "OpenPalleteFirst"), 1);
  ASSERT_TRUE(app.until([&] { return s.pallete != nullptr; }));
  // 0.98 of the board's width, and its height lowered to a ratio of at least 2.4.
  EXPECT_NEAR(s.pallete->width(), std::trunc(0.98 * s.boardW), 1e-6);
  EXPECT_GE(s.pallete->width() / s.pallete->height(), 2.4);
  EXPECT_LT(s.pallete->width() / (s.pallete->height() + 1), 2.4);
  EXPECT_TRUE(s.pallete->visible());

  const std::size_t layers = s.shapes.size();
  app.tap(middleOf(*s.pallete).x, middleOf(*s.pallete).y);
  EXPECT_EQ(s.colorNow, 0xFFF200u);
  EXPECT_EQ(app.count("paint Color Choose", "16773632"), 1);
  EXPECT_EQ(app.count("paint Color Choose" + app.game().analyticsRandomNumber, "16773632"), 1);
  EXPECT_FALSE(s.pallete->visible());
  EXPECT_FALSE(s.closePallete->visible());
  EXPECT_TRUE(s.paintColors);
  EXPECT_TRUE(s.cameFromCheckColor);
  EXPECT_EQ(s.shapes.size(), layers + 1);

  // A picture change opens its fresh layer in the picked colour.
  app.tap(*s.nextArrow);
  ASSERT_TRUE(app.until([&] { return s.shapes.size() == 1; }));
  EXPECT_EQ(s.colorNow, 0xFFF200u);

  // The palette button shows and hides the loaded palette; the close button hides it.
  app.tap(*s.palleteButton);
  EXPECT_TRUE(s.pallete->visible());
  app.tap(*s.palleteButton);
  EXPECT_FALSE(s.pallete->visible());
  app.tap(*s.palleteButton);
  app.tap(*s.closePallete);
  EXPECT_FALSE(s.pallete->visible());
  EXPECT_EQ(app.count("paintPallete", "OpenPalleteFirst"), 1);
}

TEST(Paint, TheSixthSendPressSharesTheCropAndTheButtonRestsFor722Frames) {
  AppHarness app(1280, 800, noAdverts);
  const auto menuPictures = [&] {
    EXPECT_TRUE(app.startToMenu());
    return app.livePictures();
  }();
  Paint& s = openPaint(app);
  const double y = s.boardY + 0.5 * s.boardH;

  app.tap(*s.sendButton);
  ASSERT_EQ(app.game().dialogs().open().size(), 1u) << "the parents' alert";
  // A drag that begins on the alert never paints the board below it.
  stroke(app, {{s.boardX + 300, y}, {s.boardX + 400, y}, {s.boardX + 500, y}});
  EXPECT_EQ(segments(s), 0u);
  app.back();
  ASSERT_TRUE(app.game().dialogs().open().empty());
  stroke(app, {{s.boardX + 300, y}, {s.boardX + 400, y}});
  EXPECT_EQ(segments(s), 1u);

  for (int press = 2; press <= 5; ++press) app.tap(*s.sendButton);
  EXPECT_EQ(s.counterShare, 5);
  EXPECT_FALSE(s.sharedPaint);
  EXPECT_EQ(app.count("SharePaint"), 0);
  EXPECT_TRUE(app.game().firstTimeShare);
  app.tap(*s.sendButton);
  EXPECT_EQ(app.count("SharePaint", "PaintClickShare5Times"), 1);
  EXPECT_EQ(app.count("Paint", "Press On Send"), 1);
  EXPECT_FALSE(app.game().firstTimeShare);
  EXPECT_TRUE(app.game().dialogs().open().empty()) << "the sixth press shows no alert";
  ASSERT_TRUE(s.sharedPaint);
  EXPECT_FALSE(s.sendButton->enabled());
  const auto crop = paintlayout::shareCrop({s.boardX, s.boardY, s.boardW, s.boardH});
  EXPECT_EQ(s.resultFinal.width(), crop.width);
  EXPECT_EQ(s.resultFinal.height(), crop.height);
  EXPECT_EQ(s.result.width(), 1280);
  // The crop is the snapshot's rectangle, with the stroke in it.
  const int sx = static_cast<int>(s.boardX + 350), sy = static_cast<int>(y);
  EXPECT_EQ(s.resultFinal.pixel(sx - crop.x, sy - crop.y), s.result.pixel(sx, sy));
  EXPECT_EQ(s.resultFinal.pixel(0, 0), s.result.pixel(crop.x, crop.y));
  EXPECT_NE(s.resultFinal.rgb(sx - crop.x, sy - crop.y), 0xFFFFFFu);

  // Taps while the button rests are not counted; it comes back on the 722nd frame.
  int rested = 0;
  for (int tap = 0; tap < 10; ++tap, rested += 2) app.tap(*s.sendButton);
  EXPECT_EQ(s.counterShare, 0);
  EXPECT_TRUE(app.game().dialogs().open().empty());
  while (!s.sendButton->enabled() && rested < 800) {
    app.frames(1);
    ++rested;
  }
  EXPECT_EQ(rested, 721) << "enabled by the 722nd update, the one of the share's own frame included";
  ASSERT_TRUE(app.until([&] { return app.count("share") == 1; }));
  EXPECT_TRUE(std::filesystem::exists(app.storage() / "shares" / "share-0001.png"));

  // The first press after the rest shows the alert again; the sixth shares again.
  app.tap(*s.sendButton);
  EXPECT_EQ(app.game().dialogs().open().size(), 1u);
  app.back();
  for (int press = 2; press <= 6; ++press) app.tap(*s.sendButton);
  ASSERT_TRUE(app.until([&] { return app.count("share") == 2; }));
  EXPECT_FALSE(s.sendButton->enabled());

  // Left while the button rests: the next visit starts enabled, counting from 0.
  app.back();
  ASSERT_TRUE(backOnMenuAndSettled(app));
  EXPECT_EQ(app.livePictures(), menuPictures) << "what the screen loaded went with it";
  Paint& again = openPaint(app);
  EXPECT_EQ(again.counterShare, 0);
  EXPECT_TRUE(again.sendButton->enabled());
  EXPECT_EQ(app.count("share"), 2) << "one report a share";
}
