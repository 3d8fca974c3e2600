#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationClock.h"
#include "engine/ParticleSystem.h"
#include "engine/Stage.h"
#include "engine_fixture.h"
#include "platform/Log.h"

using engine::AnimationClock;
using engine::ParticleSystem;

namespace {

// A short bright burst, as the celebration uses.
const char* kBurst = R"(<?xml version="1.0"?>
<particleEmitterConfig>
  <maxParticles value="120"/>
  <particleLifeSpan value="0.4"/>
  <particleLifespanVariance value="0.1"/>
  <angle value="270"/>
  <angleVariance value="180"/>
  <speed value="220"/>
  <speedVariance value="60"/>
  <gravity x="0" y="400"/>
  <startParticleSize value="24"/>
  <finishParticleSize value="6"/>
  <startColor red="1" green="0.85" blue="0.2" alpha="1"/>
  <finishColor red="1" green="0.3" blue="0.1" alpha="0"/>
  <blendFuncSource value="770"/>
  <blendFuncDestination value="1"/>
</particleEmitterConfig>)";

constexpr double kFrame = 1.0 / 60;

std::shared_ptr<ParticleSystem> makeBurst() {
  std::string error;
  auto ps = ParticleSystem::fromXml(kBurst, nullptr, &error);
  EXPECT_TRUE(ps) << error;
  if (ps) ps->seed(7);
  return ps;
}

}  // namespace

TEST(ParticleSystem, OneSecondBurstEndsWithOneCompletionAfterTheLastParticle) {
  AnimationClock clock;
  auto stage = std::make_shared<engine::Stage>(800, 600);
  auto ps = makeBurst();
  ASSERT_TRUE(ps);
  EXPECT_EQ(ps->descriptionBlendMode(), engine::BlendMode::Add);
  stage->addChild(ps);
  int completions = 0;
  std::size_t particlesAtCompletion = 99;
  // What the celebration does: off the clock, clear, stop, from inside the clock's advance.
  ps->addEventListener(engine::EventType::Complete, [&](engine::Event&) {
    ++completions;
    particlesAtCompletion = ps->numParticles();
    clock.remove(ps);
    ps->clear();
    ps->stop();
  });
  clock.add(ps);
  ps->setEmitterPosition(240, 300);
  ps->start(1.0);

  int frame = 0;
  int lastEmittingFrame = 0;
  bool seenParticles = false;
  while (clock.contains(ps) && frame < 600) {
    stage->clearRedraw();
    clock.advanceTime(kFrame);
    ++frame;
    if (ps->isEmitting()) lastEmittingFrame = frame;
    if (ps->numParticles() > 0) {
      seenParticles = true;
      EXPECT_TRUE(stage->requiresRedraw()) << "frame " << frame;
    }
    if (frame < 60) {
      ASSERT_TRUE(ps->isEmitting()) << "frame " << frame;
    }
    if (completions == 0 && !ps->isEmitting()) {
      EXPECT_GT(ps->numParticles(), 0u) << "frame " << frame;
    }
  }
  EXPECT_TRUE(seenParticles);
  EXPECT_GE(lastEmittingFrame, 59);
  EXPECT_LE(lastEmittingFrame, 60);  // the second is over
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(particlesAtCompletion, 0u);
  EXPECT_LE(frame, 60 + 31);  // the last particles live at most half a second more

  // Idle afterwards: nothing to redraw, no second completion.
  clock.add(ps);
  for (int i = 0; i < 120; ++i) {
    stage->clearRedraw();
    clock.advanceTime(kFrame);
    EXPECT_FALSE(stage->requiresRedraw());
  }
  EXPECT_EQ(completions, 1);
}

