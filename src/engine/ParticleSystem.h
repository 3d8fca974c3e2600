#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Animatable.h"
#include "engine/DisplayObject.h"
#include "engine/EmitterDescription.h"
#include "engine/ParticleSimulation.h"

namespace engine {

class Texture;

// Particles from an emitter description, drawn with one texture in the system's own space
// (the emitter position is local). Add it to the animation clock to make it move.
// Once an emission started by start() is over and its last particle has died, the system
// dispatches EventType::Complete ("complete") once; a restart before then extends the burst.
class ParticleSystem : public DisplayObject, public Animatable {
 public:
  ParticleSystem(EmitterDescription description, std::shared_ptr<Texture> texture);

  // Null (with the reason in *error and one log line) for a damaged description.
  static std::shared_ptr<ParticleSystem> fromXml(std::string_view xml, std::shared_ptr<Texture> texture,
                                                 std::string* error = nullptr);

  // Emits for the description's duration (until stop() when it has none).
  void start();
  // Emits for `seconds` from now; a running emission restarts its time, living particles stay.
  // A negative or non-number duration emits until stop().
  void start(double seconds);
  // Ends the emission; the living particles finish their lives unless cleared.
  void stop(bool clearParticles = false);
  // Removes every particle at once; the emission (if any) goes on.
  void clear();

  void setEmitterX(double x);
  void setEmitterY(double y);
  void setEmitterPosition(double x, double y);
  double emitterX() const { return sim_.emitterX(); }
  double emitterY() const { return sim_.emitterY(); }

  std::size_t numParticles() const { return sim_.numParticles(); }
  bool isEmitting() const { return sim_.isEmitting(); }
  // For replayable runs and tests.
  void seed(std::uint32_t seed) { sim_.seed(seed); }

  const EmitterDescription& description() const { return sim_.description(); }
  const ParticleSimulation& simulation() const { return sim_; }
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  void setTexture(std::shared_ptr<Texture> texture);
  // The blend mode of the description's factors (additive when the destination is ONE).
  BlendMode descriptionBlendMode() const { return blend_; }

  void advanceTime(double seconds) override;
  void render(RenderSupport& support) override;

 protected:
  Rectangle localBounds() const override;

 private:
  ParticleSimulation sim_;
  std::shared_ptr<Texture> texture_;
  BlendMode blend_;
  bool completionPending_ = false;
};

}  // namespace engine
