#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/AnimationClock.h"
#include "engine/DisplayObject.h"
#include "engine/EmitterDescription.h"
#include "engine/ParticleSystem.h"
#include "engine/Tween.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// One frame of 10,000 running tweens (three properties each, eased).
void BM_Motion_AdvanceTenThousandTweens(benchmark::State& state) {
  engine::AnimationClock clock;
  std::vector<std::shared_ptr<engine::DisplayObject>> targets;
  targets.reserve(10000);
  for (int i = 0; i < 10000; ++i) {
    auto target = std::make_shared<engine::DisplayObject>();
    // Long enough never to finish while measured.
    clock.tween(target, 1e6, i % 2 ? "easeOutBounce" : "easeInOut")->moveTo(i, 2 * i).fadeTo(0.5);
    targets.push_back(std::move(target));
  }
  clock.advanceTime(kFrame);  // start values read outside the measurement
  for (auto _ : state) {
    clock.advanceTime(kFrame);
    benchmark::DoNotOptimize(targets.front()->x());
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Motion_AdvanceTenThousandTweens);

// One frame of a full emitter of 500 particles.
void BM_Motion_AdvanceParticleSystem500(benchmark::State& state) {
  engine::EmitterDescription d;
  d.maxParticles = 500;
  d.lifespan = 1;
  d.lifespanVariance = 0.2;
  d.speed = 150;
  d.speedVariance = 50;
  d.angleVariance = 3.14159;
  d.gravityY = 200;
  d.radialAcceleration = 20;
  d.tangentialAcceleration = 40;
  d.startSize = 20;
  d.finishSize = 5;
  d.finishColor = {1, 0.3, 0.1, 0};
  auto ps = std::make_shared<engine::ParticleSystem>(d, nullptr);
  ps->seed(1);
  ps->start(engine::ParticleSimulation::kForever);
  for (int i = 0; i < 120; ++i) ps->advanceTime(kFrame);  // warm up to a full emitter
  for (auto _ : state) {
    ps->advanceTime(kFrame);
    benchmark::DoNotOptimize(ps->numParticles());
  }
  state.counters["particles"] = static_cast<double>(ps->numParticles());
}
BENCHMARK(BM_Motion_AdvanceParticleSystem500);

}  // namespace
