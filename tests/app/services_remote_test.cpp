// The outward services: the remote checks of start-up against a loopback server, the update
// dialog, alerts that keep their own functions, the web-picture loader's failures and sharing.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "Objects/Utils.h"
#include "platform/Log.h"
#include "platform/services/UrlOpener.h"
#include "services_support.h"
#include "support/LoopbackHttpServer.h"

using namespace servicetest;
using testsupport::LoopbackHttpServer;

namespace {

// The app, asking the given server; its own version is taken as 9.9 before any answer is read.
std::unique_ptr<AppHarness> appAsking(const LoopbackHttpServer& server, const std::string& timeoutMs = "300") {
  // The address is copied into the lambda as text, so the settings do not refer back to the server
  // object.
  const std::string base = server.base();
  auto app = std::make_unique<AppHarness>(1024, 768, [base, timeoutMs](RuntimeOptions& o) {
    o.settings.set("remoteBaseUrl", base);
    o.settings.set("remoteTimeoutMs", timeoutMs);
  });
  app->game().thisMobileVersion = "9.9";
  return app;
}

// Both requests were sent at start-up: wait for their answers and serve them.
void settle(AppHarness& app) {
  // Waiting for the workers is not enough: the answers take effect only when frames run
  // afterwards, so the order of these two calls matters.
  app.runtime->netWorkers.waitIdle();
  app.frames(2);
}

const std::vector<std::string>& opened(AppHarness& app) {
  // The cast to a reference throws if the app runs with another kind of opener, so a wrong set-up
  // fails the test instead of giving an empty list.
  return dynamic_cast<platform::RecordingUrlOpener&>(*app.runtime->urlOpener).openedUrls();
}

}  // namespace

