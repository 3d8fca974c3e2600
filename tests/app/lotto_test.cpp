// The animal lotto.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "AppHarness.h"
#include "CliRun.h"
#include "Objects/AnimalCatalogue.h"
#include "engine/Image.h"
#include "states/Lotto.h"

namespace {

namespace fs = std::filesystem;

// Null both when no state is current and when another screen is, because dynamic_cast gives null
// in either case, so a caller waiting for the screen has to test it.
Lotto* lotto(AppHarness& app) { return dynamic_cast<Lotto*>(app.game().current_state); }

// Goes through the menu as a player would, then switches screens and runs frames until the stack
// is filled. The tests read back() and front() of the stack, so they need it non-empty.
Lotto& open(AppHarness& app) {
  EXPECT_TRUE(app.startToMenu());
  app.game().changeState(Game::LOTTO);
  // The null check comes first because the predicate can run while another screen is still
  // current.
  EXPECT_TRUE(app.until([&] { auto* l = lotto(app); return l && !l->animalsToPut.empty(); }));
  return *lotto(app);
}

// Matches a card to its place on the board by name alone. Without a match it falls back to the
// first picture, so the board must not be empty.
engine::Image& pictureOf(Lotto& l, const std::string& name) {
  for (auto& p : l.animals)
    if (p->name() == name) return *p;
  return *l.animals.front();
}

// Where a finger puts a card's top-left corner at (x, y).
engine::Point fingerFor(Lotto& l, double x, double y) { return {x + l.imageMaxW / 2, y + l.imageMaxW}; }

// Presses at the middle of the card's width and one pixel below its top edge, from where the card
// stands now, so a wiggle that has shifted it doesn't matter. The frame afterwards lets the screen
// act on the press before the test looks.
void down(AppHarness& app, engine::Image& card, int id = 0) {
  app.runtime->onPointerDown(id, static_cast<float>(card.x() + card.width() / 2),
                             static_cast<float>(card.y() + 1));
  app.frames(1);
}
// One frame for each move, so the card's new place, or its snapping onto a picture, can be read
// right after the call.
void move(AppHarness& app, engine::Point p, int id = 0) {
  app.runtime->onPointerMove(id, static_cast<float>(p.x), static_cast<float>(p.y));
  app.frames(1);
}
// The id must be that of the finger that went down. The two-finger test relies on this to release
// one finger and keep the other.
void up(AppHarness& app, engine::Point p, int id = 0) {
  app.runtime->onPointerUp(id, static_cast<float>(p.x), static_cast<float>(p.y));
  app.frames(1);
}

}  // namespace

