// Ludo: the move rules over location codes, the board tables, and the screen played headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "Objects/Dialogs.h"
#include "Objects/ludo/LudoGrid.h"
#include "Objects/ludo/LudoRules.h"
#include "engine/Button.h"
#include "engine/SystemFont.h"
#include "screen_support.h"
#include "states/Ludo.h"

using ludo::Pawn;

namespace {

// Radians in one degree: rotation() is compared in radians, while howMuchToRotate holds degrees.
constexpr double kDegree = 3.14159265358979323846 / 180;

// Both ends are included, so range(46, 51) has six entries, one for each step of a six.
std::vector<int> range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

}  // namespace

// Codes 0 to 51 are the shared track, 100 to 105 a colour's own march, and from 200 on come the
// base slots, four to a colour. A pawn leaves the track at its colour's entry square, 51 for blue
// and 12 for red. Blue on 46 with a six therefore takes five steps to 51 and the sixth to 100.
TEST(LudoRules, MovesOfOnePawnByColourCodeAndRoll) {
  struct Case {
    const char* colour;
    int code, roll;
    bool movable;
    int destination;
    std::vector<int> steps;
  };
  const std::vector<Case> cases = {
      {"blue", 45, 6, true, 51, range(46, 51)},                 // stops on its entry square
      {"blue", 46, 6, true, 100, {47, 48, 49, 50, 51, 100}},    // into the march
      {"blue", 51, 6, true, 105, range(100, 105)},              // from the entry square straight home
      {"red", 50, 4, true, 2, {51, 0, 1, 2}},                   // past square 51
      {"red", 10, 3, true, 100, {11, 12, 100}},
      {"red", 9, 3, true, 12, {10, 11, 12}},                    // ending on the entry square stays on the track
      {"green", 103, 2, true, 105, {104, 105}},
      {"green", 103, 3, false, 0, {}},
      {"yellow", 208, 5, false, 0, {}},
      {"yellow", 209, 6, true, 40, {40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.colour) + " " + std::to_string(c.code) + "+" + std::to_string(c.roll));
    std::vector<Pawn> pawns{ludo::setPawnObject(c.colour, c.code, "human")};
    // The roll has to fit exactly: green on 103 reaches 105 with a two, but a three would
    // overshoot and the pawn can't move. A pawn in its base moves only on a six, and that whole
    // roll is one step to the start square, 40 for yellow.
    const auto movable = ludo::possibleForMoving(pawns, c.colour, c.roll);
    ASSERT_EQ(!movable.empty(), c.movable);
    // For a pawn that can't move, the table's destination and steps are only fillers and are not
    // compared.
    if (!c.movable) continue;
    const ludo::Move m = ludo::calculatePawnToDestination(pawns[0], c.roll);
    EXPECT_EQ(m.destination, c.destination);
    EXPECT_EQ(m.steps, c.steps);
  }
}

TEST(LudoRules, CapturesTakeOtherColoursOffUnsafeTrackSquaresOnly) {
  // Blue moves onto square 5 (unsafe) with red and yellow there, and another blue pawn.
  std::vector<Pawn> pawns{ludo::setPawnObject("blue", 5, "human"), ludo::setPawnObject("red", 5, "computer"),
                          ludo::setPawnObject("blue", 5, "human"), ludo::setPawnObject("yellow", 5, "computer"),
                          ludo::setPawnObject("green", 6, "computer")};
  // The result lists indices into pawns. Red (1) and yellow (3) share the square; index 2 has the
  // mover's own colour and green (4) stands one square further on.
  EXPECT_EQ(ludo::capturedBy(pawns, 0, 5), (std::vector<int>{1, 3}));
  for (auto& p : pawns) p.locationCode = 9;  // a star square
  EXPECT_TRUE(ludo::capturedBy(pawns, 0, 9).empty());
  std::vector<Pawn> blues{ludo::setPawnObject("blue", 5, "human"), ludo::setPawnObject("blue", 5, "human")};
  EXPECT_TRUE(ludo::capturedBy(blues, 0, 5).empty());
  // March cells share numbers between colours but are never captured.
  std::vector<Pawn> march{ludo::setPawnObject("blue", 102, "human"), ludo::setPawnObject("red", 102, "human")};
  // Cell 102 of blue's march and cell 102 of red's are different places on the board, so equal
  // codes mean a meeting only on the track.
  EXPECT_TRUE(ludo::capturedBy(march, 0, 102).empty());
}

