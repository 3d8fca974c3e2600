// The executable as a person or a script runs it: headless frames, an input script, a screenshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "cli_support.h"

namespace fs = std::filesystem;

namespace {
using clisupport::isPng;
using clisupport::Outcome;
using clisupport::runNitzi;

class Cli : public clisupport::RunFolderTest {
 protected:
  std::string analyticsLog() const { return clisupport::fileText(dir_ / "storage" / "analytics.jsonl"); }
};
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

// At 1280x800: the second age group's icon and its "counting" button, then the two side animals.
TEST_F(Cli, AWholeCountingRoundIsPlayedByTouchFromTheMenu) {
  const fs::path script = dir_ / "count.txt";
  std::ofstream out(script);
  out << "60 tap 460 137\n"
      << "120 tap 169 588\n";
  // Left, then right: a left that was right counts at once (the right tap falls in the step);
  // a wrong left is followed by the right answer, which counts nothing.
  for (int cycle = 0; cycle < 80; ++cycle) {
    const long frame = 200 + 60L * cycle;
    out << frame << " tap 200 480\n" << frame + 30 << " tap 1080 480\n";
  }
  out.close();
  Outcome run = runNitzi(common() + " --size 1280x800 --frames 5200 --input " + script.string());
  EXPECT_EQ(run.status, 0) << run.output;
  const std::string log = analyticsLog();
  EXPECT_NE(log.find("\"screen_name\":\"COUNTING\""), std::string::npos) << log;
  EXPECT_NE(log.find("\"count\""), std::string::npos) << log;
  EXPECT_NE(log.find("\"theEvent\":\"Finish\""), std::string::npos) << log;
}

// At 1280x800: the third age group's icon and its "words" button, then every place a letter
// tile can rest on, over and over. A word of L letters shifts the board by (6 - L) x 0.6 of the
// cell side s (126 px here), so words of one parity share their tiles' places.
TEST_F(Cli, AWholeSpellingSetIsPlayedByTouchFromTheMenu) {
  const double W = 1280, H = 800, s = 126;
  const double first = W - (W - 6 * 1.27 * s - 0.27 * s) / 2 - 1.27 * s;
  const double y = 0.85 * H - 2.5 * s + 1.455 * s + 0.165 * s + 0.3122 * s;
  std::vector<double> xs;
  for (int length : {6, 5})
    for (int i = 0; i < length; ++i) xs.push_back(first - i * 1.27 * s - (6 - length) * 0.6 * s + 0.185 * s + 0.3122 * s);
  const fs::path script = dir_ / "words.txt";
  std::ofstream out(script);
  out << "60 tap 640 137\n"
      << "120 tap 640 588\n";
  long frame = 200;
  // Each sweep in its own order: a wrong tile's flight back must not always hide the same place.
  std::mt19937 order(5);
  for (int sweep = 0; sweep < 70; ++sweep) {
    std::shuffle(xs.begin(), xs.end(), order);
    for (double x : xs) {
      out << frame << " tap " << static_cast<int>(x) << " " << static_cast<int>(y) << "\n";
      frame += 20;
    }
  }
  out.close();
  Outcome run = runNitzi(common() + " --size 1280x800 --frames " + std::to_string(frame + 600) + " --input " +
                         script.string());
  EXPECT_EQ(run.status, 0) << run.output;
  const std::string log = analyticsLog();
  EXPECT_NE(log.find("\"screen_name\":\"words\""), std::string::npos) << log;
  EXPECT_NE(log.find("\"Words\""), std::string::npos) << log;
  EXPECT_NE(log.find("\"theEvent\":\"finish_words\""), std::string::npos) << log;
}
