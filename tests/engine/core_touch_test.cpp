#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Quad.h"
#include "engine/Touch.h"
#include "engine_fixture.h"

using namespace engine;

namespace {

struct Recorder {
  std::vector<TouchPhase> phases;
  std::vector<Point> locations;
  void attach(const std::shared_ptr<DisplayObject>& o) {
    o->addEventListener(EventType::Touch, [this, raw = o.get()](Event& e) {
      auto& te = static_cast<TouchEvent&>(e);
      for (const Touch* t : te.getTouches(raw)) {
        phases.push_back(t->phase);
        locations.push_back(t->getLocation(raw));
      }
    });
  }
};

std::shared_ptr<Quad> quadAt(double x, double y, double w, double h) {
  auto q = std::make_shared<Quad>(w, h);
  q->setPosition(x, y);
  return q;
}

}  // namespace

class Touches : public enginetest::EngineFixture {};

TEST_F(Touches, ATouchStaysWithTheObjectItBeganOn) {
  auto a = quadAt(0, 0, 100, 100), b = quadAt(150, 0, 100, 100);
  stage().addChild(a);
  stage().addChild(b);
  Recorder ra, rb;
  ra.attach(a);
  rb.attach(b);
  down(50, 50);
  move(160, 40);  // now over b
  up(200, 60);
  EXPECT_EQ(ra.phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
  ASSERT_EQ(ra.locations.size(), 3u);
  EXPECT_DOUBLE_EQ(ra.locations[2].x, 200);  // in a's space
  EXPECT_TRUE(rb.phases.empty());

  // Down and up inside one frame still arrive as two phases, in order.
  engine->pointerDown(0, 160, 10);
  engine->pointerUp(0, 161, 10);
  frame();
  EXPECT_EQ(rb.phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
}

TEST_F(Touches, HiddenAndUntouchableObjectsLetTouchesThrough) {
  auto bottom = quadAt(0, 0, 200, 200);
  auto hidden = quadAt(0, 0, 200, 200);
  auto untouchable = quadAt(0, 0, 200, 200);
  auto group = std::make_shared<Sprite>();  // untouchable container: its children are skipped
  group->addChild(quadAt(0, 0, 200, 200));
  group->setTouchable(false);
  hidden->setVisible(false);
  untouchable->setTouchable(false);
  for (auto& o : std::vector<std::shared_ptr<DisplayObject>>{bottom, hidden, untouchable, group}) stage().addChild(o);
  Recorder rb;
  rb.attach(bottom);
  tap(10, 10);
  EXPECT_EQ(rb.phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));

  // Nothing under the point: the stage itself is the target.
  DisplayObject* target = nullptr;
  stage().addEventListener(EventType::Touch, [&](Event& e) { target = e.target(); });
  tap(300, 220);
  EXPECT_EQ(target, &stage());
}

TEST_F(Touches, ATouchWhoseTargetLeftTheStageIsDropped) {
  auto a = quadAt(0, 0, 100, 100), b = quadAt(0, 0, 300, 240);
  stage().addChild(b);
  stage().addChild(a);
  Recorder ra, rb;
  ra.attach(a);
  rb.attach(b);
  down(10, 10);
  a->removeFromParent();
  move(20, 20);
  up(20, 20);
  EXPECT_EQ(ra.phases, (std::vector<TouchPhase>{TouchPhase::Began}));
  EXPECT_TRUE(rb.phases.empty());  // not handed to what is below either
  stage().addChild(a);
  tap(10, 10);  // a new touch works again
  EXPECT_EQ(ra.phases.size(), 3u);
}

TEST_F(Touches, OneFingerAtATimeUnlessMultitouch) {
  auto left = quadAt(0, 0, 100, 240), right = quadAt(200, 0, 120, 240);
  stage().addChild(left);
  stage().addChild(right);
  Recorder rl, rr;
  rl.attach(left);
  rr.attach(right);
  down(10, 10, 1);
  down(250, 10, 2);  // ignored, with its moves and its end
  move(260, 20, 2);
  up(260, 20, 2);
  up(10, 10, 1);
  EXPECT_TRUE(rr.phases.empty());
  EXPECT_EQ(rl.phases.size(), 2u);

  engine->setMultitouch(true);
  down(10, 10, 1);
  down(250, 10, 2);
  EXPECT_EQ(rr.phases, (std::vector<TouchPhase>{TouchPhase::Began}));
  // The first finger shows up as stationary in the event of the second.
  int stationarySeen = 0;
  right->addEventListener(EventType::Touch, [&](Event& e) {
    auto& te = static_cast<TouchEvent&>(e);
    if (const Touch* t = te.getTouch(left.get())) stationarySeen += t->phase == TouchPhase::Stationary;
  });
  move(255, 30, 2);
  EXPECT_EQ(stationarySeen, 1);
  up(10, 10, 1);
  up(255, 30, 2);
  EXPECT_EQ(engine->stage()->numChildren(), 2);
}

class Buttons : public enginetest::EngineFixture {};

TEST_F(Buttons, TriggeredOnlyWhenTheTouchEndsOverAnEnabledButton) {
  auto button = std::make_shared<Button>(solid(100, 50, 0xFF3366CC), "go");
  button->setPosition(50, 50);
  stage().addChild(button);
  int triggered = 0;
  button->addEventListener(EventType::Triggered, [&](Event&) { ++triggered; });

  down(100, 75);
  EXPECT_TRUE(button->isDown());
  // Pressed feedback: the contents shrink around their centre.
  Rectangle pressed = button->bounds();
  EXPECT_NEAR(pressed.width, 90, 1e-9);
  EXPECT_NEAR(pressed.x, 55, 1e-9);
  up(100, 75);
  EXPECT_EQ(triggered, 1);
  EXPECT_FALSE(button->isDown());
  EXPECT_NEAR(button->bounds().width, 100, 1e-9);

  down(100, 75);
  up(300, 200);  // released elsewhere
  EXPECT_EQ(triggered, 1);
  down(100, 75);
  move(300, 200);
  move(100, 75);  // back over it: the press was cancelled when it left
  up(100, 75);
  EXPECT_EQ(triggered, 1);

  button->setEnabled(false);
  tap(100, 75);
  EXPECT_EQ(triggered, 1);
  EXPECT_DOUBLE_EQ(button->getChildAt(0)->alpha(), 0.5);
  button->setEnabled(true);
  tap(100, 75);
  EXPECT_EQ(triggered, 2);

  // The picture can be exchanged while shown; the button keeps its size.
  button->setUpState(solid(10, 10, 0xFFFF0000));
  EXPECT_NEAR(button->width(), 100, 1e-9);
  EXPECT_EQ(button->background()->texture(), button->upState());
  tap(100, 75);
  EXPECT_EQ(triggered, 3);
}

// A button whose trigger handler removes it (a screen being left) must not be touched again.
TEST_F(Buttons, TriggerHandlerMayDestroyTheButton) {
  auto button = std::make_shared<Button>(solid(100, 50, 0xFF00FF00));
  stage().addChild(button);
  std::weak_ptr<Button> weak = button;
  button->addEventListener(EventType::Triggered, [&](Event&) { stage().removeChildren(); });
  button.reset();
  tap(10, 10);
  EXPECT_TRUE(weak.expired());
}
