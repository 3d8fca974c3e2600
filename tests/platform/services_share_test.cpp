/*
 * Drives LocalShareService from share() to the reported result, over a temporary folder, settings
 * of its own and a task queue pumped by hand. A share writes its text and picture into the
 * "shares" folder, while the ShareEvent reaches the fixture's handler only when the test calls
 * runPending(). Each test therefore checks events and files after pumping the queue. The cases
 * cover a full share, results forced by a setting, damaged pictures and a service that is gone
 * before its result is due.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "platform/services/Share.h"
#include "services_support.h"

using namespace platform;
using servicetest::LogCapture;
using servicetest::TempDir;

namespace {

// Member order matters: storage is built from dir.path(), so dir has to come first. A service from
// make() must not outlive the fixture, since it is given references to these members.
struct ShareFixture {
  TempDir dir;
  StorageFolder storage{dir.path()};
  Settings settings;
  TaskQueue queue;
  std::vector<ShareEvent> events;

  std::unique_ptr<LocalShareService> make() {
    auto s = std::make_unique<LocalShareService>(storage, settings, queue);
    s->setResultHandler([this](const ShareEvent& e) { events.push_back(e); });
    return s;
  }
  std::filesystem::path shares() const { return dir.path() / "shares"; }
  // A missing folder sets ec and ends the loop at once, so a share that never created "shares"
  // counts as 0 files instead of throwing.
  std::size_t fileCount() const {
    std::error_code ec;
    std::size_t n = 0;
    for (std::filesystem::directory_iterator it(shares(), ec), end; !ec && it != end; it.increment(ec)) ++n;
    return n;
  }
};

// The last pixel has alpha 40, so a picture path that dropped or multiplied in the alpha would
// change its bytes.
RgbaPicture twoByTwo() {
  RgbaPicture p;
  p.width = 2;
  p.height = 2;
  p.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 40};
  return p;
}

}  // namespace

TEST(ShareService, WritesTheShareAndReportsCompleteOnlyLater) {
  ShareFixture f;
  // SDL's clipboard belongs to the video subsystem, which must stay up from the share until the
  // clipboard has been read.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  auto service = f.make();
  // The trailing space and line breaks show that the link is appended directly, with nothing
  // trimmed and no separator added.
  const std::string text = "ניצי משחקי חשיבה לילדים בעברית \n\n";
  service->share({text, SharePicture(twoByTwo()), "https://nitzi.page.link/draw"});
  EXPECT_TRUE(f.events.empty()) << "never inside share()";
  EXPECT_EQ(f.queue.runPending(), 1u);
  ASSERT_EQ(f.events.size(), 1u);
  EXPECT_EQ(f.events[0].result, ShareResult::Complete);
  EXPECT_EQ(f.events[0].type, "share:complete");
  EXPECT_TRUE(f.events[0].error.empty());

  const std::string expected = text + "https://nitzi.page.link/draw";
  EXPECT_EQ(servicetest::readFile(f.shares() / "share-0001.txt"), expected);
  char* clip = SDL_GetClipboardText();
  EXPECT_EQ(std::string(clip ? clip : ""), expected);
  SDL_free(clip);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);

  SDL_Surface* png = IMG_Load((f.shares() / "share-0001.png").string().c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  // IMG_Load picks the surface format from the file, so the pixels are converted to R, G, B, A
  // byte order before comparing.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, 2);
  EXPECT_EQ(rgba->h, 2);
  // Rows are stepped by pitch because SDL may pad them beyond the 8 bytes that two pixels take.
  const auto* px = static_cast<const std::uint8_t*>(rgba->pixels) + rgba->pitch;  // second row
  EXPECT_EQ(std::vector<std::uint8_t>(px, px + 8), std::vector<std::uint8_t>({0, 0, 255, 255, 10, 20, 30, 40}));
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(png);

  // PNG bytes are written as they are; a link already in the text is not repeated; the
  // numbering goes on in a new run instead of writing over earlier shares.
  auto bytes = servicetest::readFile(f.shares() / "share-0001.png");
  service = f.make();
  service->share({"see https://x.test/a", SharePicture(PngPicture{Bytes(bytes.begin(), bytes.end())}), "https://x.test/a"});
  f.queue.runPending();
  EXPECT_EQ(servicetest::readFile(f.shares() / "share-0002.txt"), "see https://x.test/a");
  EXPECT_EQ(servicetest::readFile(f.shares() / "share-0002.png"), bytes);
  // Two shares with a text and a picture each make 4 files.
  EXPECT_EQ(f.fileCount(), 4u);
  EXPECT_EQ(f.events.size(), 2u);
}

TEST(ShareService, TheSettingChoosesTheResultAndNothingIsWrittenThen) {
  struct Case {
    const char* setting;
    ShareResult result;
    const char* type;
  };
  for (const Case& c : {Case{"cancelled", ShareResult::Cancelled, "share:cancelled"},
                        Case{"failed", ShareResult::Failed, "share:failed"},
                        Case{"closed", ShareResult::Closed, "share:closed"}}) {
    ShareFixture f;
    f.settings.set("shareResult", c.setting);
    auto service = f.make();
    service->share({"text", std::nullopt, "https://x.test/"});
    f.queue.runPending();
    ASSERT_EQ(f.events.size(), 1u) << c.setting;
    EXPECT_EQ(f.events[0].result, c.result) << c.setting;
    EXPECT_EQ(f.events[0].type, c.type) << c.setting;
    EXPECT_EQ(f.events[0].error.empty(), c.result != ShareResult::Failed) << c.setting;
    EXPECT_EQ(f.fileCount(), 0u) << c.setting;
  }
}

TEST(ShareService, ADamagedPictureFailsTheShareAndLeavesNoFiles) {
  RgbaPicture shortPixels = twoByTwo();
  // A 2x2 picture needs 16 bytes, and this leaves 15.
  shortPixels.pixels.pop_back();
  RgbaPicture huge;
  // The size in bytes would be 2^62, which wraps to 0 in 32 bits and would then match the empty
  // pixel vector.
  huge.width = 1 << 30;
  huge.height = 1 << 30;
  for (const SharePicture& bad : {SharePicture(shortPixels), SharePicture(huge),
                                  SharePicture(PngPicture{Bytes{'n', 'o', 't', ' ', 'p', 'n', 'g', '!', '!'}})}) {
    ShareFixture f;
    LogCapture log;
    auto service = f.make();
    service->share({"text", bad, ""});
    f.queue.runPending();
    ASSERT_EQ(f.events.size(), 1u);
    EXPECT_EQ(f.events[0].type, "share:failed");
    EXPECT_FALSE(f.events[0].error.empty());
    EXPECT_EQ(f.fileCount(), 0u);
    EXPECT_EQ(log.lines.size(), 1u);
  }
}

TEST(ShareService, AResultDueAfterTheServiceIsGoneIsDropped) {
  ShareFixture f;
  // The temporary service dies at the end of this statement, so the queued task still runs and is
  // counted, but must not reach the handler.
  f.make()->share({"text", std::nullopt, ""});
  EXPECT_EQ(f.queue.runPending(), 1u);
  EXPECT_TRUE(f.events.empty());
}
