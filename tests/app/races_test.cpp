// The parent-against-child races and the picture-without-a-twin game: the character boards,
// the scoring, the end of a match, the first-play help and leaving mid-race.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include "AppHarness.h"
#include "Objects/AdView.h"
#include "Objects/Dialogs.h"
#include "Objects/SaveRetriveLocalStorage.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/TextField.h"
#include "managers/PlayGenericSound.h"
#include "screen_support.h"
#include "services_support.h"
#include "states/Emotions.h"
#include "states/FindImageNoCopy.h"
#include "states/FindTheSame.h"

using namespace servicetest;

namespace {

// Enters through age group "5" on the menu and returns once decided is false, the state in which a
// board still takes its scoring tap. The reference is to the game's current screen, so fetch a new
// one after each app.back().
FindTheSame& openFindTheSame(AppHarness& app) {
  EXPECT_TRUE(app.tapMenuGame("5", "FindSameParentKid"));
  EXPECT_TRUE(app.until([&] { return currentScreen<FindTheSame>(app) && !currentScreen<FindTheSame>(app)->decided; }));
  return *currentScreen<FindTheSame>(app);
}

// The same route for the emotions game, but its flag reads the other way round: allowTouch is true
// while a press counts, where decided is false.
Emotions& openEmotions(AppHarness& app) {
  EXPECT_TRUE(app.tapMenuGame("5", "emotions"));
  EXPECT_TRUE(app.until([&] { return currentScreen<Emotions>(app) && currentScreen<Emotions>(app)->allowTouch; }));
  return *currentScreen<Emotions>(app);
}

// Takes choice 0 of the open dialog until none is left, so an alert opened by closing another goes
// too. The loop ends only if each choice removes a dialog.
void closeAlerts(AppHarness& app) {
  while (!app.game().dialogs().open().empty()) app.game().dialogs().choose(0);
  app.frames(1);
}

// The two buttons of the shared picture: left board first.
std::pair<engine::Button*, engine::Button*> shared(FindTheSame& f) {
  engine::Button *left = nullptr, *right = nullptr;
  // Buttons 0 to 8 are the left board and 9 to 17 the right. With the shared name at 4 and 13, the
  // pair is buttons 4 and 13; a side without that name stays null.
  for (std::size_t i = 0; i < f.boards.buttons.size(); ++i)
    if (f.boards.buttons[i]->name() == f.theMathcingImageName) (i < 9 ? left : right) = f.boards.buttons[i].get();
  return {left, right};
}

// Pictures of one row never overlap and stay in their row's band.
void expectJitteredRows(const std::vector<std::shared_ptr<engine::Button>>& buttons, double x0, double y0,
                        double cellW, double cellH, int columns) {
  // Keyed by row number, counted from 0 at y0; hidden buttons are left out.
  std::map<int, std::vector<engine::Rectangle>> rows;
  for (const auto& b : buttons) {
    if (!b->visible()) continue;
    const auto r = b->getBounds(b->parent());
    // The small addition keeps a picture standing exactly on a row line in its own row: a quotient
    // of 1.9999999999 would otherwise floor to 1, and the check of the bottom edge would fail for
    // a picture that is well placed.
    const int row = static_cast<int>(std::floor((r.y - y0) / cellH + 1e-6));
    // With y0 = 50 and cellH = 100, a picture whose top is at 170 is in row 1 and must end by 250.
    EXPECT_LE(r.y + r.height, y0 + (row + 1) * cellH + 1e-6) << b->name();
    EXPECT_GE(r.x, x0 - 1e-6);
    EXPECT_LE(r.x + r.width, x0 + columns * cellW + 1e-6);
    rows[row].push_back(r);
  }
  for (auto& [row, list] : rows) {
    // Once sorted by left edge, comparing each picture with its left neighbour is enough to find
    // an overlap in the row.
    std::sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.x < b.x; });
    // One unit of overlap is tolerated: after a picture at 100 that is 80 wide, the next may start
    // at 179.
    for (std::size_t i = 1; i < list.size(); ++i) EXPECT_GE(list[i].x, list[i - 1].x + list[i - 1].width - 1) << row;
  }
}

}  // namespace

