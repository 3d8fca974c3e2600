#pragma once
#include <memory>

#include "engine/Event.h"

namespace engine {
class ParticleSystem;
}
class Game;

// Short celebratory bursts for one screen: one emitter that a further spawn moves and restarts.
class particleManagerGeneral {
 public:
  explicit particleManagerGeneral(Game& game);
  ~particleManagerGeneral();
  particleManagerGeneral(const particleManagerGeneral&) = delete;
  particleManagerGeneral& operator=(const particleManagerGeneral&) = delete;

  void spawn(double x, double y);
  // Removes the system and clears the whole shared animation clock.
  void destroy();

  const std::shared_ptr<engine::ParticleSystem>& system() const { return ps_; }
  // The built-in emitter description every manager reads.
  static const char* emitterDescription();

 private:
  Game& game_;
  std::shared_ptr<engine::ParticleSystem> ps_;
  engine::ListenerId completeListener_ = 0;
};
