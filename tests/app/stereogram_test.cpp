// The stereogram viewer: thumbnails, pictures fetched from a loopback server, the home button
// and the back key, and what a child sees when the network fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Objects/Dialogs.h"
#include "Objects/Utils.h"
#include "engine/Bitmap.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Texture.h"
#include "platform/Log.h"
#include "services_support.h"
#include "states/Stereogram.h"
#include "support/DeclaredPicture.h"
#include "support/LoopbackHttpServer.h"

using namespace servicetest;
using testsupport::LoopbackHttpServer;

namespace {

// A one-colour PNG, small enough that its size tells which picture arrived.
std::string png(int w, int h, std::uint32_t argb) {
  auto bytes = engine::Bitmap(w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w * h), argb)).encodePng();
  return std::string(bytes.begin(), bytes.end());
}

// `delayMs` holds the answer back, which lets a test act while the download is still under way.
LoopbackHttpServer::Answer picture(int w, int h, int delayMs = 0) {
  return {200, png(w, h, 0xFF3366CC), delayMs, "image/png"};
}

// Every picture link points at the server as "/n.png". Headless frames wait for a picture under
// way unless `waits` is false, for what shows while a slow one comes.
std::unique_ptr<AppHarness> viewerApp(LoopbackHttpServer& server, int w = 1024, int h = 768, bool waits = true) {
  // The links are put in the options so that they are in place when the app starts. The lambda
  // refers to `server`, which the tests declare first so that it outlives the app.
  return std::make_unique<AppHarness>(w, h, [&server, waits](RuntimeOptions& o) {
    for (int n = 1; n <= 9; ++n) o.settings.set("stereogram." + std::to_string(n), server.base() + std::to_string(n) + ".png");
    o.waitForWebPictures = waits;
  });
}

// Null whenever another screen, or the menu, is current.
Stereogram* viewer(AppHarness& app) { return dynamic_cast<Stereogram*>(app.game().current_state); }

// Goes in through the menu as a child would, then waits until all nine thumbnails exist, so
// callers can index them at once.
Stereogram& openViewer(AppHarness& app) {
  EXPECT_TRUE(app.tapMenuGame("4", "stereogram"));
  EXPECT_TRUE(app.until([&] { return viewer(app) && viewer(app)->buttons.size() == 9; }));
  return *viewer(app);
}

// `n` counts from 1 like the links and events. Zero or a number past the last button makes at()
// throw rather than return a wrong button.
engine::Button& thumbnail(Stereogram& s, int n) { return *s.buttons.at(static_cast<std::size_t>(n - 1)); }

// Compares with exactly 1, so a fade that stopped just short of the end does not pass as restored.
bool gridAtFullOpacity(Stereogram& s) {
  for (auto& b : s.buttons)
    if (b->alpha() != 1) return false;
  return s.lab->alpha() == 1;
}

bool pictureShown(Stereogram& s) { return s.stereoImageVisible(); }

// Matches the start of the request line, method included. The space after the path keeps a longer
// path with the same beginning from being counted.
int requestsFor(LoopbackHttpServer& server, const std::string& path) {
  int n = 0;
  for (const auto& r : server.requests())
    if (r.rfind("GET " + path + " ", 0) == 0) ++n;
  return n;
}

}  // namespace

