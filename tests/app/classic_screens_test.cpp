// What the air-hockey table and the four classic puzzles share with the shell: leaving at any
// moment leaves nothing behind.
#include <gtest/gtest.h>

#include "AppHarness.h"
#include "Objects/Dialogs.h"
#include "engine/Engine.h"

TEST(ClassicScreens, LeavingBeforeThePicturesArriveOrInTheMiddleOfPlayIsSafe) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  for (int screen : {Game::SLIDEPUZZLE, Game::AA2048, Game::PEGSOLITARE, Game::HANOI, Game::AIRHOCKY}) {
    SCOPED_TRACE(screen);
    // Left in the frame it was opened: its loads arrive after it is gone.
    game.changeState(screen);
    game.changeState(Game::MENU_STATE);
    app.frames(10);
    EXPECT_EQ(game.whichScreenMI, 0);
    EXPECT_EQ(game.current_state, nullptr);
    // Left in play, with a touch still down.
    game.changeState(screen);
    app.frames(20);
    app.runtime->onPointerDown(0, 300, 500);
    app.frames(1);
    app.runtime->onPointerMove(0, 700, 500);
    app.frames(1);
    while (game.dialogs().backKey()) app.frames(1);
    EXPECT_EQ(app.runtime->engine->multitouch(), screen == Game::AIRHOCKY);
    app.back();
    app.frames(80);
    EXPECT_EQ(game.whichScreenMI, 0);
    EXPECT_FALSE(app.runtime->engine->multitouch()) << "multitouch is only for the air-hockey table";
    app.runtime->onPointerUp(0, 700, 500);
    app.frames(1);
  }
}
