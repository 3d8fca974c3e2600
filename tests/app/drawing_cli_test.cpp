// Headless runs of the executable that open the colour trails, connect the dots and the painting
// board from the menu and play them by touch. Where to touch is read from the same layout run in
// this process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "AppHarness.h"
#include "cli_support.h"
#include "engine/Bitmap.h"
#include "engine/Texture.h"
#include "states/ConnectTheDots.h"
#include "states/Paint.h"
#include "Objects/paint/PaintLayout.h"

namespace fs = std::filesystem;

namespace {

// Runs the executable with a written touch script and checks its screenshots, stored files and
// event log. A script is built from lines made by at, each holding a frame number, an action and a
// place. Menu places come from menuRoute, and for the dots and the painting board an AppHarness of
// the same 1280 by 800 size is opened first to read the layout. The run function then plays the
// script with adverts off. The frame numbers carry the timing: a screenshot has to fall between
// the step that makes its picture and the step that changes it.
struct Point {
  int x, y;
};
// Fractions are cut off, not rounded: 412.9 becomes 412. Script lines carry whole pixels.
Point place(double x, double y) { return {static_cast<int>(x), static_cast<int>(y)}; }

// at(60, "tap", {640, 400}) gives "60 tap 640 400" and a line end, so calls can be joined directly
// into a script.
std::string at(long frame, const char* what, Point p) {
  return std::to_string(frame) + " " + what + " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}

class DrawingCli : public clisupport::RunFolderTest {
 protected:
  // The frame count must lie beyond the last frame named in the script, or the final actions are
  // not reached.
  bool run(const std::string& script, long frames) { return runScript(script, "--set enableAds=false", frames); }
};

}  // namespace

TEST_F(DrawingCli, ALongTrailsDragStoresTheHintsVisitCount) {
  const auto menu = clisupport::menuRoute(1280, 800, "2", "imagination");
  std::string script = at(60, "tap", place(menu.ageX, menu.ageY)) + at(80, "tap", place(menu.gameX, menu.gameY)) +
                       at(200, "down", {300, 300});
  // One move a frame, 18 pixels to the right, with y switching between 340 and 300: the first goes
  // to (318, 340) and the last to (1020, 300), where the finger is lifted.
  for (int i = 1; i <= 40; ++i) script += at(200 + i, "move", {300 + 18 * i, 300 + (i % 2) * 40});
  script += at(241, "up", {1020, 300}) + "300 screenshot " + path("trails.png") + "\n";
  ASSERT_TRUE(run(script, 310)) << output_;
  EXPECT_TRUE(fs::exists(dir_ / "storage" / "colorsParticlesFirstTIme")) << output_;
  // The stamps lie over the frame along the drag.
  engine::Bitmap b = screenshot("trails.png");
  ASSERT_EQ(b.width(), 1280);
  int differing = 0;
  // Compares 68 columns, each at a row inside the zigzag and at a row far below it. More than 20
  // must differ, so gaps between the stamps are allowed.
  for (int x = 320; x < 1000; x += 10) differing += b.rgb(x, 312) != b.rgb(x, 600);
  EXPECT_GT(differing, 20);
}

TEST_F(DrawingCli, PictureOneDrawnFromTheTableShowsItsLinesSlidesAwayAndPictureTwoFollows) {
  const auto menu = clisupport::menuRoute(1280, 800, "2", "connectTheDots");
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  app.game().changeState(Game::CONNECTTHEDOTS);
  // The ten dots are needed before their centres can be read; the state can be current before they
  // are laid out.
  ASSERT_TRUE(app.until([&] {
    auto* s = dynamic_cast<ConnectTheDots*>(app.game().current_state);
    return s && s->dotsImages.size() == 10;
  }));
  auto& dots = dynamic_cast<ConnectTheDots&>(*app.game().current_state);
  auto centre = [&](int k) {
    const auto& r = dots.dotsImages[static_cast<std::size_t>(k)];
    return Point{static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2)};
  };
  const Point a = centre(1), b = centre(2);
  const Point mid{(a.x + b.x) / 2, (a.y + b.y) / 2};

