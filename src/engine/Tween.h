#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationClock.h"
#include "engine/Easing.h"

namespace engine {

class DisplayObject;

// Animates numeric properties of a display object from their values at the start (read when
// the tween first advances past its delay) to the given end values along an easing curve.
// Properties: "x", "y", "width", "height", "scaleX", "scaleY", "scale" (both axes),
// "rotation" (radians), "alpha", "pivotX", "pivotY", "color" (0xRRGGBB, interpolated per
// channel), "red", "green", "blue" (one channel of "color", 0..255), and any other property
// the target's setProperty() accepts.
// When it finishes it takes itself off its clock and then calls onComplete, so onComplete may
// start a new tween on the same target or clear the clock.
class Tween : public ClockMember {
 public:
  Tween(std::shared_ptr<DisplayObject> target, double seconds, std::string easing = "linear");
  Tween(std::shared_ptr<DisplayObject> target, double seconds, EasingFn easing);

  // Animating a property again replaces its end value.
  Tween& animate(std::string property, double endValue);
  Tween& moveTo(double x, double y);
  Tween& scaleTo(double scale);
  Tween& fadeTo(double alpha);
  Tween& rotateTo(double radians);

  // Seconds before the tween starts.
  Tween& setDelay(double seconds);
  double delay() const { return delay_; }
  // 1 (the default) runs once; 0 repeats forever; n > 1 runs n times.
  Tween& setRepeatCount(int count);
  int repeatCount() const { return repeatCount_; }
  // Seconds between repetitions.
  Tween& setRepeatDelay(double seconds);
  double repeatDelay() const { return repeatDelay_; }
  // When repeating, every second run goes backwards.
  Tween& setReverse(bool reverse);
  bool reverse() const { return reverse_; }
  Tween& setEasing(std::string_view name);
  Tween& setEasing(EasingFn easing);
  EasingFn easing() const { return easing_; }

  std::function<void()> onStart;
  std::function<void()> onUpdate;
  std::function<void()> onRepeat;
  std::function<void()> onComplete;

  void advanceTime(double seconds) override;

  const std::shared_ptr<DisplayObject>& target() const { return target_; }
  double totalTime() const { return totalTime_; }
  // Time into the current run (negative while waiting for the delay).
  double currentTime() const { return currentTime_; }
  // The linear progress of the current run, 0..1.
  double progress() const;
  bool isComplete() const { return done_; }
  // End value of a property, or NaN when the tween does not animate it.
  double endValue(std::string_view property) const;

 private:
  enum class Kind { Plain, Color, Red, Green, Blue };
  struct Property {
    std::string name;
    Kind kind;
    double start = 0;
    double end = 0;
    bool started = false;  // start value read
    bool dead = false;     // the target refused it
  };

  // Runs one step; returns the time left over after the end of a run (carried into the next).
  double step(double seconds);
  double readStart(const Property& p) const;
  void apply(Property& p, double eased);
  void addProperty(std::string name, double endValue);

  std::shared_ptr<DisplayObject> target_;
  double totalTime_;
  double currentTime_ = 0;
  double delay_ = 0;
  double repeatDelay_ = 0;
  int repeatCount_ = 1;
  int currentCycle_ = -1;
  bool reverse_ = false;
  bool done_ = false;
  EasingFn easing_;
  std::vector<Property> properties_;
};

}  // namespace engine
