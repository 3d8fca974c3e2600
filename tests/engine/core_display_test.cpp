/*
 * Checks the display tree: which container holds a child and in what order, how positions, scales
 * and rotations add up, and how events travel. A bubbling event goes from an object up through its
 * parents, while enterFrame goes from the stage down to the objects on it. Several tests change
 * the tree or the listeners inside a handler, so they set which changes count at once and which
 * wait for the next dispatch. Only the enterFrame test needs the engine, which starts the frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/DisplayObjectContainer.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "engine_fixture.h"

using namespace engine;

namespace {

std::shared_ptr<Quad> quad(double w, double h, std::uint32_t color = 0xFFFFFF) {
  return std::make_shared<Quad>(w, h, color);
}

}  // namespace

TEST(DisplayList, ChildOrderAndStageNotifications) {
  auto stage = std::make_shared<Stage>(100, 100);
  auto box = std::make_shared<Sprite>();
  auto a = quad(1, 1), b = quad(1, 1), c = quad(1, 1);
  a->setName("a");
  b->setName("b");
  c->setName("c");
  std::vector<std::string> log;
  for (auto& o : {std::shared_ptr<DisplayObject>(box), std::shared_ptr<DisplayObject>(a)}) {
    // The handler holds a raw pointer, as a shared one would make the object keep itself alive.
    // The name is read when the event fires, so box may get its name later. Only box and a are
    // logged; b and c leave no trace.
    o->addEventListener(EventType::AddedToStage, [&log, raw = o.get()](Event&) { log.push_back("+" + raw->name()); });
    o->addEventListener(EventType::RemovedFromStage,
                        [&log, raw = o.get()](Event&) { log.push_back("-" + raw->name()); });
  }
  box->setName("box");
  box->addChild(a);
  box->addChild(b);
  box->addChildAt(c, 0);
  EXPECT_TRUE(log.empty());  // not on a stage yet
  stage->addChild(box);
  EXPECT_EQ(log, (std::vector<std::string>{"+box", "+a"}));
  EXPECT_EQ(box->getChildAt(0), c);
  EXPECT_EQ(box->getChildAt(-1), b);
  EXPECT_EQ(box->getChildAt(3), nullptr);
  EXPECT_EQ(box->getChildByName("a"), a);
  // The order from back to front is c, a, b before this call. It becomes a, b, c here, then b, c,
  // a, then a, b, c again.
  box->raiseToTop(c.get());
  EXPECT_EQ(box->getChildIndex(c.get()), 2);
  box->addChild(a);  // adding an existing child raises it
  EXPECT_EQ(box->getChildIndex(a.get()), 2);
  box->setChildIndex(a.get(), 0);
  EXPECT_EQ(box->getChildAt(0), a);
  EXPECT_TRUE(stage->contains(a.get()));
  EXPECT_EQ(a->stage(), stage.get());

  // Moving a child to another container removes it from the first.
  auto other = std::make_shared<Sprite>();
  stage->addChild(other);
  other->addChild(a);
  EXPECT_EQ(box->numChildren(), 2);
  EXPECT_EQ(a->parent(), other.get());
  EXPECT_EQ(log.back(), "+a");

  box->addChild(box);  // refused, logged
  other->addChild(stage);
  EXPECT_EQ(stage->parent(), nullptr);

  log.clear();
  stage->removeChildren();
  EXPECT_EQ(stage->numChildren(), 0);
  // By now a sits in other, which isn't logged and stands after box on the stage, so its line
  // comes second.
  EXPECT_EQ(log, (std::vector<std::string>{"-box", "-a"}));
  EXPECT_EQ(a->stage(), nullptr);
}

TEST(DisplayList, BoundsScaleAndProperties) {
  auto parent = std::make_shared<Sprite>();
  auto q = quad(40, 20);
  parent->addChild(q);
  parent->setPosition(100, 50);
  q->setPosition(10, 5);
  q->setWidth(80);  // scale 2
  EXPECT_DOUBLE_EQ(q->scaleX(), 2.0);
  EXPECT_DOUBLE_EQ(q->width(), 80);
  // With no target the bounds are in the outermost space, so the parent's (100, 50) and the quad's
  // (10, 5) add up.
  Rectangle g = q->getBounds(nullptr);
  EXPECT_DOUBLE_EQ(g.x, 110);
  EXPECT_DOUBLE_EQ(g.y, 55);
  EXPECT_DOUBLE_EQ(g.width, 80);
  EXPECT_DOUBLE_EQ(g.height, 20);

  // The pivot is given in unscaled units. It is the quad's middle and lands on its position, so
  // the turned box is centred there: x = 10 - 20 / 2 = 0 and y = 5 - 80 / 2 = -35.
  q->setPivotX(20);
  q->setPivotY(10);
  q->setRotation(std::numbers::pi / 2);
  Rectangle r = q->bounds();  // 80x20 turned a quarter: 20 wide, 80 high, around (10, 5)
  EXPECT_NEAR(r.width, 20, 1e-9);
  EXPECT_NEAR(r.height, 80, 1e-9);
  EXPECT_NEAR(r.x, 0, 1e-9);
  EXPECT_NEAR(r.y, -35, 1e-9);
  Point p = q->localToGlobal({20, 10});
  EXPECT_NEAR(p.x, 110, 1e-9);
  EXPECT_NEAR(p.y, 55, 1e-9);
  Point back = q->globalToLocal(p);
  EXPECT_NEAR(back.x, 20, 1e-9);
  EXPECT_NEAR(back.y, 10, 1e-9);

  q->setRotation(3 * std::numbers::pi);  // kept in [-pi, pi]
  // A half turn either way is the same angle, so the sign is left open.
  EXPECT_NEAR(std::abs(q->rotation()), std::numbers::pi, 1e-9);

  // Named properties for tweens.
  EXPECT_TRUE(q->setProperty("alpha", 0.25));
  EXPECT_DOUBLE_EQ(q->getProperty("alpha"), 0.25);
  EXPECT_TRUE(q->setProperty("color", 0x123456));
  EXPECT_EQ(q->color(), 0x123456u);
  // A single channel replaces only its own byte: 0x34 becomes 0xFF, and red and blue stay.
  EXPECT_TRUE(q->setProperty("green", 255));
  EXPECT_EQ(q->color(), 0x12FF56u);
  EXPECT_DOUBLE_EQ(q->getProperty("blue"), 0x56);
  EXPECT_TRUE(q->setProperty("scale", 3));
  EXPECT_DOUBLE_EQ(q->scaleY(), 3);
  EXPECT_FALSE(q->setProperty("nonsense", 1));
  EXPECT_FALSE(parent->setProperty("color", 1));  // containers have no colour
}

TEST(Events, ListenersRemovedDuringDispatchAreNotCalled) {
  auto q = quad(1, 1);
  int selfCalls = 0, secondCalls = 0, addedCalls = 0;
  // Both ids are declared first because the first handler captures them by reference before they
  // have their values.
  ListenerId self = 0, second = 0;
  self = q->addEventListener("ping", [&](Event&) {
    ++selfCalls;
    q->removeEventListener(self);
    q->removeEventListener(second);  // not called in this dispatch either
    q->addEventListener("ping", [&](Event&) { ++addedCalls; });
  });
  second = q->addEventListener("ping", [&](Event&) { ++secondCalls; });
  q->dispatchEventWith("ping");
  // The first handler removed itself, so it adds no further listener; this dispatch calls only the
  // one it added.
  q->dispatchEventWith("ping");
  EXPECT_EQ(selfCalls, 1);
  EXPECT_EQ(secondCalls, 0);
  EXPECT_EQ(addedCalls, 1);  // added during the first dispatch, called from the second
  EXPECT_TRUE(q->hasEventListener("ping"));
  q->removeEventListeners("ping");
  EXPECT_FALSE(q->hasEventListener("ping"));
}

TEST(Events, BubblingStopsWhereAsked) {
  auto top = std::make_shared<Sprite>();
  auto mid = std::make_shared<Sprite>();
  auto leaf = quad(1, 1);
  top->addChild(mid);
  mid->addChild(leaf);
  std::vector<std::string> seen;
  leaf->addEventListener("x", [&](Event& e) {
    seen.push_back("leaf");
    EXPECT_EQ(e.target(), leaf.get());
  });
  mid->addEventListener("x", [&](Event& e) {
    seen.push_back("mid");
    EXPECT_EQ(e.currentTarget(), mid.get());
    // Stopping keeps the event from the parents but not from the other listeners of this object,
    // so mid2 still runs and top doesn't.
    e.stopPropagation();
  });
  mid->addEventListener("x", [&](Event&) { seen.push_back("mid2"); });
  top->addEventListener("x", [&](Event&) { seen.push_back("top"); });
  leaf->dispatchEventWith("x", true);
  EXPECT_EQ(seen, (std::vector<std::string>{"leaf", "mid", "mid2"}));
  seen.clear();
  leaf->dispatchEventWith("x", false);
  EXPECT_EQ(seen, (std::vector<std::string>{"leaf"}));
}

// A handler that removes its own parent and drops the last outside reference to the subtree:
// the dispatch goes on safely and the subtree dies once it is over.
TEST(Events, HandlerDestroyingItsSubtreeDuringDispatch) {
  auto stage = std::make_shared<Stage>(100, 100);
  auto parent = std::make_shared<Sprite>();
  auto child = quad(10, 10);
  parent->addChild(child);
  stage->addChild(parent);
  std::weak_ptr<DisplayObject> weakParent = parent, weakChild = child;
  int parentCalls = 0, stageCalls = 0, removedFromStage = 0;
  child->addEventListener(EventType::RemovedFromStage, [&](Event&) { ++removedFromStage; });
  // raw is used after its own listener has been removed, so the dispatch must keep the running
  // handler alive until it returns.
  child->addEventListener("boom", [&, raw = child.get()](Event&) {
    raw->removeEventListeners("boom");  // this very listener included
    raw->parent()->removeFromParent();
  });
  parent->addEventListener("boom", [&](Event& e) {
    ++parentCalls;
    EXPECT_EQ(e.target(), weakChild.lock().get());
  });
  // The stage is no longer an ancestor when the event gets here, yet it is called once: the path
  // upward is settled before a handler changes the tree.
  stage->addEventListener("boom", [&](Event&) { ++stageCalls; });
  parent.reset();
  auto keep = std::move(child);
  keep->dispatchEventWith("boom", true);
  keep.reset();
  EXPECT_TRUE(weakParent.expired());
  EXPECT_TRUE(weakChild.expired());
  EXPECT_EQ(parentCalls, 1);
  EXPECT_EQ(stageCalls, 1);
  EXPECT_EQ(removedFromStage, 1);
  EXPECT_EQ(stage->numChildren(), 0);
}

class EnterFrame : public enginetest::EngineFixture {};

// Every object on the stage gets "enterFrame" in display order; one removed by an earlier
// handler in the same frame is skipped, and a handler may remove itself.
TEST_F(EnterFrame, DisplayOrderAndRemovalDuringTheBroadcast) {
  auto a = std::make_shared<Sprite>();
  auto a1 = quad(1, 1);
  auto b = quad(1, 1);
  a->addChild(a1);
  stage().addChild(a);
  stage().addChild(b);
  std::vector<std::string> order;
  a->addEventListener(EventType::EnterFrame, [&](Event& e) {
    order.push_back("a");
    EXPECT_DOUBLE_EQ(static_cast<EnterFrameEvent&>(e).passedTime(), 0.5);
  });
  a1->addEventListener(EventType::EnterFrame, [&](Event&) {
    order.push_back("a1");
    // b comes after a1 in this frame, so removing it now keeps its handler from running. The
    // test's own pointers keep both objects alive after removal.
    b->removeFromParent();
    a1->removeFromParent();
  });
  b->addEventListener(EventType::EnterFrame, [&](Event&) { order.push_back("b"); });
  engine->advanceFrame(0.5);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "a1"}));
  order.clear();
  engine->advanceFrame(0.5);
  // Both quads have left the stage, so the second frame reaches only a.
  EXPECT_EQ(order, (std::vector<std::string>{"a"}));
}