TEST(ServicesRemote, VersionAndIntervalAnswers) {
  using Answer = LoopbackHttpServer::Answer;
  struct Row {
    const char* what;
    // An answer is a status and a body, then optionally a delay in milliseconds and a content
    // type.
    Answer version, interval;
    bool dialog;
    int adsInterval;
    // The expected "fireBase" screen views, written in sorted order because the loop sorts what it
    // collects.
    std::vector<std::string> views;
  };
  // The bodies are JSON, so "\"10.0\"" is a text and 9.8 a number. Compared as text, 10.0 would
  // come before 9.9; the first row gets its dialog only if the versions are compared as numbers.
  // An interval of 80 means that the answer was not used. In the last row the 2000 ms delay
  // exceeds the 300 ms timeout, which is reported as Error:28 in the place of an HTTP status.
  const std::vector<Row> rows = {
      {"newer as numbers; a number", {200, "\"10.0\""}, {200, "25"}, true, 25, {}},
      {"the same; a text", {200, "\"9.9\""}, {200, "\"30\""}, false, 30, {}},
      {"a number, older; zero keeps the interval", {200, "9.8"}, {200, "0"}, false, 80, {}},
      {"null; a text that is no number", {200, "null"}, {200, "\"soon\""}, false, 80, {}},
      {"not JSON; null", {200, "{"}, {200, "null"}, false, 80, {}},
      {"an object; a negative number", {200, "{\"v\": \"10.0\"}"}, {200, "-5"}, false, 80, {}},
      {"not found",
       {404, ""},
       {404, ""},
       false,
       80,
       {"fireBase notFoundServer Error:404", "fireBase notFoundServerInterval Error:404"}},
      {"too slow",
       {200, "\"10.0\"", 2000},
       {200, "25", 2000},
       false,
       80,
       {"fireBase notFoundServer Error:28", "fireBase notFoundServerInterval Error:28"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Each row has its own server, declared before the app so that it is destroyed after it.
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listening());
    // A 404 in the table is only a marker: the path is left unregistered, and the server's own
    // reply to an unknown path is what gets tested.
    if (row.version.status != 404) server.set("/version.json", row.version);
    if (row.interval.status != 404) server.set("/IntervalAndroid.json", row.interval);
    auto app = appAsking(server);
    settle(*app);
    Game& game = app->game();
    EXPECT_EQ(openTitles(game), row.dialog ? std::vector<std::string>{kUpdateTitle} : std::vector<std::string>{});
    EXPECT_EQ(game.adsInterval, row.adsInterval);
    std::vector<std::string> views;
    for (const auto& r : app->analytics())
      if (r.event == "screen_view" && r.params.at("screen_name").rfind("fireBase", 0) == 0)
        views.push_back(r.params.at("screen_name"));
    // The two answers may arrive in either order. Sorting puts the version's line first, since the
    // space after "notFoundServer" sorts before the "I" of "notFoundServerInterval".
    std::sort(views.begin(), views.end());
    EXPECT_EQ(views, row.views);
    // Exactly one request for each check: neither a 404 nor a timeout causes a retry.
    EXPECT_EQ(server.requests().size(), 2u);
  }
}

// Out of the box no address is set: nothing leaves the app, one line says the checks are off,
// and no server failure is reported.
TEST(ServicesRemote, WithoutAnAddressTheChecksAreOffWithOneLogLine) {
  // The fallback differs from the value expected below, so a key without a default would be
  // noticed.
  const std::string byDefault = platform::Settings().get("remoteBaseUrl", "unset");
  EXPECT_EQ(byDefault, "");
  std::mutex mutex;
  std::vector<std::string> lines;
  platform::setLogSink([&](const std::string& line) {
    // The lock keeps the list whole if lines are logged from more than one thread.
    std::lock_guard<std::mutex> lock(mutex);
    lines.push_back(line);
  });
  {
    // The app lives in an inner block, so it is gone, its shut-down included, before the sink is
    // removed and the lines are counted without the lock.
    AppHarness app(1024, 768, [&](RuntimeOptions& o) { o.settings.set("remoteBaseUrl", byDefault); });
    ASSERT_TRUE(app.startToMenu());
    settle(app);
    app.frames(30);
    EXPECT_EQ(app.game().adsInterval, 80);
    for (const auto& r : app.analytics()) {
      if (r.event == "screen_view") {
        // rfind with position 0 gives 0 only when the name begins with "fireBase".
        EXPECT_NE(r.params.at("screen_name").rfind("fireBase", 0), 0u) << r.params.at("screen_name");
      }
    }
  }
  platform::setLogSink({});
  auto count = [&](const std::string& part) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  };
  EXPECT_EQ(count("remote checks off"), 1);
  EXPECT_EQ(count("remoteBaseUrl"), 1);
  EXPECT_EQ(count("GET "), 0) << "no request at all";
}

TEST(ServicesRemote, ARemoteIntervalPacesTheAdverts) {
  LoopbackHttpServer server;
  // Only the interval is served; the version check gets the unknown-path reply and opens no
  // dialog.
  server.set("/IntervalAndroid.json", {200, "\"25\""});
  auto app = appAsking(server);
  settle(*app);
  ASSERT_TRUE(app->startToMenu());
  app->frames(3);
  Game& game = app->game();
  ASSERT_EQ(game.adsInterval, 25);
  auto& clock = *app->runtime->steppedClock();
  // Brings the time since the last restart to exactly 25000 ms: if 400 ms have already gone, the
  // step is 24600. The limit itself is still too early, and one more millisecond is enough.
  clock.step(25000 - (clock.nowMs() - game.timeCounter));
  EXPECT_FALSE(game.interIsReady());
  clock.step(1);
  EXPECT_TRUE(game.interIsReady());
}

