/*
 * Computes the progress curves for tweens and finds them by name. The basic curves are formulas
 * that let atEnd settle progress at or beyond either end, while the InOut and OutIn curves are
 * joined from two basic ones by combined. A single constant table serves both the name test and
 * the lookup.
 */
#include "engine/Easing.h"

#include <cmath>
#include <numbers>
#include <string>

#include "platform/Log.h"

namespace engine {
namespace Easing {
namespace {

// Sets the overshoot: easeOutBack peaks at about 1.10 near t = 0.58, and easeInBack dips to about
// -0.10 near t = 0.42.
constexpr double kBack = 1.70158;
constexpr double kElasticPeriod = 0.3;

// Float error must not leave a finished tween a hair off its end value.
inline bool atEnd(double t, double& out) {
  // Progress outside 0..1 is held at the nearer end. out is written only when the result is true,
  // so callers read it only then.
  if (t <= 0.0) {
    out = 0.0;
    return true;
  }
  if (t >= 1.0) {
    out = 1.0;
    return true;
  }
  return false;
}

// Runs each curve at double speed and half height. For easeInOut, t = 0.25 gives 0.5 * easeIn(0.5)
// = 0.0625, and t = 0.75 gives 0.5 * 0.875 + 0.5 = 0.9375. The ends stay exact because the curves
// passed in guard their own.
inline double combined(EasingFn first, EasingFn second, double t) {
  if (t < 0.5) return 0.5 * first(t * 2.0);
  return 0.5 * second(t * 2.0 - 1.0) + 0.5;
}

}  // namespace

double linear(double t) {
  double e;
  return atEnd(t, e) ? e : t;
}

double easeIn(double t) {
  double e;
  return atEnd(t, e) ? e : t * t * t;
}

double easeOut(double t) {
  double e;
  if (atEnd(t, e)) return e;
  // inv runs from -1 to 0, which turns easeIn around: t = 0.5 gives -0.125 + 1 = 0.875.
  const double inv = t - 1.0;
  return inv * inv * inv + 1.0;
}

double easeInOut(double t) { return combined(easeIn, easeOut, t); }
double easeOutIn(double t) { return combined(easeOut, easeIn, t); }

double easeInBack(double t) {
  double e;
  if (atEnd(t, e)) return e;
  return t * t * ((kBack + 1.0) * t - kBack);
}

double easeOutBack(double t) {
  double e;
  if (atEnd(t, e)) return e;
  const double inv = t - 1.0;
  return inv * inv * ((kBack + 1.0) * inv + kBack) + 1.0;
}

double easeInOutBack(double t) { return combined(easeInBack, easeOutBack, t); }
double easeOutInBack(double t) { return combined(easeOutBack, easeInBack, t); }

double easeInElastic(double t) {
  double e;
  if (atEnd(t, e)) return e;
  // A quarter period of phase shift puts the sine at -1 when t reaches 1, so the formula lands on
  // 1. At t = 0 it would leave about -0.0005, which atEnd replaces with 0.
  const double s = kElasticPeriod / 4.0;
  const double inv = t - 1.0;
  return -std::pow(2.0, 10.0 * inv) * std::sin((inv - s) * (2.0 * std::numbers::pi) / kElasticPeriod);
}

double easeOutElastic(double t) {
  double e;
  if (atEnd(t, e)) return e;
  const double s = kElasticPeriod / 4.0;
  return std::pow(2.0, -10.0 * t) * std::sin((t - s) * (2.0 * std::numbers::pi) / kElasticPeriod) + 1.0;
}

double easeInOutElastic(double t) { return combined(easeInElastic, easeOutElastic, t); }
double easeOutInElastic(double t) { return combined(easeOutElastic, easeInElastic, t); }

double easeOutBounce(double t) {
  double e;
  if (atEnd(t, e)) return e;
  // Four parabolas of equal steepness, where s is p squared, so neighbouring pieces meet at 1. The
  // added constants are the low points of the bounces. For t = 0.5 the second piece gives 0.015625
  // + 0.75 = 0.765625.
  constexpr double s = 7.5625;
  constexpr double p = 2.75;
  if (t < 1.0 / p) return s * t * t;
  if (t < 2.0 / p) {
    t -= 1.5 / p;
    return s * t * t + 0.75;
  }
  if (t < 2.5 / p) {
    t -= 2.25 / p;
    return s * t * t + 0.9375;
  }
  t -= 2.625 / p;
  return s * t * t + 0.984375;
}

double easeInBounce(double t) {
  double e;
  if (atEnd(t, e)) return e;
  return 1.0 - easeOutBounce(1.0 - t);
}

double easeInOutBounce(double t) { return combined(easeInBounce, easeOutBounce, t); }
double easeOutInBounce(double t) { return combined(easeOutBounce, easeInBounce, t); }

}  // namespace Easing

namespace {

struct NamedCurve {
  std::string_view name;
  EasingFn fn;
};

// easingByName and isEasingName know only the curves listed here, so a new curve needs an entry.
// Names match exactly, including case.
constexpr NamedCurve kCurves[] = {
    {"linear", Easing::linear},
    {"easeIn", Easing::easeIn},
    {"easeOut", Easing::easeOut},
    {"easeInOut", Easing::easeInOut},
    {"easeOutIn", Easing::easeOutIn},
    {"easeInBack", Easing::easeInBack},
    {"easeOutBack", Easing::easeOutBack},
    {"easeInOutBack", Easing::easeInOutBack},
    {"easeOutInBack", Easing::easeOutInBack},
    {"easeInElastic", Easing::easeInElastic},
    {"easeOutElastic", Easing::easeOutElastic},
    {"easeInOutElastic", Easing::easeInOutElastic},
    {"easeOutInElastic", Easing::easeOutInElastic},
    {"easeInBounce", Easing::easeInBounce},
    {"easeOutBounce", Easing::easeOutBounce},
    {"easeInOutBounce", Easing::easeInOutBounce},
    {"easeOutInBounce", Easing::easeOutInBounce},
};

EasingFn find(std::string_view name) {
  for (const auto& c : kCurves)
    if (c.name == name) return c.fn;
  return nullptr;
}

}  // namespace

bool isEasingName(std::string_view name) { return find(name) != nullptr; }

EasingFn easingByName(std::string_view name) {
  // The result is never null, so a caller can use it without a check; isEasingName tells whether
  // the name was known.
  if (EasingFn fn = find(name)) return fn;
  platform::logLine("Easing: unknown curve \"" + std::string(name) + "\", using linear");
  return Easing::linear;
}

}  // namespace engine