  std::string script = at(60, "tap", place(menu.ageX, menu.ageY)) + at(80, "tap", place(menu.gameX, menu.gameY)) +
                       at(200, "down", centre(0));
  // One dot a frame, reaching dot 8 on frame 208. The screenshot on 209 comes before the last dot
  // on 210, so the picture is still unfinished and its lines are in view.
  for (int k = 1; k <= 8; ++k) script += at(200 + k, "move", centre(k));
  script += "209 screenshot " + path("lines.png") + "\n";
  script += at(210, "move", centre(9)) + at(211, "up", centre(9));
  // Nearly 500 frames after the last dot, which leaves time for picture 1 to slide away and
  // picture 2 to arrive.
  script += "700 screenshot " + path("next.png") + "\n";
  ASSERT_TRUE(run(script, 710)) << output_;
  engine::Bitmap lines = screenshot("lines.png"), next = screenshot("next.png");
  ASSERT_EQ(lines.width(), 1280);
  ASSERT_EQ(next.width(), 1280);
  // The fixed segment between dots 1 and 2 shows through the picture.
  EXPECT_EQ(lines.rgb(mid.x, mid.y), 0x000000u);
  // Later the line is gone, the ground is white again and picture 2's first dot is in view.
  EXPECT_EQ(next.rgb(mid.x, mid.y), 0xFFFFFFu);
  const auto& first = dots.allImagesDots[1][0][0];
  // The harness still shows picture 1, so the first dot of picture 2 is worked out from the table:
  // its coordinates are fractions of the picture size, added to the picture's start.
  const int px = static_cast<int>(dots.startX + first.x * dots.imageW), py = static_cast<int>(dots.startY + first.y * dots.imageH);
  EXPECT_EQ(next.rgb(px, py), 0xFFFFFFu);
  int ring = 0;
  // Reads 25 pixels in a row across the dot and counts the dark ones by their lowest colour byte.
  // At least two must be below 0x60.
  for (int dx = -12; dx <= 12; ++dx) ring += (next.rgb(px + dx, py) & 0xFF) < 0x60;
  EXPECT_GT(ring, 1) << "the dark ring around the white dot";
}

TEST_F(DrawingCli, APaintingSentOnTheSixthPressLandsCroppedInTheSharesFolder) {
  const auto menu = clisupport::menuRoute(1280, 800, "1", "paint");
  // Adverts are off here as in the scripted run, so both work with the same setting.
  AppHarness app(1280, 800, [](RuntimeOptions& o) { o.settings.set("enableAds", "false"); });
  ASSERT_TRUE(app.startToMenu());
  app.game().changeState(Game::PAINT);
  ASSERT_TRUE(app.until([&] {
    auto* s = dynamic_cast<Paint*>(app.game().current_state);
    return s && s->sendButton;
  }));
  auto& paint = dynamic_cast<Paint&>(*app.game().current_state);
  const auto b = paint.sendButton->getBounds(nullptr);
  const Point send = place(b.x + b.width / 2, b.y + b.height / 2);
  const auto board = paintlayout::Board{paint.boardX, paint.boardY, paint.boardW, paint.boardH};
  const auto crop = paintlayout::shareCrop(board);
  const int y = static_cast<int>(paint.boardY + 0.5 * paint.boardH);

  std::string script = at(60, "tap", place(menu.ageX, menu.ageY)) + at(80, "tap", place(menu.gameX, menu.gameY)) +
                       at(200, "down", place(paint.boardX + 200, y));
  // The stroke runs along the middle row of the board from 200 to 600 pixels past its left edge,
  // in steps of 20.
  for (int i = 1; i <= 20; ++i) script += at(200 + i, "move", place(paint.boardX + 200 + 20 * i, y));
  script += at(221, "up", place(paint.boardX + 600, y));
  // The first press is followed by the back key on frame 234. Presses 2 to 6 then come four frames
  // apart, on frames 244 to 260.
  script += at(230, "tap", send) + "234 key back\n";
  for (int press = 2; press <= 6; ++press) script += at(236 + 4 * press, "tap", send);
  ASSERT_TRUE(run(script, 300)) << output_;

  const auto shot = dir_ / "storage" / "shares" / "share-0001.png";
  ASSERT_TRUE(clisupport::isPng(shot)) << output_;
  engine::Bitmap picture = screenshot("storage/shares/share-0001.png");
  EXPECT_EQ(picture.width(), crop.width);
  EXPECT_EQ(picture.height(), crop.height);
  // The stroke, light blue over the white board, crosses the picture.
  const std::uint32_t stroke = picture.rgb(static_cast<int>(paint.boardX) + 400 - crop.x, y - crop.y);
  // Blue must exceed red. Untouched white board has both equal and would fail.
  EXPECT_GT(stroke & 0xFF, (stroke >> 16) & 0xFF) << std::hex << stroke;
  const std::string log = clisupport::fileText(dir_ / "storage" / "analytics.jsonl");
  // The quotes are part of the search, so "Paint" is not satisfied by the end of "SharePaint".
  for (const char* event : {"\"SharePaint\"", "\"Paint\"", "\"share\""})
    EXPECT_NE(log.find(event), std::string::npos) << event;
  EXPECT_NE(log.find("share:complete"), std::string::npos);
}
