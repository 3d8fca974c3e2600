/*
 * Steps all members from one place and lets them add or remove each other while that happens.
 * Members sit in a vector in the order they were added, with a map from member to slot; a removal
 * empties the slot instead of shifting the rest, so a running advance keeps its place. compact()
 * closes the holes before and after an advance, or from add() when they pile up. Finished delayed
 * calls leave through removeFromClock(), which goes back to the clock that holds them.
 */
#include "engine/AnimationClock.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Tween.h"

namespace engine {

void ClockMember::removeFromClock() {
  if (clock_) clock_->remove(this);
}

// ---------------------------------------------------------------------------------------------

DelayedCall::DelayedCall(double seconds, std::function<void()> call)
    : totalTime_(std::isfinite(seconds) && seconds > 0 ? seconds : 0), call_(std::move(call)) {}

// Time gathers until the delay is reached, and one advance makes at most one call. With a delay of
// 0 the call comes on the first advance, even one of 0 seconds.
void DelayedCall::advanceTime(double seconds) {
  if (done_) return;
  if (std::isfinite(seconds) && seconds > 0) currentTime_ += seconds;
  if (currentTime_ < totalTime_) return;
  // A count of 3 goes to 2, then to 1, with a call each time, and the third call takes the final
  // path below. A count of 0 never gets there.
  if (repeatCount_ == 0 || repeatCount_ > 1) {
    if (repeatCount_ > 1) --repeatCount_;
    // Keeps the overshoot but drops whole periods that were missed: with a delay of 1 and 2.5
    // gathered, one call is made and 0.5 is carried over.
    currentTime_ = totalTime_ > 0 ? std::fmod(currentTime_ - totalTime_, totalTime_) : 0;
    auto call = call_;  // the call may replace or drop this object's function
    if (call) call();
    return;
  }
  done_ = true;
  currentTime_ = totalTime_;
  // The function is moved to a local because leaving the clock may release this object; after that
  // no member is touched.
  auto call = std::move(call_);
  removeFromClock();
  if (call) call();
}

// ---------------------------------------------------------------------------------------------

AnimationClock::~AnimationClock() {
  for (auto& m : members_)
    if (m) detach(m.get());
}

// Clears the back pointer only if it still names this clock, so a member since added to another
// clock keeps its link there.
void AnimationClock::detach(Animatable* member) {
  if (auto* cm = dynamic_cast<ClockMember*>(member); cm && cm->clock_ == this) cm->clock_ = nullptr;
}

// Slides members down in order and corrects their slots: [A, empty, B] becomes [A, B] and B moves
// from slot 2 to 1. It must not run during an advance, whose loop counts by slot.
void AnimationClock::compact() {
  std::size_t write = 0;
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (!members_[i]) continue;
    if (write != i) {
      members_[write] = std::move(members_[i]);
      index_[members_[write].get()] = write;
    }
    ++write;
  }
  members_.resize(write);
  holes_ = 0;
}

void AnimationClock::add(std::shared_ptr<Animatable> member) {
  if (!member || index_.count(member.get())) return;
  // Limits growth when members come and go between advances: 21 holes in 40 slots are closed, 20
  // are not.
  if (!advancing_ && holes_ > 16 && holes_ * 2 > members_.size()) compact();
  if (auto* cm = dynamic_cast<ClockMember*>(member.get())) cm->clock_ = this;
  index_.emplace(member.get(), members_.size());
  members_.push_back(std::move(member));
}

void AnimationClock::remove(const std::shared_ptr<Animatable>& member) { remove(member.get()); }

void AnimationClock::remove(Animatable* member) {
  auto it = index_.find(member);
  if (it == index_.end()) return;
  const std::size_t slot = it->second;
  index_.erase(it);
  // Release only after the clock's state is consistent: the member's destructor may call back.
  std::shared_ptr<Animatable> released = std::move(members_[slot]);
  members_[slot].reset();
  ++holes_;
  detach(released.get());
}

bool AnimationClock::contains(const std::shared_ptr<Animatable>& member) const {
  return contains(member.get());
}

bool AnimationClock::contains(const Animatable* member) const { return index_.count(member) > 0; }

// Members are first moved to a local list, so destructors that call back find a clock with nothing
// left on it.
void AnimationClock::clear() {
  std::vector<std::shared_ptr<Animatable>> released;
  released.reserve(index_.size());
  for (auto& m : members_) {
    if (!m) continue;
    detach(m.get());
    released.push_back(std::move(m));
    m.reset();
  }
  index_.clear();
  if (advancing_) {
    holes_ = members_.size();  // the running advance still walks these slots
  } else {
    members_.clear();
    holes_ = 0;
  }
  // `released` dies here, after the clock is empty.
}

void AnimationClock::advanceTime(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  // A nested advance from inside a callback would advance members twice in one frame.
  if (advancing_) return;
  elapsed_ += seconds;
  // Empty slots from earlier removals are closed now, while no loop depends on slot numbers.
  if (holes_) compact();
  advancing_ = true;
  // Members added from now on sit beyond `count` and wait for the next advance.
  const std::size_t count = members_.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::shared_ptr<Animatable> member = members_[i];  // alive even if it removes itself
    if (member) member->advanceTime(seconds);
  }
  advancing_ = false;
  if (holes_) compact();
}

std::shared_ptr<Tween> AnimationClock::tween(std::shared_ptr<DisplayObject> target, double seconds,
                                             std::string easing) {
  auto t = std::make_shared<Tween>(std::move(target), seconds, std::move(easing));
  add(t);
  return t;
}

std::shared_ptr<DelayedCall> AnimationClock::delayedCall(double seconds, std::function<void()> call) {
  auto d = std::make_shared<DelayedCall>(seconds, std::move(call));
  add(d);
  return d;
}

// A null target matches nothing, so tweens without a target stay on the clock.
void AnimationClock::removeTweens(const DisplayObject* target) {
  if (!target) return;
  // Collected first: releasing a tween may run destructors that touch the clock.
  std::vector<std::shared_ptr<Animatable>> found;
  for (const auto& m : members_) {
    auto* t = dynamic_cast<Tween*>(m.get());
    if (t && t->target().get() == target) found.push_back(m);
  }
  for (const auto& m : found) remove(m.get());
}

bool AnimationClock::containsTweens(const DisplayObject* target) const {
  if (!target) return false;
  return std::any_of(members_.begin(), members_.end(), [&](const std::shared_ptr<Animatable>& m) {
    // Casting the null pointer of an empty slot gives null, so holes need no separate test.
    auto* t = dynamic_cast<Tween*>(m.get());
    return t && t->target().get() == target;
  });
}

}  // namespace engine
