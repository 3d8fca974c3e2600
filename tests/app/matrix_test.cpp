// The matrix puzzles.
#include <gtest/gtest.h>

#include "AppHarness.h"
#include "Objects/Utils.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/TextureAtlas.h"
#include "managers/PlayGenericSound.h"
#include "screen_support.h"
#include "services_support.h"

using servicetest::interstitialShowing;
using servicetest::passInterval;
#include "states/Matrix.h"

namespace {

// True once puzzle number can be played. The counter alone is not enough: it moves on at the right
// tap, while the old picture is still shown and touch is off. So the atlas must hold the new
// picture and touch must be on again.
bool puzzleShown(AppHarness& app, int number) {
  Matrix* m = currentScreen<Matrix>(app);
  return m && m->allowTouch && m->puzzleAtlas && m->puzzleAtlas->getTexture(std::to_string(number)) &&
         m->counterMatrix == number;
}

// Goes straight to the screen without the menu. The reference is good only until the screen is
// left.
Matrix& openMatrix(AppHarness& app) {
  app.game().changeState(Game::MATRIX);
  EXPECT_TRUE(app.until([&] { return puzzleShown(app, 1); }));
  return *currentScreen<Matrix>(app);
}

engine::Button& choice(Matrix& m, char letter) {
  for (auto& b : m.options)
    if (b->name() == std::string(1, letter)) return *b;
  ADD_FAILURE() << "no choice " << letter;
  return *m.options.front();
}
// Puzzles count from 1 and answers from 0, so puzzle 4 reads answers[3]. The counter is read live:
// after a right tap this gives the next puzzle's letter.
char rightLetter(const Matrix& m) { return Matrix::answers[m.counterMatrix - 1]; }
char wrongLetter(const Matrix& m) { return rightLetter(m) == 'a' ? 'b' : 'a'; }

int visibleChoices(const Matrix& m) {
  int n = 0;
  for (auto& b : m.options) n += b->visible();
  return n;
}
int visibleMarkers(const Matrix& m) {
  int n = 0;
  // An entry of places may be null, and such an entry counts as not visible.
  for (auto& p : m.places) n += p && p->visible();
  return n;
}

}  // namespace

// Checks the assets against the answer table, since a key beyond the choices on offer would make a
// puzzle impossible to solve.
TEST(MatrixPuzzles, EveryPuzzleAtlasHoldsItsPictureAndFourOrSixChoicesWithTheKeysAmongThem) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Matrix& m = openMatrix(app);
  for (int n = 1; n <= Matrix::kPuzzles; ++n) {
    SCOPED_TRACE("puzzle " + std::to_string(n));
    m.counterMatrix = n;
    std::shared_ptr<engine::TextureAtlas> atlas;
    app.game().utils->loadAtlas("GeneralAssets/Matrix/", "matrix" + std::to_string(n),
                                [&](std::shared_ptr<engine::TextureAtlas> a) { atlas = std::move(a); });
    ASSERT_TRUE(app.until([&] { return atlas != nullptr; }));
    const auto names = atlas->getNames();
    // One name in the atlas is the puzzle's own picture, the bare number; the others are choices,
    // the number followed by an entry of chars.
    const int choices = static_cast<int>(names.size()) - 1;
    EXPECT_TRUE(choices == 4 || choices == 6);
    EXPECT_TRUE(atlas->getTexture(std::to_string(n)));
    for (int i = 0; i < choices; ++i) EXPECT_TRUE(atlas->getTexture(std::to_string(n) + Matrix::chars[i])) << i;
    // The key as an index must lie within the choices: c gives 2, which fits both four and six.
    EXPECT_LT(Matrix::answers[n - 1] - 'a', choices);
    EXPECT_EQ(choices == 6, n == 6 || n == 9 || n == 12);
  }
}