TEST(ServicesRemote, TheUpdateDialogOpensTheStorePageAndQuitsOrLetsThemStay) {
  for (int choice : {0, 1}) {
    SCOPED_TRACE(choice);
    LoopbackHttpServer server;
    // 9.10 is newer than 9.9 only when the parts between the dots are compared one by one; read as
    // a decimal it would be 9.1 and older.
    server.set("/version.json", {200, "\"9.10\""});
    auto app = appAsking(server);
    settle(*app);
    Game& game = app->game();
    ASSERT_EQ(openTitles(game), std::vector<std::string>{kUpdateTitle});
    // A copy, because choosing a button closes the dialog and takes it off the open list.
    const auto dialog = game.dialogs().open()[0];
    EXPECT_EQ(dialog.message, "קיימת גרסה חדשה עם משחקים חדשים, מוזמנים להוריד כעת");
    EXPECT_EQ(dialog.buttons, (std::vector<std::string>{"הורד", "לא, תודה"}));
    ASSERT_TRUE(game.dialogs().choose(choice));
    if (choice == 0) {
      EXPECT_EQ(app->count("screen_view", "GOTO Update from Version9.9 to version: 9.10"), 1);
      EXPECT_EQ(opened(*app), std::vector<std::string>{app->runtime->settings.get("store.pageAndroid")});
      EXPECT_TRUE(app->runtime->quitRequested());
    } else {
      EXPECT_EQ(app->count("screen_view", "notUpgrading Version9.9 to version: 9.10"), 1);
      EXPECT_TRUE(opened(*app).empty());
      EXPECT_FALSE(app->runtime->quitRequested());
    }
  }
}

