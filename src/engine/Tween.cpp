/*
 * Moves numeric properties of a target from start to end values over time, with delay, repeats and
 * reversed runs. advanceTime feeds its seconds to step, which handles at most one run and returns
 * what is left for the next. currentTime_ is the shared timeline: negative while waiting, 0 to
 * totalTime_ during a run. Each step eases the progress, applies every property and fires the
 * callbacks, checking after them whether the tween has left its clock.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/DisplayObject.h"
#include "platform/Log.h"

namespace engine {
namespace {

// Negative, infinite and NaN times become 0, so a tween with such a length jumps to its end values
// on its first step past the delay.
double validTime(double seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0; }

// For example, 0x336699 with shift 8 gives 0x66, that is 102. The clamp comes first because
// converting a negative double to an unsigned integer is undefined.
int channelOf(double color, int shift) {
  const auto c = static_cast<std::uint32_t>(std::clamp(color, 0.0, 16777215.0));
  return static_cast<int>((c >> shift) & 0xFF);
}

// The clamp keeps an easing value outside 0..1 from spilling into a neighbouring channel. From 0
// to 255 at 0.5 gives 127.5, rounded to 128.
int mixChannel(double from, double to, double eased) {
  return static_cast<int>(std::lround(std::clamp(from + (to - from) * eased, 0.0, 255.0)));
}

int shiftFor(int kind) { return kind == 0 ? 16 : kind == 1 ? 8 : 0; }

// Runs a callback from a copy, so the callback may reassign or clear its own slot.
void fire(const std::function<void()>& fn) {
  if (!fn) return;
  auto copy = fn;
  copy();
}

}  // namespace

Tween::Tween(std::shared_ptr<DisplayObject> target, double seconds, std::string easing)
    : Tween(std::move(target), seconds, easingByName(easing)) {}

Tween::Tween(std::shared_ptr<DisplayObject> target, double seconds, EasingFn easing)
    : target_(std::move(target)), totalTime_(validTime(seconds)), easing_(easing ? easing : Easing::linear) {}

void Tween::addProperty(std::string name, double endValue) {
  for (auto& p : properties_) {
    if (p.name == name) {
      // Only the end changes; a start value already read is kept, so the next step uses the new
      // end at the current progress.
      p.end = endValue;
      return;
    }
  }
  Kind kind = Kind::Plain;
  if (name == "color") kind = Kind::Color;
  else if (name == "red") kind = Kind::Red;
  else if (name == "green") kind = Kind::Green;
  else if (name == "blue") kind = Kind::Blue;
  properties_.push_back(Property{std::move(name), kind, 0, endValue});
}

Tween& Tween::animate(std::string property, double endValue) {
  if (!std::isfinite(endValue)) {
    platform::logLine("Tween: end value of \"" + property + "\" is not a number; ignored");
    return *this;
  }
  if (property == "scale") {
    addProperty("scaleX", endValue);
    addProperty("scaleY", endValue);
  } else {
    addProperty(std::move(property), endValue);
  }
  return *this;
}

Tween& Tween::moveTo(double x, double y) { return animate("x", x).animate("y", y); }
Tween& Tween::scaleTo(double scale) { return animate("scale", scale); }
Tween& Tween::fadeTo(double alpha) { return animate("alpha", alpha); }
Tween& Tween::rotateTo(double radians) { return animate("rotation", radians); }

Tween& Tween::setDelay(double seconds) {
  seconds = validTime(seconds);
  // Time already waited is kept. With a delay of 2 and 0.5 seconds gone, currentTime_ is -1.5, and
  // a new delay of 3 makes it -2.5. Once the first run has begun, the timeline is left alone.
  if (currentCycle_ < 0) currentTime_ = currentTime_ + delay_ - seconds;
  delay_ = seconds;
  return *this;
}

Tween& Tween::setRepeatCount(int count) {
  repeatCount_ = std::max(0, count);
  return *this;
}

Tween& Tween::setRepeatDelay(double seconds) {
  repeatDelay_ = validTime(seconds);
  return *this;
}

Tween& Tween::setReverse(bool reverse) {
  reverse_ = reverse;
  return *this;
}

Tween& Tween::setEasing(std::string_view name) { return setEasing(easingByName(name)); }

Tween& Tween::setEasing(EasingFn easing) {
  easing_ = easing ? easing : Easing::linear;
  return *this;
}

double Tween::progress() const {
  if (done_) return 1;
  if (totalTime_ <= 0) return 0;
  return std::clamp(currentTime_ / totalTime_, 0.0, 1.0);
}

double Tween::endValue(std::string_view property) const {
  for (const auto& p : properties_)
    if (p.name == property) return p.end;
  return std::nan("");
}

double Tween::readStart(const Property& p) const {
  switch (p.kind) {
    case Kind::Plain:
      return target_->getProperty(p.name);
    case Kind::Color:
      return target_->getProperty("color");
    case Kind::Red:
      return channelOf(target_->getProperty("color"), 16);
    case Kind::Green:
      return channelOf(target_->getProperty("color"), 8);
    case Kind::Blue:
      return channelOf(target_->getProperty("color"), 0);
  }
  return 0;
}

void Tween::apply(Property& p, double eased) {
  bool ok = true;
  switch (p.kind) {
    case Kind::Plain:
      ok = target_->setProperty(p.name, p.start + (p.end - p.start) * eased);
      break;
    case Kind::Color: {
      int rgb = 0;
      for (int k = 0; k < 3; ++k) {
        const int shift = shiftFor(k);
        rgb |= mixChannel(channelOf(p.start, shift), channelOf(p.end, shift), eased) << shift;
      }
      ok = target_->setProperty("color", rgb);
      break;
    }
    case Kind::Red:
    case Kind::Green:
    case Kind::Blue: {
      const int shift = shiftFor(p.kind == Kind::Red ? 0 : p.kind == Kind::Green ? 1 : 2);
      // The colour is read afresh on each step and only this channel's bits are replaced, so
      // tweens of the other channels can run at the same time.
      const auto current = static_cast<std::uint32_t>(
          std::clamp(target_->getProperty("color"), 0.0, 16777215.0));
      const std::uint32_t rgb = (current & ~(0xFFu << shift)) |
                                (static_cast<std::uint32_t>(mixChannel(p.start, p.end, eased)) << shift);
      ok = target_->setProperty("color", rgb);
      break;
    }
  }
  if (!ok) {
    // A refused property is skipped from now on, which also keeps the log to one line for it.
    p.dead = true;
    platform::logLine("Tween: the target has no numeric property \"" + p.name + "\"");
  }
}

void Tween::advanceTime(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return;
  // A very short run with a long frame would otherwise loop for every cycle it skips.
  for (int guard = 0; seconds > 0 && !done_ && guard < 1000; ++guard) seconds = step(seconds);
}

double Tween::step(double seconds) {
  // While waiting, the rest includes the delay. With currentTime_ -1 and a length of 2, the rest
  // is 3, so a step of 3.5 carries 0.5 into the next run.
  const double rest = totalTime_ - currentTime_;
  const double carry = seconds > rest ? seconds - rest : 0;
  currentTime_ += seconds;
  // Still waiting for the delay (or for the repeat delay).
  if (currentTime_ < 0 || (currentTime_ == 0 && totalTime_ > 0)) return 0;
  if (currentTime_ > totalTime_) currentTime_ = totalTime_;

  AnimationClock* const clockBefore = clock();
  // True when a callback took the tween off its clock or moved it to another. A tween advanced by
  // hand without a clock is never stopped this way.
  auto removedMeanwhile = [&] { return clockBefore && clock() != clockBefore; };

  if (currentCycle_ < 0) {
    currentCycle_ = 0;
    fire(onStart);
    if (removedMeanwhile()) return 0;
  }

  // A zero-length run counts as finished, which also avoids dividing by zero.
  const double ratio = totalTime_ > 0 ? currentTime_ / totalTime_ : 1.0;
  const bool backwards = reverse_ && currentCycle_ % 2 == 1;
  const double eased = easing_(backwards ? 1.0 - ratio : ratio);
  if (target_) {
    for (auto& p : properties_) {
      if (p.dead) continue;
      // Start values are read once and reused by later runs, so each repeat covers the same range.
      if (!p.started) {
        p.start = readStart(p);
        p.started = true;
      }
      apply(p, eased);
    }
  }
  fire(onUpdate);
  if (removedMeanwhile()) return 0;

  if (currentTime_ < totalTime_) return 0;
  if (repeatCount_ == 0 || repeatCount_ > 1) {
    // The count goes down with each finished run: 3 becomes 2, then 1, and the run made at 1 is
    // the last. A count of 0 is never lowered and repeats forever.
    if (repeatCount_ > 1) --repeatCount_;
    currentTime_ = -repeatDelay_;
    ++currentCycle_;
    fire(onRepeat);
    if (removedMeanwhile()) return 0;
    // A zero-length cycle would never consume the carried time.
    return totalTime_ + repeatDelay_ > 0 ? carry : 0;
  }
  done_ = true;
  // Copied first because leaving the clock may release the last reference to this tween. After
  // that only locals are used, and the returned 0 ends the loop in advanceTime before it reads
  // done_.
  auto complete = onComplete;
  removeFromClock();
  if (complete) complete();
  return 0;
}

}  // namespace engine
