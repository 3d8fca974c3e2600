// The app against what it cannot trust: huge or damaged files on disk, remote texts that are no
// versions, a network that never answers, and pictures or sounds that cannot be decoded.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "AssetOverlay.h"
#include "Objects/SaveRetriveLocalStorage.h"
#include "Objects/Utils.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "managers/PlayGenericSound.h"
#include "platform/Log.h"
#include "platform/services/Adverts.h"
#include "services_support.h"
#include "support/DeclaredPicture.h"
#include "support/LoopbackHttpServer.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the child
// inherits the environment of the test.
extern char** environ;

using namespace servicetest;
using testsupport::LoopbackHttpServer;
namespace fs = std::filesystem;

namespace {

// Collects log lines for as long as it lives. The sink it installs is global and points at this
// object, so the tests declare it before the AppHarness: it then sees the start-up lines and is
// destroyed after the app. The mutex is there because lines can also come from worker threads.
class LogLines {
 public:
  LogLines() {
    platform::setLogSink([this](const std::string& line) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back(line);
    });
  }
  // Takes the sink away before the members are destroyed, so that a later log line does not reach
  // a dead object.
  ~LogLines() { platform::setLogSink({}); }
  // Counts lines, not occurrences: a line that holds the text twice counts once.
  int count(const std::string& part) {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                           [&](const std::string& l) { return l.find(part) != std::string::npos; }));
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

// The menu with its age groups, the buttons of the group shown, the album and the gift bar.
bool fullMenu(AppHarness& app) {
  Menu* menu = app.game().Menu_state.get();
  if (!menu || !menu->atlas || menu->ages.size() != 5 || !menu->stickerBookButton || !menu->bar) return false;
  // Buttons exist for groups that are not shown, so counting them would not be enough; at least
  // one must be visible.
  return std::count_if(menu->games.begin(), menu->games.end(), [](const auto& b) { return b->visible(); }) > 0;
}

// Waits in real time, polling every 10 ms without running a frame of the app. That suits events
// outside the frame loop, such as requests arriving at a server. The condition is tested before
// the deadline, so one that already holds succeeds at once. A steady clock is used so that a
// change of the system time cannot shorten or stretch the wait.
bool waitWall(const std::function<bool()>& condition, double seconds = 20) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace

