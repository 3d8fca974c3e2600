// Frames that redraw only what changed show exactly what a whole redraw shows, over real screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "AppHarness.h"
#include "Objects/Build_Puzzle.h"
#include "Objects/Button_Play.h"
#include "Objects/MenuButton.h"
#include "Objects/stickerBookGiftBox.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/RenderSupport.h"
#include "managers/PlayGenericSound.h"
#include "states/Menu.h"
#include "states/Play.h"
#include "states/StickersBook.h"

namespace {

// Steps the app a frame at a time, and after every frame draws it the partial way, presents it,
// then draws it whole, and compares the two pictures. On the window's surface the whole picture
// is also compared with the stage drawn as the other path draws it, into a picture of its own.
class Compared {
 public:
  // Keeps references into the harness and its engine, so the harness must be declared before this
  // object and outlive it, and its runtime must already hold an engine.
  explicit Compared(AppHarness& app) : app_(app), engine_(*app.runtime->engine) {}

  bool until(const std::function<bool()>& condition, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      step();
      if (::testing::Test::HasFatalFailure()) return false;
    }
    return condition();
  }
  void tap(const engine::DisplayObject& object) {
    auto b = object.getBounds(nullptr);
    app_.runtime->onPointerDown(0, static_cast<float>(b.x + b.width / 2), static_cast<float>(b.y + b.height / 2));
    step();
    app_.runtime->onPointerUp(0, static_cast<float>(b.x + b.width / 2), static_cast<float>(b.y + b.height / 2));
    step();
  }
  int framesCompared() const { return compared_; }
  int partialFrames() const { return partial_; }
  int wholeFrames() const { return whole_; }
  // Presents after which the screen showed what it showed before.
  int unchangedPresents() const { return unchangedPresents_; }

 private:
  void step() {
    app_.runtime->frame();
    const engine::Bitmap partial = engine_.drawToBitmap();
    const std::vector<engine::PixelRect> redrawn = engine_.redrawnAreas();
    long long area = 0;
    for (const auto& a : redrawn) area += a.area();
    if (area > 0 && area < static_cast<long long>(partial.width()) * partial.height()) ++partial_;
    if (area == static_cast<long long>(partial.width()) * partial.height()) ++whole_;
    engine::Renderer& renderer = engine_.renderer();
    const bool presented = engine_.renderIfNeeded();
    if (presented && renderer.screenKeepsPixels()) {
      // The window's surface is sent only areas that were redrawn.
      for (const auto& a : renderer.pushedAreas())
        ASSERT_NE(std::find(redrawn.begin(), redrawn.end(), a), redrawn.end()) << "after frame " << app_.runtime->frameCount();
    } else if (presented) {
      // A picture copied goes whole.
      ASSERT_EQ(renderer.pushedAreas(), (std::vector<engine::PixelRect>{{0, 0, partial.width(), partial.height()}}));
    }
    engine_.requestRedraw();
    const engine::Bitmap whole = engine_.drawToBitmap();
    engine_.renderIfNeeded();
    ++compared_;
    if (presented && partial.pixels() == last_.pixels()) ++unchangedPresents_;
    last_ = whole;
    if (renderer.screenKeepsPixels()) {
      const engine::Bitmap other = drawnIntoAPicture();
      ASSERT_EQ(other.width(), whole.width());
      for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
          ASSERT_EQ(other.pixel(x, y), whole.pixel(x, y)) << "at " << x << "," << y << " after frame "
                                                          << app_.runtime->frameCount();
    }
    ASSERT_EQ(partial.width(), whole.width());
    for (int y = 0; y < whole.height(); ++y)
      for (int x = 0; x < whole.width(); ++x)
        ASSERT_EQ(partial.pixel(x, y), whole.pixel(x, y)) << "at " << x << "," << y << " after frame "
                                                          << app_.runtime->frameCount();
  }
  engine::Bitmap drawnIntoAPicture() {
    engine::Renderer& renderer = engine_.renderer();
    const int w = engine_.stageWidth(), h = engine_.stageHeight();
    auto picture = renderer.createRenderTarget(w, h);
    engine::RenderSupport support(renderer);
    support.beginFrame(picture.get(), 0xFF000000u | engine_.backgroundColor());
    support.renderObject(*engine_.stage());
    support.endFrame();
    renderer.setRenderTarget(picture.get());
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    const bool read = renderer.readPixels(0, 0, w, h, px.data());
    renderer.setRenderTarget(nullptr);
    return read ? engine::Bitmap(w, h, std::move(px)) : engine::Bitmap();
  }
  AppHarness& app_;
  engine::Engine& engine_;
  int compared_ = 0;
  int partial_ = 0;
  int whole_ = 0;
  int unchangedPresents_ = 0;
  engine::Bitmap last_;
};