TEST(LudoRules, CapturedPawnsWalkBackToTheirStartSquareAndBase) {
  // The code given to setPawnObject stays the pawn's base when locationCode is changed afterwards,
  // which is why both walks end at 205.
  Pawn g = ludo::setPawnObject("green", 205, "computer");
  g.locationCode = 30;
  EXPECT_EQ(ludo::buildArrayOfGettingBackToStartPoint(g), (std::vector<int>{29, 28, 27, 205}));
  g.locationCode = 3;
  // The walk goes backwards square by square and wraps from 0 to 51. From 3 that is three squares
  // down to 0, then 25 from 51 to green's start square 27, then the base: 29 steps.
  std::vector<int> expected{2, 1, 0};
  for (int s = 51; s >= 27; --s) expected.push_back(s);
  expected.push_back(205);
  EXPECT_EQ(ludo::buildArrayOfGettingBackToStartPoint(g), expected);
}

TEST(LudoRules, WhoMovesWithoutAskingAndWhoRollsNext) {
  // Makes blue pawns with the bases 212, 213 and so on, then puts them on the given codes. Making
  // them directly on those codes would give them wrong bases.
  auto pawnsAt = [](std::vector<int> codes) {
    std::vector<Pawn> v;
    for (std::size_t k = 0; k < codes.size(); ++k) {
      v.push_back(ludo::setPawnObject("blue", 212 + static_cast<int>(k), "human"));
      v.back().locationCode = codes[k];
    }
    return v;
  };
  {
    auto p = pawnsAt({212, 213, 214, 215});
    EXPECT_TRUE(ludo::possibleForMoving(p, "blue", 5).empty());
    // With a six all four can leave. They are alike to the player, so the game takes the first
    // instead of asking.
    auto m = ludo::possibleForMoving(p, "blue", 6);
    EXPECT_EQ(ludo::automaticMove(p, m, 6), 0);  // the first made leaves its base
  }
  {
    // Both movable pawns stand on 20, so moving either gives the same board and no question is
    // needed. The two at 300 are finished and can't move.
    auto p = pawnsAt({20, 20, 300, 300});
    EXPECT_EQ(ludo::automaticMove(p, ludo::possibleForMoving(p, "blue", 3), 3), 0);  // together on one square
  }
  {
    // A six can move the pawn on 20 or bring out the one at 213, which are different moves, so -1
    // asks the player. A two can't free the base pawn, which leaves index 0.
    auto p = pawnsAt({20, 213, 300, 300});
    EXPECT_EQ(ludo::automaticMove(p, ludo::possibleForMoving(p, "blue", 6), 6), -1);  // the player chooses
    EXPECT_EQ(ludo::automaticMove(p, ludo::possibleForMoving(p, "blue", 2), 2), 0);   // only one can move
  }
  {
    // 101 + 6 and 102 + 6 both pass the last march cell, 105, so even a six gives no move here.
    auto p = pawnsAt({101, 102, 300, 300});
    EXPECT_TRUE(ludo::possibleForMoving(p, "blue", 6).empty());
  }
  // A six is enough for another roll, and so is either flag with a lower number. A five with
  // neither flag passes the turn.
  EXPECT_TRUE(ludo::rollsAgain(6, false, false));
  EXPECT_TRUE(ludo::rollsAgain(2, true, false));
  EXPECT_TRUE(ludo::rollsAgain(2, false, true));
  EXPECT_FALSE(ludo::rollsAgain(5, false, false));

  // One pawn still on the march keeps the game going; all four of the colour have to be at 300.
  auto p = pawnsAt({300, 300, 300, 104});
  EXPECT_FALSE(ludo::checkIfTheGameEnd(p, "blue"));
  p[3].locationCode = 300;
  EXPECT_TRUE(ludo::checkIfTheGameEnd(p, "blue"));
}

