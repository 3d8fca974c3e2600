#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/DisplayObjectContainer.h"
#include "interfaces/Istate.h"
#include "platform/Lifetime.h"

namespace engine {
class Image;
class Texture;
}  // namespace engine
class Game;

// The common base of the app's screens: a display container that implements Istate and owns
// the lifetime token its callbacks are bound to. `destroy` must end the token (endLife) before
// anything else, so that no load, timer, tween or sound of the screen acts after it.
class Screen : public engine::Sprite, public Istate {
 public:
  explicit Screen(Game& game) : game(game) {}
  void update() override {}

  Game& game;
  // Binds fn to the screen's life, for the pieces a screen makes (cells, handles, ...).
  template <class F>
  auto bound(F fn) const {
    return life.bind(std::move(fn));
  }
  // The pieces of the board a child must see whole, beyond its touchable ones (a frame, a
  // track, a picture the game is about); what a stage of any shape must fit.
  void nameBoardPiece(const std::shared_ptr<engine::DisplayObject>& piece) { boardPieces_.push_back(piece); }
  std::vector<std::shared_ptr<engine::DisplayObject>> boardPieces() const {
    std::vector<std::shared_ptr<engine::DisplayObject>> living;
    for (const auto& p : boardPieces_)
      if (auto piece = p.lock()) living.push_back(std::move(piece));
    return living;
  }

 protected:
  // Runs fn on a later turn of the main loop while the screen lives. Sound functions that go
  // on with a game pass through here: changeState stops the callback channel (running its
  // function) before it destroys the screen, and nothing may start on a screen that is leaving.
  void later(std::function<void()> fn);
  // Runs fn after ms milliseconds of the app's clock while the screen lives.
  void after(double ms, std::function<void()> fn);
  // Runs fn once, when the screen is first added to the stage (where screens begin their set-up).
  void whenAdded(std::function<void()> fn);
  // The level break: "endLevel" (or the given sound) on the callback channel, then a full-screen
  // advert if one may be shown. A screen that waits for the advert resumes when it closes
  // (through Resumable); otherwise, and when no advert shows, `next` runs on a later turn.
  void levelBreak(std::function<void()> next, bool waitForAdvert, const std::string& sound = "endLevel");
  // The break of games that play "endLevel" only before an advert: when one may be shown the
  // jingle plays and the advert opens at its end (the shell resumes the screen as it closes);
  // otherwise `next` runs at once, in silence.
  void advertBreak(const std::function<void()>& next);

  // Ends the lifetime token and takes the screen off the display.
  void endLife() {
    life.end();
    removeFromParent();
  }
  platform::LifeToken life;

 private:
  std::vector<std::weak_ptr<engine::DisplayObject>> boardPieces_;
};