// The same card is used for both cases, so the second also shows that a returned card can be
// picked up again.
TEST(Lotto, ACardLetGoAwayFromItsPictureOrOverAnotherGoesBackToTheStack) {
  AppHarness app(1280, 800);
  Lotto& l = open(app);
  auto card = l.animalsToPut.back();
  // The stack's y is read before the first touch. A card in the stack is 0.18 of the width, 230.4
  // pixels here, and side keeps that to compare with later.
  const double stackY = card->y(), side = 0.18 * 1280;
  engine::Image& target = pictureOf(l, card->name());
  // Ends as the last picture with another name. It stays null if there is none, so the board needs
  // at least two different animals.
  engine::Image* other = nullptr;
  for (auto& p : l.animals)
    if (p->name() != card->name()) other = p.get();
  // x and y are where the card's corner should go, not where the finger is. The first lies 0.31 of
  // a cell to the right of its own picture, just past the reach within which it would snap.
  struct Case {
    const char* what;
    double x, y;
  } cases[] = {
      {"beyond 0.3 cell", target.x() + 0.31 * l.imageMaxW, target.y()},
      {"over another picture", other->x(), other->y()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    down(app, *card);
    // Picking the card up stops the wiggle and enlarges the card from its stack size to a full
    // cell.
    EXPECT_TRUE(l.allowTouch);
    EXPECT_FALSE(l.shake);
    EXPECT_NEAR(card->width(), l.imageMaxW, 1e-6);
    // A held card hangs above the finger, centred on it. With a cell of 200, a corner at (500,
    // 100) needs the finger at (600, 300).
    const auto at = fingerFor(l, c.x, c.y);
    move(app, at);
    // The looser tolerance allows for the coordinates having passed through float on their way to
    // the runtime.
    EXPECT_NEAR(card->x(), c.x, 1e-3);
    up(app, at);
    EXPECT_FALSE(l.allowTouch);
    EXPECT_TRUE(l.shake);
    EXPECT_TRUE(card->touchable());
    // Back at the stack's x, give or take the wiggle that starts again at once.
    EXPECT_NEAR(card->x(), 0.01 * 1280, 30 * 0.0002 * 1280);
    // Height and size are checked tightly because the wiggle shifts only x, for which the line
    // above allows 30 * 0.0002 * 1280 = 7.68 pixels.
    EXPECT_NEAR(card->y(), stackY, 1e-6);
    EXPECT_NEAR(card->width(), side, 1e-6);
    // The index still points at the last card, so a failed try doesn't use the card up.
    EXPECT_EQ(l.theTopAnimalNow, static_cast<int>(l.animalsToPut.size()) - 1);
  }
}

TEST(Lotto, APlacedCardStaysAndTheWiggleMovesDownTheStack) {
  AppHarness app(1280, 800);
  Lotto& l = open(app);
  const int top = l.theTopAnimalNow;
  auto card = l.animalsToPut.back();
  engine::Image& target = pictureOf(l, card->name());
  down(app, *card);
  // 0.2 across and 0.1 down is about 0.22 of a cell away, inside the reach of 0.3 but not exactly
  // on the picture, so the checks below show that the card is pulled into place.
  const auto near = fingerFor(l, target.x() + 0.2 * l.imageMaxW, target.y() + 0.1 * l.imageMaxW);
  move(app, near);
  // The card is placed by the move itself: the index has already gone down and the card refuses
  // touches while the finger is still on the screen.
  EXPECT_EQ(l.theTopAnimalNow, top - 1);
  EXPECT_FALSE(card->touchable());
  // A placed card is 0.96 of a cell wide, so a margin of 0.02 on each side centres it in the cell.
  const double placedX = target.x() + 0.02 * l.imageMaxW;
  // The rest of that touch leaves it on the board, where it turns once.
  move(app, {near.x + 200, near.y + 100});
  up(app, {near.x + 200, near.y + 100});
  EXPECT_NE(card->rotation(), 0);
  app.frames(60);
  // A full turn may leave the angle at 2 pi instead of 0. The remainder treats both as upright.
  EXPECT_NEAR(std::remainder(card->rotation(), 2 * 3.141592653589793), 0, 1e-9);
  EXPECT_NEAR(card->x(), placedX, 1e-6);
  EXPECT_NEAR(card->width(), 0.96 * l.imageMaxW, 1e-6);
  // A new touch on it reaches nothing.
  app.tap(card->x() + card->width() / 2, card->y() + card->height() / 2);
  EXPECT_NEAR(card->x(), placedX, 1e-6);
  EXPECT_TRUE(l.shake);
  // The index now names the next card down, so this needs a stack of at least two. Its x must grow
  // over the next five frames, which shows that this card is now the one moving.
  const double before = l.animalsToPut[static_cast<std::size_t>(l.theTopAnimalNow)]->x();
  app.frames(5);
  EXPECT_GT(l.animalsToPut[static_cast<std::size_t>(l.theTopAnimalNow)]->x(), before);
}

TEST(Lotto, ASecondFingerOnAnotherCardIsIgnoredWhileOneIsDragged) {
  AppHarness app(1280, 800);
  Lotto& l = open(app);
  // Turned on before two pointer ids are used, so that the test is about how the screen treats the
  // second finger.
  app.runtime->engine->setMultitouch(true);
  // The last card lies on top of the stack and the first at the bottom, so the two are different
  // cards with different pictures.
  auto first = l.animalsToPut.back();
  auto second = l.animalsToPut.front();
  engine::Image& firstTarget = pictureOf(l, first->name());
  engine::Image& secondTarget = pictureOf(l, second->name());
  down(app, *first, 0);
  // The second card shows by its strip at the bottom of the stack.
  app.runtime->onPointerDown(1, static_cast<float>(second->x() + 5), static_cast<float>(second->y() + second->height() - 1));
  app.frames(1);
  EXPECT_EQ(l.dragged, first);
  // A card that is picked up grows to a cell, so the unchanged stack size shows that the second
  // finger took nothing.
  EXPECT_NEAR(second->width(), 0.18 * 1280, 1e-6);
  // Brought over the second card's picture, the first card does not snap there.
  move(app, fingerFor(l, secondTarget.x(), secondTarget.y()), 1);
  move(app, fingerFor(l, secondTarget.x(), secondTarget.y()), 0);
  EXPECT_TRUE(first->touchable());
  EXPECT_TRUE(second->touchable());
  // Lifting the ignored finger must not end the other finger's drag.
  up(app, {0, 0}, 1);
  EXPECT_EQ(l.dragged, first);
  // The first finger still steers its card after all this, and the card snaps onto its own
  // picture.
  move(app, fingerFor(l, firstTarget.x(), firstTarget.y()), 0);
  EXPECT_FALSE(first->touchable());
  EXPECT_NEAR(first->x(), firstTarget.x() + 0.02 * l.imageMaxW, 1e-6);
}

TEST(Lotto, PlacingEveryCardEndsTheLevelAndANewBoardReplacesTheOld) {
  AppHarness app(1280, 800);
  Lotto& l = open(app);
  const int firstCategory = l.whichAtlas;
  // A copy of the list, so the old cards can still be examined after the screen has filled its own
  // list with the next board.
  const auto oldCards = l.animalsToPut;
  // Goes from the last card to the first because the top of the stack is at the end. The index is
  // signed so that the loop can stop at -1.
  for (int i = static_cast<int>(oldCards.size()) - 1; i >= 0; --i) {
    auto card = oldCards[static_cast<std::size_t>(i)];
    engine::Image& target = pictureOf(l, card->name());
    down(app, *card);
    move(app, fingerFor(l, target.x(), target.y()));
    up(app, fingerFor(l, target.x(), target.y()));
    // Stops at the first card that fails to land, since the cards beneath it are reached only once
    // it is gone.
    ASSERT_FALSE(card->touchable()) << card->name();
  }
  // Each placed card lowers the index by one. With four cards it goes 3, 2, 1, 0 and then -1,
  // which means that the stack is used up.
  EXPECT_LT(l.theTopAnimalNow, 0);
  // Waits for both a different category and a filled stack, because the counts below would mean
  // little halfway through the change.
  ASSERT_TRUE(app.until([&] { return l.whichAtlas != firstCategory && !l.animalsToPut.empty(); }, 600));
  // Without a parent, the old cards are no longer part of the displayed scene.
  for (auto& c : oldCards) EXPECT_EQ(c->parent(), nullptr);
  EXPECT_EQ(l.animalsToPut.size(), AnimalCatalogue::animalsOf(l.whichAtlas).size());
  EXPECT_EQ(l.theTopAnimalNow, static_cast<int>(l.animalsToPut.size()) - 1);
}

namespace {
// Adds nothing to the base, which supplies the run's folder and common options. The separate name
// groups these tests.
class LottoRun : public cli::Run {};
}  // namespace

// The harness only measures positions. The game itself runs in the executable at the same size
// from a script of touches, and the result is read from the file it leaves in storage.
TEST_F(LottoRun, ABoardClearedAfterTheAdvertIntervalShowsAnAdvertThatCountsForTheReview) {
  AppHarness app(1280, 800);
  const cli::MenuTaps taps = cli::menuTaps(app, 1, "Lotto");
  Lotto& l = open(app);
  const double W = 1280, side = 0.18 * W;
  // The middle of the stack is covered by whichever card is highest there.
  const cli::Point stack{static_cast<int>(0.01 * W + side / 2), static_cast<int>((l.screenH - side) / 2 + side / 2)};
  // The script can't know which category will come up, so it tries the cells of each possible
  // layout. With 3, 4 and 5 in a row that makes 6 + 8 + 10 = 24 points for each card.
  std::vector<cli::Point> fingers;
  for (int perRow : {3, 4, 5}) {
    // Two rows have to fit the height. With a board 1000 wide and 800 high, four in a row give
    // min(250, 400) = 250.
    const double cell = std::min(l.screenW / perRow, l.screenH / 2);
    // The board begins after the stack's 0.2 of the width, and what the row leaves over is split
    // evenly between both sides.
    const double startX = 0.2 * W + (l.screenW - perRow * cell) / 2;
    // The finger that puts a card's corner on the cell's corner.
    for (int i = 0; i < 2 * perRow; ++i)
      fingers.push_back({static_cast<int>(startX + (i % perRow) * cell + cell / 2),
                         static_cast<int>(l.startY + (i / perRow) * cell + cell)});
  }
  const fs::path script = dir_ / "input.txt";
  {
    // The enclosing block closes the stream, so the whole script is on disk before the executable
    // reads it.
    std::ofstream out(script);
    out << "60 tap " << taps.age.x << " " << taps.age.y << "\n"
        << "70 tap " << taps.game.x << " " << taps.game.y << "\n";
    // Past the first 80 seconds, each card in turn is carried over every cell until it lands.
    int frame = 4900;
    // Ten rounds are enough for the largest layout, two rows of five. A round takes 1 + 24 + 1 =
    // 26 frames, so the last ends near frame 5160 and leaves some 340 frames for what follows a
    // cleared board.
    for (int card = 0; card < 10; ++card) {
      out << frame++ << " down " << stack.x << " " << stack.y << "\n";
      // Moves that come after the card has landed change nothing, so the sweep can go on over the
      // remaining cells.
      for (const auto& f : fingers) out << frame++ << " move " << f.x << " " << f.y << "\n";
      out << frame++ << " up " << fingers.back().x << " " << fingers.back().y << "\n";
    }
  }
  cli::Outcome run =
      cli::runNitzi(common() + " --size 1280x800 --frames 5500 --input " + script.string());
  ASSERT_EQ(run.status, 0) << run.output;
  // Parsing without exceptions turns a missing or broken file into a value that is not an object,
  // so the next check fails and prints the text.
  const auto review = nlohmann::json::parse(cli::textOf(dir_ / "storage" / "review.json"), nullptr, false);
  ASSERT_TRUE(review.is_object()) << cli::textOf(dir_ / "storage" / "review.json");
  // A missing key counts as 0 and fails. More than one is accepted, because only the presence of
  // the event matters here.
  EXPECT_GE(review.value("significantEvents", 0), 1);
}
