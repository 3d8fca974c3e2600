// The animal picture book.
#include <gtest/gtest.h>

#include "AppHarness.h"
#include "CliRun.h"
#include "Objects/AnimalCatalogue.h"
#include "engine/Button.h"
#include "engine/Quad.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "states/AnimalsSlide.h"

namespace {

namespace fs = std::filesystem;

// Drives the picture book in this process: the helpers open the book and step it to a known page,
// then the tests move it and compare its two indices, animal name, backdrop colour and wiggle
// flag. A step into another category has to wait for that category's atlas, so such steps are
// followed by polling until the new page shows. The last test replays taps through the executable
// and compares pixels of its screenshots.
AnimalsSlide* book(AppHarness& app) { return dynamic_cast<AnimalsSlide*>(app.game().current_state); }

// The cast in book() gives null while another state is current, so this can be polled throughout
// the change of state. The pending flag matters because the old button stays up while a new atlas
// loads.
bool shown(AppHarness& app) {
  AnimalsSlide* b = book(app);
  return b && b->animalButton && !b->atlasPending;
}

// Uses EXPECT rather than ASSERT because a gtest ASSERT can only return from a void function.
AnimalsSlide& open(AppHarness& app) {
  EXPECT_TRUE(app.startToMenu());
  app.game().changeState(Game::ANIMALSSLIDE);
  EXPECT_TRUE(app.until([&] { return shown(app); }));
  return *book(app);
}

// Steps left by the arrow until the first animal of the first category shows.
void toBunny(AppHarness& app, AnimalsSlide& b) {
  // The 60 steps only bound the search. If they run out, the name check after the loop fails
  // instead of the test hanging.
  for (int i = 0; i < 60 && !(b.whichAtlas == 0 && b.whichAnimalNow == 0 && shown(app)); ++i) {
    app.tap(*b.left);
    ASSERT_TRUE(app.until([&] { return shown(app); }));
  }
  ASSERT_EQ(b.animalButton->name(), "bunny");
}

}  // namespace

TEST(AnimalBook, TheArrowsWrapFromBunnyToZebraAndBackWithTheirBackdrops) {
  AppHarness app(1280, 800);
  AnimalsSlide& b = open(app);
  toBunny(app, b);
  EXPECT_EQ(b.quBack->color(), 0x72CAEEu);
  app.tap(*b.left);
  ASSERT_TRUE(app.until([&] { return shown(app); }));
  // Left of category 0, animal 0 is the last animal of the last category: category 5, index 7,
  // which also picks colour 7.
  EXPECT_EQ(b.whichAtlas, 5);
  EXPECT_EQ(b.animalButton->name(), "zebra");
  EXPECT_EQ(b.quBack->color(), AnimalsSlide::colorOptions[7]);
  EXPECT_EQ(b.animalButton->upState(), b.ta->getTexture("zebra"));
  app.tap(*b.right);
  ASSERT_TRUE(app.until([&] { return shown(app); }));
  EXPECT_EQ(b.animalButton->name(), "bunny");
  app.tap(*b.right);
  // No wait is needed here: calf is in the category already loaded, so the page changes with the
  // tap.
  EXPECT_EQ(b.animalButton->name(), "calf");
  EXPECT_EQ(b.quBack->color(), 0xC40413u);
}

TEST(AnimalBook, AnAnimalWithAVoiceWigglesUntilTappedAndAgainWhenShownAgain) {
  AppHarness app(1280, 800);
  AnimalsSlide& b = open(app);
  toBunny(app, b);
  // The x of the left edge that centres a picture imageHW wide on the 1280 stage.
  const double centre = (1280 - b.imageHW) / 2;
  // The bunny has no voice: it stays still.
  EXPECT_FALSE(b.shake);
  app.frames(10);
  EXPECT_DOUBLE_EQ(b.animalButton->x(), centre);
  app.tap(*b.right);  // calf, which has a voice
  ASSERT_TRUE(b.shake);
  app.frames(10);
  EXPECT_GT(b.animalButton->x(), centre);
  app.frames(60);
  // After 70 frames it still wiggles: only a tap or a change of page ends it, not time.
  EXPECT_TRUE(b.shake);
  app.tap(*b.animalButton);
  EXPECT_FALSE(b.shake);
  EXPECT_DOUBLE_EQ(b.animalButton->x(), centre);
  app.frames(30);
  EXPECT_DOUBLE_EQ(b.animalButton->x(), centre);
  app.tap(*b.right);
  app.tap(*b.left);
  EXPECT_EQ(b.animalButton->name(), "calf");
  EXPECT_TRUE(b.shake);
  // The wiggle starts over from the centre. The tolerance of 0.0002 of the stage width, 0.256
  // pixels, leaves room for a first small movement.
  EXPECT_NEAR(b.animalButton->x(), centre, 0.0002 * 1280 + 1e-9);
  const double x = b.animalButton->x();
  app.frames(3);
  EXPECT_NE(b.animalButton->x(), x);
}

TEST(AnimalBook, ArrowsWhileANewCategoryLoadsOnlyMoveAndTheAnimalReachedShowsOnArrival) {
  AppHarness app(1280, 800);
  AnimalsSlide& b = open(app);
  toBunny(app, b);
  auto oldAtlas = b.ta;
  // Three steps left within one frame: into the safari, then two more inside it.
  b.stepLeft();
  b.stepLeft();
  b.stepLeft();
  EXPECT_TRUE(b.atlasPending);
  EXPECT_EQ(b.whichAtlas, 5);
  EXPECT_EQ(b.whichAnimalNow, 5);
  EXPECT_EQ(b.animalButton->name(), "bunny");
  // Until the new atlas arrives, the old picture and the old atlas stay together; only the indices
  // have moved.
  EXPECT_EQ(b.ta, oldAtlas);
  ASSERT_TRUE(app.until([&] { return shown(app); }));
  EXPECT_EQ(b.animalButton->name(), "snake");
  EXPECT_EQ(b.animalButton->upState(), b.ta->getTexture("snake"));
  EXPECT_EQ(b.quBack->color(), AnimalsSlide::colorOptions[5]);
  EXPECT_TRUE(b.shake);
}

namespace {
class AnimalBookRun : public cli::Run {};
}  // namespace

TEST_F(AnimalBookRun, TheRightArrowFromTheFirstAnimalTurnsTheBackdropFromBlueToRed) {
  auto noAds = [](RuntimeOptions& o) { o.settings.set("enableAds", "false"); };
  AppHarness app(1280, 800, noAds);
  // The touch points are read from this process, so both runs need the same stage size and the
  // same advert setting.
  const cli::MenuTaps taps = cli::menuTaps(app, 1, "AnimalsSlide");
  AnimalsSlide& b = open(app);
  const cli::Point right = cli::centreOf(*b.right);
  const fs::path script = dir_ / "input.txt", first = dir_ / "first.png", last = dir_ / "last.png";
  // The first screenshot, at frame 100, comes before the arrow tap at 110; the last is taken when
  // the run ends after 140 frames.
  std::ofstream(script) << "60 tap " << taps.age.x << " " << taps.age.y << "\n"
                        << "70 tap " << taps.game.x << " " << taps.game.y << "\n"
                        << "100 screenshot " << first.string() << "\n"
                        << "110 tap " << right.x << " " << right.y << "\n";
  cli::Outcome run = cli::runNitzi(common() + " --set enableAds=false --size 1280x800 --frames 140 --input " +
                                   script.string() + " --screenshot " + last.string());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(cli::pixel(first, 640, 8), 0x72CAEEu);
  EXPECT_EQ(cli::pixel(last, 640, 8), 0xC40413u);
}