// Plays four boards on a first visit, so the help, the drawing of pictures and the scoring are
// checked in one run. The alert has to be closed and the shared picture tapped before the next
// board comes.
TEST(Races, FindTheSameBoardsShareExactlyOnePictureAndTheFourthBoardRefillsThePool) {
  AppHarness app(1024, 768);
  FindTheSame& f = openFindTheSame(app);
  Game& game = app.game();
  EXPECT_EQ(game.whichScreenMI, 26);
  // Pictures left in the pool while each board is up. It falls by 16 a board, 45 to 29 to 13; 13
  // cannot give another 16, so the fourth board shows 45 again.
  const std::size_t pools[] = {45, 29, 13, 45};
  for (int board = 0; board < 4; ++board) {
    SCOPED_TRACE(board);
    // Two boards of nine with one picture in common need 9 + 9 - 1 = 17 different characters. A
    // set drops repeats, so a character drawn twice would make it smaller.
    std::set<int> drawn(f.boards.imagesToPlayWith.begin(), f.boards.imagesToPlayWith.end());
    EXPECT_EQ(drawn.size(), 17u);
    EXPECT_EQ(f.boards.options.size(), pools[board]);
    ASSERT_EQ(f.boards.buttons.size(), 18u);
    std::set<std::string> left, right;
    // Nine names on each side rule out a repeat within one board. The sets are also sorted, which
    // set_intersection requires.
    for (std::size_t i = 0; i < 18; ++i) (i < 9 ? left : right).insert(f.boards.buttons[i]->name());
    EXPECT_EQ(left.size(), 9u);
    EXPECT_EQ(right.size(), 9u);
    std::vector<std::string> both;
    std::set_intersection(left.begin(), left.end(), right.begin(), right.end(), std::back_inserter(both));
    EXPECT_EQ(both, std::vector<std::string>{f.theMathcingImageName});
    // The grid of pictures starts half a label's height below startY on both sides.
    const double y0 = f.race.startY + f.race.labelH / 2;
    std::vector<std::shared_ptr<engine::Button>> l(f.boards.buttons.begin(), f.boards.buttons.begin() + 9),
        r(f.boards.buttons.begin() + 9, f.boards.buttons.end());
    expectJitteredRows(l, f.startXLeft, y0, f.imageMaxW, f.imageMaxH, 3);
    expectJitteredRows(r, f.race.startXRight, y0, f.imageMaxW, f.imageMaxH, 3);
    // On a first visit the first three boards wobble and the fourth writes the key.
    EXPECT_EQ(f.race.shake, board < 3);
    // A key that was not written yet reads as 0, so boards 0 to 2 see 0 and board 3 sees the
    // stored 3.
    EXPECT_EQ(game.rt->readObject("findTheSameFirstTime"), board < 3 ? 0 : 3);
    EXPECT_EQ(game.dialogs().open().size(), board == 0 ? 1u : 0u);
    closeAlerts(app);
    auto [a, b] = shared(f);
    // Even boards are won on the right by the child and odd ones on the left by the parent, which
    // gives the two points each after the loop.
    app.tap(*(board % 2 ? a : b));
    ASSERT_TRUE(app.until([&] { return !f.decided; }, 300));
  }
  EXPECT_EQ(f.race.parentScoreNow, 2);
  EXPECT_EQ(f.race.kidScoreNow, 2);
}

