// libFuzzer target for the particle-emitter description XML. Built by scripts/fuzz, not by CMake.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/EmitterDescription.h"
#include "engine/ParticleSimulation.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::setLogSink([](const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto description =
      engine::EmitterDescription::parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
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