TEST(ParticleSystem, RestartingARunningEmissionExtendsItAndKeepsTheParticles) {
  AnimationClock clock;
  auto ps = makeBurst();
  ASSERT_TRUE(ps);
  int completions = 0;
  ps->addEventListener(engine::EventType::Complete, [&](engine::Event&) { ++completions; });
  clock.add(ps);
  ps->start(1.0);
  for (int i = 0; i < 30; ++i) clock.advanceTime(kFrame);
  const std::size_t before = ps->numParticles();
  ASSERT_GT(before, 0u);
  ps->setEmitterPosition(500, 100);
  ps->start(1.0);  // half a second in: one more second from now
  EXPECT_EQ(ps->numParticles(), before);
  for (int i = 0; i < 55; ++i) clock.advanceTime(kFrame);  // 1.42 s after the first start
  EXPECT_TRUE(ps->isEmitting());
  for (int i = 0; i < 6; ++i) clock.advanceTime(kFrame);
  EXPECT_FALSE(ps->isEmitting());
  for (int i = 0; i < 60; ++i) clock.advanceTime(kFrame);
  EXPECT_EQ(completions, 1);

  // Clearing the clock mid-burst drops the system without a completion.
  ps->start(1.0);
  clock.advanceTime(kFrame);
  clock.clear();
  for (int i = 0; i < 120; ++i) clock.advanceTime(kFrame);
  EXPECT_TRUE(ps->isEmitting());
  EXPECT_EQ(completions, 1);
}

TEST(ParticleSystem, DamagedDescriptionGivesNullAnErrorAndOneLogLine) {
  std::vector<std::string> lines;
  platform::setLogSink([&](const std::string& l) { lines.push_back(l); });
  std::string error;
  auto ps = ParticleSystem::fromXml("<particleEmitterConfig><maxParticles value=\"-1\"/></particleEmitterConfig>",
                                    nullptr, &error);
  platform::setLogSink({});
  EXPECT_EQ(ps, nullptr);
  EXPECT_NE(error.find("maxParticles"), std::string::npos) << error;
  EXPECT_EQ(lines.size(), 1u);
}

class ParticleSystemDrawing : public enginetest::EngineFixture {};

TEST_F(ParticleSystemDrawing, EngineAdvancesDrawsAndStopsRedrawingWhenTheBurstIsOver) {
  engine::EmitterDescription d;
  d.maxParticles = 30;
  d.lifespan = 0.5;
  d.speed = 0;  // every particle sits on the emitter
  d.startSize = d.finishSize = 16;
  d.startColor = d.finishColor = {1, 0.5, 0, 1};
  d.blendFuncSource = 1;
  d.blendFuncDestination = 1;  // additive
  auto ps = std::make_shared<ParticleSystem>(d, solid(8, 8, 0xFFFFFFFF));
  ps->setPosition(100, 50);  // the emitter position is local to the system
  ps->setEmitterPosition(20, 30);
  stage().setColor(0x000000);
  stage().addChild(ps);
  engine->clock().add(ps);
  ps->start(0.2);
  frame();
  ASSERT_EQ(ps->numParticles(), 1u);  // 60 a second: one per frame
  EXPECT_TRUE(engine->renderIfNeeded());
  std::uint32_t at = engine->drawToBitmap().rgb(120, 80);
  EXPECT_GE((at >> 16) & 0xFF, 0xF0u);  // the particle colour: red full, green half
  EXPECT_NEAR(static_cast<int>((at >> 8) & 0xFF), 0x80, 0x10);
  EXPECT_EQ(engine->drawToBitmap().rgb(20, 30), 0x000000u);  // not at the stage's origin
  frame();
  ASSERT_EQ(ps->numParticles(), 2u);
  at = engine->drawToBitmap().rgb(120, 80);
  EXPECT_GE((at >> 8) & 0xFF, 0xF0u);  // two overlapping particles add up

  int completions = 0;
  ps->addEventListener(engine::EventType::Complete, [&](engine::Event&) { ++completions; });
  for (int i = 0; i < 60; ++i) {
    frame();
    engine->renderIfNeeded();
  }
  EXPECT_EQ(ps->numParticles(), 0u);
  EXPECT_EQ(completions, 1);
  frame();
  EXPECT_FALSE(engine->renderIfNeeded());  // an idle system asks for no frames
  EXPECT_EQ(engine->drawToBitmap().rgb(120, 80), 0x000000u);
}
