/*
 * Keeps the ordered child list of a display-list node and moves objects in and out of it while
 * event handlers run. Adding and removing funnel into addChildAt and removeChildAt, which keep
 * parent_, children_ and onStage_ in step and report the affected area for redrawing. A dispatch
 * can call back into the same container, so both look at parent_ again after sending their first
 * event and send stage events over a snapshot from collectSubtree. The order of children_ is the
 * drawing order, and hitTest walks it backwards so that the topmost object wins.
 */
#include "engine/DisplayObjectContainer.h"

#include <algorithm>

#include "engine/RenderSupport.h"
#include "engine/Stage.h"
#include "platform/Log.h"

namespace engine {

DisplayObjectContainer::~DisplayObjectContainer() {
  // Children that others still hold become roots; no events are sent from a destructor.
  for (auto& c : children_) {
    c->parent_ = nullptr;
    std::vector<DisplayObject*> stack{c.get()};
    while (!stack.empty()) {
      DisplayObject* o = stack.back();
      stack.pop_back();
      // Cleared down the whole subtree, since addChildAt skips flagged objects and a survivor
      // added to a stage later would otherwise miss its AddedToStage event.
      o->onStage_ = false;
      if (o->isContainer())
        for (auto& g : static_cast<DisplayObjectContainer*>(o)->children_) stack.push_back(g.get());
    }
  }
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
  return addChildAt(std::move(child), numChildren());
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
  if (!child) return nullptr;
  // contains() climbs the parent links from this container, so it finds the child among our
  // ancestors; linking it would close a cycle of parents and of owning pointers.
  if (child.get() == this ||
      (child->isContainer() && static_cast<DisplayObjectContainer*>(child.get())->contains(this))) {
    platform::logLine("engine: an object cannot be added to itself or to one of its descendants");
    return child;
  }
  // A child already here is only reordered, without events. addChild passes numChildren(), which
  // the min turns into the last index.
  if (child->parent_ == this) {
    setChildIndex(child.get(), std::min(index, numChildren() - 1));
    return child;
  }
  if (child->parent_) child->removeFromParent();
  if (child->parent_) return child;  // a removal handler put it somewhere else
  // Clamped only now, because handlers run by the removal above may have changed the number of
  // children.
  index = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + index, child);
  child->parent_ = this;
  child->matrixDirty_ = true;
  // The area drawn under a former parent no longer counts, so markDirty starts from an empty old
  // area.
  child->drawn_ = {};
  child->markDirty();
  contentChanged();

  child->dispatchEventWith(EventType::Added, true);
  // An Added handler may have taken the child away again or moved this container off the stage.
  if (child->parent_ == this && stage()) {
    std::vector<std::shared_ptr<DisplayObject>> subtree;
    if (child->isContainer())
      static_cast<DisplayObjectContainer*>(child.get())->collectSubtree(subtree);
    else
      subtree.push_back(child);
    Event e(EventType::AddedToStage, false);
    for (auto& o : subtree) {
      // Skips objects that a nested add has already notified and those that an earlier handler
      // took off the stage. The flag is set before the dispatch so that a re-entrant add cannot
      // deliver the event twice.
      if (o->onStage_ || !o->stage()) continue;
      o->onStage_ = true;
      o->dispatchEvent(e);
    }
  }
  return child;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const DisplayObject* child) {
  int i = getChildIndex(child);
  return i < 0 ? nullptr : removeChildAt(i);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
  if (index < 0 || index >= numChildren()) return nullptr;
  // This shared pointer keeps the child alive through the handlers and after the list lets go of
  // it.
  std::shared_ptr<DisplayObject> child = children_[static_cast<size_t>(index)];
  // Listeners still see the child in place (and on the stage) while they run.
  child->dispatchEventWith(EventType::Removed, true);
  if (child->parent_ == this && child->onStage_) {
    std::vector<std::shared_ptr<DisplayObject>> subtree;
    if (child->isContainer())
      static_cast<DisplayObjectContainer*>(child.get())->collectSubtree(subtree);
    else
      subtree.push_back(child);
    Event e(EventType::RemovedFromStage, false);
    for (auto& o : subtree) {
      if (!o->onStage_) continue;
      o->onStage_ = false;
      o->dispatchEvent(e);
    }
  }
  // Handlers may have removed or moved the child themselves; then the unlinking is already done
  // and must not be repeated.
  if (child->parent_ == this) {
    // Must come before drawn_ is cleared, as it is the only record of the pixels to repaint; the
    // inflation covers what filters here and above spread beyond them.
    if (Stage* s = stage()) s->noteDamage(child->drawn_.inflated(effectSpread()));
    child->drawn_ = {};
    // Searched again because handlers may have shifted the child away from index.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
    child->matrixDirty_ = true;
    // Objects still flagged (a handler re-added and removed them) leave the stage quietly now.
    if (child->onStage_) {
      std::vector<std::shared_ptr<DisplayObject>> subtree;
      if (child->isContainer())
        static_cast<DisplayObjectContainer*>(child.get())->collectSubtree(subtree);
      else
        subtree.push_back(child);
      for (auto& o : subtree) o->onStage_ = false;
    }
    contentChanged();
  }
  return child;
}

