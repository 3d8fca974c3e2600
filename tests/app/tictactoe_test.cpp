// Tic-tac-toe.
#include <gtest/gtest.h>

#include <initializer_list>

#include "AppHarness.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "managers/PlayGenericSound.h"
#include "screen_support.h"
#include "states/TicTacToe.h"

namespace {

// Cells are numbered 0 to 8 row by row from the top left. Circles are written last, so a cell
// named in both lists would end up a circle.
tictactoe::Board boardOf(std::initializer_list<int> xs, std::initializer_list<int> circles) {
  tictactoe::Board b;
  b.fill("empty");
  for (int i : xs) b[static_cast<std::size_t>(i)] = "x";
  for (int i : circles) b[static_cast<std::size_t>(i)] = "circle";
  return b;
}

// Waits for turnNow as well as for the screen, so the first tap of a test falls in a running turn.
TicTacToe& open(AppHarness& app) {
  EXPECT_TRUE(app.tapMenuGame("5", "ticTacToe"));
  EXPECT_TRUE(app.until([&] {
    auto* t = currentScreen<TicTacToe>(app);
    return t && t->turnNow;
  }));
  return *currentScreen<TicTacToe>(app);
}

// Only cells are given, because the screen alternates the marks itself: the first, third and fifth
// entries belong to whoever begins.
void play(AppHarness& app, TicTacToe& t, std::initializer_list<int> cells) {
  for (int i : cells) app.tap(*t.places[static_cast<std::size_t>(i)]);
}

// x takes the top row three times; after the first game the loser, circle, begins.
void crossWinsThreeGames(AppHarness& app, TicTacToe& t) {
  play(app, t, {0, 3, 1, 4, 2});
  for (int game = 0; game < 2; ++game) {
    // Long enough for the win to be shown and the board cleared; taps before that would be
    // ignored.
    app.frames(200);
    // Circle begins here and takes 3, 4 and 6, which make no line, while x takes 0, 1 and 2.
    // Playing 5 in place of 6 would give circle the middle row.
    play(app, t, {3, 0, 4, 1, 6, 2});
  }
}

}  // namespace

TEST(TicTacToeRules, TheEndTestScoresOneLineAndTellsADraw) {
  using tictactoe::Outcome;
  struct Case {
    tictactoe::Board board;
    Outcome::Kind kind;
    const char* winner;
    const char* picture;
  } cases[] = {
      // A row and a column at once: one game, the column's picture (the later line).
      {boardOf({0, 1, 2, 3, 6}, {4, 5, 7, 8}), Outcome::Won, "x", "successVertical"},
      {boardOf({2, 4, 6}, {0, 1}), Outcome::Won, "x", "sucessSlashRight"},
      {boardOf({0, 1}, {3, 4, 5}), Outcome::Won, "circle", "successHorizontal"},
      // A ninth mark that completes a line wins.
      {boardOf({0, 4, 8, 1, 5}, {2, 3, 6, 7}), Outcome::Won, "x", "successSlashLeft"},
      {boardOf({0, 2, 3, 7, 8}, {1, 4, 5, 6}), Outcome::Drawn, "", nullptr},
      {boardOf({0, 2}, {1}), Outcome::Playing, "", nullptr},
  };
  for (const auto& c : cases) {
    const auto o = tictactoe::checkIfTheGameEnd(c.board);
    EXPECT_EQ(o.kind, c.kind);
    EXPECT_EQ(o.winner, c.winner);
    // Drawn and unfinished boards have no winning line, so the line index is used only for cases
    // that name a picture.
    if (c.picture) {
      EXPECT_STREQ(tictactoe::lines[static_cast<std::size_t>(o.line)].picture, c.picture);
    }
  }
}

