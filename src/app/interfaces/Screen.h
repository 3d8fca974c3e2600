#pragma once
#include "engine/DisplayObjectContainer.h"
#include "interfaces/Istate.h"
#include "platform/Lifetime.h"

class Game;

// The common base of the app's screens: a display container that implements Istate and owns
// the lifetime token its callbacks are bound to. `destroy` must end the token (endLife) before
// anything else, so that no load, timer, tween or sound of the screen acts after it.
class Screen : public engine::Sprite, public Istate {
 public:
  explicit Screen(Game& game) : game(game) {}
  void update() override {}

  Game& game;

 protected:
  // Ends the lifetime token and takes the screen off the display.
  void endLife() {
    life.end();
    removeFromParent();
  }
  platform::LifeToken life;
};
