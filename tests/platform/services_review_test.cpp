/*
 * Tests the prompter that decides when to ask for a store review and opens the store page.
 * Launches, significant events and the user's answers are kept in a storage folder, so calling
 * make() again on one fixture stands for restarting the app. The fixture supplies the time, which
 * lets tests jump over days. A recording opener collects addresses and opens nothing, and the last
 * test checks which links an opener accepts.
 */
#include <gtest/gtest.h>

#include "platform/services/ReviewPrompter.h"
#include "services_support.h"

using namespace platform;
using servicetest::LogCapture;
using servicetest::TempDir;

namespace {

constexpr std::int64_t kDay = 86400;

struct ReviewFixture {
  TempDir dir;
  StorageFolder storage{dir.path()};
  Settings settings;
  // The clock given to each prompter reads this field through the fixture's address, so changing
  // it moves time for prompters already made. The fixture must stay in place while they live.
  std::int64_t now = 1700000000;
  std::shared_ptr<RecordingUrlOpener> opener = std::make_shared<RecordingUrlOpener>();

  // The app's own configuration of the prompter.
  std::unique_ptr<LocalReviewPrompter> make(const std::string& platform = "Android",
                                            const std::string& storeId = "com.nitzi.games",
                                            bool allRequired = true) {
    auto p = std::make_unique<LocalReviewPrompter>(storage, settings, opener, [this] { return now; });
    // The numbers are -1 for no day condition, 7 days of waiting after "later", then 5 launches
    // and 5 significant events.
    p->configure("אנחנו אוהבים אותך", "אם אתם אוהבים את ניצי, נשמח מאוד אם תדרגו אותנו.", "דרגו כעת", "אל תשאל שוב",
                 "בפעם אחרת", -1, 7, 5, 5, allRequired, storeId, platform);
    return p;
  }
};

}  // namespace

TEST(ReviewPrompter, CountsSurviveARestartAndAllConditionsAreNeeded) {
  ReviewFixture f;
  {
    auto p = f.make();
    for (int k = 0; k < 4; ++k) p->reportLaunch();
    for (int k = 0; k < 5; ++k) p->reportSignificantEvent();
    // Five events are enough but four launches are not: with all conditions required, one short
    // count blocks the prompt.
    EXPECT_FALSE(p->conditionsMet());
  }
  f.now += 400 * kDay;  // no day condition (-1): time alone changes nothing
  auto p = f.make();
  EXPECT_EQ(p->launches(), 4);
  EXPECT_EQ(p->significantEvents(), 5);
  EXPECT_FALSE(p->conditionsMet());
  p->reportLaunch();
  EXPECT_TRUE(p->conditionsMet());

  // With any one condition enough, five launches alone will do.
  ReviewFixture g;
  auto any = g.make("Android", "com.nitzi.games", false);
  for (int k = 0; k < 5; ++k) any->reportLaunch();
  EXPECT_TRUE(any->conditionsMet());
  // This prompter reads the same saved counts under the stricter rule, so the different result
  // comes from the configuration alone.
  EXPECT_FALSE(g.make()->conditionsMet()) << "five launches and no significant event";
}

TEST(ReviewPrompter, NeverAndLaterAreHonouredAcrossRestarts) {
  ReviewFixture f;
  auto p = f.make();
  for (int k = 0; k < 5; ++k) {
    p->reportLaunch();
    p->reportSignificantEvent();
  }
  ASSERT_TRUE(p->conditionsMet());
  p->remindLater();
  // One second short of seven days is still too early, and exactly seven days is enough. New
  // prompters are made while the first is alive, so the reminder must be saved at once and not on
  // destruction.
  f.now += 7 * kDay - 1;
  EXPECT_FALSE(f.make()->conditionsMet());
  f.now += 1;
  EXPECT_TRUE(f.make()->conditionsMet());
  p->neverAskAgain();
  f.now += 100 * kDay;
  EXPECT_FALSE(f.make()->conditionsMet());
}

