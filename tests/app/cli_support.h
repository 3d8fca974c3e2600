#pragma once
// Running the built executable from a test: its output and exit status, and a fresh folder per
// test for its storage, scripts and screenshots.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "Objects/MenuButton.h"
#include "engine/Button.h"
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
  std::filesystem::path dir_;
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
    std::ofstream(dir_ / "input.txt") << script.text();
    Outcome run = runNitzi("--headless --storage " + (dir_ / "storage").string() +
                              " --set remoteBaseUrl=http://127.0.0.1:9/ --set urlOpener=record --seed 5 --size 1280x800 "
                              "--frames " + std::to_string(script.frame + 30) + " --input " + (dir_ / "input.txt").string() + " " + extra);
    ASSERT_EQ(run.status, 0) << run.output;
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

// The middles of an age group's button and of a game's button on the menu at this stage size.
struct MenuRoute {
  double ageX = 0, ageY = 0, gameX = 0, gameY = 0;
};

inline MenuRoute menuRoute(int width, int height, const std::string& age, const std::string& key) {
  AppHarness app(width, height);
  MenuRoute route;
  if (!app.startToMenu()) return route;
  Menu& menu = *app.game().Menu_state;
  for (auto& a : menu.ages)
    if (a->number == age) {
      auto b = a->backAge->getBounds(nullptr);
      route.ageX = b.x + b.width / 2;
      route.ageY = b.y + b.height / 2;
    }
  menu.selectAge(age);
  app.until([&] {
    for (auto& g : menu.games)
      if (g->visible() && g->name() == key) {
        auto b = g->getBounds(nullptr);
        route.gameX = b.x + b.width / 2;
        route.gameY = b.y + b.height / 2;
        return true;
      }
    return false;
  });
  return route;
}

}  // namespace clisupport
