#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Animatable.h"

namespace engine {

class AnimationClock;
class DisplayObject;
class Tween;

// A member that takes itself off its clock when it has finished (tweens, delayed calls).
// It knows the last clock it was added to; a member belongs to one clock at a time.
class ClockMember : public Animatable {
 public:
  AnimationClock* clock() const { return clock_; }

 protected:
  // Takes this member off its clock (if any). The clock keeps the member alive until the
  // advance that is running ends, so a member may call this from its own advanceTime.
  void removeFromClock();

 private:
  friend class AnimationClock;
  AnimationClock* clock_ = nullptr;
};

// Calls a function once after a delay (or repeatedly, with a repeat count).
class DelayedCall : public ClockMember {
 public:
  DelayedCall(double seconds, std::function<void()> call);

  void advanceTime(double seconds) override;

  // 1 (the default) calls once; 0 repeats until removed; n > 1 calls n times.
  void setRepeatCount(int count) { repeatCount_ = count < 0 ? 0 : count; }
  int repeatCount() const { return repeatCount_; }
  double totalTime() const { return totalTime_; }
  double currentTime() const { return currentTime_; }
  bool isComplete() const { return done_; }

 private:
  double totalTime_;
  double currentTime_ = 0;
  int repeatCount_ = 1;
  bool done_ = false;
  std::function<void()> call_;
};

// The one clock that advances every tween, delayed call, frame animation and particle system
// once per frame. Members may add, remove or clear from inside the callbacks they run while
// the clock advances: a member added during an advance starts on the next advance, a removed
// member is not advanced again, and clear() drops everything without calling any completion.
class AnimationClock {
 public:
  AnimationClock() = default;
  ~AnimationClock();
  AnimationClock(const AnimationClock&) = delete;
  AnimationClock& operator=(const AnimationClock&) = delete;

  // Adding a member that is already on the clock does nothing.
  void add(std::shared_ptr<Animatable> member);
  void remove(const std::shared_ptr<Animatable>& member);
  void remove(Animatable* member);
  bool contains(const std::shared_ptr<Animatable>& member) const;
  bool contains(const Animatable* member) const;
  // Drops every member; no completion is called.
  void clear();

  // Negative or non-finite steps count as 0.
  void advanceTime(double seconds);

  // Creates a tween, adds it and returns it for setting its properties.
  std::shared_ptr<Tween> tween(std::shared_ptr<DisplayObject> target, double seconds,
                               std::string easing = "linear");
  // Calls `call` once after `seconds`; the handle can be given to remove() to cancel it.
  std::shared_ptr<DelayedCall> delayedCall(double seconds, std::function<void()> call);

  // Removes every tween whose target is `target` (no completion is called).
  void removeTweens(const DisplayObject* target);
  void removeTweens(const std::shared_ptr<DisplayObject>& target) { removeTweens(target.get()); }
  bool containsTweens(const DisplayObject* target) const;

  std::size_t size() const { return index_.size(); }
  // Sum of the steps advanced so far.
  double elapsedTime() const { return elapsed_; }

 private:
  void detach(Animatable* member);
  void compact();

  std::vector<std::shared_ptr<Animatable>> members_;  // null slots are removed members
  std::unordered_map<const Animatable*, std::size_t> index_;  // member -> its slot
  std::size_t holes_ = 0;  // null slots in members_
  double elapsed_ = 0;
  bool advancing_ = false;
};

}  // namespace engine
