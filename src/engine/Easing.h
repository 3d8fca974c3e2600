#pragma once
#include <string_view>

namespace engine {

// An easing curve maps the linear progress of a tween (0..1) onto the progress of its value.
// Every curve gives exactly 0 at 0 and exactly 1 at 1; Back and Elastic overshoot in between.
using EasingFn = double (*)(double);

// The curve of that name; an unknown name gives linear and one log line.
EasingFn easingByName(std::string_view name);

// True when `name` is one of the named curves below.
bool isEasingName(std::string_view name);

namespace Easing {
using engine::EasingFn;
using engine::easingByName;

double linear(double t);
double easeIn(double t);
double easeOut(double t);
double easeInOut(double t);
double easeOutIn(double t);
double easeInBack(double t);
double easeOutBack(double t);
double easeInOutBack(double t);
double easeOutInBack(double t);
double easeInElastic(double t);
double easeOutElastic(double t);
double easeInOutElastic(double t);
double easeOutInElastic(double t);
double easeInBounce(double t);
double easeOutBounce(double t);
double easeInOutBounce(double t);
double easeOutInBounce(double t);
}  // namespace Easing

}  // namespace engine