void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex) {
  if (endIndex < 0 || endIndex >= numChildren()) endIndex = numChildren() - 1;
  beginIndex = std::max(beginIndex, 0);
  // Later children slide down, so the same index is removed repeatedly: 1 to 3 of five children
  // removes index 1 three times. The count is fixed beforehand, so a handler that adds children
  // back cannot keep the loop running.
  for (int n = endIndex - beginIndex + 1; n > 0 && beginIndex < numChildren(); --n) removeChildAt(beginIndex);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
  int n = numChildren();
  // With three children, -1 becomes 2, while -4 becomes -1 and gives null.
  if (index < 0) index += n;
  if (index < 0 || index >= n) return nullptr;
  return children_[static_cast<size_t>(index)];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name() == name) return c;
  return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
  if (!child || child->parent_ != this) return -1;
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
  for (const DisplayObject* o = object; o; o = o->parent_)
    if (o == this) return true;
  return false;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
  int old = getChildIndex(child);
  if (old < 0) return;
  // The index is the final position, counted after the child is taken out: moving A to 2 in A, B,
  // C gives B, C, A.
  index = std::clamp(index, 0, numChildren() - 1);
  if (old == index) return;
  auto c = children_[static_cast<size_t>(old)];
  children_.erase(children_.begin() + old);
  children_.insert(children_.begin() + index, std::move(c));
  // Only the moved child's area shows the new order.
  children_[static_cast<size_t>(index)]->markDirty();
  contentChanged();
}

void DisplayObjectContainer::swapChildren(const DisplayObject* a, const DisplayObject* b) {
  // An object that is not a child yields -1, which swapChildrenAt ignores.
  swapChildrenAt(getChildIndex(a), getChildIndex(b));
}

void DisplayObjectContainer::swapChildrenAt(int a, int b) {
  int n = numChildren();
  if (a < 0 || b < 0 || a >= n || b >= n || a == b) return;
  std::swap(children_[static_cast<size_t>(a)], children_[static_cast<size_t>(b)]);
  children_[static_cast<size_t>(a)]->markDirty();
  children_[static_cast<size_t>(b)]->markDirty();
  contentChanged();
}

void DisplayObjectContainer::raiseToTop(const DisplayObject* child) { setChildIndex(child, numChildren() - 1); }

void DisplayObjectContainer::sortChildren(const std::function<bool(const DisplayObject&, const DisplayObject&)>& less) {
  // Stable, so children that compare equal keep their drawing order.
  std::stable_sort(
      children_.begin(), children_.end(),
      [&](const std::shared_ptr<DisplayObject>& a, const std::shared_ptr<DisplayObject>& b) { return less(*a, *b); });
  setRequiresRedraw();
}

void DisplayObjectContainer::collectSubtree(std::vector<std::shared_ptr<DisplayObject>>& out) {
  // The lock gives null when no shared pointer owns this container; it is then left out, but its
  // children are still listed.
  if (auto self = weak_from_this().lock()) out.push_back(std::move(self));
  for (const auto& c : children_) {
    if (c->isContainer())
      static_cast<DisplayObjectContainer*>(c.get())->collectSubtree(out);
    else
      out.push_back(c);
  }
}

void DisplayObjectContainer::broadcastEvent(Event& event) {
  std::vector<std::shared_ptr<DisplayObject>> subtree;
  // Handlers may change the tree freely, and an object removed by an earlier handler still
  // receives the event.
  collectSubtree(subtree);
  for (auto& o : subtree) o->dispatchEvent(event);
}

void DisplayObjectContainer::broadcastEventWith(std::string type) {
  Event e(std::move(type), false);
  broadcastEvent(e);
}

Rectangle DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) const {
  if (children_.empty()) {
    // An empty container reports a zero-sized rectangle at its own origin, mapped into the target
    // space.
    Point p = getTransformationMatrix(targetSpace).transform(0, 0);
    return {p.x, p.y, 0, 0};
  }
  Rectangle r = children_[0]->getBounds(targetSpace);
  for (size_t i = 1; i < children_.size(); ++i) r = r.united(children_[i]->getBounds(targetSpace));
  return r;
}

DisplayObject* DisplayObjectContainer::hitTest(Point local) {
  if (!visible() || !touchable()) return nullptr;
  for (size_t i = children_.size(); i-- > 0;) {
    DisplayObject& c = *children_[i];
    if (!c.visible() || !c.touchable()) continue;
    // Inverting the child's local-to-parent matrix takes the point into the child's space: for a
    // child moved only to x = 10, x = 15 becomes 5.
    Point p = c.transformationMatrix().inverted().transform(local);
    if (DisplayObject* hit = c.hitTest(p)) return hit;
  }
  // The container itself is never the hit, so a point between its children falls through to
  // whatever lies beneath.
  return nullptr;
}

void DisplayObjectContainer::render(RenderSupport& support) {
  for (size_t i = 0; i < children_.size(); ++i) support.renderObject(*children_[i]);
}

}  // namespace engine
