/*
 * Connects the particle simulation to the display tree. The clock calls advanceTime, which steps
 * the simulation, asks for a redraw while there is something to show or erase, and reports the end
 * of a burst; render then turns each visible particle into a rotated quad. The emission time and
 * the particles live in sim_, while this class keeps the texture, the blend mode and the flag for
 * the pending completion event.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/RenderSupport.h"
#include "engine/Texture.h"
#include "platform/Log.h"

namespace engine {
namespace {

constexpr int kZero = 0, kOne = 1, kDstColor = 0x0306;

// The order of the tests matters: a destination of kOne means Add whatever the source is, so kOne
// with kOne is Add, while kOne with kZero is None. Pairs not listed become Normal.
BlendMode modeFor(const EmitterDescription& d) {
  if (d.blendFuncDestination == kOne) return BlendMode::Add;
  if (d.blendFuncSource == kDstColor) return BlendMode::Multiply;
  if (d.blendFuncSource == kOne && d.blendFuncDestination == kZero) return BlendMode::None;
  return BlendMode::Normal;
}

// Adding 0.5 rounds to the nearest step: 0.5 becomes 128, and 1 gives 255.5, which is cut to 255.
std::uint8_t channel(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

// blend_ reads the description out of sim_, which is declared first and so is built first; the
// parameter has been moved from by then.
ParticleSystem::ParticleSystem(EmitterDescription description, std::shared_ptr<Texture> texture)
    : sim_(std::move(description)), texture_(std::move(texture)), blend_(modeFor(sim_.description())) {
  // Sparks should never swallow the touches meant for what lies under them.
  setTouchable(false);
}

std::shared_ptr<ParticleSystem> ParticleSystem::fromXml(std::string_view xml, std::shared_ptr<Texture> texture,
                                                        std::string* error) {
  std::string why;
  auto description = EmitterDescription::parse(xml, &why);
  if (!description) {
    platform::logLine("ParticleSystem: " + why);
    if (error) *error = why;
    return nullptr;
  }
  return std::make_shared<ParticleSystem>(std::move(*description), std::move(texture));
}

void ParticleSystem::start() {
  const double d = sim_.description().duration;
  start(d > 0 ? d : ParticleSimulation::kForever);
}

void ParticleSystem::start(double seconds) {
  sim_.start(seconds);
  completionPending_ = true;
}

void ParticleSystem::stop(bool clearParticles) {
  // The count is checked before the particles go, or the redraw that erases them would not be
  // requested.
  if (clearParticles && sim_.numParticles() > 0) setRequiresRedraw();
  sim_.stop(clearParticles);
}

void ParticleSystem::clear() {
  if (sim_.numParticles() > 0) setRequiresRedraw();
  sim_.clear();
}

void ParticleSystem::setEmitterX(double x) { setEmitterPosition(x, sim_.emitterY()); }
void ParticleSystem::setEmitterY(double y) { setEmitterPosition(sim_.emitterX(), y); }
void ParticleSystem::setEmitterPosition(double x, double y) { sim_.setEmitterPosition(x, y); }

void ParticleSystem::setTexture(std::shared_ptr<Texture> texture) {
  texture_ = std::move(texture);
  setRequiresRedraw();
}

void ParticleSystem::advanceTime(double seconds) {
  // The step that ends the last particle needs a redraw too, to take it off the screen.
  const bool hadParticles = sim_.numParticles() > 0;
  sim_.advance(seconds);
  if (hadParticles || sim_.numParticles() > 0) setRequiresRedraw();
  if (completionPending_ && !sim_.isEmitting() && sim_.numParticles() == 0) {
    // Cleared before dispatching, so a listener that calls start() keeps the flag it sets.
    completionPending_ = false;
    dispatchEventWith(EventType::Complete);
  }
}

Rectangle ParticleSystem::localBounds() const {
  const auto& particles = sim_.particles();
  if (particles.empty()) return {emitterX(), emitterY(), 0, 0};
  double l = std::numeric_limits<double>::max(), t = l, r = -l, b = -l;
  for (const Particle& p : particles) {
    // Half the diagonal covers the square in any rotation.
    const double h = p.size * 0.7071067811865476;
    l = std::min(l, p.x - h);
    t = std::min(t, p.y - h);
    r = std::max(r, p.x + h);
    b = std::max(b, p.y + h);
  }
  return {l, t, r - l, b - t};
}

void ParticleSystem::render(RenderSupport& support) {
  const auto& particles = sim_.particles();
  if (particles.empty()) return;
  // A mode set on the system or an ancestor wins over the description's.
  const BlendMode mode = support.blendMode() == BlendMode::Auto ? blend_ : support.blendMode();
  const Texture* texture = texture_.get();
  // The texture keeps its proportions; the particle size is its width.
  const double aspect = texture && texture->width() > 0 ? texture->height() / texture->width() : 1.0;

  for (const Particle& p : particles) {
    if (p.alpha <= 0 || p.size <= 0) continue;
    // A size of 8 with a texture 20 wide and 10 high gives a quad 8 wide and 4 high.
    const double hw = p.size * 0.5;
    const double hh = hw * aspect;
    const double cs = std::cos(p.rotation), sn = std::sin(p.rotation);
    auto corner = [&](double dx, double dy) { return Point{p.x + dx * cs - dy * sn, p.y + dx * sn + dy * cs}; };
    // Rotated about the particle's centre, in the order top-left, top-right, bottom-left,
    // bottom-right that addQuad works with.
    const Point corners[4] = {corner(-hw, -hh), corner(hw, -hh), corner(-hw, hh), corner(hw, hh)};
    const std::uint32_t rgb = (static_cast<std::uint32_t>(channel(p.red)) << 16) |
                              (static_cast<std::uint32_t>(channel(p.green)) << 8) | channel(p.blue);
    support.addQuad(texture, corners, rgb, std::min(p.alpha, 1.0f), mode);
  }
}

}  // namespace engine
