// Headless runs of the executable that open the stereogram viewer and the relaxing bubbles from
// the menu by touch. Where to touch is read from the same layout run in this process.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "AppHarness.h"
#include "cli_menu.h"
#include "Objects/AdView.h"
#include "Objects/relax/RelaxPieces.h"
#include "engine/Bitmap.h"
#include "engine/Button.h"
#include "engine/Texture.h"
#include "states/Relax.h"
#include "states/Stereogram.h"
#include "support/LoopbackHttpServer.h"

namespace fs = std::filesystem;
using testsupport::LoopbackHttpServer;

namespace {

using namespace clisupport;
class CalmCli : public ScriptedRun {};

// The share of sampled pixels of the region whose colour is exactly `rgb`.
double share(const engine::Bitmap& b, int x0, int y0, int x1, int y1, std::uint32_t rgb) {
  int same = 0, all = 0;
  for (int y = y0; y < y1; y += 7)
    for (int x = x0; x < x1; x += 7, ++all) same += b.rgb(x, y) == rgb;
  return all ? static_cast<double>(same) / all : 0;
}

// A small green picture as the server answers it, after `delayMs`.
LoopbackHttpServer::Answer greenPicture(int delayMs) {
  auto bytes = engine::Bitmap(6, 4, std::vector<std::uint32_t>(24, 0xFF22AA44)).encodePng();
  return {200, std::string(bytes.begin(), bytes.end()), delayMs, "image/png"};
}

struct ViewerPlaces {
  MenuPlaces menu;
  Point five;  // the fifth thumbnail
};

// Where a script touches to open the viewer and its fifth picture, read from the same layout here.
ViewerPlaces viewerPlaces(AppHarness& app) {
  const MenuPlaces menu = menuPlaces(app, "4", "stereogram");
  app.tap(menu.game.x, menu.game.y);
  EXPECT_TRUE(app.until([&] {
    auto* s = dynamic_cast<Stereogram*>(app.game().current_state);
    return s && s->buttons.size() == 9;
  }));
  auto* viewer = dynamic_cast<Stereogram*>(app.game().current_state);
  return {menu, viewer && viewer->buttons.size() == 9 ? middle(*viewer->buttons[4]) : Point{}};
}

}  // namespace

TEST_F(CalmCli, TheTappedStereogramFillsTheStageAndARefusedOneGivesTheGridBack) {
  LoopbackHttpServer server;
  server.set("/5.png", greenPicture(0));
  AppHarness app(1280, 800);
  const auto [menu, five] = viewerPlaces(app);
  ASSERT_FALSE(HasFailure());
  auto& viewer = dynamic_cast<Stereogram&>(*app.game().current_state);

  // A picture that arrives: the whole stage shows it, but for the home button's corner and
  // the advert strip, which this screen keeps.
  std::string script = tap(60, menu.age) + tap(80, menu.game) + tap(140, five) + "1400 screenshot " +
                       path("picture.png") + "\n";
  ASSERT_TRUE(run(script, "--set stereogram.5=" + server.base() + "5.png", 1410)) << output_;
  engine::Bitmap picture = shot("picture.png");
  ASSERT_EQ(picture.width(), 1280);
  ASSERT_TRUE(app.until([&] { return app.runtime->adView->bannerVisible(); }));
  const int strip = 800 - app.game().admobHeight;
  EXPECT_GT(share(picture, 0, 100, 1280, strip, 0x22AA44), 0.99) << strip;
  EXPECT_GT(share(picture, 100, 0, 1280, 100, 0x22AA44), 0.99);
  EXPECT_NE(analytics().find("\"theEvent\":\"5\""), std::string::npos);

  // Refused: the alert closes with the back key, and the grid is as it was before the tap.
  script = tap(60, menu.age) + tap(80, menu.game) + "130 screenshot " + path("before.png") + "\n" + tap(140, five) +
           "1300 key back\n1360 screenshot " + path("after.png") + "\n";
  ASSERT_TRUE(run(script, "--set stereogram.5=http://127.0.0.1:9/5.png", 1370)) << output_;
  const std::string events = analytics();
  EXPECT_NE(events.find("load Image By Url Failed"), std::string::npos) << events;
  engine::Bitmap before = shot("before.png"), after = shot("after.png");
  ASSERT_EQ(after.width(), 1280);
  auto b = viewer.buttons[4]->getBounds(nullptr);
  int differing = 0;
  for (int y = static_cast<int>(b.y); y < b.y + b.height; y += 5)
    for (int x = static_cast<int>(b.x); x < b.x + b.width; x += 5) differing += before.rgb(x, y) != after.rgb(x, y);
  EXPECT_EQ(differing, 0) << "thumbnail 5 at full opacity again";
}