// Follows one match from the first tap to the fresh board after the podium. The help is switched
// off first, because its alert and wobble belong to a first visit.
TEST(Races, FindTheSameScoresOnceABoardAndTheTwelfthPointEndsTheMatchQuietly) {
  AppHarness app(1024, 768);
  ASSERT_TRUE(app.startToMenu());
  // The value comes first and the key second. With 3 stored before the screen opens, the visit
  // counts as a later one.
  app.game().rt->writeObject(3, "findTheSameFirstTime");
  FindTheSame& f = openFindTheSame(app);
  Game& game = app.game();
  EXPECT_TRUE(game.dialogs().open().empty());
  EXPECT_FALSE(f.race.shake);

  // A tap on another picture does nothing; the shared one on the right scores for the child,
  // and a second tap before the next board, on either side, scores nothing.
  auto [left, right] = shared(f);
  // One wrong picture is enough; decided staying false shows that the board is still open for the
  // real answer.
  for (auto& b : f.boards.buttons)
    if (b->name() != f.theMathcingImageName) {
      app.tap(*b);
      break;
    }
  EXPECT_FALSE(f.decided);
  // The right button goes first, so the child gets the point. The left one would be the parent's
  // point if the board still counted taps, hence the check that the parent stays at 0.
  app.tap(*right);
  app.tap(*left);
  EXPECT_EQ(f.race.kidScoreNow, 1);
  EXPECT_EQ(f.race.parentScoreNow, 0);
  EXPECT_EQ(f.race.kidTxt->text(), "1 : 12");
  EXPECT_EQ(f.race.kidTxt->color(), RaceBoard::kGreen);
  EXPECT_EQ(game.playSound->lastMainRequest(), "successKid");
  ASSERT_TRUE(app.until([&] { return !f.decided; }, 300));
  // The green of the scored point lasts until the next board, when the text is white again.
  EXPECT_EQ(f.race.kidTxt->color(), 0xFFFFFFu);

  // The parent's twelfth point: no sound, no burst; the podium, then the finish.
  f.race.parentScoreNow = 11;
  // The last requested sound is remembered because silence can't be seen directly: any different
  // request made by the winning tap would change it.
  const std::string before = game.playSound->lastMainRequest();
  app.tap(*shared(f).first);
  EXPECT_EQ(game.playSound->lastMainRequest(), before);
  for (auto& b : f.boards.buttons) EXPECT_FALSE(b->visible());
  ASSERT_TRUE(f.race.number1->visible());
  // The podium pictures grow to half of the open space; 125 frames are enough for the growth to
  // end.
  const double w = 0.5 * f.race.openSpaceW;
  app.frames(125);
  EXPECT_NEAR(f.race.number1->width(), w, 1e-6);
  // Centred in the winner's half: with an open space of 400 the picture is 200 wide and stands 100
  // from the half's left edge. The parent won, so number1 is on the left and number2 on the right.
  EXPECT_NEAR(f.race.number1->x(), 0.01 * game.stageW + (f.race.openSpaceW - w) / 2, 1e-6) << "left box";
  EXPECT_NEAR(f.race.number2->x(), f.race.startXRight + (f.race.openSpaceW - w) / 2, 1e-6);
  // The finish is reported some time after the growth has ended, so it must still be absent here.
  EXPECT_EQ(app.count("FindTheSame finish"), 0);
  ASSERT_TRUE(app.until([&] { return app.count("FindTheSame finish") == 1; }, 120));
  // The event carries the final scores, including the child's one point from the start, although
  // the texts return to 0 for the next match.
  EXPECT_EQ(app.count("FindTheSame finish", "kidScore 1 parent score 12"), 1);
  EXPECT_FALSE(f.race.number1->visible());
  EXPECT_EQ(f.race.parentTxt->text(), "0 : 12");
  ASSERT_TRUE(app.until([&] { return !f.decided; }, 300));
  for (auto& b : f.boards.buttons) EXPECT_TRUE(b->visible());
}

