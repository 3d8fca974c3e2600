// The sliding-tile puzzle: the shuffle, sliding by taps, the levels and their successes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <queue>
#include <set>
#include <sstream>

#include "AppHarness.h"
#include "HeadlessRun.h"
#include "Objects/Dialogs.h"
#include "engine/Image.h"
#include "platform/Random.h"
#include "states/SlidePuzzle.h"

namespace {

SlidePuzzle& openSlide(AppHarness& app) {
  app.game().changeState(Game::SLIDEPUZZLE);
  auto* s = dynamic_cast<SlidePuzzle*>(app.game().current_state);
  EXPECT_TRUE(s && app.until([&] { return !s->peaces.empty(); }));
  return *s;
}

// Slides tiles back, last shuffle move first.
void undo(SlideBoard& b, const std::vector<int>& moved) {
  for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
    const int direction = b.checkNeighbours(*it);
    ASSERT_NE(direction, SlideBoard::NONE);
    b.move(*it, direction);
  }
}

// The 3 x 2 level as the numbers in its six cells (0 for the empty one), and a tap on a cell.
using Cells = std::array<int, 6>;
Cells tapCell(Cells c, int at) {
  const int empty = static_cast<int>(std::find(c.begin(), c.end(), 0) - c.begin());
  const bool beside = (at / 3 == empty / 3 && std::abs(at - empty) == 1) || std::abs(at - empty) == 3;
  if (beside) std::swap(c[at], c[empty]);
  return c;
}

// One sequence of taps that passes through the solved order from every arrangement a shuffle
// can leave, so a script can solve the level without knowing the shuffle.
std::vector<int> tapsThatSolveAny() {
  const Cells solved = {1, 2, 3, 4, 5, 0};
  std::set<Cells> left;
  std::queue<Cells> todo;
  todo.push(solved);
  while (!todo.empty()) {
    Cells c = todo.front();
    todo.pop();
    for (int at = 0; at < 6; ++at) {
      Cells n = tapCell(c, at);
      if (n != solved && left.insert(n).second) todo.push(n);
    }
  }
  std::vector<int> taps;
  while (!left.empty()) {
    // The shortest way home from one arrangement still left, applied to every one left.
    std::map<Cells, std::pair<Cells, int>> from;
    std::queue<Cells> q;
    q.push(*left.begin());
    from[*left.begin()] = {*left.begin(), -1};
    while (!from.count(solved)) {
      Cells c = q.front();
      q.pop();
      for (int at = 0; at < 6; ++at) {
        Cells n = tapCell(c, at);
        if (from.emplace(n, std::make_pair(c, at)).second) q.push(n);
      }
    }
    std::vector<int> path;
    for (Cells c = solved; from[c].second >= 0; c = from[c].first) path.push_back(from[c].second);
    std::reverse(path.begin(), path.end());
    for (int at : path) {
      std::set<Cells> next;
      for (const Cells& c : left) {
        if (Cells n = tapCell(c, at); n != solved) next.insert(n);
      }
      left.swap(next);
      taps.push_back(at);
    }
  }
  return taps;
}

}  // namespace

TEST(SlidePuzzle, ShufflesNeverEndSolvedNeverMoveATileTwiceRunningAndUndoHome) {
  const int sizes[4][2] = {{3, 2}, {4, 3}, {5, 3}, {5, 4}};
  for (int seed = 0; seed < 1000; ++seed) {
    platform::Random::shared().seed(static_cast<std::uint64_t>(seed));
    SlideBoard b;
    b.setBoard(sizes[seed % 4][0], sizes[seed % 4][1]);
    std::vector<int> moved;
    while (b.moveCounter < SlideBoard::kShuffleMoves) {
      moved.push_back(b.scrumbleStep());
      if (moved.size() > 1) {
        ASSERT_NE(moved.back(), moved[moved.size() - 2]) << "seed " << seed;
      }
    }
    ASSERT_EQ(moved.size(), 41u);
    ASSERT_FALSE(b.checkIfFinish()) << "seed " << seed;
    undo(b, moved);
    ASSERT_TRUE(b.checkIfFinish()) << "seed " << seed;
  }
}

