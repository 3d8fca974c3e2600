// Frames that redraw only what changed show exactly what a whole redraw shows, over real screens.
#include <gtest/gtest.h>

#include <string>

#include "AppHarness.h"
#include "Objects/Build_Puzzle.h"
#include "Objects/Button_Play.h"
#include "Objects/MenuButton.h"
#include "Objects/stickerBookGiftBox.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "managers/PlayGenericSound.h"
#include "states/Menu.h"
#include "states/Play.h"
#include "states/StickersBook.h"

namespace {

// Steps the app a frame at a time, and after every frame draws it the partial way, then whole,
// and compares the two pictures.
class Compared {
 public:
  // Keeps references into the harness and its engine, so the harness must be declared before this
  // object and outlive it, and its runtime must already hold an engine.
  explicit Compared(AppHarness& app) : app_(app), engine_(*app.runtime->engine) {}

  // Checks the condition before each frame and once more after the last, so a condition met by the
  // final frame still counts. A failed assertion inside step() only leaves step(), which is why
  // the fatal failure is looked for here: without it the loop would go on comparing after the
  // first mismatch. A condition that stays false simply runs and compares `limit` frames.
  bool until(const std::function<bool()>& condition, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      step();
      if (::testing::Test::HasFatalFailure()) return false;
    }
    return condition();
  }
  // Press and release fall in separate frames, so the pressed look is compared too. The centre is
  // worked out once, before the press, so the release lands on the same point even if the object
  // moves or scales in between.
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

 private:
  // The order matters: the partial picture is drawn first and its redrawn areas are read before a
  // whole redraw is requested, since the second drawing is there only as the reference. It returns
  // void because the fatal assertions need that; the first differing pixel ends the step.
  void step() {
    app_.runtime->frame();
    const engine::Bitmap partial = engine_.drawToBitmap();
    long long area = 0;
    for (const auto& a : engine_.redrawnAreas()) area += a.area();
    // At 640 by 400 the picture has 256000 pixels: a sum from 1 to 255999 counts as partial and
    // exactly 256000 as whole. A frame that redrew nothing counts as neither, so the two counters
    // need not add up to the frames compared.
    if (area > 0 && area < static_cast<long long>(partial.width()) * partial.height()) ++partial_;
    if (area == static_cast<long long>(partial.width()) * partial.height()) ++whole_;
    engine_.requestRedraw();
    const engine::Bitmap whole = engine_.drawToBitmap();
    ++compared_;
    ASSERT_EQ(partial.width(), whole.width());
    for (int y = 0; y < whole.height(); ++y)
      for (int x = 0; x < whole.width(); ++x)
        ASSERT_EQ(partial.pixel(x, y), whole.pixel(x, y)) << "at " << x << "," << y << " after frame "
                                                          << app_.runtime->frameCount();
  }
  AppHarness& app_;
  engine::Engine& engine_;
  int compared_ = 0;
  int partial_ = 0;
  int whole_ = 0;
};

}  // namespace

TEST(Redraw, TheQuizDrawnPartiallyMatchesItDrawnWhole) {
  AppHarness app(640, 400);
  Compared run(app);
  // The order of the conditions guards the dereferences, as the game and its menu are absent
  // during the first frames.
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
    // The cast gives null while another state is current, so the rest of the condition is read
    // only once the quiz is there.
    p = dynamic_cast<Play*>(app.game().current_state);
    return p && p->phase == Play::Phase::Prompt && p->buildPuzzle && p->buildPuzzle->piecesReady();
  }));
  PlayGenericSound& sound = *app.game().playSound;
  // Right answers send pieces flying onto the picture; a wrong one wobbles.
  for (int answer = 0; answer < 4; ++answer) {
    ASSERT_TRUE(run.until([&] {
      // A tap also counts before allowClick is set, once the prompt has played past its gate, so
      // the loop may answer while the prompt is still sounding.
      return p->allowClick || (p->promptPlaying() && sound.callbackBusy() && sound.positionFB() > Play::kPromptGateMs);
    }));
    const bool right = answer != 1;
    // Picks left when its being right equals what is wanted. If left is right and a wrong answer
    // is wanted, true == false fails and the right-hand button is taken.
    Button_Play& b = (p->left->name() == p->rightTexture) == right ? *p->left : *p->right;
    run.tap(*b.buttonplay);
    // The condition never holds, so this compares 40 frames of whatever the answer set moving; the
    // result is ignored on purpose.
    run.until([] { return false; }, 40);
  }
  EXPECT_GT(p->countLevelSuccess, 0);
  // Guards against an empty success: if the engine redrew everything each time, the pictures would
  // match without testing partial drawing at all.
  EXPECT_GT(run.partialFrames(), run.wholeFrames()) << run.framesCompared();
}

TEST(Redraw, TheAlbumDrawnPartiallyMatchesItDrawnWhole) {
  AppHarness app(640, 400);
  Compared run(app);
  ASSERT_TRUE(run.until([&] { return app.runtime->game() && app.game().Menu_state && app.game().Menu_state->atlas; }));
  Menu& menu = *app.game().Menu_state;
  menu.swipeTheGift = true;
  run.tap(*menu.stickerBookButton);
  // There is no waiting here: the album has to be the current state by the end of the tap's two
  // frames.
  StickersBook* a = dynamic_cast<StickersBook*>(app.game().current_state);
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(run.until([&] { return a->nextArrow && !a->loading && a->box && a->box->frontBox; }));
  // Stickers fly from the box to their places on the page.
  for (int i = 0; i < 3; ++i) {
    // The count is read before the tap, and the next tap waits until exactly one sticker has left
    // the box, so the flights are started one by one.
    const int before = a->howManyStickersInBox;
    run.tap(*a->box->frontBox);
    ASSERT_TRUE(run.until([&] { return a->howManyStickersInBox == before - 1; }, 300));
  }
  run.tap(*a->nextArrow);
  run.until([] { return false; }, 30);
  EXPECT_GT(run.partialFrames(), run.wholeFrames()) << run.framesCompared();
}
