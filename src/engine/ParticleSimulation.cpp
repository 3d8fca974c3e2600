/*
 * Simulates particles on the CPU in steps of elapsed time. start() and stop() only set the
 * emission time left; advance() does the work: it moves the living particles, removes the dead,
 * then turns emission time into births through spawn(). Both living and new particles go through
 * move(), so a newborn follows the same rules for the part of the step it has lived. Random values
 * are drawn from one generator owned by the simulation.
 */
#include "engine/ParticleSimulation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Random.h"

namespace engine {
namespace {

float clamp01(double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); }

}  // namespace

ParticleSimulation::ParticleSimulation(EmitterDescription description)
    : d_(std::move(description)),
      // Seeded from the app's generator, so a run with a fixed seed replays its bursts.
      random_(static_cast<std::uint32_t>(platform::Random::shared().engine()())),
      emitterX_(d_.sourceX),
      emitterY_(d_.sourceY) {
  particles_.reserve(static_cast<std::size_t>(std::max(0, d_.maxParticles)));
}

// Draws between base - variance and base + variance. Zero variance uses no random number, so
// changing a variance to or from zero shifts the later draws of a seeded run.
float ParticleSimulation::spread(double base, double variance) {
  if (variance == 0) return static_cast<float>(base);
  return static_cast<float>(base + variance * std::uniform_real_distribution<double>(-1.0, 1.0)(random_));
}

void ParticleSimulation::start(double seconds) {
  emissionTime_ = std::isnan(seconds) || seconds < 0 ? kForever : seconds;
  if (emissionTime_ == 0) frameTime_ = 0;
}

void ParticleSimulation::stop(bool clearParticles) {
  emissionTime_ = 0;
  frameTime_ = 0;
  if (clearParticles) clear();
}

// The spread calls use up random numbers in sequence, so adding or reordering them changes what a
// given seed produces.
void ParticleSimulation::spawn(double age) {
  const float life = spread(d_.lifespan, d_.lifespanVariance);
  // Also true for NaN. The rates below divide by life, so it has to be positive.
  if (!(life > 0)) return;

  Particle p;
  p.totalTime = life;
  p.x = spread(emitterX_, d_.sourceVarianceX);
  p.y = spread(emitterY_, d_.sourceVarianceY);
  p.startX = static_cast<float>(emitterX_);
  p.startY = static_cast<float>(emitterY_);

  const float angle = spread(d_.angle, d_.angleVariance);
  const float speed = spread(d_.speed, d_.speedVariance);
  p.velocityX = speed * std::cos(angle);
  p.velocityY = speed * std::sin(angle);

  p.emitRadius = spread(d_.maxRadius, d_.maxRadiusVariance);
  // The deltas are changes per second over the whole life: a radius going from 100 to 20 in 4
  // seconds gives -20.
  p.emitRadiusDelta = (spread(d_.minRadius, d_.minRadiusVariance) - p.emitRadius) / life;
  p.emitRotation = angle;
  p.emitRotationDelta = spread(d_.rotatePerSecond, d_.rotatePerSecondVariance);

  p.radialAcceleration = spread(d_.radialAcceleration, d_.radialAccelerationVariance);
  p.tangentialAcceleration = spread(d_.tangentialAcceleration, d_.tangentialAccelerationVariance);

  const float startSize = std::max(0.0f, spread(d_.startSize, d_.startSizeVariance));
  const float finishSize = std::max(0.0f, spread(d_.finishSize, d_.finishSizeVariance));
  p.size = startSize;
  p.sizeDelta = (finishSize - startSize) / life;

  p.rotation = spread(d_.rotationStart, d_.rotationStartVariance);
  p.rotationDelta = (spread(d_.rotationEnd, d_.rotationEndVariance) - p.rotation) / life;

  const auto& sc = d_.startColor;
  const auto& sv = d_.startColorVariance;
  const auto& fc = d_.finishColor;
  const auto& fv = d_.finishColorVariance;
  p.red = clamp01(spread(sc.red, sv.red));
  p.green = clamp01(spread(sc.green, sv.green));
  p.blue = clamp01(spread(sc.blue, sv.blue));
  p.alpha = clamp01(spread(sc.alpha, sv.alpha));
  p.redDelta = (clamp01(spread(fc.red, fv.red)) - p.red) / life;
  p.greenDelta = (clamp01(spread(fc.green, fv.green)) - p.green) / life;
  p.blueDelta = (clamp01(spread(fc.blue, fv.blue)) - p.blue) / life;
  p.alphaDelta = (clamp01(spread(fc.alpha, fv.alpha)) - p.alpha) / life;

  // Born part-way through the frame: it has already lived the rest of it.
  move(p, static_cast<float>(age));
  // A life no longer than the age is already over, and the particle is not stored.
  if (p.currentTime < p.totalTime) particles_.push_back(p);
}