TEST(Stereogram, ATappedThumbnailIsFetchedAndFillsTheStageAndHomeAndBackCloseIt) {
  LoopbackHttpServer server;
  server.set("/5.png", picture(8, 6));
  server.set("/2.png", picture(12, 4, 800));
  // Frames must not wait for the download here, or the fade during the 800 ms of picture 2 could
  // not be seen.
  auto app = viewerApp(server, 1024, 768, false);
  Stereogram& s = openViewer(*app);
  Game& game = app->game();
  EXPECT_EQ(game.whichScreenMI, Game::STEREOGRAM);
  EXPECT_EQ(thumbnail(s, 5).name(), "5");

  app->tap(thumbnail(s, 5));
  EXPECT_EQ(app->count("stereogram", "5"), 1);
  ASSERT_TRUE(untilWall(*app, [&] { return pictureShown(s); }));
  EXPECT_EQ(requestsFor(server, "/5.png"), 1);
  // The picture is only 8 x 6, so bounds equal to the stage show that it is stretched. The texture
  // keeps its own width, which tells which picture arrived.
  auto bounds = s.stereoImage->getBounds(nullptr);
  EXPECT_EQ(bounds.x, 0);
  EXPECT_EQ(bounds.y, 0);
  EXPECT_EQ(bounds.width, game.stageW);
  EXPECT_EQ(bounds.height, game.stageH);
  EXPECT_EQ(s.imgTxture->width(), 8);
  EXPECT_TRUE(s.stereoImage->touchable());
  EXPECT_TRUE(gridAtFullOpacity(s)) << "restored behind the picture";
  // The picture takes the touches over the grid.
  app->tap(thumbnail(s, 1));
  // The count stays at 1 from the first tap: a tap that reached the grid would have logged another
  // event.
  EXPECT_EQ(app->count("stereogram"), 1);

  // Back hides it and stays; a second thumbnail reuses the one full-stage image.
  app->back();
  EXPECT_EQ(game.whichScreenMI, Game::STEREOGRAM);
  EXPECT_FALSE(pictureShown(s));
  // Held weakly so that the test does not itself keep the old texture alive. The image is held
  // strongly, to compare it with the one in use later.
  std::weak_ptr<engine::Texture> first = s.imgTxture;
  auto image = s.stereoImage;
  app->tap(thumbnail(s, 2));
  app->frames(5);
  EXPECT_LT(thumbnail(s, 2).alpha(), 1) << "the grid fades while the picture comes";
  EXPECT_LT(s.lab->alpha(), 1);
  ASSERT_TRUE(untilWall(*app, [&] { return pictureShown(s); }));
  EXPECT_EQ(s.stereoImage, image);
  EXPECT_TRUE(first.expired()) << "the first picture is released";
  EXPECT_EQ(s.imgTxture->width(), 12);
  bounds = s.stereoImage->getBounds(nullptr);
  EXPECT_EQ(bounds.width, game.stageW);
  EXPECT_EQ(bounds.height, game.stageH);

  // Home hides it and stays with the grid at full opacity; then the back key leaves.
  app->tap(*game.home);
  EXPECT_EQ(game.whichScreenMI, Game::STEREOGRAM);
  EXPECT_FALSE(pictureShown(s));
  EXPECT_TRUE(gridAtFullOpacity(s));
  app->back();
  EXPECT_EQ(game.whichScreenMI, 0);
  EXPECT_EQ(game.current_state, nullptr);
}

TEST(Stereogram, OfTwoQuickTapsOnlyTheSecondPictureShowsAndTheFadeStartsAgain) {
  LoopbackHttpServer server;
  // The 600 ms delay makes the first answer arrive after the second picture is up, the order in
  // which a late result could replace the right one.
  server.set("/3.png", picture(10, 10, 600));
  server.set("/7.png", picture(14, 8));
  auto app = viewerApp(server, 1024, 768, false);
  Stereogram& s = openViewer(*app);
  app->tap(thumbnail(s, 3));
  app->frames(40);
  // The fade value starts at 1 and drops by kFadeStep each frame, so 40 frames take off 40 steps.
  // Three steps of tolerance cover the frames that a tap itself uses.
  EXPECT_NEAR(s.interval, 1 - 40 * Stereogram::kFadeStep, 3 * Stereogram::kFadeStep);
  app->tap(thumbnail(s, 7));
  EXPECT_NEAR(s.interval, 1, 3 * Stereogram::kFadeStep);
  ASSERT_TRUE(untilWall(*app, [&] { return pictureShown(s); }));
  // Proves that the first download was really asked for; without it the test would also pass if
  // picture 3 had never been fetched.
  EXPECT_TRUE(untilWall(*app, [&] { return requestsFor(server, "/3.png") == 1; }));
  // Well past the first answer: still the second picture.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(900);
  while (std::chrono::steady_clock::now() < until) app->frames(1);
  // A width of 10 would mean that the late answer had replaced the second picture.
  EXPECT_EQ(s.imgTxture->width(), 14);
  EXPECT_EQ(app->count("stereogram", "3"), 1);
  EXPECT_EQ(app->count("stereogram", "7"), 1);
}

