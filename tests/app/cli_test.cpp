// The executable as a person or a script runs it: headless frames, an input script, a screenshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CliRun.h"

namespace fs = std::filesystem;

namespace {
using cli::isPng;
using cli::Outcome;
using cli::runNitzi;
class Cli : public cli::Run {};
}  // namespace

TEST_F(Cli, HeadlessFramesWriteAScreenshot) {
  const fs::path shot = dir_ / "shot.png";
  Outcome run = runNitzi(common() + " --frames 2 --screenshot " + shot.string());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(isPng(shot));
}

TEST_F(Cli, AnInputScriptDrivesTheMenuAndTakesScreenshotsOnItsFrames) {
  const fs::path script = dir_ / "input.txt";
  const fs::path first = dir_ / "first.png", last = dir_ / "last.png";
  std::ofstream(script) << "# open the menu, pick the third age group, look\n"
                        << "60 screenshot " << first.string() << "\n"
                        << "61 tap 640 134\n"
                        << "90 key back\n";
  Outcome run = runNitzi(common() + " --size 1280x800 --frames 120 --input " + script.string() + " --screenshot " +
                     last.string());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(isPng(first));
  EXPECT_TRUE(isPng(last));
  // The run's analytics log holds the group the tap chose.
  std::ifstream log(dir_ / "storage" / "analytics.jsonl");
  std::string all((std::istreambuf_iterator<char>(log)), {});
  EXPECT_NE(all.find("\"ageSelected\""), std::string::npos);
  EXPECT_NE(all.find("\"theEvent\":\"3\""), std::string::npos) << all;
}

TEST_F(Cli, BadArgumentsAndScriptsAreRefusedWithAMessage) {
  std::ofstream(dir_ / "bad.txt") << "10 jump 1 2\n";
  struct Case {
    std::string args, says;
  } cases[] = {
      {"--size big", "--size takes WxH"},
      {"--set novalue", "--set takes KEY=VALUE"},
      {"--what", "unknown option"},
      {"--input " + (dir_ / "bad.txt").string(), "input line 1: unknown event"},
  };
  for (const auto& c : cases) {
    Outcome run = runNitzi(common() + " " + c.args);
    EXPECT_NE(run.status, 0) << c.args;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  }
  Outcome help = runNitzi("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("--screenshot FILE"), std::string::npos);
}
