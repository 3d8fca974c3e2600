// The finding and perception games played by touch through the executable at 1280x800, from
// the menu's age tab and game button. Where to touch is read from the same layout (and, for
// the memory cards, the same seeded deal) run in this process.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "Objects/Dialogs.h"
#include "cli_support.h"
#include "engine/Bitmap.h"
#include "engine/Button.h"
#include "engine/Texture.h"
#include "states/Changer.h"
#include "states/Classic.h"
#include "states/ColorBlind.h"
#include "states/FixImage.h"
#include "states/Shapes.h"
#include "states/findObjects.h"

namespace {

struct Point {
  double x, y;
};
Point middle(const engine::DisplayObject& o) {
  auto b = o.getBounds(nullptr);
  return {b.x + b.width / 2, b.y + b.height / 2};
}

// A run in this process set up as the executable's: the same size and seed.
std::unique_ptr<AppHarness> sameRun() {
  return std::make_unique<AppHarness>(1280, 800, [](RuntimeOptions& o) { o.seed = 5; });
}

// The age tab and the game's button on the menu.
std::pair<Point, Point> menuPlaces(const std::string& age, const std::string& key) {
  const auto route = clisupport::menuRoute(1280, 800, age, key);
  return {{route.ageX, route.ageY}, {route.gameX, route.gameY}};
}

// Opens the game in the in-process run by touch, as the script will, and waits until `ready`.
template <class S, class Ready>
S* openInProcess(AppHarness& app, const std::pair<Point, Point>& menu, Ready ready) {
  if (!app.startToMenu()) return nullptr;
  app.tap(menu.first.x, menu.first.y);
  app.tap(menu.second.x, menu.second.y);
  S* screen = nullptr;
  app.until([&] {
    screen = dynamic_cast<S*>(app.game().current_state);
    return screen && ready(*screen);
  });
  return screen && ready(*screen) ? screen : nullptr;
}

// The button of the topmost dialog with this label.
Point dialogButton(AppHarness& app, const std::string& label) {
  auto& stage = *app.runtime->engine->stage();
  std::function<const engine::Button*(const engine::DisplayObjectContainer&)> find =
      [&](const engine::DisplayObjectContainer& c) -> const engine::Button* {
    for (int i = c.numChildren() - 1; i >= 0; --i) {
      auto child = c.getChildAt(i);
      if (auto* b = dynamic_cast<const engine::Button*>(child.get()); b && b->text() == label) return b;
      if (auto* sub = dynamic_cast<const engine::DisplayObjectContainer*>(child.get()))
        if (auto* b = find(*sub)) return b;
    }
    return nullptr;
  };
  const engine::Button* b = find(stage);
  EXPECT_TRUE(b) << label;
  return b ? middle(*b) : Point{};
}

class Script {
 public:
  long frame = 60;
  void tap(Point p, long gap) {
    out_ << frame << " tap " << static_cast<int>(p.x) << " " << static_cast<int>(p.y) << "\n";
    frame += gap;
  }
  void screenshot(const std::string& file) { out_ << frame++ << " screenshot " << file << "\n"; }
  void open(const std::pair<Point, Point>& menu) {
    tap(menu.first, 30);
    tap(menu.second, 120);
  }
  // Presses at `from`, passes through each point for a few frames and lifts at the last.
  void drag(Point from, const std::vector<Point>& path, long gap) {
    out_ << frame++ << " down " << static_cast<int>(from.x) << " " << static_cast<int>(from.y) << "\n";
    for (const Point& p : path) {
      out_ << frame << " move " << static_cast<int>(p.x) << " " << static_cast<int>(p.y) << "\n";
      frame += 4;
    }
    out_ << frame << " up " << static_cast<int>(path.back().x) << " " << static_cast<int>(path.back().y) << "\n";
    frame += gap;
  }
  std::string text() const { return out_.str(); }