// The statement is true when equalSign equals same. A press is right when the tick was used for a
// true statement or the cross for a false one; a right press scores for the one who pressed, a
// wrong one for the other side.
TEST(Races, EmotionsScoringFollowsTheSignStatement) {
  // equal sign, same emotions, tick, parent pressed -> the parent scores
  struct Case {
    // The 16 rows are all the combinations of the first four flags. For example an "equal" sign
    // over different emotions is false, so the parent's tick is wrong and parentScores is false.
    bool equalSign, same, tick, parentPressed, parentScores;
  } cases[] = {
      {true, true, true, true, true},     {true, true, true, false, false},   {true, true, false, true, false},
      {true, true, false, false, true},   {true, false, true, true, false},   {true, false, true, false, true},
      {true, false, false, true, true},   {true, false, false, false, false}, {false, true, true, true, false},
      {false, true, true, false, true},   {false, true, false, true, true},   {false, true, false, false, false},
      {false, false, true, true, true},   {false, false, true, false, false}, {false, false, false, true, false},
      {false, false, false, false, true},
  };
  // The streamed flags name the failing row, so 1011 is equal sign, different emotions, tick,
  // parent pressed.
  for (const Case& c : cases)
    EXPECT_EQ(Emotions::parentScores(c.equalSign, c.same, c.tick, c.parentPressed), c.parentScores)
        << c.equalSign << c.same << c.tick << c.parentPressed;
}

// Goes through a first visit, a whole match and a second visit, because the key that ends the help
// is written by the first finished match and not by opening the screen.
TEST(Races, EmotionsHelpsOnAFirstVisitAndMarksTheFirstFinishedMatch) {
  AppHarness app(1024, 768);
  Emotions& e = openEmotions(app);
  Game& game = app.game();
  EXPECT_EQ(game.whichScreenMI, 27);
  ASSERT_EQ(openTitles(game), std::vector<std::string>{"זמן איכות הורה ילד"});
  EXPECT_EQ(game.dialogs().open()[0].message, Emotions::kHelpText);
  closeAlerts(app);
  // The help pair: one emotion, its two different faces, the sign "equal", both ticks wobbling.
  EXPECT_TRUE(e.sameEmotions && e.equalSign && e.race.shake);
  EXPECT_EQ(e.emotionsToLoad[0][0], e.emotionsToLoad[1][0]);
  EXPECT_NE(e.emotionsToLoad[0][1], e.emotionsToLoad[1][1]);
  // The wobble is seen as movement: after ten frames the tick stands further right, while the
  // cross is still exactly at its starting place.
  const double tickX = e.kidTrue->x();
  app.frames(10);
  EXPECT_GT(e.kidTrue->x(), tickX);
  EXPECT_DOUBLE_EQ(e.kidFalse->x(), e.race.startXRight) << "only the ticks wobble";

  // The child's cross is wrong here: the point goes to the parent, and a second press counts nothing.
  app.tap(*e.kidFalse);
  // The tick would be the right press for the parent, so a score of 2 here would mean the pair
  // still took presses after the first one.
  app.tap(*e.parentTrue);
  EXPECT_FALSE(e.race.shake);
  EXPECT_EQ(e.race.parentScoreNow, 1);
  EXPECT_EQ(e.race.kidScoreNow, 0);
  EXPECT_EQ(game.playSound->lastMainRequest(), "successParent");
  ASSERT_TRUE(app.until([&] { return e.allowTouch; }, 200));

  // The child's twelfth point still plays its sound; the podium, then the key and the event.
  e.race.kidScoreNow = 11;
  // Works out whether the sign tells the truth about the pair now shown, so the child's press is
  // right whichever pair came up.
  const bool statement = e.equalSign == e.sameEmotions;
  app.tap(statement ? *e.kidTrue : *e.kidFalse);
  EXPECT_EQ(e.race.kidScoreNow, 12);
  EXPECT_EQ(game.playSound->lastMainRequest(), "successKid");
  // Unlike in FindTheSame, the winning point here has both its sound and its burst.
  EXPECT_NE(e.race.prt, nullptr);
  EXPECT_FALSE(e.emotionLeft->visible());
  EXPECT_TRUE(e.race.number1->visible());
  EXPECT_DOUBLE_EQ(e.race.number1->x(), e.race.startXRight + (e.race.openSpaceW - 0.5 * e.race.openSpaceW) / 2);
  // The key must still read 0 while the podium is up; 99 is stored by the time the finish event
  // has been counted.
  EXPECT_EQ(game.rt->readObject("Emotions"), 0);
  ASSERT_TRUE(app.until([&] { return app.count("Emotions finish") == 1; }, 300));
  EXPECT_EQ(app.count("Emotions finish", "kidScore 12 parent score 1"), 1);
  EXPECT_EQ(game.rt->readObject("Emotions"), 99);
  EXPECT_EQ(e.firstTimePlay, 99);
  ASSERT_TRUE(app.until([&] { return e.allowTouch; }, 200));
  EXPECT_EQ(e.race.kidTxt->text(), "0 : 12");
  EXPECT_FALSE(e.race.shake);

  // A later visit: no alert, no help.
  app.back();
  // Leaving ended the first screen, so the second visit needs its own reference; e is not used
  // after this.
  Emotions& again = openEmotions(app);
  EXPECT_TRUE(game.dialogs().open().empty());
  EXPECT_FALSE(again.race.shake);
}