// Two landscape stages and a portrait one are laid out, covering both a grid at its full size and
// one that has to be narrowed.
TEST(Stereogram, TheGridAndTheInstructionsAreCentredOnOneLineAt045H) {
  LoopbackHttpServer server;
  for (auto [w, h] : {std::pair{1024, 768}, std::pair{1280, 800}, std::pair{800, 1280}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    auto app = viewerApp(server, w, h);
    Stereogram& s = openViewer(*app);
    const auto first = thumbnail(s, 1).getBounds(nullptr), last = thumbnail(s, 9).getBounds(nullptr);
    const auto lab = s.lab->getBounds(nullptr);
    // The grid's middle lies halfway between the top of the first thumbnail and the bottom of the
    // ninth. On a stage 768 high that is 0.45 * 768 = 345.6, give or take half a pixel.
    EXPECT_NEAR((first.y + last.y + last.height) / 2, 0.45 * h, 0.5);
    EXPECT_NEAR(lab.y + lab.height / 2, 0.45 * h, 0.5);
    EXPECT_DOUBLE_EQ(lab.x, 0.02 * w);
    // The size a thumbnail would have with room to spare: a box of 23% of the width by 27% of the
    // height, with the thumbnail's width-to-height ratio.
    const auto size = app->game().utils->calcProportion(0.23 * w, 0.27 * h, 1.3191489);
    // Where the grid would run past the stage's edge it is narrowed to the room left.
    if (w == 1280) {
      EXPECT_DOUBLE_EQ(first.width, size[0]);
      EXPECT_DOUBLE_EQ(first.height, size[1]);
    } else {
      EXPECT_LT(first.width, size[0]);
      // Narrowing scales both sides, so the pictures are not distorted.
      EXPECT_NEAR(first.width / first.height, static_cast<double>(size[0]) / size[1], 1e-9);
    }
    // The small allowance absorbs rounding where the grid exactly touches the instructions or the
    // stage's edge.
    EXPECT_GE(first.x, lab.x + lab.width - 1e-6);
    EXPECT_LE(last.x + last.width, w + 1e-6);
    // The grid stands in the middle of what the instructions leave free.
    EXPECT_NEAR(first.x - (lab.x + lab.width), w - (last.x + last.width), 0.5);
    // Neither the text nor the background tiles may take touches meant for the buttons.
    EXPECT_FALSE(s.lab->touchable());
    for (auto& tile : s.backs) EXPECT_FALSE(tile->touchable());
    EXPECT_EQ(s.backs.size(), 16u);
  }
}

TEST(Stereogram, AFailedDownloadAlertsOnceAndGivesTheGridBack) {
  LoopbackHttpServer server;
  // The download itself succeeds with status 200, so this case fails only when the bytes are
  // decoded, which is reported as -1 rather than as a status.
  server.set("/6.png", {200, "<html>not a picture</html>", 0, "text/html"});
  struct Case {
    const char* what;
    std::string link;
    const char* event;
  } cases[] = {
      {"connection refused", "http://127.0.0.1:9/4.png", "Error7"},
      {"not found", server.base() + "missing.png", "Error404"},
      {"not a picture", server.base() + "6.png", "Error-1"},
      {"no such file", "file:///nonexistent-nitzi/4.png", "Error37"},
      {"no such picture in the asset folder", "file://{assets}/stereogram/40.png", "Error37"},
  };
  server.set("/1.png", picture(6, 6));
  // Each case starts its own app, so the event counts begin at zero and can be compared with exact
  // numbers.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto app = viewerApp(server);
    Stereogram& s = openViewer(*app);
    Game& game = app->game();
    // Changed after the viewer has opened: the link is looked up when the thumbnail is tapped, not
    // when the grid is built.
    game.runtime().settings.set("stereogram.4", c.link);
    app->tap(thumbnail(s, 4));
    ASSERT_TRUE(untilWall(*app, [&] { return app->count("load Image By Url Failed") > 0; }));
    // Gives a repeated alert or event time to appear before the counts are checked.
    app->frames(30);
    EXPECT_EQ(app->count("load Image By Url Failed"), 1);
    EXPECT_EQ(app->count("load Image By Url Failed", c.event), 1);
    ASSERT_EQ(game.dialogs().open().size(), 1u);
    EXPECT_EQ(game.dialogs().open()[0].title, "Connection error");
    EXPECT_FALSE(s.hideButtons);
    EXPECT_TRUE(gridAtFullOpacity(s));
    EXPECT_FALSE(pictureShown(s));
    // The viewer must still work once the alert is closed: picture 1 loads, and the two taps have
    // logged two events.
    ASSERT_TRUE(game.dialogs().choose(0));
    app->tap(thumbnail(s, 1));
    ASSERT_TRUE(untilWall(*app, [&] { return pictureShown(s); }));
    EXPECT_EQ(app->count("stereogram"), 2);
  }
}