TEST(BadInput, HugeFilesOnDiskAreRefusedWithOneLineAndTheMenuStaysFull) {
  struct Row {
    const char* what;
    std::function<void(const fs::path& storage, AssetOverlay& assets)> make;
    const char* file;
    bool atStartUp;  // else when the album opens
  };
  // Each row names a file and the moment at which it is first read, as the refusal has to be
  // looked for at that point.
  const std::vector<Row> rows = {
      {"a sparse 64 GiB key",
       [](const fs::path& storage, AssetOverlay&) {
         std::ofstream(storage / "barWidth").close();
         // Growing an empty file sets its length without writing data, so on a file system with
         // sparse files the 64 GiB take almost no disk space. Code that trusted the length would
         // still try to read all of it.
         fs::resize_file(storage / "barWidth", 64ull << 30);
       },
       "barWidth", true},
      {"an 8 GiB review counter",
       [](const fs::path& storage, AssetOverlay&) {
         std::ofstream(storage / "review.json").close();
         fs::resize_file(storage / "review.json", 8ull << 30);
       },
       "review.json", true},
      {"a 32 GiB atlas index",
       [](const fs::path&, AssetOverlay& assets) { assets.huge("stickerBook/stickersBook.xml", 32ull << 30); },
       "stickersBook.xml", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    AssetOverlay assets;
    LogLines log;
    // Taken before the harness is built, so that the limit of 20 seconds covers reading at
    // start-up too.
    const auto start = std::chrono::steady_clock::now();
    AppHarness app(1024, 768, [&](RuntimeOptions& o) {
      o.assets = assets.root();
      // The file is made while the options are being set up, so it is in place before the app
      // first reads its storage.
      row.make(o.storage, assets);
    });
    ASSERT_TRUE(app.startToMenu());
    app.frames(3);
    EXPECT_TRUE(fullMenu(app));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << "no stall reading it";
    EXPECT_EQ(app.count("CrashCatch"), 0);
    if (!row.atStartUp) {
      // The album's index must not have been touched yet; otherwise the line counted at the end
      // could stem from start-up and not from opening the album.
      EXPECT_EQ(log.count(row.file), 0);
      app.tap(*app.game().Menu_state->stickerBookButton);
      app.frames(5);
      ASSERT_NE(app.game().current_state, nullptr);
      // The album waits for an atlas that never comes; the back key still leads home.
      app.back();
      ASSERT_TRUE(app.until([&] { return !app.game().current_state && app.game().Menu_state->visible(); }));
      EXPECT_TRUE(fullMenu(app));
    }
    // Exactly one line means that the file was refused and also that it is not tried again on
    // later frames.
    EXPECT_EQ(log.count(row.file), 1);
    // This counts over the whole log, so no other file may have been refused along the way.
    EXPECT_EQ(log.count("over the limit"), 1);
  }
}

TEST(BadInput, OnlyDottedWholeNumbersCanOpenTheUpdateDialog) {
  struct Row {
    const char* answer;
    bool dialog;
  };
  // The answers are JSON, so both texts and plain numbers occur, and they are compared with
  // version 1.9. "1.10" is newer because the parts are compared as whole numbers, 10 against 9; as
  // a decimal it would be older. The text ending in an escaped zero character would pass for 2.0
  // if it were read as a C string.
  const std::vector<Row> rows = {{"\"2.0\"", true},        {"\"1.10\"", true},  {"\"1.9\"", false},
                                 {"\"error\"", false},      {"\"1.0.0-beta\"", false},
                                 {"\"2.0\\u0000\"", false}, {"\"\"", false},   {"2", true},
                                 {"1.5", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.answer);
    LoopbackHttpServer server;
    server.set("/version.json", {200, row.answer});
    LogLines log;
    const std::string base = server.base();
    AppHarness app(1024, 768, [&](RuntimeOptions& o) { o.settings.set("remoteBaseUrl", base); });
    // The version to compare with is set before the wait and the two frames that let the answer be
    // handled.
    app.game().thisMobileVersion = "1.9";
    app.runtime->netWorkers.waitIdle();
    app.frames(2);
    // The whole list of titles is compared, so an unexpected other dialog fails as well.
    EXPECT_EQ(openTitles(app.game()), row.dialog ? std::vector<std::string>{kUpdateTitle} : std::vector<std::string>{});
    // Two of the answers are proper versions but not newer, 1.9 and 1.5. They must open no dialog
    // and also log no complaint; the remaining refused answers each leave one line.
    const bool version = row.dialog || std::string(row.answer) == "\"1.9\"" || std::string(row.answer) == "1.5";
    EXPECT_EQ(log.count("not dotted whole numbers"), version ? 0 : 1);
  }
}

TEST(BadInput, QuittingDoesNotWaitForAServerThatNeverAnswers) {
  LoopbackHttpServer server(LoopbackHttpServer::neverAnswers);
  const std::string base = server.base();
  // Held by pointer so that the shutdown can be triggered and timed on its own further down.
  auto app = std::make_unique<AppHarness>(1024, 768, [&](RuntimeOptions& o) {
    o.settings.set("remoteBaseUrl", base);
    // A timeout of a full minute makes the difference plain: a shutdown that waited for the
    // requests could not finish within the three seconds allowed.
    o.settings.set("remoteTimeoutMs", "60000");
    o.settings.set("ads.mode", "absent");
  });
  ASSERT_TRUE(app->startToMenu());
  // Quitting must happen while both requests hang. Without this wait the app might close before
  // they were sent, and the test would prove nothing.
  ASSERT_TRUE(waitWall([&] { return server.requests().size() == 2; }));
  // The exit dialog's "yes".
  app->back();
  ASSERT_EQ(openTitles(app->game()), std::vector<std::string>{kExitTitle});
  ASSERT_TRUE(app->game().dialogs().choose(0));
  ASSERT_TRUE(app->runtime->quitRequested());
  const auto start = std::chrono::steady_clock::now();
  app.reset();
  // Generous against the machine's load; waiting would take the requests' whole minute.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

TEST(BadInput, TheExecutableExitsAtOnceOnSigtermWhileRequestsHang) {
  LoopbackHttpServer server(LoopbackHttpServer::neverAnswers);
  // The process id in the name keeps runs at the same time from sharing a storage folder.
  const fs::path storage = fs::temp_directory_path() / "nitzi-app-tests" / ("sigterm-" + std::to_string(::getpid()));
  fs::create_directories(storage);
  const std::string exe = std::string(NITZI_BINARY_DIR) + "/nitzi";
  std::vector<std::string> args = {exe, "--headless", "--storage", storage.string(), "--set",
                                   "remoteBaseUrl=" + server.base(), "--set", "remoteTimeoutMs=60000"};
  // posix_spawn wants an array of writable char pointers that ends in null. The pointers lead into
  // the strings of args, so args must not change until the child has been started.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ), 0);
  // Both remote requests are under way: the app is up and waiting on the network.
  const bool asked = waitWall([&] { return server.requests().size() == 2; }, 60);
  ::kill(pid, SIGTERM);
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Measured before the folder is removed, so the clean-up does not count.
  const auto took = std::chrono::steady_clock::now() - start;
  std::error_code ec;
  fs::remove_all(storage, ec);
  // Checked this late on purpose: an earlier ASSERT would leave the test with the child still
  // running and its folder on disk.
  ASSERT_TRUE(asked);
  // A process ended by the signal itself is not WIFEXITED. The status must show that the app
  // caught SIGTERM and left by its normal way with code 0.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_LT(took, std::chrono::seconds(3));
}

TEST(BadInput, StaleWriteTemporariesGoAtStartUpAndIntactKeysStay) {
  LogLines log;
  AppHarness app(1024, 768, [&](RuntimeOptions& o) {
    // Real keys are written through the app's own storage classes, and the three leftovers are put
    // beside them, before the app starts on this folder.
    platform::StorageFolder folder(o.storage);
    SaveRetriveLocalStorage keys(folder);
    keys.writeObjectNumber(0.8, "barWidth");
    keys.writeObject(3, "giftsIndex");
    for (const char* name : {".barWidth.tmp-Qw3rTy", ".giftsIndex.tmp-000001", ".stickersOnPage.tmp-zZzZzZ"})
      std::ofstream(o.storage / name) << "cut short";
  });
  ASSERT_TRUE(app.startToMenu());
  EXPECT_EQ(log.count("removed 3 temporary files"), 1);
  std::set<std::string> names;
  // Collects the names first, as the same listing answers both questions: that no temporary is
  // left and that the real keys are still there.
  for (const auto& e : fs::directory_iterator(app.storage())) names.insert(e.path().filename().string());
  for (const auto& name : names) EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
  EXPECT_TRUE(names.count("barWidth") && names.count("giftsIndex"));
  // The file being there is not enough; its value must have come through into the running game.
  EXPECT_NEAR(app.game().giftBarProgress, 0.8, 0.01);
  EXPECT_EQ(app.game().rt->readObject("giftsIndex"), 3);
}

TEST(BadInput, ADamagedPictureAndADamagedSoundAreLoggedAndSkippedCleanly) {
  // Under LeakSanitizer: the decoders' errors on the worker threads must not leak.
  AssetOverlay assets;
  assets.truncate("damaged.png", 100, "General.png");
  // An MP3 frame header starts with eleven set bits in a row. The repeated byte 0x55 has no two
  // set bits side by side, so a decoder finds no frame in it.
  assets.write("audio/damaged.mp3", std::string(4096, '\x55'));
  LogLines log;
  AppHarness app(1024, 768, [&](RuntimeOptions& o) { o.assets = assets.root(); });
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  // The callbacks hold references to these flags, so the test waits for the failure before it goes
  // on.
  bool failed = false, arrived = false;
  game.utils->loadImage(
      "GeneralAssets/damaged.png", [&](std::shared_ptr<engine::Texture>) { arrived = true; },
      [&] { failed = true; });
  game.playSound->PlaySoundNow("damaged");
  ASSERT_TRUE(app.until([&] { return failed; }));
  // A few more frames give a late success callback or a second log line the chance to show up.
  app.frames(3);
  EXPECT_FALSE(arrived);
  EXPECT_EQ(log.count("damaged.png is damaged"), 1);
  EXPECT_EQ(log.count("damaged.mp3 cannot be decoded"), 1);
  // A sound that fails to decode must not leave the player marked as busy, since whoever waits for
  // silence would wait in vain.
  EXPECT_FALSE(game.playSound->mainBusy());
  EXPECT_EQ(app.count("CrashCatch"), 0);
}

TEST(BadInput, AnAssetPictureDeclaringAHugeSizeIsRefusedWithOneLineAndNoMemory) {
  // Created before the app, so that the largest allocation on the way to the menu is recorded as
  // well.
  testsupport::SdlAllocationWatch watch;
  AssetOverlay assets;
  // The picture declares 30000 by 30000 pixels. At four bytes each that would take 3.6 billion
  // bytes, so the size has to be judged before memory is requested.
  const auto huge = testsupport::pngDeclaring(30000, 30000);
  assets.write("huge.png", std::string(huge.begin(), huge.end()));
  LogLines log;
  AppHarness app(1024, 768, [&](RuntimeOptions& o) { o.assets = assets.root(); });
  ASSERT_TRUE(app.startToMenu());
  // The figure for the menu is kept and the watch reset, so the second reading covers just the
  // attempt to load the huge picture.
  const std::size_t atMenu = watch.largest();
  watch.reset();
  bool failed = false, arrived = false;
  app.game().utils->loadImage(
      "GeneralAssets/huge.png", [&](std::shared_ptr<engine::Texture>) { arrived = true; }, [&] { failed = true; });
  ASSERT_TRUE(app.until([&] { return failed; }));
  app.frames(3);
  EXPECT_FALSE(arrived);
  EXPECT_EQ(log.count("30000x30000"), 1);
  EXPECT_EQ(log.count("huge.png"), 1);
  // The bound is the larger of 64 MiB and what the menu itself needed. Ordinary work passes it,
  // while a buffer for the declared size would go far beyond.
  EXPECT_LT(watch.largest(), std::max(atMenu, std::size_t(64) << 20)) << "at the menu: " << atMenu;
  EXPECT_TRUE(fullMenu(app));
}

TEST(BadInput, DialogsAreLaidOutAgainWhenTheWindowResizes) {
  AppHarness app(1024, 768);
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  int ran = 0;
  game.showSimpleAlert("כותרת", "הודעה", "OK", [&] { ++ran; });
  auto& stage = *app.runtime->engine->stage();
  // The dialog lies on top of everything, so its layer is the last child of the stage.
  auto layer = std::dynamic_pointer_cast<engine::Sprite>(stage.getChildAt(stage.numChildren() - 1));
  ASSERT_NE(layer, nullptr);
  app.runtime->onResize(600, 900);
  app.frames(1);
  auto relaid = std::dynamic_pointer_cast<engine::Sprite>(stage.getChildAt(stage.numChildren() - 1));
  ASSERT_NE(relaid, nullptr);
  // The old layer is still held by its pointer here, so its address cannot be reused and a
  // different address means a newly built layer.
  EXPECT_NE(relaid, layer);
  EXPECT_EQ(layer->parent(), nullptr);
  // The backdrop covers the new stage and the card sits in its middle.
  const auto backdrop = relaid->getChildAt(0)->getBounds(nullptr);
  EXPECT_DOUBLE_EQ(backdrop.width, 600);
  EXPECT_DOUBLE_EQ(backdrop.height, 900);
  const auto card = relaid->getChildAt(1)->getBounds(nullptr);
  // The middle of a 600 by 900 window is at 300, 450; one unit of tolerance leaves room for
  // rounding.
  EXPECT_NEAR(card.x + card.width / 2, 300, 1);
  EXPECT_NEAR(card.y + card.height / 2, 450, 1);
  EXPECT_LE(card.width, 600);
  // Its button answers where it is drawn now, once.
  std::shared_ptr<engine::Button> button;
  for (const auto& child : relaid->children())
    if (auto b = std::dynamic_pointer_cast<engine::Button>(child)) button = b;
  ASSERT_NE(button, nullptr);
  app.tap(*button);
  // The old layer's button must not answer as well, so the callback has run exactly once.
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(game.dialogs().open().empty());
  EXPECT_EQ(relaid->parent(), nullptr);
}

TEST(BadInput, HouseAdvertsAreDecodedAsTheyLoadAndAFullScreenOneOnlyWhileItShows) {
  AssetOverlay assets;
  AppHarness app(1024, 768, [&](RuntimeOptions& o) { o.assets = assets.root(); });
  ASSERT_TRUE(app.startToMenu());
  app.frames(3);
  AdView& view = *app.runtime->adView;
  using N = platform::LocalAdNetwork;
  // The banner is ready at the menu, while the larger adverts are not decoded until they are
  // needed.
  EXPECT_TRUE(view.prepared(N::kBannerPicture));
  for (const char* picture : {N::kNativePicture, N::kInterstitialPicture, N::kInterstitialLandscapePicture})
    EXPECT_FALSE(view.prepared(picture)) << picture;
  // An advert dropped while its picture is still decoding lets the picture go.
  const long beforeNative = engine::Texture::livePictures();
  auto dropped = app.runtime->ads->createNative("native", {});
  dropped->load();
  // Dropped before a frame has run, so the decoded picture arrives when its advert no longer
  // exists.
  dropped.reset();
  app.frames(3);
  EXPECT_FALSE(view.prepared(N::kNativePicture));
  EXPECT_EQ(engine::Texture::livePictures(), beforeNative);
  // The native strip is decoded as it loads and shows from that: the file is not read again.
  auto native = app.runtime->ads->createNative("native", {});
  native->load();
  app.frames(2);
  EXPECT_TRUE(view.prepared(N::kNativePicture));
  // With the file gone from disk, showing the strip can succeed just from the picture that has
  // already been decoded.
  assets.remove("houseAds/native.png");
  view.showNative(N::kNativePicture, {0, 0, 400, 100});
  EXPECT_TRUE(view.nativeVisible());
  view.hideNative();
  EXPECT_TRUE(view.prepared(N::kNativePicture)) << "a hidden advert may show again";
  // It goes with its advert.
  native->destroy();
  app.frames(1);
  EXPECT_FALSE(view.prepared(N::kNativePicture));
  // Back at the count taken before the native adverts, so neither the dropped one nor the
  // destroyed one left a picture alive.
  EXPECT_EQ(engine::Texture::livePictures(), beforeNative);

  auto& stage = *app.runtime->engine->stage();
  // Searches the whole stage for an image whose texture is 2048 wide, which serves as the mark of
  // the full-screen advert.
  auto pictured = [&] {
    bool found = false;
    // A std::function, because the search calls itself for the children and a plain lambda has no
    // name to call inside its own body.
    std::function<void(const engine::DisplayObject&)> find = [&](const engine::DisplayObject& o) {
      if (auto* image = dynamic_cast<const engine::Image*>(&o); image && image->texture() &&
                                                                 image->texture()->width() == 2048)
        found = true;
      if (auto* c = dynamic_cast<const engine::DisplayObjectContainer*>(&o))
        for (const auto& child : c->children()) find(*child);
    };
    find(stage);
    return found;
  };
  // Both counts are taken before the advert opens: one for live pictures, one for pixel memory on
  // the CPU side. A picture let go but with its pixels kept would show in the second.
  const long before = engine::Texture::livePictures();
  const std::size_t cpuBefore = engine::Texture::cpuPixelBytes();
  bool closed = false;
  view.showInterstitial(N::kInterstitialLandscapePicture, [&] { closed = true; });
  // The advert counts as showing at once, although its picture is looked for a frame later.
  ASSERT_TRUE(view.interstitialShowing());
  app.frames(1);
  EXPECT_TRUE(pictured());
  EXPECT_TRUE(view.closeInterstitial());
  // The callback has run by the time closeInterstitial returns, with no frame in between.
  EXPECT_TRUE(closed);
  app.frames(1);
  EXPECT_EQ(engine::Texture::livePictures(), before) << "the full-screen picture goes with its advert";
  EXPECT_EQ(engine::Texture::cpuPixelBytes(), cpuBefore);
  // Closed before its picture came: the late picture is dropped, not shown over the game.
  view.showInterstitial(N::kInterstitialLandscapePicture, nullptr);
  EXPECT_TRUE(view.closeInterstitial());
  // This frame gives the late picture its chance to arrive; it must then neither appear on the
  // stage nor stay alive.
  app.frames(1);
  EXPECT_FALSE(pictured());
  EXPECT_EQ(engine::Texture::livePictures(), before);
}