void ParticleSimulation::move(Particle& p, float seconds) const {
  // Clipped to the life left, so size, rotation and colour do not run past their finish values:
  // with 0.1 seconds left, a step of 0.5 moves the particle by 0.1.
  seconds = std::min(seconds, p.totalTime - p.currentTime);
  p.currentTime += seconds;
  if (seconds <= 0) return;

  if (d_.emitterType == EmitterDescription::Type::Radial) {
    p.emitRotation += p.emitRotationDelta * seconds;
    p.emitRadius += p.emitRadiusDelta * seconds;
    // Placed from the emitter's present position, so radial particles follow a moved emitter; the
    // other type keeps its birth position as the centre.
    p.x = static_cast<float>(emitterX_) - std::cos(p.emitRotation) * p.emitRadius;
    p.y = static_cast<float>(emitterY_) - std::sin(p.emitRotation) * p.emitRadius;
  } else {
    const float dx = p.x - p.startX;
    const float dy = p.y - p.startY;
    // The lower limit avoids a division by zero for a particle still at its centre; its direction
    // is then (0, 0) and gravity alone acts on it.
    const float distance = std::max(0.01f, std::sqrt(dx * dx + dy * dy));
    const float ux = dx / distance;
    const float uy = dy / distance;
    const float ax = static_cast<float>(d_.gravityX) + ux * p.radialAcceleration - uy * p.tangentialAcceleration;
    const float ay = static_cast<float>(d_.gravityY) + uy * p.radialAcceleration + ux * p.tangentialAcceleration;
    p.velocityX += ax * seconds;
    p.velocityY += ay * seconds;
    p.x += p.velocityX * seconds;
    p.y += p.velocityY * seconds;
  }
  p.size = std::max(0.0f, p.size + p.sizeDelta * seconds);
  p.rotation += p.rotationDelta * seconds;
  p.red += p.redDelta * seconds;
  p.green += p.greenDelta * seconds;
  p.blue += p.blueDelta * seconds;
  p.alpha += p.alphaDelta * seconds;
}

void ParticleSimulation::advance(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return;
  const float dt = static_cast<float>(seconds);

  // Age first, so particles born in this step are not aged twice; swap-remove the dead.
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    move(p, dt);
    if (p.currentTime >= p.totalTime) {
      // The index stays where it is, because the particle moved into this slot has not been aged
      // yet.
      p = particles_.back();
      particles_.pop_back();
    } else {
      ++i;
    }
  }

  if (emissionTime_ <= 0) return;
  const double rate = d_.emissionRate();
  // Emission may end inside this step: only that part of it emits.
  const double emitting = std::min(seconds, emissionTime_);
  if (rate > 0) {
    const double between = 1.0 / rate;
    frameTime_ += emitting;
    // No step can use more births than the emitter has room for; a long stall must not loop.
    frameTime_ = std::min(frameTime_, between * (d_.maxParticles + 1));
    // frameTime_ is the time since the next particle was due; it is born that long ago.
    while (frameTime_ > 0) {
      // At 10 births a second, a first step of 0.25 spawns at ages 0.25, 0.15 and 0.05 and leaves
      // -0.05, the wait until the next one. When the emitter is full the birth is lost, but its
      // time is still used up.
      if (particles_.size() < static_cast<std::size_t>(d_.maxParticles))
        spawn(frameTime_ + (seconds - emitting));
      frameTime_ -= between;
    }
  }
  if (emissionTime_ != kForever) {
    emissionTime_ = std::max(0.0, emissionTime_ - seconds);
    if (emissionTime_ == 0) frameTime_ = 0;
  }
}

}  // namespace engine