TEST(LudoRules, PlayerSetUps) {
  // Two players get blue and green, leaving out red. Green's pawns are then at indices 4 to 7 of
  // the list, with the bases 204 onwards.
  const ludo::SetUp two = ludo::setArrayOfPawnsToPlayWith(2);
  ASSERT_EQ(two.pawns.size(), 8u);
  EXPECT_EQ(two.pawns[4].whichColor, "green");
  EXPECT_EQ(two.pawns[4].baseLocationCode, 204);
  EXPECT_EQ(two.howManyPlayers, 2);
  EXPECT_EQ(two.turns[1], "green");
  // Finishing rows keep the order of a full game, blue, red, green, yellow, with four each.
  // Green's first pawn has index 4 in this shorter list but still finishes in row 8, so a pawn's
  // index can't serve as its row.
  EXPECT_EQ(ludo::finishingRow(two.pawns, 4), 8);
  EXPECT_EQ(ludo::finishingRow(two.pawns, 7), 11);

  // A lone player is given three computer opponents, so there are 16 pawns. Two or three humans
  // play among themselves with no computers added.
  const ludo::SetUp one = ludo::setArrayOfPawnsToPlayWith(1);
  ASSERT_EQ(one.pawns.size(), 16u);
  EXPECT_EQ(one.playersHumanOrComputer, (std::vector<std::string>{"human", "computer", "computer", "computer"}));
  EXPECT_EQ(one.pawns[12].whichColor, "yellow");
  EXPECT_EQ(one.pawns[0].baseLocationCode, 212);
  EXPECT_EQ(ludo::setArrayOfPawnsToPlayWith(3).playersHumanOrComputer, (std::vector<std::string>(3, "human")));
}

TEST(LudoTables, TrackNeighboursAreOneCellApartAndTheToldRowsHold) {
  // Board points are fractions of the board's side, so one cell is 1 / kCells and distances are
  // divided by it to count cells.
  const double cell = 1.0 / ludogrid::kCells;
  for (int s = 0; s < 52; ++s) {
    // The modulo also checks the step from square 51 back to 0, which closes the loop.
    const auto a = ludogrid::trackPoint(s), b = ludogrid::trackPoint((s + 1) % 52);
    const double d = std::hypot(a.x - b.x, a.y - b.y) / cell;
    // At these four squares, 13 apart, the track turns an inner corner, so the next square lies
    // diagonally, at the square root of 2 cells.
    const bool corner = s == 5 || s == 18 || s == 31 || s == 44;
    EXPECT_NEAR(d, corner ? std::sqrt(2.0) : 1.0, 1e-9) << "square " << s;
  }
  auto near = [](ludogrid::Point p, double x, double y, double tolerance) {
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
  };
  // These expected points are approximate. The tolerance of 0.01 is well under a cell, so a
  // neighbouring square could not pass for the right one.
  near(ludogrid::trackPoint(0), 0.4324, 0.9618, 0.01);
  near(ludogrid::trackPoint(1), 0.4357, 0.8965, 0.01);
  near(ludogrid::trackPoint(51), 0.5, 0.9651, 0.01);
  near(ludogrid::marchPoint(ludogrid::Blue, 5), 0.4989, 0.5566, 0.01);
  near(ludogrid::baseSlot(ludogrid::Red, 0), 0.1361, 0.1339, 0.004);
  near(ludogrid::baseSlot(ludogrid::Blue, 3), 4.0 / 15, 13.0 / 15, 1e-9);
  // Each march leads from beside its entry square to the centre square's edge.
  for (int colour = 0; colour < 4; ++colour) {
    const auto entry = ludogrid::trackPoint(ludogrid::kEntrySquare[static_cast<std::size_t>(colour)]);
    const auto first = ludogrid::marchPoint(colour, 0);
    EXPECT_NEAR(std::hypot(entry.x - first.x, entry.y - first.y), cell, 1e-9) << colour;
  }
}

