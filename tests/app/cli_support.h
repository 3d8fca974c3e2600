#pragma once
// Running the built executable from a test: its output and exit status, and a fresh folder per
// test for its storage, scripts and screenshots.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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