// Follows puzzle 1 from the menu through a wrong tap, a tap during the wait and the right tap,
// checking where the button goes and when the counter, the touch lock and the picture change.
TEST(MatrixPuzzles, AWrongChoiceVisitsTheCellAndReturnsAndARightOneBringsTheNextPuzzle) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  tapMenuGame(app, "3", "matrix");
  ASSERT_TRUE(app.until([&] { return puzzleShown(app, 1); }));
  Matrix& m = *currentScreen<Matrix>(app);
  Game& game = app.game();
  EXPECT_EQ(game.whichScreenMI, 10);
  EXPECT_EQ(visibleChoices(m), 4);
  EXPECT_EQ(visibleMarkers(m), 4);
  // The four choices span the picture's width exactly.
  EXPECT_NEAR(m.options[0]->x(), m.pictureX(), 0.01);
  EXPECT_NEAR(m.options[3]->x() + m.choiceW(), m.pictureX() + m.pictureW(), 0.01);

  PlayGenericSound& sound = *game.playSound;
  // The instruction has to be over first, or mainBusy() below could not tell the try again sound
  // from it.
  ASSERT_TRUE(app.until([&] { return !sound.mainBusy(); }, 1200)) << "the instruction ends";
  engine::Button& wrong = choice(m, wrongLetter(m));
  // Taken before the tap, which moves the button into the picture.
  const double homeX = wrong.x(), homeY = wrong.y();
  app.tap(wrong);
  EXPECT_FALSE(m.allowTouch);
  EXPECT_TRUE(sound.mainBusy()) << "try again";
  EXPECT_NEAR(wrong.x(), m.pictureX() + 0.726 * m.pictureW(), 0.01);
  EXPECT_NEAR(wrong.y(), m.pictureY() + 0.628 * m.pictureH(), 0.01);
  // A tap in the wait changes nothing.
  app.tap(choice(m, rightLetter(m)));
  EXPECT_EQ(m.counterMatrix, 1);
  ASSERT_TRUE(app.until([&] { return m.allowTouch; }, 120));
  EXPECT_EQ(wrong.x(), homeX);
  EXPECT_EQ(wrong.y(), homeY);

  app.tap(choice(m, rightLetter(m)));
  // The counter moves at once, but the atlas of puzzle 1 stays until the wait is over.
  EXPECT_EQ(m.counterMatrix, 2);
  EXPECT_FALSE(m.allowTouch);
  app.frames(60);
  EXPECT_TRUE(m.puzzleAtlas->getTexture("1")) << "the full matrix shows for 1.5 s";
  app.tap(choice(m, 'a'));
  ASSERT_TRUE(app.until([&] { return puzzleShown(app, 2); }, 200));
  EXPECT_EQ(app.count("matrix"), 0);
}

// All 23 puzzles by touch, through the level breaks' jingles, back to the first.
TEST(MatrixPuzzles, WithNoSoundThatDecodesEveryPuzzleIsPlayedToTheEnd) {
  // Declared before the harness, so it is in place while the app is built and is destroyed after
  // it. With no sound able to play, the game must still get past every point that follows a sound.
  EveryDecodeFails failing;
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  tapMenuGame(app, "3", "matrix");
  for (int n = 1; n <= 23; ++n) {
    ASSERT_TRUE(app.until([&] {
      // An advert can come up during any wait, so it is closed inside the polling.
      if (interstitialShowing(app)) app.runtime->adView->closeInterstitial();
      return puzzleShown(app, n);
    }, 900)) << "puzzle " << n;
    Matrix& m = *currentScreen<Matrix>(app);
    app.tap(choice(m, wrongLetter(m)));
    ASSERT_TRUE(app.until([&] { return m.allowTouch; }, 300)) << "after try again, puzzle " << n;
    app.tap(choice(m, rightLetter(m)));
  }
  EXPECT_TRUE(app.until([&] { return puzzleShown(app, 1); }, 900));
  EXPECT_EQ(app.count("matrix"), 5) << "after 4, 8, 12, 16 and 20";
}