// Leaves each race twice, once while the next round is pending and once around the podium, then
// keeps the app running to see that nothing left behind still acts.
TEST(Races, LeavingDuringATimerOrThePodiumLeavesNothingRunning) {
  AppHarness app(1024, 768);
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  // Both games are marked as already played, so no alert or help stands between opening the screen
  // and the tap.
  game.rt->writeObject(3, "findTheSameFirstTime");
  game.rt->writeObject(99, "Emotions");
  // Looks after each frame and not just at the end, so a screen that came back for a moment is
  // caught too. A failed ASSERT leaves only this lambda, and the trace text tells which departure
  // it was.
  auto quiet = [&](const char* when) {
    SCOPED_TRACE(when);
    for (int i = 0; i < 240; ++i) {
      app.frames(1);
      ASSERT_EQ(game.current_state, nullptr);
    }
    EXPECT_EQ(game.whichScreenMI, 0);
  };
  {
    FindTheSame& f = openFindTheSame(app);
    app.tap(*shared(f).first);
    app.back();
  }
  quiet("find the same, before the next board");
  {
    FindTheSame& f = openFindTheSame(app);
    // One point short of the match, so the next tap on the shared picture starts the podium.
    f.race.kidScoreNow = 11;
    app.tap(*shared(f).second);
    app.frames(30);
    // Proves that the departure really falls within the growth; otherwise the case would check
    // some other moment.
    ASSERT_TRUE(f.race.growing());
    app.back();
  }
  quiet("find the same, during the podium");
  // Both visits are over and no match was completed, so the finish must not have been reported.
  EXPECT_EQ(app.count("FindTheSame finish"), 0);
  {
    Emotions& e = openEmotions(app);
    app.tap(*e.parentTrue);
    app.back();
  }
  quiet("emotions, before the next pair");
  {
    Emotions& e = openEmotions(app);
    e.race.parentScoreNow = 11;
    // Picks the parent's right press for the pair shown, since a wrong one would give the child
    // the point and no podium.
    app.tap(e.equalSign == e.sameEmotions ? *e.parentTrue : *e.parentFalse);
    // Long enough for the growth to end and short enough that the finish has not come yet: the
    // case sits in the pause between them.
    app.frames(130);
    ASSERT_FALSE(e.race.growing());
    app.back();
  }
  quiet("emotions, in the second after the podium");
  EXPECT_EQ(app.count("Emotions finish"), 0);
}