 private:
  std::ostringstream out_;
};

class PerceptionCli : public clisupport::RunFolderTest {
 protected:
  void play(const Script& script) {
    std::ofstream(dir_ / "input.txt") << script.text();
    const auto run = clisupport::runNitzi(common() + " --size 1280x800 --frames " + std::to_string(script.frame + 30) +
                                          " --input " + (dir_ / "input.txt").string());
    ASSERT_EQ(run.status, 0) << run.output;
    events_.clear();
    std::ifstream log(dir_ / "storage" / "analytics.jsonl");
    std::string line;
    while (std::getline(log, line)) {
      auto e = nlohmann::json::parse(line, nullptr, false);
      if (e.is_object()) events_.push_back(e);
    }
    std::filesystem::remove_all(dir_ / "storage");
  }
  // The texts of the events of this name, in order.
  std::vector<std::string> texts(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& e : events_) {
      const std::string dump = e.dump();
      if (dump.find("\"" + name + "\"") == std::string::npos) continue;
      const auto at = dump.find("\"theEvent\":\"");
      if (at != std::string::npos) out.push_back(dump.substr(at + 12, dump.find('"', at + 12) - at - 12));
    }
    return out;
  }
  engine::Bitmap shot(const std::string& name) const {
    auto decoded = engine::Texture::decode([&] {
      std::ifstream in(dir_ / name, std::ios::binary);
      return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }());
    return decoded ? engine::Bitmap(decoded->width, decoded->height, decoded->pixels) : engine::Bitmap();
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  // Pixels that differ between two shots within a box.
  static int differing(const engine::Bitmap& a, const engine::Bitmap& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; y += 3)
      for (int x = x0; x < x1; x += 3) n += a.rgb(x, y) != b.rgb(x, y);
    return n;
  }

  std::vector<nlohmann::json> events_;
};

}  // namespace

TEST_F(PerceptionCli, MemoryCardsPairedByTouchFinishALevel) {
  const auto menu = menuPlaces("3", "classic");
  auto app = sameRun();
  auto* classicScreen = openInProcess<Classic>(*app, menu, [](const Classic& v) { return v.cards.size() == 12; });
  ASSERT_TRUE(classicScreen);
  auto& classic = *classicScreen;
  std::map<std::string, std::vector<Point>> faces;
  for (auto& card : classic.cards) faces[card->name()].push_back(middle(*card));
  Script s;
  s.open(menu);
  s.frame += 120;
  for (auto& [face, places] : faces) {
    ASSERT_EQ(places.size(), 2u) << face;
    s.tap(places[0], 4);
    s.tap(places[1], 90);
  }
  s.frame += 60;
  play(s);
  EXPECT_EQ(texts("CLLASIC"), std::vector<std::string>{"FINISH"});
}

TEST_F(PerceptionCli, PlatesAnsweredByTouchReportTheirWrongAnswers) {
  const auto menu = menuPlaces("4", "colorBlind");
  auto app = sameRun();
  auto* platesScreen = openInProcess<ColorBlind>(*app, menu, [&](const ColorBlind&) {
    return !app->game().dialogs().open().empty();
  });
  ASSERT_TRUE(platesScreen);
  auto& plates = *platesScreen;
  const Point disclaimer = dialogButton(*app, "התחילו באבחון");
  app->game().dialogs().choose(0);
  ASSERT_TRUE(app->until([&] { return plates.answersOpen; }));
  const Point first = middle(*plates.buttons[0]);
  app->game().showSimpleAlert("שגיאה", "אנשים בעלי ראיה תקינה רואים את המספר- 12", "Ok");
  app->frames(1);
  const Point ok = dialogButton(*app, "Ok");
  // Where nothing of the screen takes a tap when no alert is open.
  ASSERT_LT(ok.y, plates.buttons[0]->getBounds(nullptr).y);

  Script s;
  s.open(menu);
  s.tap(disclaimer, 60);
  for (int i = 0; i < 20; ++i) {
    s.tap(first, 40);
    s.tap(ok, 40);
  }
  play(s);
  // The first pass's result counts the wrong answers reported before it.
  int wrong = 0;
  std::string result;
  for (const auto& e : events_) {
    const std::string dump = e.dump();
    if (dump.find("\"ColorBlindNumberOfWongAnswers\"") != std::string::npos) {
      result = e.dump();
      break;
    }
    wrong += dump.find("\"colorBlindWrong\"") != std::string::npos;
  }
  ASSERT_FALSE(result.empty());
  EXPECT_NE(result.find("\"theEvent\":\"" + std::to_string(wrong) + "\""), std::string::npos) << result;
  EXPECT_GT(wrong, 0);
}

