// Four in a row.
#include <gtest/gtest.h>

#include "AppHarness.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "screen_support.h"
#include "states/Connect4.h"

using connect4::Board;
using connect4::Cell;

namespace {

// Rows top to bottom as text: '.' empty, '1' and '2' the players.
Board boardOf(const std::array<const char*, 6>& rows) {
  Board b;
  // A column with no '.' in the drawing keeps -1, the same mark the screen's model shows once six
  // disks have filled a column.
  b.emptyPlaceY.fill(-1);
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 7; ++c) {
      const char ch = rows[static_cast<std::size_t>(r)][c];
      if (ch == '.') {
        // Rows are read downwards, so a lower '.' overwrites a higher one and the column ends with
        // its lowest empty row: '.' in rows 0 to 4 above a disk in row 5 leaves 4. A drawing must
        // not have a hole under a disk, or the hole would be taken as the landing row.
        b.emptyPlaceY[static_cast<std::size_t>(c)] = r;
        continue;
      }
      b.gameDataGrid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = ch - '0';
      ++b.disks;
    }
  return b;
}

// A board full but for the top of column 6, without four of a kind anywhere.
const std::array<const char*, 6> almostTied = {"112211.", "2211221", "1122112", "2211221", "1122112", "2211221"};

// Waits for a disk in hand as well as a touchable board, since the drags that follow need both.
Connect4& open(AppHarness& app) {
  EXPECT_TRUE(app.tapMenuGame("5", "4InArow"));
  EXPECT_TRUE(app.until([&] {
    auto* c = currentScreen<Connect4>(app);
    return c && c->diskNow && c->board->touchable();
  }));
  return *currentScreen<Connect4>(app);
}

// Drags the disk in hand from the board to over a column and lets it fall.
void dropInto(AppHarness& app, Connect4& s, int column, double releaseY = -1) {
  const double x = s.placesLocationsCommonsX[static_cast<std::size_t>(column)];
  const double y = s.boardStartY + s.boardH / 2;
  // The press lands over the middle column, slides sideways at mid-board height to the wanted
  // column, then goes vertically to the release height. A negative releaseY stands for mid-board,
  // so the column is settled by x alone.
  drag(app, s.placesLocationsCommonsX[3], y, std::vector<std::array<double, 2>>{{x, y}, {x, releaseY < 0 ? y : releaseY}});
  // Enough frames for a disk to reach even the bottom row, so callers can check the landed state
  // straight away.
  app.frames(65);
}

}  // namespace

