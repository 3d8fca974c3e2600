#pragma once
#include <memory>

class Runtime;
class Game;

// The start-up class: creates the display framework on the window with Game as its root,
// makes the stage follow the window's size, and pauses rendering while the app is inactive.
class vostrel {
 public:
  explicit vostrel(Runtime& runtime);
  ~vostrel();

  Game* game() const { return game_.get(); }
  void resize(int width, int height);
  void setActive(bool active) { rendering_ = active; }
  bool rendering() const { return rendering_; }

 private:
  Runtime& runtime_;
  std::shared_ptr<Game> game_;
  bool rendering_ = true;
};
