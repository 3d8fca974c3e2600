// Peg solitaire: the jump rule, the record and the end of a game.
#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

#include "AppHarness.h"
#include "HeadlessRun.h"
#include "Objects/Dialogs.h"
#include "Objects/SaveRetriveLocalStorage.h"
#include "Objects/pegSolitare/PegSolitareOnePeg.h"
#include "engine/Button.h"
#include "engine/TextField.h"
#include "states/PegSolitare.h"

namespace {

using Jump = std::pair<std::pair<int, int>, std::pair<int, int>>;
// Six jumps after which no peg can jump: 26 pegs are left.
const std::vector<Jump> kDeadEnd = {{{1, 3}, {3, 3}}, {{4, 3}, {2, 3}}, {{3, 1}, {3, 3}},
                                    {{3, 4}, {3, 2}}, {{3, 6}, {3, 4}}, {{6, 3}, {4, 3}}};

PegSolitare& openPeg(AppHarness& app) {
  app.game().changeState(Game::PEGSOLITARE);
  auto* p = dynamic_cast<PegSolitare*>(app.game().current_state);
  EXPECT_TRUE(p && app.until([&] { return p->boxs[6][4] != nullptr; }));
  return *p;
}

void tapCell(AppHarness& app, PegSolitare& p, int r, int c) { app.tap(*p.boxs[r][c]->peg); }

std::string topTitle(AppHarness& app) {
  auto open = app.game().dialogs().open();
  return open.empty() ? "" : open.back().title;
}

}  // namespace

TEST(PegSolitaire, TapsSelectMoveTheSelectionAndJumpOnlyOverAPegIntoAHole) {
  PegBoard b;
  EXPECT_EQ(b.pegLeft, 32);
  EXPECT_EQ(b.at(0, 0), PegBoard::BLOCK);
  EXPECT_EQ(b.at(3, 3), PegBoard::EMPTY);
  using T = PegBoard::Tap;
  struct Case {
    int r, c;
    T result;
    int clickedXX;
  } cases[] = {
      {3, 3, T::Nothing, 99},   // a hole with nothing selected
      {0, 0, T::Nothing, 99},   // a blocked corner
      {5, 3, T::Selected, 5},   // a peg
      {3, 5, T::Selected, 3},   // another peg takes the selection in one tap
      {3, 5, T::Cleared, 99},   // the selected peg again clears it
      {1, 3, T::Selected, 1},
      {3, 3, T::Jumped, 99},    // over (2,3) into the centre
      {4, 3, T::Selected, 4},
      {2, 3, T::Jumped, 99},    // over (3,3) into the hole the first jump left
      {5, 3, T::Selected, 5},
      {3, 3, T::Nothing, 5},    // a hole two away with an empty middle: the selection stays
      {1, 3, T::Nothing, 5},    // a hole four away
      {6, 6, T::Nothing, 5},    // a blocked corner
  };
  for (const auto& k : cases) {
    EXPECT_EQ(b.clickedOnPeg(k.r, k.c), k.result) << k.r << "," << k.c;
    EXPECT_EQ(b.clickedXX, k.clickedXX) << k.r << "," << k.c;
  }
  EXPECT_EQ(b.pegLeft, 30);
  EXPECT_EQ(b.at(5, 3), PegBoard::CLICKED);
  EXPECT_EQ(b.at(2, 3), PegBoard::FILLED);
  EXPECT_EQ(b.at(1, 3), PegBoard::EMPTY);
  EXPECT_EQ(b.at(3, 3), PegBoard::EMPTY);
  EXPECT_EQ(b.at(4, 3), PegBoard::EMPTY);
}

