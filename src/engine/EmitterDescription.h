#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The look of a particle emission, read from the common particle-designer XML format
// (root <particleEmitterConfig>, one element per field). Positions, speeds and accelerations
// are in the display's own coordinates (y grows downwards, angle 90 points down); angles are
// given in degrees in the file and kept here in radians. Colours are 0..1 per channel.
struct EmitterDescription {
  struct Color {
    double red = 1, green = 1, blue = 1, alpha = 1;
  };
  enum class Type { Gravity = 0, Radial = 1 };

  Type emitterType = Type::Gravity;
  int maxParticles = 100;
  double lifespan = 1, lifespanVariance = 0;        // seconds
  double duration = -1;                             // seconds of emission; negative: until stopped
  double sourceX = 0, sourceY = 0;                  // emitter position
  double sourceVarianceX = 0, sourceVarianceY = 0;
  double angle = 0, angleVariance = 0;              // radians
  double speed = 100, speedVariance = 0;            // pixels per second
  double gravityX = 0, gravityY = 0;                // pixels per second squared
  double radialAcceleration = 0, radialAccelerationVariance = 0;
  double tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
  double startSize = 16, startSizeVariance = 0;     // pixels
  double finishSize = 16, finishSizeVariance = 0;
  double rotationStart = 0, rotationStartVariance = 0;  // radians
  double rotationEnd = 0, rotationEndVariance = 0;
  Color startColor{}, startColorVariance{0, 0, 0, 0};
  Color finishColor{1, 1, 1, 0}, finishColorVariance{0, 0, 0, 0};
  // Radial emitters only: particles circle the emitter from maxRadius towards minRadius.
  double maxRadius = 100, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
  double rotatePerSecond = 0, rotatePerSecondVariance = 0;  // radians per second
  // OpenGL blend factor constants, as the format stores them.
  int blendFuncSource = 0x0302;    // source alpha
  int blendFuncDestination = 0x0303;  // one minus source alpha

  // Particles born per second: a full emitter replaces its particles once per life span.
  double emissionRate() const { return lifespan > 0 ? maxParticles / lifespan : 0; }
  // Light adds up where particles overlap.
  bool additive() const { return blendFuncDestination == 1; }

  static constexpr int kMaxParticlesLimit = 10000;

  // A missing field keeps its default above. A malformed document, a value that is not a
  // finite number, or an absurd value gives no description and the reason in `error`.
  static std::optional<EmitterDescription> parse(std::string_view xml, std::string* error = nullptr);
};

}  // namespace engine