// A few dozen bytes that declare 30000 x 30000 pixels (3.6 GB decoded): refused from the header,
// so the app's largest allocation stays what it was at the menu.
TEST(Stereogram, APictureDeclaringAHugeSizeFailsLikeAFailedLinkWithoutItsMemory) {
  testsupport::SdlAllocationWatch watch;
  LoopbackHttpServer server;
  const auto huge = testsupport::pngDeclaring(30000, 30000);
  server.set("/4.png", {200, std::string(huge.begin(), huge.end()), 0, "image/png"});
  server.set("/1.png", picture(6, 6));
  auto app = viewerApp(server);
  Stereogram& s = openViewer(*app);
  Game& game = app->game();
  const std::size_t atMenu = watch.largest();
  // Everything up to here, with the viewer already open, counts as the baseline. From now on the
  // watch sees only the failing picture.
  watch.reset();
  std::vector<std::string> lines;
  platform::setLogSink([&](const std::string& l) { lines.push_back(l); });
  app->tap(thumbnail(s, 4));
  // The result is kept and asserted only after the sink is removed. A failing ASSERT returns at
  // once and would leave the sink referring to `lines` after it is gone.
  const bool failed = untilWall(*app, [&] { return app->count("load Image By Url Failed") > 0; });
  app->frames(30);
  platform::setLogSink({});
  ASSERT_TRUE(failed);
  EXPECT_EQ(app->count("load Image By Url Failed", "Error-1"), 1);
  int sizeLines = 0;
  // Adds one for each line that names the size, so the refusal must be logged exactly once.
  for (const auto& l : lines) sizeLines += l.find("30000x30000") != std::string::npos;
  EXPECT_EQ(sizeLines, 1);
  // The limit is 64 MiB or the baseline, whichever is larger, so ordinary small allocations cannot
  // fail the test while the 3.6 GB of decoded pixels would.
  EXPECT_LT(watch.largest(), std::max(atMenu, std::size_t(64) << 20)) << "at the menu: " << atMenu;
  ASSERT_EQ(game.dialogs().open().size(), 1u);
  EXPECT_EQ(game.dialogs().open()[0].title, "Connection error");
  EXPECT_TRUE(gridAtFullOpacity(s));
  EXPECT_FALSE(pictureShown(s));
  ASSERT_TRUE(game.dialogs().choose(0));
  app->tap(thumbnail(s, 1));
  EXPECT_TRUE(untilWall(*app, [&] { return pictureShown(s); }));
}

