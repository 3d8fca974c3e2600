// 2048: the swipe rule, swipes by drag, the score and the stored best.
#include <gtest/gtest.h>

#include <sstream>

#include "AppHarness.h"
#include "HeadlessRun.h"
#include "Objects/AdView.h"
#include "Objects/Dialogs.h"
#include "engine/Image.h"
#include "engine/TextureAtlas.h"
#include "states/A2048.h"

namespace {
constexpr int _ = Board2048::kEmpty;
using D = Board2048::Direction;

A2048& open2048(AppHarness& app) {
  app.game().changeState(Game::AA2048);
  auto* a = dynamic_cast<A2048*>(app.game().current_state);
  EXPECT_TRUE(a && app.until([&] { return a->atlas != nullptr; }));
  return *a;
}

int tiles(const Board2048& b) {
  int n = 0;
  for (const auto& row : b.boardLogic)
    for (int v : row) n += v != _;
  return n;
}

bool shows(A2048& a, const engine::Image& image, const std::string& name) {
  return image.texture() == a.atlas->getTexture(name);
}
}  // namespace

TEST(A2048, RowsPushTowardTheEdgeAndMergedTilesMergeAgain) {
  struct Case {
    std::array<int, 4> row;
    D direction;
    std::array<int, 4> after;
    std::vector<int> merges;
  } cases[] = {
      {{4, 2, 2, _}, D::Right, {_, _, _, 8}, {4, 8}},
      {{4, 2, 2, _}, D::Left, {4, 4, _, _}, {4}},
      {{2, 2, 4, 8}, D::Left, {16, _, _, _}, {4, 8, 16}},
      {{2, 2, 4, 8}, D::Right, {_, 4, 4, 8}, {4}},
      {{2, 2, 2, 2}, D::Right, {_, _, 4, 4}, {4, 4}},
      {{4, 4, 4, _}, D::Right, {_, _, 4, 8}, {8}},
      {{4, 4, 4, _}, D::Left, {8, 4, _, _}, {8}},
      {{2, 4, 2, 4}, D::Left, {2, 4, 2, 4}, {}},
      {{2, 4, 2, 4}, D::Right, {2, 4, 2, 4}, {}},
      {{2, _, _, _}, D::Left, {2, _, _, _}, {}},
  };
  for (const auto& k : cases) {
    // The same line as a row (left and right) and as a column (up and down).
    for (bool column : {false, true}) {
      Board2048 b;
      for (int i = 0; i < 4; ++i) (column ? b.boardLogic[i][2] : b.boardLogic[1][i]) = k.row[i];
      const D d = !column ? k.direction : k.direction == D::Left ? D::Up : D::Down;
      std::vector<int> merges;
      const bool moved = b.move(d, [&](int v) { merges.push_back(v); });
      for (int i = 0; i < 4; ++i) EXPECT_EQ(column ? b.boardLogic[i][2] : b.boardLogic[1][i], k.after[i]) << i;
      EXPECT_EQ(merges, k.merges);
      EXPECT_EQ(moved, k.row != k.after || !k.merges.empty());
    }
  }
}

TEST(A2048, FullBoardsEndOnlyWithoutEqualNeighboursAndOnlyMergeablePicturesShowAsBest) {
  Board2048 b;
  int v = 2;
  for (auto& row : b.boardLogic)
    for (int& cell : row) cell = (v *= 2);
  EXPECT_TRUE(b.over());
  b.boardLogic[3][3] = b.boardLogic[2][3];
  EXPECT_FALSE(b.over()) << "a merge is still possible";
  EXPECT_EQ(bestPictureName(0), "2");
  EXPECT_EQ(bestPictureName(4), "4");
  EXPECT_EQ(bestPictureName(131072), "131072");
  for (int bad : {2, 6, 100, 262144, -4}) EXPECT_EQ(bestPictureName(bad), "99") << bad;
}