// A web picture arrives on the frame after its tap however slow the server, so the same script
// gives the same screenshot every time; the shot is taken before a 300 ms answer could come
// by the wall clock.
TEST_F(CalmCli, AScriptWithAWebPictureRepeatsExactly) {
  LoopbackHttpServer server;
  server.set("/5.png", greenPicture(300));
  AppHarness app(1280, 800);
  const auto [menu, five] = viewerPlaces(app);
  ASSERT_FALSE(HasFailure());
  std::string shots[2];
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    fs::remove_all(dir_ / "storage");
    const std::string name = "shot" + std::to_string(k) + ".png";
    const std::string script =
        tap(60, menu.age) + tap(80, menu.game) + tap(140, five) + "145 screenshot " + path(name) + "\n";
    ASSERT_TRUE(run(script, "--set stereogram.5=" + server.base() + "5.png", 150)) << output_;
    EXPECT_GT(share(shot(name), 100, 100, 1180, 600, 0x22AA44), 0.99);
    shots[k] = fileText(dir_ / name);
  }
  ASSERT_FALSE(shots[0].empty());
  EXPECT_EQ(shots[0], shots[1]);
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(CalmCli, PipeTapsBlowBubblesWithNoBannerAndTheBannerIsBackOnTheMenu) {
  AppHarness app(1280, 800);
  const MenuPlaces menu = menuPlaces(app, "1", "relax");
  app.game().changeState(Game::RELAX);
  ASSERT_TRUE(app.until([&] {
    auto* r = dynamic_cast<Relax*>(app.game().current_state);
    return r && r->chims.size() == 7;
  }));
  auto& relax = dynamic_cast<Relax&>(*app.game().current_state);
  std::string script = "590 screenshot " + path("menu.png") + "\n" + tap(600, menu.age) + tap(620, menu.game) +
                       "690 screenshot " + path("empty.png") + "\n";
  long frame = 700;
  for (int i : {1, 3, 5}) {
    auto b = relax.chims[static_cast<std::size_t>(i)]->getBounds(nullptr);
    script += tap(frame, {static_cast<int>(b.x + b.width / 2), static_cast<int>(b.y + 0.7 * b.height)});
    frame += 30;
  }
  script += "900 screenshot " + path("bubbles.png") + "\n910 key back\n980 screenshot " + path("back.png") + "\n";
  ASSERT_TRUE(run(script, "", 990)) << output_;
  engine::Bitmap atMenu = shot("menu.png"), empty = shot("empty.png"), bubbles = shot("bubbles.png"),
                 back = shot("back.png");
  ASSERT_EQ(bubbles.width(), 1280);
  // The bottom strip: the screen's own ground colour, no banner.
  EXPECT_GT(share(bubbles, 0, 700, 1280, 800, 0x0D7FBF), 0.7);
  // Above the pipes, bubbles now cover the blue scene.
  EXPECT_GT(share(empty, 100, 200, 1000, 560, 0x0071BC), 0.99);
  EXPECT_LT(share(bubbles, 100, 200, 1000, 560, 0x0071BC), 0.97);
  // The menu's bottom strip as it was before the visit: the banner again.
  int differing = 0, banner = 0;
  for (int x = 0; x < 1280; x += 9) {
    differing += atMenu.rgb(x, 790) != back.rgb(x, 790);
    banner += back.rgb(x, 790) != bubbles.rgb(x, 790);
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(banner, 100);
}
