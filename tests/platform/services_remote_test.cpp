/*
 * Tests the remote configuration client against a real HTTP server on the loopback address,
 * together with the version and interval parsers that deal with texts of that kind. Fetches run on
 * a worker pool and their answers wait in a task queue until settle() runs them on the test's
 * thread. Results fall into readable text, unreadable content, input/output errors and security
 * errors. Settings hold the base address and the timeout, and some tests change them between
 * fetches of one client.
 */
#include <curl/curl.h>
#include <gtest/gtest.h>

#include "platform/services/RemoteConfig.h"
#include "services_support.h"
#include "support/LoopbackHttpServer.h"

using namespace platform;
using testsupport::LoopbackHttpServer;
using Kind = RemoteValue::Kind;

namespace {

// Http is built from the pool and the queue, so it is declared after them and destroyed before
// them.
struct RemoteFixture {
  LoopbackHttpServer server;
  Settings settings;
  TaskQueue queue;
  WorkerPool pool{2};
  Http http{pool, queue};

  RemoteFixture() { settings.set("remoteBaseUrl", server.base()); }
  // Waits for the answers and runs them on this (the main) thread.
  void settle() {
    // Waiting must come first: the workers finish and leave their answers in the queue, and only
    // then are the callbacks run. Swapped, answers still on their way would be missed. As
    // callbacks run on this thread, tests can fill plain containers without a lock.
    pool.waitIdle();
    queue.runPending();
  }
};

}  // namespace

TEST(RemoteConfig, ReadsTextsAndNumbersAndCallsEverythingElseUnreadable) {
  RemoteFixture f;
  ASSERT_TRUE(f.server.listening());
  struct Case {
    std::string file;
    LoopbackHttpServer::Answer answer;
    Kind kind;
    std::string text;
    int error;
  };
  // A bare number and a quoted one give the same text. Valid JSON of another type, broken JSON and
  // an empty body are unreadable with error 0, whereas a bad HTTP status is an IoError carrying
  // that status, even if the body is sound.
  const std::vector<Case> cases = {
      {"a.json", {200, "\"1.0.7\""}, Kind::Text, "1.0.7", 0},
      {"b.json", {200, " 25 "}, Kind::Text, "25", 0},
      {"c.json", {200, "\"25\""}, Kind::Text, "25", 0},
      {"d.json", {200, "25.5"}, Kind::Text, "25.5", 0},
      {"e.json", {200, "\"גרסה\""}, Kind::Text, "גרסה", 0},
      {"f.json", {200, "null"}, Kind::Unreadable, "", 0},
      {"g.json", {200, "{\"v\": \"1.0\"}"}, Kind::Unreadable, "", 0},
      {"h.json", {200, "[\"1.0\"]"}, Kind::Unreadable, "", 0},
      {"i.json", {200, "true"}, Kind::Unreadable, "", 0},
      {"j.json", {200, "\"1.0"}, Kind::Unreadable, "", 0},
      {"k.json", {200, ""}, Kind::Unreadable, "", 0},
      {"l.json", {500, "\"1.0\""}, Kind::IoError, "", 500},
      {"missing.json", {}, Kind::IoError, "", 404},
  };
  RemoteConfig remote(f.http, f.settings, f.queue);
  std::map<std::string, RemoteValue> got;
  for (const auto& c : cases) {
    // This one path is left unregistered so that the server answers 404.
    if (c.file != "missing.json") f.server.set("/" + c.file, c.answer);
    // The file name is copied into the callback and the map is held by reference, since the
    // callback runs later, in settle().
    remote.fetch(c.file, [&got, file = c.file](const RemoteValue& v) { got[file] = v; });
  }
  EXPECT_TRUE(got.empty());
  f.settle();
  for (const auto& c : cases) {
    ASSERT_TRUE(got.count(c.file)) << c.file;
    EXPECT_EQ(got[c.file].kind, c.kind) << c.file;
    EXPECT_EQ(got[c.file].text, c.text) << c.file;
    EXPECT_EQ(got[c.file].error, c.error) << c.file;
  }
}