TEST(PegSolitaire, ADeadEndEndsTheGameAndTheRecordFallsAtEachJumpThatBeatsIt) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  PegSolitare& p = openPeg(app);
  EXPECT_EQ(app.game().whichScreenMI, 20);
  EXPECT_EQ(topTitle(app), "כיצד לשחק...") << "first visit";
  EXPECT_EQ(p.topScoreNow->text(), "32");
  app.game().dialogs().choose(0);

  auto play = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      tapCell(app, p, kDeadEnd[i].first.first, kDeadEnd[i].first.second);
      tapCell(app, p, kDeadEnd[i].second.first, kDeadEnd[i].second.second);
    }
  };
  play(0, 1);
  EXPECT_EQ(p.scoreNow->text(), "31");
  EXPECT_EQ(app.game().rt->readObject(PegSolitare::kRecordKey), 31) << "written at the jump";
  play(1, kDeadEnd.size());
  EXPECT_EQ(p.board.pegLeft, 26);
  EXPECT_EQ(p.boxs[3][4]->peg->name(), PegSolitare::FILLED);
  EXPECT_EQ(p.boxs[5][3]->peg->name(), PegSolitare::EMPTY);
  EXPECT_EQ(app.game().rt->readObject(PegSolitare::kRecordKey), 26);
  EXPECT_EQ(app.count("PegSolitaire", "pegs left 26"), 1);
  ASSERT_EQ(topTitle(app), "מזל טוב!");
  EXPECT_EQ(app.game().dialogs().open().back().message, " נכנסתם למועדון- 26");
  app.game().dialogs().choose(0);
  app.frames(2);
  EXPECT_EQ(p.board.pegLeft, 32) << "no advert may show: a new game at once";
  EXPECT_EQ(p.scoreNow->text(), "32");
  EXPECT_EQ(p.boxs[1][3]->peg->name(), PegSolitare::FILLED);
  EXPECT_EQ(p.topScoreNow->text(), "26");

  // As many pegs as the record: no new record.
  play(0, kDeadEnd.size());
  ASSERT_EQ(topTitle(app), "המשחק נגמר");
  EXPECT_EQ(app.game().dialogs().open().back().message,
            " אתם יכולים להצליח טוב יותר :) מספר הכדורים שנשארו הוא- 26");
  app.game().dialogs().choose(0);

  // A later visit shows the record and no instructions.
  app.game().changeState(Game::MENU_STATE);
  PegSolitare& again = openPeg(app);
  EXPECT_TRUE(app.game().dialogs().open().empty());
  EXPECT_EQ(again.topScoreNow->text(), "26");
}

TEST(PegSolitaire, AChildPlaysAWholeGameFromTheMenuByTouch) {
  // Cell centres at 1280x800: the board is 704 wide from x 288, y 8; cells 88 with gaps of 704/48.
  auto centre = [](int i, double origin) { return origin + i * (88 + 704.0 / 48) + 44; };
  const int solution[31][4] = {
      {1, 3, 3, 3}, {2, 1, 2, 3}, {0, 2, 2, 2}, {0, 4, 0, 2}, {2, 3, 2, 1}, {2, 0, 2, 2}, {2, 4, 0, 4}, {2, 6, 2, 4},
      {3, 2, 1, 2}, {0, 2, 2, 2}, {3, 0, 3, 2}, {3, 2, 1, 2}, {3, 4, 1, 4}, {0, 4, 2, 4}, {3, 6, 3, 4}, {3, 4, 1, 4},
      {5, 2, 3, 2}, {4, 0, 4, 2}, {4, 2, 2, 2}, {1, 2, 3, 2}, {3, 2, 3, 4}, {4, 4, 2, 4}, {1, 4, 3, 4}, {4, 6, 4, 4},
      {4, 3, 4, 5}, {6, 4, 4, 4}, {3, 4, 5, 4}, {6, 2, 6, 4}, {6, 4, 4, 4}, {4, 5, 4, 3}, {4, 3, 6, 3}};
  std::ostringstream script;
  script << "60 tap 819 137\n100 tap 169 588\n160 key back\n";
  long frame = 170;
  for (const auto& j : solution) {
    script << frame << " tap " << centre(j[1], 288) << " " << centre(j[0], 8) << "\n";
    script << frame + 3 << " tap " << centre(j[3], 288) << " " << centre(j[2], 8) << "\n";
    frame += 6;
  }
  HeadlessRun run("peg");
  std::string output;
  ASSERT_EQ(run.run(script.str(), frame + 10, &output), 0) << output;
  EXPECT_TRUE(run.hasEvent("PegSolitaire", "finish the game")) << run.analytics();
  EXPECT_EQ(run.stored("pegSolitareHighScore"), 1);
}
