#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/DisplayObject.h"

namespace engine {

// A display object with children, drawn in order (the last child on top). Owns its children.
// Children may be added and removed from inside any event handler.
class DisplayObjectContainer : public DisplayObject {
 public:
  DisplayObjectContainer() = default;
  ~DisplayObjectContainer() override;

  // Adding a child that already has a parent moves it; adding an existing child again raises it
  // to the top. An object cannot be added to itself or to one of its descendants (logged).
  std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child);
  // index is clamped to 0..numChildren().
  std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child, int index);
  // The removed child, or null when it was not a child.
  std::shared_ptr<DisplayObject> removeChild(const DisplayObject* child);
  std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<DisplayObject>& child) {
    return removeChild(child.get());
  }
  std::shared_ptr<DisplayObject> removeChildAt(int index);
  // Removes children from beginIndex to endIndex inclusive (-1: to the last).
  void removeChildren(int beginIndex = 0, int endIndex = -1);

  // A negative index counts from the end; null when out of range.
  std::shared_ptr<DisplayObject> getChildAt(int index) const;
  std::shared_ptr<DisplayObject> getChildByName(std::string_view name) const;
  int getChildIndex(const DisplayObject* child) const;  // -1 when not a child
  int numChildren() const { return static_cast<int>(children_.size()); }
  // True for the container itself and every descendant.
  bool contains(const DisplayObject* object) const;
  const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

  void setChildIndex(const DisplayObject* child, int index);
  void swapChildren(const DisplayObject* a, const DisplayObject* b);
  void swapChildrenAt(int a, int b);
  void raiseToTop(const DisplayObject* child);
  void sortChildren(const std::function<bool(const DisplayObject&, const DisplayObject&)>& less);

  // Dispatches a (non-bubbling) event to this container and every descendant, parents first.
  void broadcastEvent(Event& event);
  void broadcastEventWith(std::string type);

  Rectangle getBounds(const DisplayObject* targetSpace) const override;
  DisplayObject* hitTest(Point local) override;
  void render(RenderSupport& support) override;
  bool isContainer() const override { return true; }

  // Every object of the subtree (this container first), in display order.
  void collectSubtree(std::vector<std::shared_ptr<DisplayObject>>& out);

 private:
  std::vector<std::shared_ptr<DisplayObject>> children_;
};

// A plain container.
class Sprite : public DisplayObjectContainer {};

}  // namespace engine