// ---- the screen, headless ----

namespace {

// Returns null if the screen never comes up, so each caller has to assert the pointer. EXPECT is
// used because ASSERT can't be used in a function that returns a value.
Ludo* openLudo(AppHarness& app) {
  EXPECT_TRUE(app.tapMenuGame("5", "ludo"));
  Ludo* l = nullptr;
  // The condition also stores the screen in l, and waits until its ta is set as well.
  EXPECT_TRUE(app.until([&] { return (l = currentScreen<Ludo>(app)) && l->ta; }));
  return l;
}

// The desktop test environment skips the sheet: one child plays, as scripted runs need.
void desktopTest(RuntimeOptions& o) { o.settings.set("desktopMaker", "Linux"); }

}  // namespace

TEST(LudoScreen, InTheDesktopTestEnvironmentOneChildPlaysBlueAgainstThreeComputersWithoutASheet) {
  // The setting has to be in the options before the app starts, so it is passed to the harness
  // rather than set afterwards.
  AppHarness app(1024, 640, desktopTest);
  Ludo* l = openLudo(app);
  ASSERT_TRUE(l);
  EXPECT_EQ(app.game().whichScreenMI, Game::LUDO);
  EXPECT_TRUE(app.game().dialogs().open().empty());
  EXPECT_EQ(l->pawns.size(), 16u);
  EXPECT_EQ(l->howManyPlayers, 4);
  // The event belongs to the choice on the sheet, so a game started without the sheet logs none.
  EXPECT_EQ(app.count("Ludo"), 0);
  // Blue's dice beside its base, on the board's left, level with 0.8 of its height.
  ASSERT_TRUE(l->cube);
  // The dice's right edge plus the gap should meet the board's left edge, within 0.0008 * 1024 *
  // 6, about 4.9 pixels.
  EXPECT_NEAR(l->cube->x() + l->cubeWh + l->cubeGapFromBoard, l->boardStartX, 0.0008 * 1024 * 6);
  EXPECT_NEAR(l->cube->y() + 0.5 * l->cubeWh, 0.8 * l->boardWH, 1e-6);
  EXPECT_DOUBLE_EQ(l->boardWH, app.game().stageH - app.game().admobHeight);
}

