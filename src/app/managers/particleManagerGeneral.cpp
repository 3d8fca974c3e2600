/*
 * Shows bursts of sparks with one particle system that is built once from the XML text above the
 * constructor and then reused. spawn puts the system on top of the game's children, adds it to the
 * engine's animation clock, moves the emitter and starts it. When a burst completes, a listener
 * takes it off the clock, and the next spawn adds it again. The system is a child of the game and
 * not of the screen, so the screen must call destroy or drop the manager to remove it.
 */
#include "managers/particleManagerGeneral.h"

#include <cmath>

#include "MainP/Game.h"
#include "MainP/General.h"
#include "engine/Engine.h"
#include "engine/ParticleSystem.h"
#include "engine/TextureAtlas.h"
#include "platform/Log.h"

namespace {
// A bright, short burst of confetti-coloured sparks thrown upwards and outwards from a point;
// gravity brings them down, and the last spark fades about 1.6 s after the emission starts.
const char* const kEmitter = R"(<?xml version="1.0"?>
<particleEmitterConfig>
  <texture name="particle"/>
  <sourcePositionVariance x="12" y="12"/>
  <speed value="520"/>
  <speedVariance value="220"/>
  <particleLifeSpan value="0.55"/>
  <particleLifespanVariance value="0.15"/>
  <angle value="270"/>
  <angleVariance value="70"/>
  <gravity x="0" y="900"/>
  <radialAcceleration value="0"/>
  <tangentialAcceleration value="0"/>
  <radialAccelVariance value="0"/>
  <tangentialAccelVariance value="40"/>
  <startColor red="1" green="0.85" blue="0.25" alpha="1"/>
  <startColorVariance red="0.3" green="0.4" blue="0.6" alpha="0"/>
  <finishColor red="1" green="0.35" blue="0.6" alpha="0"/>
  <finishColorVariance red="0.2" green="0.3" blue="0.3" alpha="0"/>
  <maxParticles value="260"/>
  <startParticleSize value="44"/>
  <startParticleSizeVariance value="16"/>
  <finishParticleSize value="14"/>
  <FinishParticleSizeVariance value="6"/>
  <duration value="-1.00"/>
  <emitterType value="0"/>
  <blendFuncSource value="770"/>
  <blendFuncDestination value="1"/>
</particleEmitterConfig>)";
}  // namespace

const char* particleManagerGeneral::emitterDescription() { return kEmitter; }

particleManagerGeneral::particleManagerGeneral(Game& game) : game_(game) {
  std::shared_ptr<engine::Texture> texture = General::ta ? General::ta->getTexture("particle") : nullptr;
  std::string error;
  ps_ = engine::ParticleSystem::fromXml(kEmitter, texture, &error);
  // A refused description leaves ps_ null; spawn then does nothing, so a screen goes on without
  // bursts.
  if (!ps_) {
    platform::logLine("particles: built-in emitter refused: " + error);
    return;
  }
  // The listener is stored in the system itself. Capturing a shared pointer there would make the
  // system own itself, and it would not be freed.
  std::weak_ptr<engine::ParticleSystem> weak = ps_;
  completeListener_ = ps_->addEventListener(engine::EventType::Complete, [weak](engine::Event&) {
    auto ps = weak.lock();
    if (!ps) return;
    // A finished system has nothing to advance, so it leaves the clock while it stays in the
    // display list for the next burst.
    if (auto* engine = engine::Engine::current()) engine->clock().remove(ps);
    ps->clear();
    ps->stop(true);
  });
}

// Takes just this system off the clock and the display, unlike destroy, which empties the whole
// clock.
particleManagerGeneral::~particleManagerGeneral() {
  if (ps_) {
    if (auto* engine = engine::Engine::current()) engine->clock().remove(ps_);
    ps_->removeFromParent();
  }
}

void particleManagerGeneral::spawn(double x, double y) {
  if (!ps_) return;
  // Later children may cover the system, so a repeated spawn lifts it instead of adding it twice.
  if (ps_->parent() == &game_) game_.raiseToTop(ps_.get());
  else game_.addChild(ps_);
  auto* engine = engine::Engine::current();
  // A second spawn during a running burst finds the system on the clock already and keeps a single
  // entry.
  if (engine && !engine->clock().contains(ps_)) engine->clock().add(ps_);
  // Fractions are cut toward zero: 120.7 becomes 120.
  ps_->setEmitterPosition(std::trunc(x), std::trunc(y));
  ps_->start(1.0);
}

void particleManagerGeneral::destroy() {
  auto* engine = engine::Engine::current();
  if (ps_) {
    if (engine) engine->clock().remove(ps_);
    ps_->clear();
    ps_->stop(true);
    ps_->removeFromParent();
    ps_.reset();
  }
  // Runs even when there is no system. Tweens of other objects on this clock go too, so a caller
  // must not count on one finishing after this. A later spawn does nothing, as ps_ is null.
  if (engine) engine->clock().clear();
}
