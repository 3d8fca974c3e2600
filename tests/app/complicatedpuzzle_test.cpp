// The pre-cut picture puzzle: its 31 atlases against the table of places, the tray, the drag
// and snap of pieces, and the cycle of puzzles with its level break.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "AppHarness.h"
#include "cli_support.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "managers/PlayGenericSound.h"
#include "platform/Random.h"
#include "puzzle_support.h"
#include "screen_support.h"
#include "services_support.h"
#include "states/ComplicatedPuzzle.h"

namespace fs = std::filesystem;
using servicetest::interstitialShowing;
using servicetest::passInterval;

namespace {

std::shared_ptr<engine::TextureAtlas> puzzleAtlas(int n) {
  const fs::path base = fs::path(NITZI_ASSETS_DIR) / "complicatedPuzzle" / ("Cpuzzle" + std::to_string(n));
  std::ifstream png(base.string() + ".png", std::ios::binary), xml(base.string() + ".xml", std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(png), std::istreambuf_iterator<char>()};
  const std::string index{std::istreambuf_iterator<char>(xml), std::istreambuf_iterator<char>()};
  auto texture = engine::Texture::fromBytes(bytes);
  return texture ? engine::TextureAtlas::fromXml(texture, index) : nullptr;
}

ComplicatedPuzzle& openPuzzle(AppHarness& app) {
  EXPECT_TRUE(app.tapMenuGame("3", "puzzle"));
  EXPECT_TRUE(app.until([&] {
    auto* p = currentScreen<ComplicatedPuzzle>(app);
    return p && !p->parts.empty();
  }));
  return *currentScreen<ComplicatedPuzzle>(app);
}

std::shared_ptr<engine::Image> freePart(const ComplicatedPuzzle& p) {
  for (const auto& part : p.parts)
    if (part->touchable()) return part;
  return nullptr;
}

// Presses a piece and moves its top-left to (x, y) in a few steps, the finger still down.
void holdPartAt(AppHarness& app, const PieceGrip& grip, double x, double y) {
  const double hw = grip.piece->width() / 2, hh = grip.piece->height() / 2;
  app.runtime->onPointerDown(0, static_cast<float>(grip.x), static_cast<float>(grip.y));
  app.frames(1);
  for (int k = 1; k <= 4; ++k) {
    app.runtime->onPointerMove(0, static_cast<float>(grip.x + (x + hw - grip.x) * k / 4),
                               static_cast<float>(grip.y + (y + hh - grip.y) * k / 4));
    app.frames(1);
  }
}

void lift(AppHarness& app) {
  app.runtime->onPointerUp(0, 0, 0);
  app.frames(1);
}

// Places every piece of the puzzle in play (and stops there, though the next may arrive at once).
void placeAll(AppHarness& app, ComplicatedPuzzle& p) {
  const auto* atlas = p.ta.get();
  while (p.ta.get() == atlas) {
    const PieceGrip grip = topFreePiece(p);
    ASSERT_TRUE(grip) << "a free piece to take";
    const auto t = placeOf(p, *grip.piece);
    holdPartAt(app, grip, t[0], t[1]);
    lift(app);
    ASSERT_FALSE(grip.piece->touchable()) << grip.piece->name();
    if (p.partsOnPlaceCount == 0) return;  // that was the last
  }
}

}  // namespace

