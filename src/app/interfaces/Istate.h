#pragma once

// Every screen (and a few helper objects) implements this. `update` runs once per frame while
// the screen is current; `destroy` runs once when it is left, before the next screen is built.
class Istate {
 public:
  virtual ~Istate() = default;
  virtual void update() = 0;
  virtual void destroy() = 0;
};