TEST(A2048, ADragSwipesOnceDuringItAndAMergeRaisesScoreAndBestAtOnce) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  A2048& a = open2048(app);
  EXPECT_EQ(app.game().whichScreenMI, 19);
  EXPECT_EQ(app.game().dialogs().open().size(), 1u) << "how-to on a first visit";
  EXPECT_TRUE(shows(a, *a.bestPicture, "2"));
  EXPECT_EQ(tiles(a.board), 2);
  app.game().dialogs().choose(0);

  a.board.createArrayCleanBoard();
  a.board.boardLogic[0] = {4, 2, 2, _};
  const double x = 640, y = 400, d = a.moveDelta;
  // A diagonal drag past the threshold on both axes swipes right, while the finger is down.
  app.runtime->onPointerDown(0, x, y);
  app.frames(1);
  app.runtime->onPointerMove(0, static_cast<float>(x + d + 5), static_cast<float>(y + d + 5));
  app.frames(1);
  EXPECT_EQ(a.board.boardLogic[0][3], 8);
  EXPECT_EQ(tiles(a.board), 2) << "one new tile";
  EXPECT_EQ(a.scoreNowNumber, 8);
  EXPECT_TRUE(shows(a, *a.scorePicture, "8"));
  EXPECT_TRUE(shows(a, *a.bestPicture, "8"));
  EXPECT_EQ(app.game().rt->readObject(A2048::kBestKey), 8);
  // The same touch makes no second swipe.
  const auto before = a.board.boardLogic;
  app.runtime->onPointerMove(0, static_cast<float>(x - 3 * d), static_cast<float>(y));
  app.frames(1);
  app.runtime->onPointerUp(0, static_cast<float>(x - 3 * d), static_cast<float>(y));
  app.frames(1);
  EXPECT_EQ(a.board.boardLogic, before);
  // A drag no longer than the threshold makes none.
  app.runtime->onPointerDown(0, x, y);
  app.frames(1);
  app.runtime->onPointerMove(0, static_cast<float>(x + d - 1), static_cast<float>(y - d + 1));
  app.frames(1);
  app.runtime->onPointerUp(0, static_cast<float>(x + d - 1), static_cast<float>(y - d + 1));
  app.frames(1);
  EXPECT_EQ(a.board.boardLogic, before);

  // A swipe that changes nothing adds no tile.
  a.board.createArrayCleanBoard();
  a.board.boardLogic[0][0] = 2;
  a.move(D::Left);
  EXPECT_EQ(tiles(a.board), 1);

  // The last free cell filled with no equal neighbours ends the game; its button starts a new
  // one and the best stays.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) a.board.boardLogic[r][c] = (r + c) % 2 ? 8 : 16;
  a.board.boardLogic[3] = {_, 8, 16, 8};
  a.move(D::Left);  // the new 2 or 4 lands on the one free cell, beside two 8s
  ASSERT_TRUE(a.board.over());
  auto open = app.game().dialogs().open();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open.back().title, "המשחק נגמר");
  EXPECT_EQ(open.back().message, " אתם במועדון- 8");
  EXPECT_EQ(app.count("2048", "8"), 1);
  // An advert that may show keeps the ended board until it closes; the shell then starts anew.
  app.game().adsInterval = 0;
  app.game().dialogs().choose(0);
  app.frames(2);
  ASSERT_TRUE(app.runtime->adView->interstitialShowing());
  EXPECT_TRUE(a.board.over());
  app.runtime->adView->closeInterstitial();
  app.frames(2);
  EXPECT_EQ(tiles(a.board), 2);
  EXPECT_EQ(a.scoreNowNumber, 2);
  EXPECT_TRUE(shows(a, *a.scorePicture, "2"));
  EXPECT_EQ(a.topScoreNumber, 8);

  // A stored best that no merge makes shows the empty picture, and its number in the texts.
  app.game().rt->writeObject(6, A2048::kBestKey);
  app.game().changeState(Game::MENU_STATE);
  A2048& again = open2048(app);
  EXPECT_TRUE(app.game().dialogs().open().empty());
  EXPECT_TRUE(shows(again, *again.bestPicture, "99"));
}

TEST(A2048, AChildSwipesFromTheMenuAndTheBestIsStored) {
  std::ostringstream script;
  script << "60 tap 819 137\n100 tap 169 340\n160 key back\n";
  // Left, down, right, up, again and again until the board is stuck, each a drag of 300 px.
  const int dx[4] = {-300, 0, 300, 0}, dy[4] = {0, 300, 0, -300};
  long frame = 170;
  for (int i = 0; i < 400; ++i) {
    const int k = i % 4;
    script << frame << " down 640 400\n" << frame + 1 << " move " << 640 + dx[k] << " " << 400 + dy[k] << "\n"
           << frame + 2 << " up " << 640 + dx[k] << " " << 400 + dy[k] << "\n";
    frame += 4;
  }
  HeadlessRun run("2048");
  std::string output;
  ASSERT_EQ(run.run(script.str(), frame + 10, &output), 0) << output;
  const int best = run.stored("A2048TopScore");
  EXPECT_GE(best, 4);
  EXPECT_TRUE(run.hasEvent("2048", std::to_string(best))) << "the game ends: " << run.analytics();
}
