/*
 * Checks easing curves, tweens and the clock that drives them, using time steps passed in by hand,
 * so no result depends on real time. A test creates a tween through the clock, sets its target
 * values and callbacks, advances the clock and reads the property back from the target. The later
 * tests change the clock's membership from inside its own callbacks, where the order in which
 * members were added decides who has already moved.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationClock.h"
#include "engine/DisplayObject.h"
#include "engine/Easing.h"
#include "engine/Tween.h"
#include "platform/Log.h"

using engine::AnimationClock;
using engine::Tween;

namespace {

// Collects log lines from construction to destruction. The sink keeps a pointer to this object, so
// an instance must stay where it was built and not be copied; the destructor installs an empty
// sink before lines is destroyed.
struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    platform::setLogSink([this](const std::string& l) { lines.push_back(l); });
  }
  ~LogCapture() { platform::setLogSink({}); }
};

double x(const std::shared_ptr<engine::DisplayObject>& o) { return o->getProperty("x"); }

// A plain display object that also has a colour, like a tinted quad.
class Tinted : public engine::DisplayObject {
 protected:
  // Returning true reports that the object has a colour; the tests can then set and tween "color"
  // on it.
  bool colorValue(std::uint32_t& rgb) const override {
    rgb = rgb_;
    return true;
  }
  bool setColorValue(std::uint32_t rgb) override {
    rgb_ = rgb;
    return true;
  }

 private:
  std::uint32_t rgb_ = 0xFFFFFF;
};

std::shared_ptr<engine::DisplayObject> makeTarget() { return std::make_shared<Tinted>(); }

}  // namespace

// The expected numbers can be checked by hand. easeIn is the cube, so 0.25 gives 0.015625, and
// easeOut is 1 - 0.75^3 = 0.578125. The combined curves squeeze two halves together: easeInOut at
// 0.25 is half of easeIn at 0.5, or 0.0625.
TEST(Easing, CurvesAtFixedPoints) {
  struct Row {
    const char* name;
    double quarter, half;
  };
  // Worked out by hand from the classic closed forms, not from the code under test.
  const Row rows[] = {
      {"linear", 0.25, 0.5},
      {"easeIn", 0.015625, 0.125},
      {"easeOut", 0.578125, 0.875},
      {"easeInOut", 0.0625, 0.5},
      {"easeOutIn", 0.4375, 0.5},
      {"easeInBack", -0.0641365625, -0.0876975},
      {"easeOutBack", 0.8174096875, 1.0876975},
      {"easeInOutBack", -0.04384875, 0.5},
      {"easeOutInBack", 0.54384875, 0.5},
      {"easeInElastic", -0.00552427172802, -0.015625},
      {"easeOutElastic", 0.911611652352, 1.015625},
      {"easeInOutElastic", -0.0078125, 0.5},
      {"easeOutInElastic", 0.5078125, 0.5},
      {"easeInBounce", 0.02734375, 0.234375},
      {"easeOutBounce", 0.47265625, 0.765625},
      {"easeInOutBounce", 0.1171875, 0.5},
      {"easeOutInBounce", 0.3828125, 0.5},
  };
  LogCapture log;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_TRUE(engine::isEasingName(r.name));
    const engine::EasingFn f = engine::easingByName(r.name);
    // The ends are compared exactly, since a small error there would leave a finished tween beside
    // its end value. The points between allow for rounding.
    EXPECT_EQ(f(0.0), 0.0);
    EXPECT_EQ(f(1.0), 1.0);
    EXPECT_NEAR(f(0.25), r.quarter, 1e-9);
    EXPECT_NEAR(f(0.5), r.half, 1e-9);
  }
  EXPECT_TRUE(log.lines.empty());
}

TEST(Easing, UnknownNameIsLinearWithOneLogLine) {
  LogCapture log;
  const engine::EasingFn f = engine::easingByName("easeSideways");
  // Compares the function itself, not sampled values, so a different curve that merely looks
  // linear would not pass.
  EXPECT_EQ(f, engine::Easing::linear);
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST(Tween, LinearMoveIsHalfwayAtHalfTimeAndCompletesOnce) {
  AnimationClock clock;
  auto target = makeTarget();
  target->setProperty("x", 0);
  int completions = 0;
  auto tw = clock.tween(target, 1.0);
  tw->animate("x", 100);
  tw->onComplete = [&] { ++completions; };

  clock.advanceTime(0.5);
  EXPECT_DOUBLE_EQ(x(target), 50);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(clock.contains(tw));

  clock.advanceTime(0.6);  // past the end: clamps to the end value
  EXPECT_DOUBLE_EQ(x(target), 100);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(clock.contains(tw));
  EXPECT_EQ(clock.size(), 0u);

  // The clock is empty by now, so this advance reaches no tween. The direct call after it tests
  // the tween's own guard against completing twice.
  clock.advanceTime(1.0);
  tw->advanceTime(1.0);  // a finished tween stays finished
  EXPECT_EQ(completions, 1);
}

TEST(Tween, StartValuesAreReadAfterTheDelayAndColourMixesPerChannel) {
  AnimationClock clock;
  auto target = makeTarget();
  target->setProperty("x", 0);
  target->setProperty("color", 0xFF0000);
  int starts = 0;
  auto tw = clock.tween(target, 1.0);
  tw->animate("x", 100).animate("color", 0x0000FF).setDelay(0.5);
  tw->onStart = [&] { ++starts; };

  // This step uses up the delay exactly, leaving no time for the run itself, so onStart must not
  // have fired yet.
  clock.advanceTime(0.5);  // the delay only
  EXPECT_EQ(starts, 0);
  EXPECT_DOUBLE_EQ(x(target), 0);
  target->setProperty("x", 20);  // moved by someone else while the tween waits

  // Half of the run from 20 to 100 is 20 + 80 * 0.5 = 60; a start value of 0 would give 50. Red
  // and blue both reach 127.5, which is expected as 0x80. Mixing the colours as whole numbers
  // would give about 0x7F807F, with green that neither end has.
  clock.advanceTime(0.5);
  EXPECT_EQ(starts, 1);
  EXPECT_DOUBLE_EQ(x(target), 60);  // from 20, not from 0
  // Per channel: red 255 -> 0 and blue 0 -> 255 meet in the middle; a plain number would not.
  EXPECT_EQ(static_cast<int>(target->getProperty("color")), 0x800080);
}

TEST(Tween, RepeatWithReverseCarriesOverTheRunBoundary) {
  AnimationClock clock;
  auto target = makeTarget();
  target->setProperty("x", 0);
  int completions = 0, repeats = 0;
  auto tw = clock.tween(target, 1.0);
  tw->animate("x", 100).setRepeatCount(2).setReverse(true);
  tw->onRepeat = [&] { ++repeats; };
  tw->onComplete = [&] { ++completions; };

  // The first run takes 1.0 of the step and the remaining 0.25 goes into the reversed run, so x is
  // 100 - 25 = 75. Dropping the remainder at the boundary would leave it at 100.
  clock.advanceTime(1.25);  // one run and a quarter of the way back
  EXPECT_EQ(repeats, 1);
  EXPECT_DOUBLE_EQ(x(target), 75);
  // A repeat count of 2 means two runs in total, so the tween completes here, back at its start
  // value.
  clock.advanceTime(0.75);
  EXPECT_DOUBLE_EQ(x(target), 0);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(clock.contains(tw));
}

TEST(AnimationClock, ClearFromACompletionDropsTheOthersUnadvancedAndUncompleted) {
  AnimationClock clock;
  auto a = makeTarget(), b = makeTarget();
  int otherCompletions = 0;
  auto first = clock.tween(a, 0.5);
  first->animate("x", 100);
  // This tween was added first and so advances first. Its completion empties the clock while the
  // clock is still working through its members, with the second tween and the delayed call both
  // due in the same step.
  first->onComplete = [&] { clock.clear(); };
  auto second = clock.tween(b, 0.5);
  second->animate("x", 100);
  second->onComplete = [&] { ++otherCompletions; };
  bool called = false;
  clock.delayedCall(0.5, [&] { called = true; });

  clock.advanceTime(0.5);
  EXPECT_DOUBLE_EQ(x(a), 100);
  EXPECT_DOUBLE_EQ(x(b), 0);  // not advanced after the clear
  EXPECT_FALSE(called);
  EXPECT_EQ(clock.size(), 0u);
  // Clearing also detaches the tween from its clock, though the test still holds the tween itself.
  EXPECT_EQ(second->clock(), nullptr);

  clock.advanceTime(1.0);
  EXPECT_DOUBLE_EQ(x(b), 0);
  EXPECT_EQ(otherCompletions, 0);
  EXPECT_FALSE(called);
}

TEST(AnimationClock, CompletionMayChainATweenOnTheSameTargetThatStartsNextAdvance) {
  AnimationClock clock;
  auto target = makeTarget();
  target->setProperty("x", 0);
  std::shared_ptr<Tween> back;
  int backCompletions = 0;
  auto out = clock.tween(target, 1.0);
  out->animate("x", 100);
  out->onComplete = [&] {
    // Runs while the clock is finishing the first tween on the same target. The new tween must
    // neither be dropped along with the old one nor receive the current step, which would take x
    // straight back to 0.
    back = clock.tween(target, 1.0, "linear");
    back->animate("x", 0);
    back->onComplete = [&] { ++backCompletions; };
  };

  clock.advanceTime(1.0);
  ASSERT_TRUE(back);
  EXPECT_TRUE(clock.contains(back));
  EXPECT_DOUBLE_EQ(x(target), 100);  // the new tween waited for the next advance
  clock.advanceTime(0.5);
  EXPECT_DOUBLE_EQ(x(target), 50);
  clock.advanceTime(0.5);
  EXPECT_DOUBLE_EQ(x(target), 0);
  EXPECT_EQ(backCompletions, 1);
  EXPECT_EQ(clock.size(), 0u);
}

TEST(AnimationClock, MembersRemovedDuringAnAdvanceAreNotAdvancedAgain) {
  AnimationClock clock;
  auto a = makeTarget(), b = makeTarget(), c = makeTarget();
  auto ta = clock.tween(a, 1.0);
  auto tb = clock.tween(b, 1.0);
  auto tc = clock.tween(c, 1.0);
  ta->animate("x", 100);
  tb->animate("x", 100);
  tc->animate("x", 100);
  int completions = 0;
  for (auto* t : {ta.get(), tb.get(), tc.get()}) t->onComplete = [&] { ++completions; };
  // b takes a (already advanced) and c (still ahead) off the clock, then itself.
  tb->onUpdate = [&] {
    // Called midway through the pass: ta lies before the current member, tc after it, and tb is
    // the one being advanced. Removal on any side must not make the clock skip or repeat a member.
    clock.remove(ta);
    clock.remove(tc.get());
    clock.remove(tb);
  };

  clock.advanceTime(0.5);
  EXPECT_DOUBLE_EQ(x(a), 50);
  EXPECT_DOUBLE_EQ(x(b), 50);
  EXPECT_DOUBLE_EQ(x(c), 0);
  EXPECT_EQ(clock.size(), 0u);
  clock.advanceTime(1.0);
  EXPECT_DOUBLE_EQ(x(a), 50);
  EXPECT_DOUBLE_EQ(x(b), 50);  // removed from inside its own update: stops there, no completion
  EXPECT_EQ(completions, 0);
}

TEST(AnimationClock, DelayedCallFiresOnceAndCanBeCancelled) {
  AnimationClock clock;
  int fired = 0, cancelledFired = 0;
  auto call = clock.delayedCall(0.5, [&] { ++fired; });
  auto cancelled = clock.delayedCall(0.5, [&] { ++cancelledFired; });
  clock.advanceTime(0.25);
  // Cancelled halfway through its wait; both calls would otherwise fire on the next advance.
  clock.remove(cancelled);
  EXPECT_EQ(fired, 0);
  clock.advanceTime(0.25);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(clock.contains(call));
  clock.advanceTime(1.0);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(cancelledFired, 0);
}

TEST(AnimationClock, AddIsIdempotentAndRemoveTweensDropsOnlyThatTargetsTweens) {
  AnimationClock clock;
  auto a = makeTarget(), b = makeTarget();
  int completions = 0;
  auto ta = clock.tween(a, 1.0);
  ta->animate("x", 100);
  ta->onComplete = [&] { ++completions; };
  // clock.tween has already added ta, so this second add must change nothing. A duplicate would
  // make the size 4 and advance ta twice per step.
  clock.add(ta);
  auto ta2 = clock.tween(a, 1.0);
  ta2->animate("y", 100);
  auto tb = clock.tween(b, 1.0);
  tb->animate("x", 100);
  EXPECT_EQ(clock.size(), 3u);
  EXPECT_TRUE(clock.containsTweens(a.get()));

  // Drops both of a's tweens, on x and on y, and leaves b's. Removal does not count as completion,
  // so x stays at 0 and onComplete stays silent.
  clock.removeTweens(a);
  EXPECT_FALSE(clock.containsTweens(a.get()));
  EXPECT_EQ(clock.size(), 1u);
  clock.advanceTime(1.0);
  EXPECT_DOUBLE_EQ(x(a), 0);
  EXPECT_DOUBLE_EQ(x(b), 100);
  EXPECT_EQ(completions, 0);
}
