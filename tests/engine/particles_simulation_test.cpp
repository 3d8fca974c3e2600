/*
 * Runs the particle simulation on its own, without textures or a stage, by stepping it with fixed
 * times. The tests set up a description, start the emitter, advance it and then inspect the
 * particles for repeatable randomness, emission rate, movement, fading and the limit on their
 * number.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/EmitterDescription.h"
#include "engine/ParticleSimulation.h"

using engine::EmitterDescription;
using engine::ParticleSimulation;

namespace {

// Uses variances and several forces at once, so that the seed comparison covers many random draws.
// The rate works out at 120 / 0.5 = 240 particles per second.
EmitterDescription burst() {
  EmitterDescription d;
  d.maxParticles = 120;
  d.lifespan = 0.5;
  d.lifespanVariance = 0.2;
  d.speed = 200;
  d.speedVariance = 80;
  d.angleVariance = 3.14159;
  d.gravityY = 150;
  d.radialAcceleration = -20;
  d.tangentialAcceleration = 30;
  d.startSize = 20;
  d.finishSize = 4;
  d.startColor = {1, 0.8, 0.2, 1};
  d.finishColor = {1, 0.2, 0.1, 0};
  return d;
}

}  // namespace

TEST(ParticleSimulation, SameSeedGivesTheSameParticles) {
  ParticleSimulation a(burst()), b(burst());
  // Both are seeded before the first advance, since particles emitted earlier would draw from a
  // different random sequence.
  a.seed(42);
  b.seed(42);
  a.setEmitterPosition(100, 50);
  b.setEmitterPosition(100, 50);
  a.start(1);
  b.start(1);
  for (int i = 0; i < 45; ++i) {
    a.advance(1.0 / 60);
    b.advance(1.0 / 60);
  }
  // Without this check, two empty simulations would pass the loop below. The equal counts asserted
  // next keep the index valid for b.
  ASSERT_GT(a.numParticles(), 0u);
  ASSERT_EQ(a.numParticles(), b.numParticles());
  for (std::size_t i = 0; i < a.numParticles(); ++i) {
    EXPECT_EQ(a.particles()[i].x, b.particles()[i].x);
    EXPECT_EQ(a.particles()[i].y, b.particles()[i].y);
    EXPECT_EQ(a.particles()[i].alpha, b.particles()[i].alpha);
  }
}

TEST(ParticleSimulation, EmitsAtMaxOverLifeSpanAndParticlesMoveAndFade) {
  EmitterDescription d;
  d.maxParticles = 60;
  d.lifespan = 1;  // 60 per second: one per frame at 60 frames a second
  d.speed = 60;
  d.angle = 0;
  d.startColor = {1, 1, 1, 1};
  d.finishColor = {1, 1, 1, 0};
  ParticleSimulation sim(d);
  sim.start(ParticleSimulation::kForever);
  // 30 steps of 1/60 s are half a second, so 60 per second gives 30 particles; the tolerance of 1
  // covers rounding at a frame edge.
  for (int i = 0; i < 30; ++i) sim.advance(1.0 / 60);
  EXPECT_NEAR(static_cast<double>(sim.numParticles()), 30, 1);
  // The oldest particle has lived about half a second: 30 px to the right, half faded.
  float oldest = 0, oldestX = 0, oldestAlpha = 1;
  for (const auto& p : sim.particles())
    if (p.currentTime > oldest) {
      oldest = p.currentTime;
      oldestX = p.x;
      oldestAlpha = p.alpha;
    }
  EXPECT_NEAR(oldest, 0.5, 1.0 / 60 + 1e-4);
  EXPECT_NEAR(oldestX, 60 * oldest, 0.01);
  EXPECT_NEAR(oldestAlpha, 1 - oldest, 1e-4);
  // The emitter never holds more than maxParticles.
  for (int i = 0; i < 120; ++i) sim.advance(1.0 / 60);
  EXPECT_LE(sim.numParticles(), 60u);
  // After 2.5 s, births and deaths balance near 60, with a little room for particles that have
  // just expired.
  EXPECT_GE(sim.numParticles(), 58u);
}

TEST(ParticleSimulation, AHugeStepNeitherHangsNorOverfills) {
  ParticleSimulation sim(burst());
  sim.start(ParticleSimulation::kForever);
  // At 240 per second this step is worth 864000 particles, yet no more than 120 may exist
  // afterwards.
  sim.advance(3600);  // an hour-long stall
  EXPECT_LE(sim.numParticles(), 120u);
  // A NaN or negative step must not end an endless emission.
  sim.advance(std::nan(""));
  sim.advance(-1);
  EXPECT_TRUE(sim.isEmitting());
}