TEST(TicTacToeScreen, AWinScoresOnceShowsTheLineAndTheLoserBegins) {
  AppHarness app(1280, 800);
  TicTacToe& t = open(app);
  EXPECT_EQ(app.game().whichScreenMI, 30);
  EXPECT_EQ(t.whosTurn, "x");
  // Leaves only cell 0 free, with x on 1, 2, 3 and 6 and circle on 4, 5, 7 and 8. The mark on 0
  // then completes the top row and the left column together, and that must still score once.
  play(app, t, {1, 4, 2, 5, 3, 7, 6, 8});
  play(app, t, {4});  // taken: nothing changes
  // Had the tap on a taken cell used up the turn, it would be circle's now.
  EXPECT_EQ(t.whosTurn, "x");
  play(app, t, {0});
  EXPECT_TRUE(t.gameWonNow);
  EXPECT_EQ(t.xSuccessCount, 1);
  EXPECT_EQ(t.circleSuccessCount, 0);
  EXPECT_DOUBLE_EQ(t.xSuccess[0]->alpha(), 1);
  EXPECT_DOUBLE_EQ(t.xSuccess[1]->alpha(), 0.1);
  ASSERT_TRUE(t.lineSuccess);
  EXPECT_EQ(t.lineType, "successVertical");
  EXPECT_NEAR(t.lineSuccess->x() + t.lineSuccess->width() / 2, t.tableX + t.placeWH / 2, 0.5) << "on column 0";
  app.frames(70);
  EXPECT_DOUBLE_EQ(t.lineSuccess->alpha(), 1);
  play(app, t, {8});  // a won game waits: taps change nothing
  EXPECT_EQ(t.places[8]->name(), "circle");
  app.frames(120);
  EXPECT_FALSE(t.gameWonNow);
  EXPECT_FALSE(t.lineSuccess->visible());
  for (auto& cell : t.places) EXPECT_EQ(cell->name(), "empty");
  EXPECT_EQ(t.whosTurn, "circle") << "the loser begins";
}

TEST(TicTacToeScreen, ADrawWaitsASecondScoresNothingAndTheOtherMarkBegins) {
  AppHarness app(1280, 800);
  TicTacToe& t = open(app);
  // Ends with x on 0, 2, 3, 7 and 8 and circle on 1, 4, 5 and 6, the drawn board of the rules
  // test.
  play(app, t, {0, 1, 2, 4, 3, 5, 7, 6, 8});
  EXPECT_FALSE(t.gameWonNow);
  EXPECT_FALSE(app.game().playSound->callbackBusy());
  // The two waits enclose the one-second pause: still full after 50 frames, cleared by 65.
  app.frames(50);
  EXPECT_EQ(t.places[8]->name(), "x") << "the full board waits";
  app.frames(15);
  for (auto& cell : t.places) EXPECT_EQ(cell->name(), "empty");
  EXPECT_EQ(t.xSuccessCount + t.circleSuccessCount, 0);
  // A draw has no loser, so the beginner is simply the mark that didn't begin the last game.
  EXPECT_EQ(t.whosTurn, "circle");
}

TEST(TicTacToeScreen, AThirdWinEndsTheMatchWithTrophiesTheEventAndANewMatch) {
  AppHarness app(1280, 800);
  TicTacToe& t = open(app);
  crossWinsThreeGames(app, t);
  EXPECT_EQ(t.xSuccessCount, 3);
  ASSERT_TRUE(t.trophy1);
  EXPECT_TRUE(t.trophy1->visible());
  EXPECT_NEAR(t.trophy1->y(), t.xSuccess[0]->y(), 0.01) << "gold in the winner's row";
  EXPECT_TRUE(app.until([&] { return app.game().playSound->callbackBusy(); }, 30));
  play(app, t, {5});
  EXPECT_EQ(t.places[5]->name(), "empty") << "taps wait for the new match";
  ASSERT_TRUE(app.until([&] { return app.count("ticTacToe", "finish ") == 1; }, 900));
  // The reset is checked a little after the event, which gives the new match time to be set up.
  app.frames(2);
  EXPECT_EQ(t.xSuccessCount, 0);
  EXPECT_FALSE(t.trophy1->visible());
  EXPECT_DOUBLE_EQ(t.xSuccess[2]->alpha(), 0.1);
  EXPECT_FALSE(t.gameWonNow);
  // Circle lost the last game and so begins; a new match doesn't put the turn back to x.
  EXPECT_EQ(t.whosTurn, "circle") << "kept across matches";
}

TEST(TicTacToeScreen, LeavingDuringTheWinSoundSendsTheEventAndNothingRunsAfter) {
  AppHarness app(1280, 800);
  TicTacToe& t = open(app);
  crossWinsThreeGames(app, t);
  // Makes sure that the screen is left while the sound's callback is still due.
  ASSERT_TRUE(app.until([&] { return app.game().playSound->callbackBusy(); }, 30));
  app.back();
  // Checked before any further frame runs, so it is leaving that sends the event and not the
  // callback.
  EXPECT_EQ(app.count("ticTacToe", "finish "), 1);
  app.frames(300);
  EXPECT_EQ(app.game().current_state, nullptr);
}