TEST(ComplicatedPuzzleContent, EveryAtlasMatchesItsTableOneToOneWithPiecesInsideTheBoard) {
  const int counts[31] = {13, 13, 10, 11, 10, 9, 9, 10, 10, 13, 11, 17, 11, 13, 10, 12,
                          9,  11, 11, 9,  7, 6,  12, 11, 16, 12, 13, 14, 16, 12, 10};
  const auto all = puzzleplaces::loadAll();
  ASSERT_EQ(all.size(), 32u);
  int total = 0;
  for (int n = 1; n <= 31; ++n) {
    SCOPED_TRACE("puzzle " + std::to_string(n));
    const auto& entry = all[static_cast<std::size_t>(n)];
    EXPECT_EQ(entry.number, n);
    ASSERT_EQ(static_cast<int>(entry.places.size()), counts[n - 1] + 1);
    auto atlas = puzzleAtlas(n);
    ASSERT_TRUE(atlas);
    auto board = atlas->getTexture("thePuzzle");
    ASSERT_TRUE(board);
    std::set<std::string> pieces;
    for (const auto& name : atlas->getNames()) pieces.insert(name);
    pieces.erase("thePuzzle");
    EXPECT_EQ(static_cast<int>(pieces.size()), counts[n - 1]);
    for (int k = 1; k <= counts[n - 1]; ++k) {
      const auto& place = entry.places[static_cast<std::size_t>(k)];
      SCOPED_TRACE(place.name);
      EXPECT_EQ(place.name, "part" + std::to_string(k));
      EXPECT_EQ(pieces.count(place.name), 1u);
      auto piece = atlas->getTexture(place.name);
      ASSERT_TRUE(piece);
      EXPECT_GE(place.fx, 0.004);
      EXPECT_LE(place.fx, 0.85);
      EXPECT_GE(place.fy, 0.004);
      EXPECT_LE(place.fy, 0.85);
      EXPECT_LE(place.fx * board->width() + piece->width(), board->width() + 0.5);
      EXPECT_LE(place.fy * board->height() + piece->height(), board->height() + 0.5);
    }
    total += counts[n - 1];
  }
  EXPECT_EQ(total, 351);
  const double rows22[6][2] = {{0.3856795378534509, 0.5850717631983945},  {0.0060488710374294015, 0.3106970216747232},
                               {0.49354707077819204, 0.11622790662987544}, {0.385127458354003, 0.021352687136861923},
                               {0.2100722504040582, 0.11466857402423065},  {0.6463470739786529, 0.4726947301337636}};
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(all[22].places[static_cast<std::size_t>(k)].fx, rows22[k - 1][0]) << k;
    EXPECT_EQ(all[22].places[static_cast<std::size_t>(k)].fy, rows22[k - 1][1]) << k;
  }
}

TEST(ComplicatedPuzzleContent, ADamagedTableIsLoggedAndGivesNoPlaces) {
  for (const char* text : {static_cast<const char*>(nullptr), "{", "{\"a\": 1}", "[[\"part2\", 0.1, 0.2]]",
                           "[[\"part1\", 0.1, 0.2], [\"part1\", 0.3, 0.4]]", "[[\"part1\", \"x\", 0.2]]"}) {
    SCOPED_TRACE(text ? text : "none");
    EXPECT_TRUE(puzzleplaces::parse(3, text).places.empty());
  }
  const auto good = puzzleplaces::parse(3, "[[\"part2\", 0.5, 0.25], [\"part1\", 0.1, 0.2]]");
  ASSERT_EQ(good.places.size(), 3u);
  EXPECT_EQ(good.places[2].name, "part2");
  EXPECT_EQ(good.places[2].fy, 0.25);
}

TEST(ComplicatedPuzzleTray, PiecesGoInRowsUntilTheTrayIsFullThenAtRandomWithinIt) {
  // Tray 300 wide from x 50 (0.05 of 1000), box 400 high from y 10.
  const puzzleplaces::Tray tray{1000, 300, 10, 400};
  auto half = [] { return 0.5; };
  // Two fit a row (50 + 1.01 * 100 + 100 <= 300); the third wraps by the taller of the row
  // it leaves, itself included.
  auto at = puzzleplaces::layPieces(tray, {{100, 80}, {100, 120}, {100, 90}, {100, 200}, {120, 100}}, half);
  ASSERT_EQ(at.size(), 5u);
  EXPECT_EQ(at[0], (std::array<double, 2>{50, 10}));
  EXPECT_EQ(at[1], (std::array<double, 2>{151, 10}));
  EXPECT_EQ(at[2], (std::array<double, 2>{50, 130}));
  EXPECT_EQ(at[3], (std::array<double, 2>{151, 130}));
  // The fifth wraps to y 330, where its 100 no longer fit the 400: at random from then on.
  EXPECT_EQ(at[4], (std::array<double, 2>{std::floor(0.5 * 180), std::floor(0.5 * 300)}));
  // A piece wider than the tray, with no room left, lies at its left edge rather than beyond it.
  auto wide = puzzleplaces::layPieces(tray, {{250, 300}, {320, 200}}, half);
  EXPECT_EQ(wide[0], (std::array<double, 2>{50, 10}));
  EXPECT_EQ(wide[1], (std::array<double, 2>{0, 100}));
}