// Five in a row with the last disk at column 2 still yields columns 0 to 3, the first four of the
// line. In the second case the disk at row 5, column 3 completes both a row (columns 3 to 6) and a
// diagonal, and the diagonal is reported because it is scanned later. The split row 111.111 wins
// nothing.
TEST(Connect4Rules, TheWinningCellsComeFromTheLastLineScannedAndItsFirstFour) {
  struct Case {
    std::array<const char*, 6> rows;
    Cell last;
    std::vector<Cell> won;
  } cases[] = {
      {{".......", ".......", ".......", ".......", ".......", "11111.."}, {5, 2}, {{5, 0}, {5, 1}, {5, 2}, {5, 3}}},
      {{".......", ".......", "1......", "21.....", "221....", "2221111"}, {5, 3}, {{2, 0}, {3, 1}, {4, 2}, {5, 3}}},
      {{".......", ".......", "2......", "2......", "2......", "21....."}, {2, 0}, {{2, 0}, {3, 0}, {4, 0}, {5, 0}}},
      {{".......", ".......", "......2", ".....21", "....211", "...2111"}, {2, 6}, {{2, 6}, {3, 5}, {4, 4}, {5, 3}}},
      {{".......", ".......", ".......", ".......", ".......", "111.111"}, {5, 2}, {}},
      {almostTied, {1, 6}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(boardOf(c.rows).winningCells(c.last.row, c.last.column), c.won);

  // Starts with 41 disks. The drop returns the landing row, 0 here, and a further drop into the
  // same column returns -1.
  Board full = boardOf(almostTied);
  EXPECT_FALSE(full.full());
  EXPECT_EQ(full.drop(6, 2), 0);
  EXPECT_TRUE(full.full());
  EXPECT_TRUE(full.winningCells(0, 6).empty()) << "the 42nd disk ties";
  EXPECT_EQ(full.drop(6, 1), -1);
}

TEST(Connect4Rules, AFingerHalfwayBetweenTwoColumnsChoosesTheLeftOne) {
  // 150 is 50 away from both 100 and 200, so the lower index wins, while 451 is 49 from 500 and 51
  // from 400. Positions beyond either end go to the outermost column.
  const std::array<double, 7> centres{100, 200, 300, 400, 500, 600, 700};
  EXPECT_EQ(connect4::closestColumn(150, centres), 0);
  EXPECT_EQ(connect4::closestColumn(450, centres), 3);
  EXPECT_EQ(connect4::closestColumn(451, centres), 4);
  EXPECT_EQ(connect4::closestColumn(-50, centres), 0);
  EXPECT_EQ(connect4::closestColumn(5000, centres), 6);
}

TEST(Connect4Screen, DisksFallWhereLetGoAndAFullColumnGivesTheDiskBack) {
  AppHarness app(1280, 800);
  Connect4& s = open(app);
  EXPECT_EQ(app.game().whichScreenMI, 38);
  EXPECT_EQ(s.diskNow->name(), "player1-i");
  EXPECT_LT(s.diskNow->y(), 0) << "one cell above a board that starts at 0.1 H";

  dropInto(app, s, 2, 5);  // let go far above the board: still column 2
  ASSERT_EQ(s.disksOnBoard.size(), 1u);
  EXPECT_EQ(s.model.gameDataGrid[5][2], 1);
  EXPECT_NEAR(s.disksOnBoard[0]->y(), s.placesLocationsRowsY[5], 1e-6);
  EXPECT_TRUE(s.disksOnBoard[0]->filter());
  EXPECT_EQ(s.playerNow, "player2");
  EXPECT_EQ(s.diskNow->name(), "player2-i");

  // Five more disks join the first in column 2, taking rows 4 up to 0 with the players
  // alternating.
  for (int i = 0; i < 5; ++i) dropInto(app, s, 2);
  EXPECT_EQ(s.model.emptyPlaceY[2], -1);
  EXPECT_EQ(s.removeFilterFromNumber, 5u);
  EXPECT_FALSE(s.disksOnBoard[4]->filter()) << "only the newest disk glows";
  // The seventh disk has nowhere to land: the count and the turn must stay as they were, and touch
  // must come back so that the player can choose another column.
  const std::string before = s.playerNow;
  dropInto(app, s, 2);
  EXPECT_EQ(s.disksOnBoard.size(), 6u);
  EXPECT_EQ(s.playerNow, before);
  EXPECT_FALSE(s.diskNow->visible());
  EXPECT_TRUE(s.allowTouch);
}

TEST(Connect4Screen, AWinBlinksTheFourThenTheNextGameStartsWithTheOtherPlayer) {
  AppHarness app(1280, 800);
  Connect4& s = open(app);
  // Turns alternate, so player1 stacks three in column 0 and player2 three in column 1. The
  // seventh disk is player1's fourth, filling rows 5 to 2 of column 0.
  for (int column : {0, 1, 0, 1, 0, 1}) dropInto(app, s, column);
  app.frames(2);
  dropInto(app, s, 0);
  // The fall ended within the drop's frames: the blink has run for a few of them.
  EXPECT_TRUE(s.enjoyWinAnimate);
  EXPECT_EQ(s.collectForAnAlyticsWiningGames, 1);
  EXPECT_FALSE(s.board->touchable());
  ASSERT_EQ(s.theWinnersDisksToReplaceFinal.size(), 4u);
  auto& top = s.gameDataGridForStoringWinnersDisks[2][0];
  ASSERT_TRUE(top);
  EXPECT_FALSE(top->filter());
  // Taken by copy, because the screen empties its own list of disks before the alpha is read
  // below.
  auto keep = s.gameDataGridForStoringWinnersDisks[5][0];
  ASSERT_TRUE(app.until([&] { return !s.enjoyWinAnimate; }, 300));
  EXPECT_NEAR(keep->alpha(), 0.98, 1e-9);
  EXPECT_TRUE(s.disksOnBoard.empty());
  EXPECT_TRUE(s.allowTouch);
  EXPECT_EQ(s.playerNow, "player2");
  app.back();
  EXPECT_EQ(app.count("Count4winingGames", "1"), 1);
  EXPECT_EQ(app.count("Count4TaiGames", "0"), 1);
}

TEST(Connect4Screen, The42ndDiskTiesAtOnceAndLeavingMidGameSendsZeros) {
  AppHarness app(1280, 800);
  Connect4& s = open(app);
  // Only the model is filled, so the 41 disks have no images on the board. The one open cell is
  // the top of column 6, and player2 landing there makes no four.
  s.model = boardOf(almostTied);
  s.playerNow = "player2";
  dropInto(app, s, 6);
  EXPECT_EQ(s.collectForAnAlyticsTaiGames, 1);
  EXPECT_EQ(s.model.disks, 0) << "cleared for the next game";
  EXPECT_EQ(s.playerNow, "player1");

  dropInto(app, s, 3);
  ASSERT_EQ(s.disksOnBoard.size(), 1u);
  // Leaving while a disk falls stops the fall with the screen.
  drag(app, s.placesLocationsCommonsX[3], s.boardStartY + 50, std::vector<std::array<double, 2>>{{s.placesLocationsCommonsX[4], s.boardStartY + 50}});
  app.back();
  // Longer than the 65 frames a whole drop is given, so a fall that outlived the screen would have
  // time to show itself.
  app.frames(90);
  EXPECT_EQ(app.count("Count4winingGames", "0"), 1);
  EXPECT_EQ(app.count("Count4TaiGames", "1"), 1);
}