TEST(MatrixPuzzles, LevelBreaksFollowPuzzlesFourToTwentyAndTwentyThreeWrapsToOne) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  Matrix& m = openMatrix(app);
  PlayGenericSound& sound = *game.playSound;

  // Puzzle 4 solved: the event, the jingle, and puzzle 5 under an advert that nobody closes.
  m.counterMatrix = 4;
  passInterval(app);
  app.tap(choice(m, rightLetter(m)));
  EXPECT_EQ(m.counterMatrix, 5);
  // The event carries the number of the puzzle to come, not of the one just solved.
  EXPECT_EQ(app.count("matrix", "5"), 1);
  EXPECT_TRUE(sound.callbackBusy()) << "endLevel";
  app.tap(choice(m, 'a'));
  EXPECT_EQ(m.counterMatrix, 5) << "taps during the jingle are ignored";
  ASSERT_TRUE(app.until([&] { return interstitialShowing(app); }, 300));
  ASSERT_TRUE(app.until([&] { return puzzleShown(app, 5); }, 200)) << "no wait for the advert";
  app.runtime->adView->closeInterstitial();
  app.frames(5);
  EXPECT_TRUE(puzzleShown(app, 5));

  // Six choices on puzzle 6, then four and four markers on puzzle 7.
  m.counterMatrix = 5;
  app.tap(choice(m, rightLetter(m)));
  ASSERT_TRUE(app.until([&] { return puzzleShown(app, 6); }, 200));
  EXPECT_EQ(visibleChoices(m), 6);
  EXPECT_EQ(visibleMarkers(m), 6);
  // With six choices the row reaches one choice beyond the picture on either side, where four end
  // flush with it.
  EXPECT_NEAR(m.options[0]->x(), m.pictureX() - m.choiceW(), 0.01);
  EXPECT_NEAR(m.options[5]->x(), m.pictureX() + m.pictureW(), 0.01);
  app.tap(choice(m, rightLetter(m)));
  ASSERT_TRUE(app.until([&] { return puzzleShown(app, 7); }, 200));
  EXPECT_EQ(visibleChoices(m), 4);
  EXPECT_EQ(visibleMarkers(m), 4);

  // The break table: after 8, 12, 16 and 20; none after 23.
  for (int n = 1; n <= 23; ++n)
    EXPECT_EQ(Matrix::afterLevelBreak(n % 23 + 1), n == 4 || n == 8 || n == 12 || n == 16 || n == 20) << n;
  const int events = app.count("matrix");
  m.counterMatrix = 23;
  app.tap(choice(m, rightLetter(m)));
  EXPECT_EQ(m.counterMatrix, 1);
  EXPECT_FALSE(sound.callbackBusy());
  ASSERT_TRUE(app.until([&] { return puzzleShown(app, 1); }, 200));
  EXPECT_EQ(app.count("matrix"), events);
}

// Leaves once in each kind of pause: solving 8 starts the jingle of a level break, solving 2 only
// the plain wait. Each pass opens a new screen.
TEST(MatrixPuzzles, LeavingDuringTheJingleOrAWaitLeavesNothingBehind) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  for (bool jingle : {true, false}) {
    SCOPED_TRACE(jingle ? "during endLevel" : "during the 1.5 s wait");
    Matrix& m = openMatrix(app);
    m.counterMatrix = jingle ? 8 : 2;
    app.tap(choice(m, rightLetter(m)));
    app.frames(3);
    app.tap(*game.home);
    EXPECT_EQ(game.current_state, nullptr);
    // The app runs on well after leaving, so a delayed step that was not cancelled would have time
    // to show itself.
    for (int i = 0; i < 200; ++i) {
      app.frames(1);
      ASSERT_FALSE(game.playSound->callbackBusy());
      ASSERT_EQ(game.whichScreenMI, 0);
    }
  }
}