TEST(ServicesRemote, EachAlertKeepsItsOwnFunctions) {
  // The update dialog arrives while the exit dialog is open: the server holds its answers until then.
  std::atomic<bool> release{false};
  // The handler waits for the test's signal, but also watches the stopping flag, so a test that
  // ends early does not leave the server waiting.
  LoopbackHttpServer server([&](const std::string& request, const std::atomic<bool>& stopping) {
    while (!release && !stopping) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The space after the path makes the match exact. Any other request, such as the interval's,
    // gets a 404 with an empty body.
    const bool version = request.rfind("GET /version.json ", 0) == 0;
    const std::string body = version ? "\"10.0\"" : "";
    return std::string("HTTP/1.1 ") + (version ? "200" : "404") +
           " X\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  });
  // A long timeout, since the usual 300 ms could run out while the answers are held back.
  auto app = appAsking(server, "30000");
  ASSERT_TRUE(app->startToMenu());
  Game& game = app->game();
  app->back();
  ASSERT_EQ(openTitles(game), std::vector<std::string>{kExitTitle});
  release = true;
  // The answer comes over a real connection, so this waits in real time and not on the stepped
  // clock.
  ASSERT_TRUE(untilWall(*app, [&] { return game.dialogs().open().size() == 2; }));
  EXPECT_EQ(openTitles(game), (std::vector<std::string>{kExitTitle, kUpdateTitle}));
  // The back key closes the update dialog on top, as its "no".
  app->back();
  EXPECT_EQ(app->count("screen_view", "notUpgrading Version9.9 to version: 10.0"), 1);
  ASSERT_EQ(openTitles(game), std::vector<std::string>{kExitTitle});
  // The exit dialog's "yes" is still its own.
  ASSERT_TRUE(game.dialogs().choose(0));
  EXPECT_EQ(app->count("exit", "0"), 1);
  // Had the later dialog replaced the earlier one's functions, this "yes" would have started the
  // update.
  EXPECT_EQ(app->count("screen_view", "GOTO Update from Version9.9 to version: 10.0"), 0);
  EXPECT_TRUE(opened(*app).empty());
  EXPECT_TRUE(app->runtime->quitRequested());

  // Simple alerts likewise: each function runs once, after its own alert closes.
  std::vector<std::string> ran;
  game.showSimpleAlert("a", "first", "", [&] { ran.push_back("a"); });
  game.showSimpleAlert("b", "second", "Ok", [&] { ran.push_back("b"); });
  // An empty button text becomes "OK"; a given one is kept as it is.
  EXPECT_EQ(game.dialogs().open()[0].buttons, std::vector<std::string>{"OK"});
  EXPECT_EQ(game.dialogs().open()[1].buttons, std::vector<std::string>{"Ok"});
  EXPECT_TRUE(ran.empty());
  app->back();
  EXPECT_EQ(ran, std::vector<std::string>{"b"});
  ASSERT_TRUE(game.dialogs().choose(0));
  EXPECT_EQ(ran, (std::vector<std::string>{"b", "a"}));
  // With no alert left, choosing returns false and runs nothing again.
  EXPECT_FALSE(game.dialogs().choose(0));
  EXPECT_EQ(ran.size(), 2u);
}

TEST(ServicesRemote, AWebPictureWhoseFunctionThrowsIsCaughtAndAMissingOneIsReported) {
  LoopbackHttpServer server;
  auto app = appAsking(server);
  ASSERT_TRUE(app->startToMenu());
  auto png = app->runtime->assets.readBytes("GeneralAssets/houseAds/native.png");
  ASSERT_TRUE(png);
  // Real picture bytes, so that a texture can be made and the function is reached.
  server.set("/pic.png", {200, std::string(png->begin(), png->end()), 0, "image/png"});
  Game& game = app->game();

  bool arrived = false;
  std::vector<std::string> lines;
  platform::setLogSink([&](const std::string& line) { lines.push_back(line); });
  game.utils->loadImageByUrl(server.base() + "pic.png", [&](std::shared_ptr<engine::Texture> texture) {
    // Noted before the throw, so the test can tell a failure inside the function from a picture
    // that never came.
    arrived = texture != nullptr;
    throw std::runtime_error("drawn on a dead screen");
  });
  ASSERT_TRUE(untilWall(*app, [&] { return app->count("CrashCatch") > 0; }));
  platform::setLogSink({});
  EXPECT_TRUE(arrived);
  EXPECT_EQ(app->count("CrashCatch", "drawn on a dead screen"), 1);
  // Logged as well, so the failure is seen where there is no analytics.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("drawn on a dead screen") != std::string::npos; }),
            1);
  // An error in the caller's function is not taken for a connection failure, so no alert opens.
  EXPECT_TRUE(game.dialogs().open().empty());

  bool called = false;
  game.utils->loadImageByUrl(server.base() + "missing.png", [&](std::shared_ptr<engine::Texture>) { called = true; });
  ASSERT_TRUE(untilWall(*app, [&] { return !game.dialogs().open().empty(); }));
  EXPECT_EQ(app->count("load Image By Url Failed", "Error404"), 1);
  const auto alert = game.dialogs().open()[0];
  EXPECT_EQ(alert.title, "Connection error");
  EXPECT_EQ(alert.message, "This mini game require internet, check your internet connection and try again");
  EXPECT_EQ(alert.buttons, std::vector<std::string>{"OK"});
  // On a failed load the function is not called at all, not even with a null texture; the caller
  // learns of it only through the alert.
  EXPECT_FALSE(called);
}

TEST(ServicesRemote, SharingTheAppSendsItsTextAndReportsEachResult) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  game.shareUsFromButton();
  // The second share starts before any frame has run, so both results are still pending and each
  // must be reported.
  game.shareUsFromButton();
  EXPECT_FALSE(game.firstTimeShare);
  EXPECT_EQ(app.count("Share", "shareButton"), 2);
  // The event names differ only in case: "Share" counts the presses, "share" the results.
  EXPECT_EQ(app.count("share"), 0) << "results come later";
  app.frames(2);
  EXPECT_EQ(app.count("share", "share:complete::local.sharesFolder::"), 2);
  const std::string link = "App Store-  " + app.runtime->settings.get("share.appStoreLink") + " \n\nplay store- " +
                           app.runtime->settings.get("share.googlePlayLink");
  // Opened as binary so that line ends are compared exactly as they were written.
  std::ifstream in(app.storage() / "shares" / "share-0001.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "ניצי משחקי חשיבה לילדים בעברית \n\n" + link);
}