TEST(ComplicatedPuzzle, APieceSnapsWhileHeldAndADropOffTheScreenReturnsToWhereThatDragBegan) {
  platform::Random::shared().seed(4);
  AppHarness app(1280, 800);
  ComplicatedPuzzle& p = openPuzzle(app);
  EXPECT_EQ(app.game().whichScreenMI, 43);
  EXPECT_LT(p.atlasNumber, 30);
  EXPECT_EQ(app.count("screen_view", "complicatedPuzzle"), 1);
  EXPECT_DOUBLE_EQ(p.theImageX + p.theImageW, 1280);
  EXPECT_DOUBLE_EQ(p.placeOfPartsW, p.theImageX);

  const PieceGrip grip = topFreePiece(p);
  ASSERT_TRUE(grip.piece);
  auto& part = grip.piece;
  const auto t = placeOf(p, *part);
  // Dropped on the board away from its place: it stays there.
  holdPartAt(app, grip, t[0] + 0.05 * 1280, t[1]);
  lift(app);
  EXPECT_NEAR(part->x(), t[0] + 0.05 * 1280, 1e-3);
  EXPECT_TRUE(part->touchable());
  // Dropped with its top-left over the advert strip: back to where this drag began.
  const double startX = part->x(), startY = part->y();
  const PieceGrip there{part, startX + 5, startY + 5};
  holdPartAt(app, there, startX, 800 - 0.5 * app.game().admobHeight);
  lift(app);
  EXPECT_DOUBLE_EQ(part->x(), startX);
  EXPECT_DOUBLE_EQ(part->y(), startY);
  // Within 0.01 stageW of its place while the finger is still down: it snaps, for good.
  holdPartAt(app, there, t[0] + 0.009 * 1280, t[1]);
  EXPECT_FALSE(p.touchedToMove);
  EXPECT_FALSE(part->touchable());
  EXPECT_DOUBLE_EQ(part->x(), t[0]);
  EXPECT_DOUBLE_EQ(part->y(), t[1]);
  EXPECT_EQ(p.partsOnPlaceCount, 1);
  lift(app);
  holdPartAt(app, PieceGrip{part, t[0] + 5, t[1] + 5}, 10, 10);
  lift(app);
  EXPECT_DOUBLE_EQ(part->x(), t[0]) << "a placed piece never moves again";
}

TEST(ComplicatedPuzzle, AFinishedPuzzleReportsAndTheCycleRunsThirtyToThirtyOneToOne) {
  platform::Random::shared().seed(9);
  AppHarness app(1024, 768);
  ComplicatedPuzzle& p = openPuzzle(app);
  // Without an advert the next puzzle is asked for at once, silently.
  const int first = p.puzzleNumber();
  placeAll(app, p);
  EXPECT_EQ(app.count("complicatedPuzzle", "atlasNumber" + std::to_string(first)), 1);
  EXPECT_FALSE(app.game().playSound->callbackBusy()) << "no jingle without an advert";
  ASSERT_TRUE(app.until([&] { return p.puzzleNumber() == first % 31 + 1 && freePart(p) != nullptr; }));
  EXPECT_EQ(p.partsOnPlaceCount, 0);

  // The next atlas replaces the board and the pieces when it arrives.
  auto next = [&] {
    const auto* before = p.ta.get();
    p.comeBackFromInter();
    return app.until([&] { return p.ta.get() != before; });
  };
  p.atlasNumber = 28;
  ASSERT_TRUE(next());
  EXPECT_EQ(p.puzzleNumber(), 30);
  ASSERT_TRUE(next());
  EXPECT_EQ(p.puzzleNumber(), 31);
  EXPECT_EQ(p.parts.size(), 10u);
  EXPECT_EQ(p.placeOfParts->color(), 0x08B3E6u);
  ASSERT_TRUE(next());
  EXPECT_EQ(p.puzzleNumber(), 1);
  EXPECT_EQ(p.parts.size(), 13u);
  EXPECT_EQ(p.placeOfParts->color(), 0xD583C9u);
}

