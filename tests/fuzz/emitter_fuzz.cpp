// libFuzzer target for the particle-emitter description XML. Built by scripts/fuzz, not by CMake.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/EmitterDescription.h"
#include "engine/ParticleSimulation.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto description =
      engine::EmitterDescription::parse(fuzzText(data, size), &error);
  if (!description) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (description->maxParticles < 0 || description->maxParticles > engine::EmitterDescription::kMaxParticlesLimit)
    std::abort();
  // A short burst, as a spawn gives, never holds more particles than the description allows.
  engine::ParticleSimulation simulation(*description);
  simulation.seed(1);
  simulation.start(0.25);
  for (int frame = 0; frame < 15; ++frame) {
    simulation.advance(1.0 / 60);
    if (simulation.numParticles() > static_cast<std::size_t>(description->maxParticles)) std::abort();
  }
  return 0;
}