TEST_F(PerceptionCli, WhatIsMissingSolvedByTouchReachesTheFirstGroupEnd) {
  const auto& rows = FixImage::sceneTable();
  const auto menu = menuPlaces("2", "fixImage");
  // A 4:3 scene fitted into 1280 x 720 and centred.
  const double pw = 960, ph = 720, px = (1280 - pw) / 2;
  Script s;
  s.open(menu);
  for (int n = 1; n <= 5; ++n) {
    const auto& r = rows[static_cast<std::size_t>(n)];
    s.tap({px + (r.Ix + std::min(r.Iwidth, 1 - r.Ix) / 2) * pw, (r.Iy + std::min(r.Iheight, 1 - r.Iy) / 2) * ph}, 200);
  }
  play(s);
  EXPECT_EQ(texts("fixImage"), std::vector<std::string>{"6"});
}

TEST_F(PerceptionCli, SeekAndFindAndTheStripsChangeUnderTheChildsTaps) {
  struct Game {
    const char* age;
    const char* key;
  };
  for (const Game g : {Game{"2", "find"}, Game{"2", "changer"}}) {
    SCOPED_TRACE(g.key);
    const auto menu = menuPlaces(g.age, g.key);
    auto app = sameRun();
    std::vector<Point> taps;
    if (std::string(g.key) == "find") {
      // A grid over the crowd: wanted objects lie on top, so some taps find them.
      for (double y = 60; y < 660; y += 45)
        for (double x = 230; x < 1260; x += 50) taps.push_back({x, y});
    } else {
      auto* changer = openInProcess<Changer>(*app, menu, [](const Changer& c) { return c.strips[2] != nullptr; });
      ASSERT_TRUE(changer);
      for (int w = 0; w < 3; ++w) taps.push_back(middle(*changer->leftArrows[static_cast<std::size_t>(w)]));
    }
    Script quiet, played;
    quiet.open(menu);
    played.open(menu);
    quiet.frame = played.frame += 60;
    for (const Point& p : taps) played.tap(p, 3);
    quiet.frame = played.frame;
    quiet.screenshot(path("quiet.png"));
    played.screenshot(path("played.png"));
    play(quiet);
    play(played);
    const auto a = shot("quiet.png"), b = shot("played.png");
    ASSERT_EQ(a.width(), 1280);
    ASSERT_EQ(b.width(), 1280);
    EXPECT_GT(differing(a, b, 0, 0, 1280, 700), 50);
  }
}

TEST_F(PerceptionCli, ShapesDraggedThroughTheOutlinesCompleteThreeTriosAndHomeReportsThem) {
  const auto menu = menuPlaces("1", "shapes");
  auto app = sameRun();
  auto* shapesScreen = openInProcess<Shapes>(*app, menu, [](const Shapes& v) { return v.theOne != nullptr; });
  ASSERT_TRUE(shapesScreen);
  auto& shapes = *shapesScreen;
  const Point loose{shapes.oneX(), shapes.oneY()}, home = middle(*app->game().home);
  std::vector<Point> outlines;
  for (double x : shapes.pointPlaces) outlines.push_back({x, static_cast<double>(shapes.theY)});
  Script s;
  s.open(menu);
  s.frame += 60;
  // Held, the shape snaps onto its own outline on the way past the three.
  for (int i = 0; i < 9; ++i) s.drag(loose, outlines, 100);
  s.tap(home, 60);
  play(s);
  EXPECT_EQ(texts("SHAPES"), std::vector<std::string>{"3"});
}