TEST(ComplicatedPuzzle, WithAnAdvertReadyTheJinglePlaysAndThePuzzleStaysUntilTheAdvertCloses) {
  platform::Random::shared().seed(2);
  AppHarness app(1280, 800);
  ComplicatedPuzzle& p = openPuzzle(app);
  const int first = p.puzzleNumber();
  passInterval(app);
  placeAll(app, p);
  EXPECT_TRUE(app.game().playSound->callbackBusy()) << "endLevel";
  ASSERT_TRUE(app.until([&] { return interstitialShowing(app); }, 900));
  app.frames(30);
  EXPECT_EQ(p.puzzleNumber(), first) << "the finished puzzle stays while the advert shows";
  EXPECT_EQ(freePart(p), nullptr);
  app.runtime->adView->closeInterstitial();
  ASSERT_TRUE(app.until([&] { return p.puzzleNumber() == first % 31 + 1 && freePart(p) != nullptr; }));
}

TEST(ComplicatedPuzzle, LeavingAtAnyMomentLeavesNothingBehind) {
  for (int wait : {0, 1, 2, 5, 12, 40}) {
    SCOPED_TRACE(wait);
    AppHarness app(1024, 768);
    ASSERT_TRUE(app.tapMenuGame("3", "puzzle"));
    app.frames(wait);
    // Later on, just as a finished puzzle asks for the next one.
    if (auto* p = currentScreen<ComplicatedPuzzle>(app); p && wait > 10 && !p->parts.empty()) placeAll(app, *p);
    app.tap(*app.game().home);
    EXPECT_TRUE(backOnMenuAndSettled(app));
    EXPECT_FALSE(app.game().playSound->callbackBusy());
  }
}

// Played by touch through the executable from the menu, at 1280x800.
class ComplicatedPuzzleCli : public clisupport::RecordedRunTest {};

TEST_F(ComplicatedPuzzleCli, AWholePuzzlePlacedByDraggingReportsItsNumber) {
  clisupport::Recording rec("3", "puzzle");
  AppHarness& app = rec.app;
  clisupport::Recorder& r = rec.script;
  // Loads complete by the wall clock: leave the executable a good while for the atlas.
  r.step(1500);
  auto* p = currentScreen<ComplicatedPuzzle>(app);
  ASSERT_TRUE(p && !p->parts.empty());
  const int number = p->puzzleNumber();
  // Piece by piece, whichever free piece a press takes, dragged onto its place.
  const auto* atlas = p->ta.get();
  while (p->ta.get() == atlas && p->parts.size() > 0) {
    const PieceGrip grip = topFreePiece(*p);
    ASSERT_TRUE(grip);
    const auto t = placeOf(*p, *grip.piece);
    const double tx = t[0] + grip.piece->width() / 2, ty = t[1] + grip.piece->height() / 2;
    r.down(grip.x, grip.y);
    for (int k = 1; k <= 6; ++k) r.move(grip.x + (tx - grip.x) * k / 6, grip.y + (ty - grip.y) * k / 6);
    r.up(tx, ty);
    ASSERT_FALSE(grip.piece->touchable()) << grip.piece->name() << " snapped";
    if (p->partsOnPlaceCount == 0) break;  // the last one
  }
  EXPECT_EQ(app.count("complicatedPuzzle", "atlasNumber" + std::to_string(number)), 1);
  r.step(30);
  play(r, 30);
  EXPECT_EQ(lines("screen_name", "complicatedPuzzle"), 1);
  EXPECT_EQ(lines("complicatedPuzzle", "atlasNumber" + std::to_string(number)), 1);
}

