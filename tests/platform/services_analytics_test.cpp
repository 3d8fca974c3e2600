/*
 * Checks the analytics sink that appends each event to a file as one JSON object per line and also
 * keeps it in memory. The tests log through the service, read the file back and compare it with
 * records(). A stepped clock makes the timestamps predictable. The file outlives the service
 * object, while records() covers just the events of that object.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/services/Analytics.h"
#include "services_support.h"

using namespace platform;
using servicetest::LogCapture;
using servicetest::TempDir;

namespace {

// Parsing throws on a malformed line, so a half-written or wrongly split event fails the test
// here.
std::vector<nlohmann::json> readLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> out;
  std::istringstream in(servicetest::readFile(file));
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

}  // namespace

TEST(AnalyticsService, WritesOneJsonLinePerEventAndKeepsHebrew) {
  TempDir dir;
  StorageFolder storage(dir.path() / "storage");  // not made yet: the sink makes it
  Settings settings;
  SteppedClock clock;
  JsonLinesAnalytics analytics(storage, settings, clock);
  ASSERT_TRUE(analytics.start());
  EXPECT_EQ(analytics.file(), dir.path() / "storage" / "analytics.jsonl");

  // Times are cut to whole milliseconds: 1234.7 is written as 1234, and after a step of 1000 as
  // 2234.
  clock.set(1234.7);
  analytics.logEvent("Share", {{"theEvent", "shareButton"}});
  clock.step(1000);
  analytics.logScreenView("ניצי מסך ראשי");
  analytics.logEvent("share", {{"theEvent", "share:complete::x\n\"y\"::"}, {"second", ""}});
  // The literal is split because "\xffb" would be read as one longer hex escape.
  analytics.logEvent("bad", {{"theEvent", std::string("a\xff" "b")}});  // a stray byte must not cost the event

  const std::string raw = servicetest::readFile(analytics.file());
  EXPECT_NE(raw.find("ניצי מסך ראשי"), std::string::npos) << "Hebrew written as UTF-8, not escaped";
  auto lines = readLines(analytics.file());
  ASSERT_EQ(lines.size(), 4u);
  // Comparing parsed JSON ignores key order and spacing.
  EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"event":"Share","params":{"theEvent":"shareButton"},"t":1234})"));
  EXPECT_EQ(lines[1]["event"], "screen_view");
  EXPECT_EQ(lines[1]["params"]["screen_name"], "ניצי מסך ראשי");
  EXPECT_EQ(lines[1]["t"], 2234);
  EXPECT_EQ(lines[2]["params"]["theEvent"], "share:complete::x\n\"y\"::");
  EXPECT_EQ(lines[2]["params"]["second"], "");
  EXPECT_EQ(lines[3]["event"], "bad");

  ASSERT_EQ(analytics.records().size(), 4u);
  EXPECT_EQ(analytics.records()[1].params.at("screen_name"), "ניצי מסך ראשי");
  EXPECT_EQ(analytics.records()[2].t, 2234);
}

TEST(AnalyticsService, AppendsAcrossRunsAndFollowsTheSetting) {
  TempDir dir;
  StorageFolder storage(dir.path());
  Settings settings;
  settings.set("analyticsFile", "logs/events.jsonl");
  SteppedClock clock;
  {
    JsonLinesAnalytics first(storage, settings, clock);
    first.logEvent("exit", {{"theEvent", "0"}});  // before start(): still written
  }
  JsonLinesAnalytics second(storage, settings, clock);
  // A second object on the same file must append to the first one's line, not replace it, and it
  // too works without start().
  second.logEvent("exit", {{"theEvent", "30"}});
  auto lines = readLines(dir.path() / "logs" / "events.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["params"]["theEvent"], "0");
  EXPECT_EQ(lines[1]["params"]["theEvent"], "30");
  EXPECT_EQ(second.records().size(), 1u);
}

TEST(AnalyticsService, AnUnwritableFileIsLoggedOnceAndEventsStayInMemory) {
  TempDir dir;
  StorageFolder storage(dir.path());
  Settings settings;
  settings.set("analyticsFile", dir.path().string());  // a folder cannot be opened as a file
  SteppedClock clock;
  LogCapture log;
  JsonLinesAnalytics analytics(storage, settings, clock);
  EXPECT_FALSE(analytics.start());
  analytics.logEvent("a", {});
  analytics.logScreenView("b");
  // One failed start and two events share a single log line, so an unwritable file doesn't fill
  // the log.
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(analytics.records().size(), 2u);
  EXPECT_FALSE(analytics.started());
}