// Plays five boards, one more than a level, so that the end of the level and the refilled pool are
// both passed, then returns to see the stored stage.
TEST(Races, TheSinglePictureStandsOnceAndTheLabelCellsStayEmpty) {
  AppHarness app(1024, 768);
  ASSERT_TRUE(app.tapMenuGame("3", "findOneImageNoCopy"));
  ASSERT_TRUE(app.until([&] {
    return currentScreen<FindImageNoCopy>(app) && !currentScreen<FindImageNoCopy>(app)->decided;
  }));
  FindImageNoCopy& f = *currentScreen<FindImageNoCopy>(app);
  Game& game = app.game();
  EXPECT_EQ(game.whichScreenMI, 24);
  EXPECT_EQ(game.playSound->lastMainRequest(), "findImageNoCopy");
  EXPECT_EQ(f.stageTxt->text(), "Stage 1");
  EXPECT_TRUE(f.lab->visible());
  const double W = game.stageW, mw = f.imageMaxW, mh = f.imageMaxH;
  // Each board lowers the pool by 12, 49 to 37 to 25 to 13, and the fifth starts from 49 again.
  const std::size_t pools[] = {49, 37, 25, 13, 49};
  for (int board = 0; board < 5; ++board) {
    SCOPED_TRACE(board);
    EXPECT_EQ(f.boards.options.size(), pools[board]);
    ASSERT_EQ(f.boards.buttons.size(), 25u);
    std::map<std::string, int> copies;
    std::map<int, int> perRow;
    for (auto& b : f.boards.buttons) {
      ++copies[b->name()];
      // Takes the nearest row line, so a picture shifted down by 0.3 of a cell in row 2 gives 2.3
      // and counts for row 2.
      const int row = static_cast<int>(std::lround(b->y() / mh));
      ++perRow[row];
      if (row == 0) {
        // The first tenth of the stage's width stays free in the top row, which is why that row
        // has five pictures and not six.
        EXPECT_GE(b->x(), std::floor(0.1 * W));
      }
      if (row == 2 || row == 3) {
        // Columns 2 and 3 of these rows are kept for the label: a picture ends by 2 * mw or starts
        // from 4 * mw. The floor allows a start at 512 when 4 * mw is 512.6.
        EXPECT_TRUE(b->x() + b->width() <= 2 * mw + 1e-6 || b->x() >= std::floor(4 * mw)) << b->x();
      }
    }
    // 25 buttons are 12 pairs and the single one, hence 13 names.
    EXPECT_EQ(copies.size(), 13u);
    EXPECT_EQ(copies[f.theRightImage], 1);
    for (auto& [name, n] : copies)
      if (name != f.theRightImage) {
        EXPECT_EQ(n, 2) << name;
      }
    // Six columns by five rows are 30 cells; one is left out in row 0 and two each in rows 2 and
    // 3, leaving 25.
    EXPECT_EQ(perRow, (std::map<int, int>{{0, 5}, {1, 6}, {2, 4}, {3, 4}, {4, 6}}));
    expectJitteredRows(f.boards.buttons, 0, 0, mw, mh, 6);

    // A wrong tap tries again; the single picture counts once, however often it is tapped.
    for (auto& b : f.boards.buttons)
      if (b->name() != f.theRightImage) {
        app.tap(*b);
        break;
      }
    EXPECT_EQ(game.playSound->lastMainRequest(), "Tryagain");
    engine::Button* single = nullptr;
    for (auto& b : f.boards.buttons)
      if (b->name() == f.theRightImage) single = b.get();
    app.tap(*single);
    app.tap(*single);
    EXPECT_EQ(f.totalSuccess, board + 1);
    // The stage starts at 1 and the next one is stored at once on a find, so the find on board 0
    // stores 2.
    EXPECT_EQ(game.rt->readObject("findOneImageNoCopyStage"), board + 2);
    EXPECT_EQ(f.stageTxt->text(), "Stage " + std::to_string(board + 2));
    // The fourth find ends the level: success returns to 0 for the next level while totalSuccess
    // goes on counting the visit.
    if (board == 3) {
      EXPECT_EQ(app.count("Find One Image Without copy end Level", "4"), 1);
      EXPECT_TRUE(game.playSound->callbackBusy());
      EXPECT_EQ(f.success, 0);
    }
    ASSERT_TRUE(app.until([&] { return !f.decided; }, 600));
  }
  app.back();
  // Both numbers are reported on leaving: five finds in this visit, and stage 6 as the one
  // reached.
  EXPECT_EQ(app.count("Find Image No Copy HowMany Success before exit", "5"), 1);
  EXPECT_EQ(app.count("Find Image No Copy Stage", "6"), 1);

  // A stored stage of 3 or more: no instruction.
  ASSERT_TRUE(app.tapMenuGame("3", "findOneImageNoCopy"));
  ASSERT_TRUE(app.until([&] {
    return currentScreen<FindImageNoCopy>(app) && !currentScreen<FindImageNoCopy>(app)->decided;
  }));
  EXPECT_EQ(currentScreen<FindImageNoCopy>(app)->stageTxt->text(), "Stage 6");
  EXPECT_NE(game.playSound->lastMainRequest(), "findImageNoCopy");
}