TEST(ReviewPrompter, ADamagedFileStartsTheCountsAgainWithOneLogLine) {
  // Truncated JSON, an array, a wrong type, a negative count, a number where a yes or no belongs,
  // and bytes that aren't UTF-8. In the fifth, the valid count of 4 is dropped along with the bad
  // field.
  for (const char* damaged : {"{\"launches\": 3", "[1, 2]", "{\"launches\": \"five\"}", "{\"launches\": -3}",
                              "{\"launches\": 4, \"declined\": 1}", "\xff\xfe"}) {
    ReviewFixture f;
    servicetest::writeFile(f.dir.path() / LocalReviewPrompter::kFile, damaged);
    // Capture starts before make(), because the file is read and the complaint logged in there.
    LogCapture log;
    auto p = f.make();
    EXPECT_EQ(log.lines.size(), 1u) << damaged;
    EXPECT_EQ(p->launches(), 0) << damaged;
    p->reportLaunch();
    EXPECT_EQ(f.make()->launches(), 1) << damaged << ": the next report writes a sound file";
  }
}

TEST(ReviewPrompter, OpensTheStorePageThroughTheRecorderOnly) {
  ReviewFixture f;
  auto android = f.make();
  android->openReviewPage();
  auto ios = f.make("iOS", "1000000000");
  ios->openReviewPage();
  // The store may be given before the rest of the configuration.
  auto early = std::make_unique<LocalReviewPrompter>(f.storage, f.settings, f.opener, [&f] { return f.now; });
  early->setStore("1000000000", "iOS");
  // A default configuration arriving after setStore() must not wipe the store id or the platform.
  early->configure(ReviewConfig{});
  EXPECT_EQ(early->reviewUrl(), "https://apps.apple.com/app/id1000000000?action=write-review");
  // A hostile id cannot add to the address: it is percent-encoded.
  auto odd = f.make("Android", "a b;$(reboot)&x=\"'");
  odd->openReviewPage();
  const std::vector<std::string> expected = {
      "https://play.google.com/store/apps/details?id=com.nitzi.games&showAllReviews=true",
      "https://apps.apple.com/app/id1000000000?action=write-review",
      "https://play.google.com/store/apps/details?id=a%20b%3B%24%28reboot%29%26x%3D%22%27&showAllReviews=true"};
  EXPECT_EQ(f.opener->openedUrls(), expected);
  // The shared opener holds the addresses of all three prompters, while the prompter's own list
  // has just the one it opened.
  EXPECT_EQ(odd->openedUrls(), std::vector<std::string>{expected[2]});

  // Once the page was opened the prompter no longer asks.
  for (int k = 0; k < 5; ++k) {
    // These counts would otherwise meet both conditions, so the refusal comes from the page having
    // been opened.
    android->reportLaunch();
    android->reportSignificantEvent();
  }
  EXPECT_FALSE(android->conditionsMet());

  // "urlOpener" = record never reaches the system.
  Settings record;
  record.set("urlOpener", "record");
  EXPECT_NE(std::dynamic_pointer_cast<RecordingUrlOpener>(makeUrlOpener(record)), nullptr);
}

TEST(ReviewPrompter, OnlyPlainLinksMayBeOpened) {
  for (const char* good : {"https://play.google.com/store/apps/details?id=com.nitzi.games",
                           "http://127.0.0.1:8080/a%20b?x=1&y=2#top"}) {
    EXPECT_TRUE(UrlOpener::acceptable(good)) << good;
  }
  // Besides other schemes and an address without a host, the list covers spaces, quotes, shell
  // characters, a line break and raw non-ASCII bytes. The accepted link above shows that a space
  // may appear once percent-encoded.
  for (const char* bad : {"", "https://", "file:///etc/passwd", "javascript:alert(1)", "-https://x.test",
                          "https://x.test/a b", "https://x.test/\"; rm -rf ~", "https://x.test/$(id)",
                          "https://x.test/`id`", "https://x.test/'", "https://x.test/\n", "https://x.test/\xd7\x90"}) {
    EXPECT_FALSE(UrlOpener::acceptable(bad)) << bad;
    LogCapture log;
    RecordingUrlOpener opener;
    // A refused link returns false, isn't recorded as opened and leaves one log line.
    EXPECT_FALSE(opener.open(bad));
    EXPECT_TRUE(opener.openedUrls().empty());
    EXPECT_EQ(log.lines.size(), 1u);
  }
}