TEST(Stereogram, LeavingBeforeASlowDownloadFailsRaisesNoAlertOnTheMenu) {
  LoopbackHttpServer server;
  // Half a second is left to reach the menu before the error comes back.
  server.set("/8.png", {503, "busy", 500, "text/plain"});
  auto app = viewerApp(server, 1024, 768, false);
  Stereogram& s = openViewer(*app);
  Game& game = app->game();
  app->tap(thumbnail(s, 8));
  // No picture is showing yet, so home leaves the viewer at once instead of closing a picture.
  app->tap(*game.home);
  EXPECT_EQ(game.whichScreenMI, 0);
  // The failure is still logged after leaving; only the alert is held back. Waiting for the event
  // ensures that the failure has happened before the dialogs are checked.
  ASSERT_TRUE(untilWall(*app, [&] { return app->count("load Image By Url Failed") > 0; }));
  app->frames(5);
  EXPECT_EQ(app->count("load Image By Url Failed", "Error503"), 1);
  EXPECT_TRUE(game.dialogs().open().empty());
}

// Out of the box the links lead to the pictures in the asset folder: picture 5 shows on a
// machine without a network, on the next frame, as the generator drew it.
TEST(Stereogram, WithTheDefaultLinksPictureFiveComesFromTheAssetFolder) {
  // The file is decoded separately from the viewer, giving the size and, further down, the pixels
  // that the shown picture must match.
  std::ifstream in(std::string(NITZI_ASSETS_DIR) + "/stereogram/5.png", std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto five = engine::Texture::decode(bytes);
  ASSERT_TRUE(five);
  engine::Bitmap grid, shot;
  {
    // Built without viewerApp(), which would replace the default links with those of the loopback
    // server.
    AppHarness app(1024, 768);
    Stereogram& s = openViewer(app);
    EXPECT_EQ(app.game().runtime().settings.get("stereogram.5").rfind("file://", 0), 0u);
    // Taken before the tap, for the comparison that shows the later shot is not just the grid
    // again.
    grid = app.runtime->engine->drawToBitmap();
    app.tap(thumbnail(s, 5));
    app.frames(1);
    ASSERT_TRUE(pictureShown(s));
    EXPECT_EQ(app.count("load Image By Url Failed"), 0);
    EXPECT_TRUE(app.game().dialogs().open().empty());
    const auto bounds = s.stereoImage->getBounds(nullptr);
    EXPECT_EQ(bounds.width, app.game().stageW);
    EXPECT_EQ(bounds.height, app.game().stageH);
    EXPECT_EQ(s.imgTxture->width(), five->width);
    EXPECT_EQ(s.imgTxture->height(), five->height);
    shot = app.runtime->engine->drawToBitmap();
  }
  // Over the stage, as that picture given to the viewer directly looks.
  AppHarness direct(1024, 768);
  Stereogram& d = openViewer(direct);
  // Hands the texture straight to the viewer, passing by link and download. It moves the decoded
  // picture out of `five`, so the size checks had to come first.
  d.setTheImage(engine::Texture::fromDecoded(std::move(*five)));
  const engine::Bitmap expected = direct.runtime->engine->drawToBitmap();
  // Every third pixel is compared: 167 rows of 308, or 51436 samples. None may differ from the
  // expected picture, and more than half must differ from the grid; otherwise two shots that both
  // missed the picture would match each other and pass.
  int differing = 0, fromGrid = 0, all = 0;
  for (int y = 100; y < 600; y += 3)
    for (int x = 100; x < 1024; x += 3, ++all) {
      differing += shot.rgb(x, y) != expected.rgb(x, y);
      fromGrid += shot.rgb(x, y) != grid.rgb(x, y);
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(fromGrid, all / 2);
}
