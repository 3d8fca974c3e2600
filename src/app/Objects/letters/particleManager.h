#pragma once

// The letter machine's particle object: a target tap asks it for a burst, which shows nothing.
class particleManager {
 public:
  void spawn(double /*x*/, double /*y*/) {}
  void destroy() {}
};