// A run on the given way to the screen (gpu: the stage's picture copied to the screen; software:
// the window's surface drawn straight).
std::unique_ptr<AppHarness> appOn(const std::string& renderer) {
  auto app = std::make_unique<AppHarness>(640, 400, [&](RuntimeOptions& o) { o.settings.set("renderer", renderer); });
  EXPECT_EQ(app->runtime->engine->renderer().screenKeepsPixels(), renderer == "software");
  return app;
}

}  // namespace

void playQuiz(const std::string& renderer) {
  auto harness = appOn(renderer);
  AppHarness& app = *harness;
  Compared run(app);
  ASSERT_TRUE(run.until([&] { return app.runtime->game() && app.game().Menu_state && app.game().Menu_state->atlas; }));
  Menu& menu = *app.game().Menu_state;
  menu.selectAge("1");
  std::shared_ptr<engine::DisplayObject> button;
  ASSERT_TRUE(run.until([&] {
    for (auto& b : menu.games)
      if (b->visible() && b->name() == "colors") button = b;
    return button != nullptr;
  }));
  run.tap(*button);
  Play* p = nullptr;
  ASSERT_TRUE(run.until([&] {
    p = dynamic_cast<Play*>(app.game().current_state);
    return p && p->phase == Play::Phase::Prompt && p->buildPuzzle && p->buildPuzzle->piecesReady();
  }));
  PlayGenericSound& sound = *app.game().playSound;
  // Right answers send pieces flying onto the picture; a wrong one wobbles.
  for (int answer = 0; answer < 4; ++answer) {
    ASSERT_TRUE(run.until([&] {
      return p->allowClick || (p->promptPlaying() && sound.callbackBusy() && sound.positionFB() > Play::kPromptGateMs);
    }));
    const bool right = answer != 1;
    Button_Play& b = (p->left->name() == p->rightTexture) == right ? *p->left : *p->right;
    run.tap(*b.buttonplay);
    run.until([] { return false; }, 40);
  }
  EXPECT_GT(p->countLevelSuccess, 0);
  EXPECT_GT(run.partialFrames(), run.wholeFrames()) << run.framesCompared();
  // Pieces bouncing to rest and flying in from above the stage change no pixel at some frames.
  if (renderer == "software") {
    EXPECT_EQ(run.unchangedPresents(), 0);
  }
}

TEST(Redraw, TheQuizDrawnPartiallyMatchesItDrawnWholeOnBothPaths) {
  for (const char* renderer : {"gpu", "software"}) {
    SCOPED_TRACE(renderer);
    playQuiz(renderer);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
  }
}

void browseAlbum(const std::string& renderer) {
  auto harness = appOn(renderer);
  AppHarness& app = *harness;
  Compared run(app);
  ASSERT_TRUE(run.until([&] { return app.runtime->game() && app.game().Menu_state && app.game().Menu_state->atlas; }));
  Menu& menu = *app.game().Menu_state;
  menu.swipeTheGift = true;
  run.tap(*menu.stickerBookButton);
  StickersBook* a = dynamic_cast<StickersBook*>(app.game().current_state);
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(run.until([&] { return a->nextArrow && !a->loading && a->box && a->box->frontBox; }));
  // Stickers fly from the box to their places on the page.
  for (int i = 0; i < 3; ++i) {
    const int before = a->howManyStickersInBox;
    run.tap(*a->box->frontBox);
    ASSERT_TRUE(run.until([&] { return a->howManyStickersInBox == before - 1; }, 300));
  }
  run.tap(*a->nextArrow);
  run.until([] { return false; }, 30);
  EXPECT_GT(run.partialFrames(), run.wholeFrames()) << run.framesCompared();
  if (renderer == "software") {
    EXPECT_EQ(run.unchangedPresents(), 0);
  }
}

TEST(Redraw, TheAlbumDrawnPartiallyMatchesItDrawnWholeOnBothPaths) {
  for (const char* renderer : {"gpu", "software"}) {
    SCOPED_TRACE(renderer);
    browseAlbum(renderer);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
  }
}