// With the settings a parent has, on this desktop as on a phone.
TEST(LudoScreen, TheSheetOpensFromTheMenuAndCountsTheHumansChosen) {
  struct Case {
    int choice;
    std::vector<std::string> colours;  // of the pawns, four each
    std::vector<std::string> players;
    const char* event;
  };
  // The choice is the button's index, so 1 means two humans. Only index 0 brings in computers; the
  // other choices have as many colours as humans.
  const std::vector<Case> cases = {
      {1, {"blue", "green"}, {"human", "human"}, "Human P 2"},
      {2, {"blue", "red", "green"}, std::vector<std::string>(3, "human"), "Human P 3"},
      {3, {"blue", "red", "green", "yellow"}, std::vector<std::string>(4, "human"), "Human P 4"},
      {0, {"blue", "red", "green", "yellow"}, {"human", "computer", "computer", "computer"}, "Human P 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    // Each case needs a new app, since the events are counted from its start and a choice closes
    // the sheet.
    AppHarness app(1024, 640);
    Ludo* l = openLudo(app);
    ASSERT_TRUE(l);
    EXPECT_FALSE(app.game().runingOnEmulator);
    ASSERT_EQ(app.game().dialogs().open().size(), 1u);
    const auto sheet = app.game().dialogs().open().front();
    EXPECT_EQ(sheet.title, "כמה שחקנים מעוניינים לשחק?");
    EXPECT_EQ(sheet.buttons, (std::vector<std::string>{"1 👤", "2 👤👤", "3 👤👤👤", "4 👤👤👤👤"}));
    EXPECT_TRUE(l->pawns.empty());
    EXPECT_FALSE(l->cube) << "nothing starts before the choice";
    ASSERT_TRUE(app.game().dialogs().choose(c.choice));
    EXPECT_EQ(app.count("Ludo"), 1);
    EXPECT_EQ(app.count("Ludo", c.event), 1);
    EXPECT_EQ(l->playersHumanOrComputer, c.players);
    ASSERT_EQ(l->pawns.size(), 4 * c.colours.size());
    // Pawns are grouped by colour in playing order, four at a time, so i / 4 finds the colour:
    // pawn 9 in a three-player game is green.
    for (std::size_t i = 0; i < l->pawns.size(); ++i) EXPECT_EQ(l->pawns[i].whichColor, c.colours[i / 4]) << i;
    EXPECT_TRUE(l->cube);
  }
  {
    AppHarness app(1024, 640);
    Ludo* l = openLudo(app);
    ASSERT_TRUE(l);
    app.back();  // the back key closes the sheet without a choice
    // Dismissing the sheet is logged as its own event and then starts the one-child game, with 16
    // pawns, instead of leaving the screen.
    EXPECT_EQ(app.count("Ludo", "not selected"), 1);
    EXPECT_EQ(l->howManyHumanPlayers, 1);
    EXPECT_EQ(l->pawns.size(), 16u);
    EXPECT_EQ(currentScreen<Ludo>(app), l);
  }
}

TEST(LudoScreen, LeavingWithTheSheetOpenClosesItAndStartsNothing) {
  AppHarness app(1024, 640);
  ASSERT_TRUE(openLudo(app));
  ASSERT_EQ(app.game().dialogs().open().size(), 1u);
  // Home, as a parent would tap it with the sheet up: the sheet goes, and so does the game.
  app.game().backToMenu();
  EXPECT_TRUE(app.game().dialogs().open().empty());
  EXPECT_EQ(app.game().current_state, nullptr);
  app.frames(5);
  // Closing the sheet by leaving must not count as an answer. Even the "not selected" event of the
  // back key would show up here, and so would a game started a few frames late.
  EXPECT_EQ(app.count("Ludo"), 0);
  EXPECT_EQ(app.count("ludo"), 0);
  EXPECT_EQ(app.game().whichScreenMI, 0);
}

TEST(LudoScreen, ARollShowsTwentyFacesNeverOneTwiceAndDecidesOnFrame41) {
  AppHarness app(1024, 640, desktopTest);
  Ludo* l = openLudo(app);
  ASSERT_TRUE(l && l->cube);
  l->clickOnTheDice();
  // Entry 0 is the face right after the tap, so faces[n] is the face after frame n.
  std::vector<int> faces{l->diceNumberNow};
  for (int frame = 1; frame <= 41; ++frame) {
    // Checked before each frame, so the roll has to be still running after 40 frames and may end
    // only in the 41st.
    ASSERT_TRUE(l->rollTheDiceNow) << frame;
    app.frames(1);
    faces.push_back(l->diceNumberNow);
    if (frame == 10) {
      l->clickOnTheDice();  // a tap during the roll does nothing
      // A second start would have set the counter back and made the roll longer.
      EXPECT_EQ(l->rollTheDiceNowCounter, 10);
    }
  }
  // Decided: the roll is over (a computer's own roll may just have begun).
  EXPECT_TRUE(!l->rollTheDiceNow || l->rollTheDiceNowCounter == 0);
  for (int frame = 1; frame <= 20; ++frame)
    EXPECT_NE(faces[static_cast<std::size_t>(frame)], faces[static_cast<std::size_t>(frame - 1)]) << frame;
  // The face of frame 20 is the result. It stands still until frame 41, when the game acts on it.
  for (int frame = 21; frame <= 41; ++frame) EXPECT_EQ(faces[static_cast<std::size_t>(frame)], faces[20]) << frame;
}

TEST(LudoScreen, ACaptureElevenPastTheStartWalksBackInTwelveStepsThenTheCapturerRollsAgain) {
  AppHarness app(1024, 640, desktopTest);
  Ludo* l = openLudo(app);
  ASSERT_TRUE(l && l->cube);
  app.frames(2);
  // Blue on 23 with a two lands on 25, where red stands. The other blue pawns are in their bases
  // and can't leave on a two, so pawn 0 moves without a question.
  l->pawns[0].locationCode = 23;  // blue
  l->pawns[4].locationCode = 25;  // red, eleven past square 14
  l->diceNumberNow = 2;
  // These fields and the call below put the game where it is after a roll, so the test doesn't
  // depend on a random number.
  l->PlayerIsMoving = true;
  l->gameManager("checkPlayersToPossibleMove");
  ASSERT_TRUE(app.until([&] { return l->pawnsAreGoingBackNow; }, 120));
  std::vector<int> changeFrames, codes;
  int last = 25;
  // The code is read before each frame and only while the walk is on, so the last step, to the
  // base, is recorded only if the flag is still up then.
  for (int frame = 0; frame < 60 && l->pawnsAreGoingBackNow; ++frame) {
    if (l->pawns[4].locationCode != last) {
      last = l->pawns[4].locationCode;
      changeFrames.push_back(frame);
      codes.push_back(last);
    }
    app.frames(1);
  }
  // Eleven squares from 24 down to 14, red's start square, and then its base 200 make the twelve
  // steps, three frames apart.
  std::vector<int> expected = range(14, 24);
  std::reverse(expected.begin(), expected.end());
  expected.push_back(200);
  EXPECT_EQ(codes, expected);
  ASSERT_EQ(changeFrames.size(), 12u);
  for (std::size_t k = 1; k < changeFrames.size(); ++k) EXPECT_EQ(changeFrames[k] - changeFrames[k - 1], 3);
  EXPECT_FALSE(l->pawnsAreGoingBackNow);
  // A two gives no extra roll by itself; the turn stays with blue because of the capture.
  EXPECT_EQ(l->playerNowForTurnsArray, 0);  // blue again
  EXPECT_FALSE(l->PlayerIsMoving);
  EXPECT_EQ(l->pawns[0].locationCode, 25);
}

TEST(LudoScreen, TheLastPawnHomeEndsTheGameAndANewGameBeginsAtTheBases) {
  AppHarness app(1024, 640, desktopTest);
  Ludo* l = openLudo(app);
  ASSERT_TRUE(l && l->cube);
  app.frames(2);
  // With three pawns finished, the last needs one step from 104 to 105. The screen then records it
  // as 300, the code that the end of the game is judged by.
  for (int i = 0; i < 3; ++i) l->pawns[static_cast<std::size_t>(i)].locationCode = 300;
  l->pawns[3].locationCode = 104;
  l->diceNumberNow = 1;
  l->PlayerIsMoving = true;
  l->gameManager("checkPlayersToPossibleMove");
  ASSERT_TRUE(app.until([&] { return l->pawns[3].locationCode == 300; }, 60));
  // A finished pawn is tilted the opposite way from its tilt in the base, and the new game has to
  // turn it back.
  EXPECT_NEAR(l->pawnsVisualOnScreen[3]->rotation(), -Ludo::howMuchToRotate[3] * kDegree, 1e-9);
  EXPECT_EQ(app.count("ludo", "game Win 1"), 1);
  // After the win sound the pawns go back, full size and tilted as at the start; blue rolls.
  ASSERT_TRUE(app.until([&] { return l->pawns[3].locationCode == 215; }, 900));
  const auto& b = *l->pawnsVisualOnScreen[3];
  // Code 215 is this pawn's own base, 212 + 3, and the sign of the tilt is positive again.
  EXPECT_NEAR(b.rotation(), Ludo::howMuchToRotate[3] * kDegree, 1e-9);
  EXPECT_EQ(l->playerNowForTurnsArray, 0);
  EXPECT_FALSE(l->PlayerIsMoving);
  EXPECT_TRUE(app.game().dialogs().open().empty());
}

TEST(LudoScreen, LeavingInEveryPhaseLeavesNothingRunning) {
  for (int phase = 0; phase < 4; ++phase) {
    SCOPED_TRACE(phase);
    AppHarness app(800, 500, desktopTest);
    Ludo* l = openLudo(app);
    ASSERT_TRUE(l && l->cube);
    if (phase >= 1) l->clickOnTheDice();
    // The four phases are: before a roll, ten frames into it, just after its decision at frame 41,
    // and 400 frames on with the game under way.
    app.frames(phase == 1 ? 10 : phase == 2 ? 45 : phase == 3 ? 400 : 1);
    app.back();
    EXPECT_EQ(app.game().current_state, nullptr);
    // Time for a timer or callback left behind by the closed screen to fire. l must not be used
    // from here on.
    app.frames(120);
  }
}

TEST(DialogFont, CharactersNeitherAFontNorAnEmojiPictureDrawsAreLeftOut) {
  // The folder is a setting of the font module, not of one test, so the value set last below stays
  // for tests that run later in the same process.
  engine::systemfont::setEmojiFolder("");
  // Only the figures are dropped; the space before them stays.
  EXPECT_EQ(engine::systemfont::drawable("2 👤👤", "Noto Sans Hebrew", true), "2 ");
  EXPECT_EQ(engine::systemfont::drawable("כמה 3", "Noto Sans Hebrew", true), "כמה 3");
  engine::systemfont::setEmojiFolder(std::string(NITZI_ASSETS_DIR) + "/emoji");
  EXPECT_EQ(engine::systemfont::drawable("2 👤👤", "Noto Sans Hebrew", true), "2 👤👤");
  // The panda is left out even with the folder set: a character needs a picture of its own there.
  EXPECT_EQ(engine::systemfont::drawable("4 🐼", "Noto Sans Hebrew", true), "4 ");
}

namespace {

// Buttons on the stage by their label.
const engine::Button* labelled(const engine::DisplayObjectContainer& c, const std::string& text) {
  for (const auto& child : c.children()) {
    // The whole label has to match, and the first match in depth-first order wins.
    if (auto* b = dynamic_cast<const engine::Button*>(child.get()); b && b->text() == text) return b;
    if (auto* inner = dynamic_cast<const engine::DisplayObjectContainer*>(child.get()))
      if (auto* found = labelled(*inner, text)) return found;
  }
  return nullptr;
}

}  // namespace

// Each choice shows as many player figures as it counts, in the picture's own blue (#269).
TEST(DialogFont, TheSheetsChoicesShowTheirPlayerFigures) {
  AppHarness app(1024, 640);
  ASSERT_TRUE(openLudo(app));
  ASSERT_EQ(app.game().dialogs().open().size(), 1u);
  // One picture of the whole stage serves all four buttons, whose bounds are then used as pixel
  // positions in it.
  const engine::Bitmap shot = app.runtime->engine->drawToBitmap();
  std::vector<int> figures;
  for (const char* label : {"1 👤", "2 👤👤", "3 👤👤👤", "4 👤👤👤👤"}) {
    SCOPED_TRACE(label);
    const engine::Button* button = labelled(*app.runtime->engine->stage(), label);
    ASSERT_TRUE(button);
    const auto b = button->getBounds(nullptr);
    int blue = 0;
    for (int y = static_cast<int>(b.y); y < b.y + b.height; ++y)
      for (int x = static_cast<int>(b.x); x < b.x + b.width; ++x) {
        const std::uint32_t p = shot.rgb(x, y);
        // Counts pixels within 12 of the colour 226699 in each channel. Blended edge pixels
        // further off are left out, equally for each figure.
        blue += std::abs(int(p >> 16) - 0x22) <= 12 && std::abs(int((p >> 8) & 0xFF) - 0x66) <= 12 &&
                std::abs(int(p & 0xFF) - 0x99) <= 12;
      }
    figures.push_back(blue);
  }
  // Without this minimum, a sheet showing no figures would pass the next check, as zero is n times
  // zero.
  ASSERT_GT(figures[0], 100);
  // Choice n should have n times the blue of the first, within a tenth: with 200 pixels for one
  // figure, three need 540 to 660.
  for (int n = 2; n <= 4; ++n) EXPECT_NEAR(figures[static_cast<std::size_t>(n - 1)], n * figures[0], 0.1 * n * figures[0]) << n;
}