TEST(RemoteConfig, AsksForTheThreeFilesWithTheJsonHeader) {
  RemoteFixture f;
  f.server.set("/version.json", {200, "\"2.9.1\""});
  f.server.set("/IntervalAndroid.json", {200, "25"});
  f.server.set("/IntervalIos.json", {200, "\"60\""});
  RemoteConfig remote(f.http, f.settings, f.queue);
  std::vector<std::string> got;
  auto keep = [&](const RemoteValue& v) { got.push_back(v.text); };
  remote.fetchVersion(keep);
  // Settling after each fetch fixes the order. With two workers, requests sent together could
  // reach the server or finish in any order, and both lists below are compared by position.
  f.settle();
  remote.fetchInterval(false, keep);
  f.settle();
  remote.fetchInterval(true, keep);
  f.settle();
  EXPECT_EQ(got, (std::vector<std::string>{"2.9.1", "25", "60"}));
  auto requests = f.server.requests();
  ASSERT_EQ(requests.size(), 3u);
  // The trailing space ends the path, so a longer name or an added query wouldn't match; rfind
  // from position 0 tests for a prefix.
  const char* paths[] = {"GET /version.json ", "GET /IntervalAndroid.json ", "GET /IntervalIos.json "};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(requests[k].rfind(paths[k], 0), 0u) << requests[k];
    EXPECT_NE(requests[k].find("\r\nContent-Type: application/json\r\n"), std::string::npos) << requests[k];
  }
  // A base without its final slash still names the files under it.
  f.settings.set("remoteBaseUrl", "https://x.test/db");
  // The client was made before the setting changed, so the base address is read at each use and
  // not kept from construction.
  EXPECT_EQ(remote.urlFor("version.json"), "https://x.test/db/version.json");
}

TEST(RemoteConfig, TimeOutsTlsFailuresAndLateAnswersAreErrorsOrNothing) {
  RemoteFixture f;
  f.settings.set("remoteTimeoutMs", "200");
  // The answer is held back for 3000 ms, far beyond the 200 ms limit.
  f.server.set("/version.json", {200, "\"1.0\"", 3000});
  std::vector<RemoteValue> got;
  auto keep = [&](const RemoteValue& v) { got.push_back(v); };
  {
    RemoteConfig gone(f.http, f.settings, f.queue);
    // The client is destroyed at the end of this block with its fetch still unanswered in the
    // queue, so the callback must be dropped.
    gone.fetchInterval(false, keep);  // 404, but answered after its requester has gone
  }
  f.settle();
  EXPECT_TRUE(got.empty());

  RemoteConfig remote(f.http, f.settings, f.queue);
  auto start = std::chrono::steady_clock::now();
  remote.fetchVersion(keep);
  f.settle();
  // Two seconds leaves room for a slow machine yet is shorter than the held-back answer, so
  // passing means the time limit ended the request.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].kind, Kind::IoError);
  EXPECT_EQ(got[0].error, CURLE_OPERATION_TIMEDOUT);

  // HTTPS to a server that speaks plain HTTP fails its handshake: a security error.
  f.settings.set("remoteBaseUrl", "https://127.0.0.1:" + std::to_string(f.server.port()) + "/");
  // The limit is raised so that the handshake failure is reported and not another timeout.
  f.settings.set("remoteTimeoutMs", "3000");
  remote.fetchVersion(keep);
  f.settle();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].kind, Kind::SecurityError) << got[1].error << " " << got[1].errorText;
  EXPECT_NE(got[1].error, 0);

  // No base address: an error, still delivered later.
  f.settings.set("remoteBaseUrl", "");
  remote.fetchVersion(keep);
  // Even an error known at once isn't delivered inside fetchVersion(), so callers meet one order
  // of events in each case.
  EXPECT_EQ(got.size(), 2u);
  f.settle();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[2].kind, Kind::IoError);

  // A status is never taken for curl's number of the same value.
  HttpResponse status60;
  // 60 is also the value of CURLE_PEER_FAILED_VERIFICATION. With an HTTP status set it counts as
  // an IoError; the same number with no status is curl's own and gives SecurityError.
  status60.status = 60;
  status60.error = 60;
  EXPECT_EQ(RemoteConfig::fromResponse(status60).kind, Kind::IoError);
  HttpResponse tls;
  tls.error = CURLE_PEER_FAILED_VERIFICATION;
  EXPECT_EQ(RemoteConfig::fromResponse(tls).kind, Kind::SecurityError);
}

