#pragma once
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "engine/EmitterDescription.h"

namespace engine {

struct Particle {
  float x = 0, y = 0;
  float startX = 0, startY = 0;  // the emitter position at birth: the centre of radial forces
  float velocityX = 0, velocityY = 0;
  float radialAcceleration = 0, tangentialAcceleration = 0;
  float emitRadius = 0, emitRadiusDelta = 0, emitRotation = 0, emitRotationDelta = 0;
  float rotation = 0, rotationDelta = 0;
  float size = 0, sizeDelta = 0;
  float red = 1, green = 1, blue = 1, alpha = 1;
  float redDelta = 0, greenDelta = 0, blueDelta = 0, alphaDelta = 0;
  float currentTime = 0, totalTime = 0;
};

// The motion of the particles, without any drawing: given the same seed and the same steps it
// produces the same particles.
class ParticleSimulation {
 public:
  static constexpr double kForever = std::numeric_limits<double>::infinity();

  explicit ParticleSimulation(EmitterDescription description);

  void seed(std::uint32_t seed) { random_.seed(seed); }

  // Emits for `seconds` from now (kForever, a negative or a non-number value: until stop()).
  // Starting while emitting restarts the time; living particles carry on.
  void start(double seconds);
  // Ends the emission; the living particles finish their lives unless cleared.
  void stop(bool clearParticles = false);
  void clear() { particles_.clear(); }

  void setEmitterPosition(double x, double y) {
    emitterX_ = x;
    emitterY_ = y;
  }
  double emitterX() const { return emitterX_; }
  double emitterY() const { return emitterY_; }

  // Ages and moves the particles, drops the dead ones and emits new ones.
  void advance(double seconds);

  const std::vector<Particle>& particles() const { return particles_; }
  std::size_t numParticles() const { return particles_.size(); }
  bool isEmitting() const { return emissionTime_ > 0; }
  // Seconds of emission left (infinite while emitting until stopped).
  double emissionTimeLeft() const { return emissionTime_; }
  const EmitterDescription& description() const { return d_; }

 private:
  void spawn(double age);
  void move(Particle& p, float seconds) const;
  float spread(double base, double variance);

  EmitterDescription d_;
  std::vector<Particle> particles_;
  std::mt19937 random_;
  double emitterX_;
  double emitterY_;
  double emissionTime_ = 0;
  double frameTime_ = 0;  // emission time not yet turned into particles
};

}  // namespace engine