// The stored stage is a number of any size, so it must be brought into 1 to kLargestStage when
// read, and the step to the next stage must not pass the top.
TEST(Races, AStoredStageAtTheLimitsGivesASaneStageAndASaneStoredValueAfterAFind) {
  const int top = FindImageNoCopy::kLargestStage;
  // storedAfter is stage + 1, held at top: top - 1 gives top, and top stays top. The largest int
  // can't be raised by one, 1e300 doesn't fit an int at all, and NaN compares false with both
  // limits, so each reaches a different edge.
  struct Case {
    const char* what;
    double stored;
    int stage, storedAfter;
  } cases[] = {
      {"the largest integer", 2147483647, top, top},
      {"the largest stage", top, top, top},
      {"one below it", top - 1, top - 1, top},
      {"minus one", -1, 1, 2},
      {"1e300", 1e300, top, top},
      {"NaN", std::numeric_limits<double>::quiet_NaN(), 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AppHarness app(640, 480);
    ASSERT_TRUE(app.startToMenu());
    // Written as a double and before the game opens, because the screen takes its stage from
    // storage when it starts.
    app.game().rt->writeObjectNumber(c.stored, "findOneImageNoCopyStage");
    ASSERT_TRUE(app.tapGameOnMenu("3", "findOneImageNoCopy"));
    ASSERT_TRUE(app.until([&] {
      return currentScreen<FindImageNoCopy>(app) && !currentScreen<FindImageNoCopy>(app)->decided;
    }));
    FindImageNoCopy& f = *currentScreen<FindImageNoCopy>(app);
    EXPECT_EQ(f.stageTxt->text(), "Stage " + std::to_string(c.stage));
    for (auto& b : f.boards.buttons)
      if (b->name() == f.theRightImage) {
        app.tap(*b);
        break;
      }
    // Counts the finds of this visit, so it is 1 even where the stage was already at the top.
    EXPECT_EQ(f.totalSuccess, 1);
    EXPECT_EQ(app.game().rt->readObject("findOneImageNoCopyStage"), c.storedAfter);
    EXPECT_EQ(f.stageTxt->text(), "Stage " + std::to_string(c.storedAfter));
  }
}

// Looks the files up by the paths the code builds, so a renamed or forgotten picture or sound
// shows here and not in the middle of a game.
TEST(Races, EveryCharacterFaceAndSoundExists) {
  AppHarness app(640, 480);
  ASSERT_TRUE(app.startToMenu());
  const auto& assets = app.game().runtime().assets;
  for (int n = 1; n <= CharacterBoards::kCharacters; ++n) EXPECT_TRUE(assets.exists(CharacterBoards::path(n))) << n;
  EXPECT_TRUE(assets.exists("GeneralAssets/findImagesCopy/characters/label.png"));
  for (const char* letter : {"a", "b", "c", "d", "e", "f"})
    for (const char* digit : {"1", "2"})
      EXPECT_TRUE(assets.exists(std::string("GeneralAssets/emotions/") + letter + digit + ".png")) << letter << digit;
  for (const char* sound : {"successKid", "successParent", "findImageNoCopy", "findMe", "findMeAgain"})
    EXPECT_TRUE(assets.exists(PlayGenericSound::soundPath(sound))) << sound;
  // An atlas is a pair: the picture and the XML that names the regions in it. Either alone is of
  // no use.
  for (const char* atlas : {"GeneralAssets/findSameImage", "GeneralAssets/emotions/atlas"}) {
    EXPECT_TRUE(assets.exists(std::string(atlas) + ".png"));
    EXPECT_TRUE(assets.exists(std::string(atlas) + ".xml"));
  }
}