TEST(Versions, CompareDottedNumbers) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  // Parts are compared as numbers, so 2.10 is above 2.9. A missing part counts as 0, making 2.9
  // equal 2.9.0, and leading zeros don't matter. The 20-digit parts exceed 64 bits, so the
  // comparison must not overflow.
  for (const Case& c : std::vector<Case>{{"10.0", "9.9", 1},
                                         {"2.10", "2.9", 1},
                                         {"2.9.1", "2.9", 1},
                                         {"2.9", "2.9.0", 0},
                                         {"1.0.7", "1.0.7", 0},
                                         {"01.2", "1.02", 0},
                                         {"1.0", "1.0.1", -1},
                                         {"99999999999999999999.1", "99999999999999999999.0", 1},
                                         {"2", "1.9.9", 1}}) {
    EXPECT_EQ(compareVersions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    // Swapping the arguments must flip the sign, which also covers a shorter version on either
    // side.
    EXPECT_EQ(compareVersions(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
  }
}

TEST(Versions, TextsThatAreNotDottedWholeNumbersAreIgnoredWithALogLine) {
  // The explicit length of 5 keeps the NUL and the 9 after it; without it the text would end at
  // "1.0", a valid version. The last entry uses Arabic-Indic digits, which are refused as well.
  for (const std::string& text :
       {std::string("error"), std::string("1.0.0-beta"), std::string("1.0.beta"), std::string("1.0\0" "9", 5),
        std::string(""), std::string(" 1.2 "), std::string("1..2"), std::string(".1"), std::string("1."),
        std::string("-1"), std::string("+2"), std::string("1e5"), std::string("١.٢")}) {
    EXPECT_FALSE(isVersion(text)) << text;
    servicetest::LogCapture log;
    // No ordering is returned when either side is bad, so a caller can't mistake it for "equal".
    // Each comparison logs one line, hence two.
    EXPECT_EQ(compareVersions(text, "1.0"), std::nullopt) << text;
    EXPECT_EQ(compareVersions("1.0", text), std::nullopt) << text;
    ASSERT_EQ(log.lines.size(), 2u) << text;
    EXPECT_NE(log.lines[0].find("not dotted whole numbers"), std::string::npos) << log.lines[0];
    EXPECT_EQ(log.lines[0].find('\0'), std::string::npos) << "a NUL is shown escaped";
  }
  for (const char* text : {"0", "2", "1.10", "2.9.0", "007"}) EXPECT_TRUE(isVersion(text)) << text;
}

TEST(RemoteConfig, ParsesWholeSecondsAtTheStart) {
  struct Case {
    const char* text;
    std::optional<int> expected;
  };
  // Reading skips leading spaces, takes a sign and stops at the first character that isn't a
  // digit: "25.9" gives 25. Zero, negatives and texts with no leading digits give nothing, and a
  // number too large is capped at INT_MAX.
  for (const Case& c : std::vector<Case>{{"25", 25},
                                         {"25.9", 25},
                                         {" 40s", 40},
                                         {"+7", 7},
                                         {"0", std::nullopt},
                                         {"-5", std::nullopt},
                                         {"abc", std::nullopt},
                                         {"", std::nullopt},
                                         {".5", std::nullopt},
                                         {"99999999999999", INT_MAX}}) {
    EXPECT_EQ(parsePositiveWholeSeconds(c.text), c.expected) << c.text;
  }
}
