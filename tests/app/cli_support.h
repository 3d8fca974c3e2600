#pragma once
// Running the built executable from a test: its output and exit status, and a fresh folder per
// test for its storage, scripts and screenshots.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "Objects/MenuButton.h"
#include "engine/Bitmap.h"
#include "engine/Button.h"
#include "engine/Texture.h"
#include "states/Menu.h"

namespace clisupport {

struct Outcome {
  int status;
  std::string output;
};

inline Outcome runNitzi(const std::string& args) {
  const std::string command = std::string(NITZI_BINARY_DIR) + "/nitzi " + args + " 2>&1";
  Outcome run{0, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, "popen failed"};
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  run.status = pclose(pipe);
  return run;
}

class RunFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps runs of the same test on one machine apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("nitzi-cli-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Headless, with its own storage, no remote configuration and a fixed seed.
  std::string common() const {
    return "--headless --storage " + (dir_ / "storage").string() + " --set remoteBaseUrl=http://127.0.0.1:9/ --seed 5";
  }
  // Runs build/nitzi at 1280x800 with the input script; true on a clean exit (its output in output_).
  bool runScript(const std::string& script, const std::string& extra, long frames) {
    std::ofstream(dir_ / "input.txt") << script;
    const auto outcome = runNitzi(common() + " --size 1280x800 " + extra + " --frames " + std::to_string(frames) +
                                  " --input " + (dir_ / "input.txt").string());
    output_ = outcome.output;
    return outcome.status == 0;
  }
  // A screenshot the script took; empty when it is missing or damaged.
  engine::Bitmap screenshot(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto decoded = engine::Texture::decode(bytes);
    return decoded ? engine::Bitmap(decoded->width, decoded->height, decoded->pixels) : engine::Bitmap();
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
  std::string output_;
};

// An input script written frame by frame.
class Script {
 public:
  long frame = 60;
  void tap(double x, double y, long gap = 2) {
    out_ << frame << " tap " << x << " " << y << "\n";
    frame += gap;
  }
  void drag(double x, double y, const std::vector<std::array<double, 2>>& path) {
    out_ << frame++ << " down " << x << " " << y << "\n";
    for (const auto& p : path) out_ << frame++ << " move " << p[0] << " " << p[1] << "\n";
    out_ << frame++ << " up " << path.back()[0] << " " << path.back()[1] << "\n";
  }
  // The age group on the menu, then the game's button.
  void openGame(double ageX, double gameX, double gameY) {
    tap(ageX, 137.6, 30);
    tap(gameX, gameY, 60);
  }
  // Where a full-screen advert has its close button; elsewhere the games take no tap there.
  void closeAdvert() { tap(1280 - 0.09 * 800 * 0.8, 0.09 * 800 * 0.8); }
  void screenshot(const std::filesystem::path& file) { out_ << frame++ << " screenshot " << file.string() << "\n"; }
  std::string text() const { return out_.str(); }

 private:
  std::ostringstream out_;
};

// A headless run at 1280x800 that plays an input script, with the analytics it sent.
class ScriptedRunTest : public RunFolderTest {
 protected:
  void play(const Script& script, const std::string& extra = "") {
    ASSERT_TRUE(runScript(script.text(), "--set urlOpener=record " + extra, script.frame + 30)) << output_;
    std::ifstream log(dir_ / "storage" / "analytics.jsonl");
    std::string line;
    while (std::getline(log, line)) events_.push_back(nlohmann::json::parse(line, nullptr, false));
  }
  // How many analytics lines carry this name and parameter value.
  int count(const std::string& name, const std::string& value) const {
    int n = 0;
    for (const auto& e : events_)
      if (e.dump().find("\"" + name + "\"") != std::string::npos && e.dump().find("\"" + value + "\"") != std::string::npos) ++n;
    return n;
  }
  int significantEvents() const {
    std::ifstream in(dir_ / "storage" / "review.json");
    auto j = nlohmann::json::parse(in, nullptr, false);
    return j.is_object() ? j.value("significantEvents", 0) : 0;
  }

  std::vector<nlohmann::json> events_;
};

inline bool isPng(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  char magic[8] = {};
  in.read(magic, 8);
  return in && std::string(magic, 8) == "\x89PNG\r\n\x1a\n";
}

inline std::string fileText(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// How many lines of the text hold every one of the pieces (an analytics log is a line per event).
inline int linesWith(const std::string& text, std::initializer_list<std::string> pieces) {
  int n = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (std::all_of(pieces.begin(), pieces.end(), [&](const std::string& p) { return line.find(p) != std::string::npos; }))
      ++n;
  return n;
}

// The middles of an age group's button and of a game's button on the menu at this stage size.
struct MenuRoute {
  double ageX = 0, ageY = 0, gameX = 0, gameY = 0;
};

// The same on this app's menu; false when the menu or the game's button does not come.
inline bool findMenuRoute(AppHarness& app, const std::string& age, const std::string& key, MenuRoute& route) {
  if (!app.startToMenu()) return false;
  Menu& menu = *app.game().Menu_state;
  for (auto& a : menu.ages)
    if (a->number == age) {
      auto b = a->backAge->getBounds(nullptr);
      route.ageX = b.x + b.width / 2;
      route.ageY = b.y + b.height / 2;
    }
  menu.selectAge(age);
  return app.until([&] {
    for (auto& g : menu.games)
      if (g->visible() && g->name() == key) {
        auto b = g->getBounds(nullptr);
        route.gameX = b.x + b.width / 2;
        route.gameY = b.y + b.height / 2;
        return true;
      }
    return false;
  });
}

inline MenuRoute menuRoute(int width, int height, const std::string& age, const std::string& key) {
  AppHarness app(width, height);
  MenuRoute route;
  findMenuRoute(app, age, key, route);
  return route;
}

// Plays touches on an in-process run and writes the same touches, frame by frame, into an input
// script, so that the executable started with the same seed replays the same game. Where a
// picture loads, leave ample frames: loads complete by the wall clock.
class Recorder {
 public:
  explicit Recorder(AppHarness& app) : app_(app) {}
  void step(long n) {
    for (long i = 0; i < n; ++i) advance();
  }
  void down(double x, double y) { event("down", x, y, &Runtime::onPointerDown); }
  void move(double x, double y) { event("move", x, y, &Runtime::onPointerMove); }
  void up(double x, double y) { event("up", x, y, &Runtime::onPointerUp); }
  void tap(double x, double y) {
    down(x, y);
    up(x, y);
  }
  // The age group, then the game's button, as a child opens a game. The route comes from
  // menuRoute, found before the recording run starts (one engine at a time).
  void openGame(const MenuRoute& route) {
    while (!app_.runtime->game() || !app_.game().Menu_state || !app_.game().Menu_state->atlas) advance();
    step(240);
    tap(route.ageX, route.ageY);
    step(30);
    tap(route.gameX, route.gameY);
  }
  long frame() const { return frame_; }
  std::string text() const { return out_.str(); }

 private:
  void advance() {
    app_.runtime->frame();
    ++frame_;
  }
  void event(const char* kind, double x, double y, void (Runtime::*apply)(int, float, float)) {
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    out_ << frame_ << " " << kind << " " << ix << " " << iy << "\n";
    ((*app_.runtime).*apply)(0, static_cast<float>(ix), static_cast<float>(iy));
    advance();
  }
  AppHarness& app_;
  long frame_ = 0;
  std::ostringstream out_;
};


// The in-process run at 1280x800 with the executable's options (seed 5), recording from the
// menu into the game that the age group and key name.
struct Recording {
  static void sameOptions(RuntimeOptions& o) {
    o.seed = 5;
    o.settings.set("urlOpener", "record");
  }
  Recording(const std::string& age, const std::string& key)
      : route(menuRoute(1280, 800, age, key)), app(1280, 800, sameOptions), script(app) {
    script.openGame(route);
  }
  MenuRoute route;  // found first: one engine at a time
  AppHarness app;
  Recorder script;
};

// A run of the executable at 1280x800 on a recorded script, with its analytics.
class RecordedRunTest : public RunFolderTest {
 protected:
  // Runs build/nitzi on the script and reads its analytics.
  void play(const Recorder& script, long extraFrames) {
    std::ofstream(dir_ / "input.txt") << script.text();
    const auto run = runNitzi(common() + " --set urlOpener=record --size 1280x800 --frames " +
                                          std::to_string(script.frame() + extraFrames) + " --input " +
                                          (dir_ / "input.txt").string());
    ASSERT_EQ(run.status, 0) << run.output;
    analytics_ = fileText(dir_ / "storage" / "analytics.jsonl");
  }
  // Analytics lines that carry both texts.
  int lines(const std::string& a, const std::string& b) const {
    return linesWith(analytics_, {"\"" + a + "\"", "\"" + b + "\""});
  }
  std::string analytics_;
};

}  // namespace clisupport
