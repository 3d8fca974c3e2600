// Seek and find: the crowd's rows, targets drawn from inside the crowd, one ring and one tick
// per find, the hand of a visit's first board, and the board that follows the sixth find.
#include <gtest/gtest.h>

#include <set>

#include "engine/Button.h"
#include "engine/Image.h"
#include "Objects/AdView.h"
#include "open_game.h"
#include "states/findObjects.h"

namespace {

findObjects& openFind(AppHarness& app) {
  return openGame<findObjects>(app, "2", "find",
                               [](const findObjects& f) { return f.objectsToFindButtons.size() == 6; });
}

void expectBoardLaidRight(AppHarness& app, findObjects& f) {
  const double H = app.game().stageH;
  ASSERT_GE(f.objects.size(), 8u);
  std::set<std::string> names;
  for (std::size_t i = 0; i < f.objects.size(); ++i) {
    auto b = f.objects[i]->getBounds(nullptr);
    names.insert(f.objects[i]->name());
    EXPECT_NEAR(b.height, f.pieaceH, 1e-6);
    // Row tops on the stage: 0.04 H and then whole object heights below.
    const double row = (b.y - 0.04 * H) / f.pieaceH;
    EXPECT_NEAR(row, std::round(row), 1e-6) << i;
    EXPECT_LE(b.y - 0.04 * H, f.screenH - f.pieaceH + 1e-6);
  }
  EXPECT_EQ(names.size(), f.objects.size());
  EXPECT_TRUE(f.objects.front()->visible());
  EXPECT_TRUE(f.objects.back()->visible());
  std::set<std::string> wanted;
  for (std::size_t i = 0; i < 6; ++i) {
    auto& button = *f.objectsToFindButtons[i];
    wanted.insert(button.name());
    auto& copy = *f.objectsToFindImagesOnTheSide[i];
    EXPECT_EQ(copy.name(), button.name());
    EXPECT_NEAR(copy.x(), (f.screenStartX - copy.width()) / 2, 1e-6);
    EXPECT_NEAR(copy.y(), 0.1 * H + static_cast<double>(i) * f.pieaceH, 1e-6);
  }
  EXPECT_EQ(wanted.size(), 6u);
  EXPECT_EQ(wanted.count(f.objects.front()->name()), 0u);
  EXPECT_EQ(wanted.count(f.objects.back()->name()), 0u);
}

}  // namespace

TEST(FindObjects, BoardsAreLaidInRowsWithTargetsFromInsideTheCrowd) {
  for (auto size : {std::pair{1280, 800}, std::pair{1024, 768}}) {
    AppHarness app(size.first, size.second);
    findObjects& f = openFind(app);
    EXPECT_EQ(app.game().whichScreenMI, Game::FINDOBJECTS);
    for (int board = 0; board < 4; ++board) {
      SCOPED_TRACE(board);
      expectBoardLaidRight(app, f);
      f.comeBackFromInter();
    }
  }
}

TEST(FindObjects, EachFindRingsOnceTicksOneCopyAndTheSixthLaysANewBoard) {
  AppHarness app(1280, 800);
  findObjects& f = openFind(app);
  ASSERT_TRUE(f.pointExample);
  EXPECT_TRUE(f.shake);
  const double handY = f.pointExample->y();
  app.frames(20);
  EXPECT_GT(f.pointExample->y(), handY);

  const auto buttons = f.objectsToFindButtons;
  auto firstBoard = f.objects.front();
  // Not the first target: any first find takes the hand away.
  app.tap(*buttons[3]);
  EXPECT_FALSE(f.pointExample);
  EXPECT_EQ(f.firstTime, 1);
  app.tap(*buttons[3]);
  EXPECT_EQ(f.foundSuccess, 1);
  EXPECT_EQ(f.circles.size(), 1u);
  ASSERT_EQ(f.vi.size(), 1u);
  EXPECT_EQ(f.vi[0]->y(), f.objectsToFindImagesOnTheSide[3]->y());
  // A crowd object that is not wanted takes no tap.
  app.tap(*f.objects.front());
  EXPECT_EQ(f.foundSuccess, 1);

  for (int i : {0, 1, 2, 4}) app.tap(*buttons[static_cast<std::size_t>(i)]);
  EXPECT_EQ(f.foundSuccess, 5);
  EXPECT_EQ(f.vi.size(), 5u);
  app.tap(*buttons[5]);
  // No advert is ready this early: the new board comes at once, with no hand.
  EXPECT_EQ(f.foundSuccess, 0);
  EXPECT_NE(f.objects.front(), firstBoard);
  EXPECT_TRUE(f.vi.empty());
  EXPECT_TRUE(f.circles.empty());
  EXPECT_FALSE(f.pointExample);
  expectBoardLaidRight(app, f);
  ASSERT_TRUE(f.prt);
}

TEST(FindObjects, WithAnAdvertReadyTheBoardWaitsForItsClose) {
  AppHarness app(1280, 800);
  findObjects& f = openFind(app);
  app.runtime->steppedClock()->step(81 * 1000);  // past the advert interval
  app.frames(1);
  auto first = f.objects.front();
  for (auto& b : std::vector(f.objectsToFindButtons)) app.tap(*b);
  EXPECT_EQ(f.foundSuccess, 6);
  ASSERT_TRUE(app.until([&] { return app.runtime->adView->interstitialShowing(); }, 300));
  EXPECT_EQ(f.objects.front(), first) << "the board stays through the jingle and the advert";
  app.back();  // closes the advert
  ASSERT_TRUE(app.until([&] { return f.foundSuccess == 0; }, 10));
  EXPECT_NE(f.objects.front(), first);
  expectBoardLaidRight(app, f);
}