TEST(SlidePuzzle, TheFirstTapShufflesALevelButtonStopsItAndSolvingMovesOn) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  SlidePuzzle& s = openSlide(app);
  EXPECT_EQ(app.game().whichScreenMI, 18);
  ASSERT_EQ(app.game().dialogs().open().size(), 1u);
  app.game().dialogs().choose(0);
  ASSERT_EQ(s.board.tiles(), 5);
  EXPECT_DOUBLE_EQ(s.pieaceWH, 312);
  EXPECT_DOUBLE_EQ(s.peaces[4]->x(), 172 + 312);
  EXPECT_DOUBLE_EQ(s.peaces[4]->y(), 88 + 312);

  // The first tap shuffles and moves no tile itself; a level button in the middle stops it.
  app.tap(*s.peaces[4]);
  EXPECT_GE(s.board.moveCounter, 1);
  EXPECT_FALSE(s.allowTouch);
  app.frames(12);
  const int made = s.board.moveCounter;
  EXPECT_LT(made, 41);
  app.tap(*s.levelButtons[1]);
  app.frames(60);
  EXPECT_EQ(s.levelPlayer, 1);
  EXPECT_EQ(s.board.tiles(), 11);
  EXPECT_EQ(s.board.moveCounter, 0) << "no step of the old shuffle ran";
  EXPECT_TRUE(s.board.checkIfFinish());
  EXPECT_TRUE(s.firstScrumble);
  for (int n = 11; n < 19 && n < static_cast<int>(s.peaces.size()); ++n) EXPECT_FALSE(s.peaces[n]->visible());

  // Back to the smallest level, shuffled in full; then solved by undoing the shuffle's moves.
  app.tap(*s.levelButtons[0]);
  platform::Random::shared().seed(3);
  app.tap(*s.peaces[0]);
  ASSERT_TRUE(app.until([&] { return s.allowTouch; }, 400));
  EXPECT_EQ(s.board.moveCounter, 41);
  EXPECT_FALSE(s.board.checkIfFinish());
  // A tile that is not beside the empty cell does not move.
  for (int n = 0; n < 5; ++n)
    if (s.board.checkNeighbours(n) == SlideBoard::NONE) {
      const auto at = s.board.now[n];
      app.tap(*s.peaces[n]);
      EXPECT_EQ(s.board.now[n], at);
      break;
    }
  // Solve by taps: the shortest way home, found on a copy.
  auto cells = [&] {
    Cells c{};
    for (int n = 0; n < 5; ++n) c[s.board.now[n].row * 3 + s.board.now[n].col] = n + 1;
    return c;
  };
  for (int at : tapsThatSolveAny()) {
    if (s.board.checkIfFinish()) break;
    const Cells c = cells();
    if (c[at] == 0) continue;
    app.tap(*s.peaces[c[at] - 1]);
  }
  ASSERT_TRUE(s.board.checkIfFinish());
  EXPECT_EQ(app.count("SlidePuzzle", "0"), 1);
  auto open = app.game().dialogs().open();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open.back().title, "יפה מאוד (:");
  EXPECT_EQ(open.back().buttons.front(), "המשיכו לרמה הבאה");
  app.game().dialogs().choose(0);
  app.frames(2);
  EXPECT_EQ(app.game().rt->readObject("slidePuzzlePlayes"), 99);
  EXPECT_EQ(app.count("slidePuzzleSuccessLevel", "0"), 1);
  EXPECT_EQ(s.levelPlayer, 1);

  // After the last level the last level again, and the event carries 2.
  s.levelPlayer = 3;
  s.nextLevel();
  EXPECT_EQ(s.levelPlayer, 3);
  EXPECT_EQ(s.board.tiles(), 19);
  EXPECT_EQ(app.count("slidePuzzleSuccessLevel", "2"), 1);
}

TEST(SlidePuzzle, AChildSolvesTheFirstLevelFromTheMenuByTouch) {
  // Level 0 at 1280x800: tiles of 312 from (172, 88); cell centres at x 328, 640, 952 and y 244, 556.
  std::ostringstream script;
  script << "60 tap 819 137\n100 tap 404 340\n160 key back\n170 tap 640 244\n";
  long frame = 440;  // the shuffle takes 41 moves 100 ms apart
  for (int at : tapsThatSolveAny()) {
    script << frame << " tap " << 328 + 312 * (at % 3) << " " << 244 + 312 * (at / 3) << "\n";
    frame += 3;
  }
  script << frame << " key back\n";
  HeadlessRun run("slide");
  std::string output;
  ASSERT_EQ(run.run(script.str(), frame + 10, &output), 0) << output;
  EXPECT_TRUE(run.hasEvent("SlidePuzzle", "0")) << run.analytics();
  EXPECT_TRUE(run.hasEvent("slidePuzzleSuccessLevel", "0"));
  EXPECT_EQ(run.stored("slidePuzzlePlayes"), 99);
}
