#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/Event.h"
#include "engine/Geometry.h"
#include "engine/Renderer.h"

namespace engine {

class DisplayObjectContainer;
class FragmentFilter;
class RenderSupport;
class Stage;
struct FilterCache;
struct FilterCacheDeleter {
  void operator()(FilterCache* cache) const;
};

// The base of everything on the display list. Always held by std::shared_ptr (make_shared);
// a container owns its children, the parent link is non-owning.
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  DisplayObject();
  virtual ~DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  // --- transform (rotation in radians, kept in [-pi, pi]) ---
  double x() const { return x_; }
  double y() const { return y_; }
  double pivotX() const { return pivotX_; }
  double pivotY() const { return pivotY_; }
  double scaleX() const { return scaleX_; }
  double scaleY() const { return scaleY_; }
  double rotation() const { return rotation_; }
  void setX(double v);
  void setY(double v);
  void setPosition(double x, double y);
  void setPivotX(double v);
  void setPivotY(double v);
  // Puts the pivot in the middle of the object's own bounds.
  void alignPivotToCenter();
  void setScaleX(double v);
  void setScaleY(double v);
  void setScale(double v);
  void setRotation(double radians);

  double alpha() const { return alpha_; }
  void setAlpha(double v);  // clamped to 0..1
  bool visible() const { return visible_; }
  void setVisible(bool v);
  // Untouchable objects (and all children of an untouchable container) are skipped by hit tests.
  bool touchable() const { return touchable_; }
  void setTouchable(bool v) { touchable_ = v; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  BlendMode blendMode() const { return blendMode_; }
  void setBlendMode(BlendMode m);

  // Width and height of the bounds in the parent's space (scale included); the setters change
  // the scale (TextField overrides them to change its box).
  virtual double width() const;
  virtual double height() const;
  virtual void setWidth(double v);
  virtual void setHeight(double v);

  // Bounds in the parent's coordinates.
  Rectangle bounds() const;
  // Bounds in targetSpace's coordinates; nullptr means the root's (the stage's) coordinates.
  virtual Rectangle getBounds(const DisplayObject* targetSpace) const;
  // Local -> parent.
  const Matrix& transformationMatrix() const;
  // Local -> targetSpace (nullptr: the root's coordinates).
  Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
  Point localToGlobal(Point local) const;
  Point globalToLocal(Point global) const;
  // The object hit at a point in local coordinates (a child for containers), or nullptr.
  // Invisible and untouchable objects are never hit.
  virtual DisplayObject* hitTest(Point local);

  DisplayObjectContainer* parent() const { return parent_; }
  // The stage this object is on, or nullptr.
  Stage* stage() const;
  DisplayObject* root() const;
  void removeFromParent();
  virtual bool isContainer() const { return false; }

  // Named numeric properties for tweens: "x", "y", "width", "height", "scaleX", "scaleY",
  // "scale", "rotation", "alpha", "pivotX", "pivotY", and on coloured objects "color"
  // (0xRRGGBB) and its channels "red", "green", "blue" (0..255).
  // Unknown names read 0 and are not set (false).
  virtual double getProperty(std::string_view name) const;
  virtual bool setProperty(std::string_view name, double value);

  // --- events ---
  // A listener removed during a dispatch is not called afterwards; one added during a dispatch
  // is first called by the next dispatch.
  ListenerId addEventListener(std::string type, EventListener listener);
  bool removeEventListener(ListenerId id);
  // An empty type removes every listener.
  void removeEventListeners(std::string_view type = {});
  bool hasEventListener(std::string_view type) const;
  // The target and (for bubbling events) its ancestors are kept alive during the dispatch, so
  // handlers may remove or drop any of them.
  void dispatchEvent(Event& event);
  void dispatchEventWith(std::string type, bool bubbles = false);
  // Dispatches a bubbling event from target up, skipping objects already in visited (one touch
  // event reaches each object once even when several of its touches share ancestors).
  static void dispatchOnChain(Event& event, DisplayObject& target, std::unordered_set<const DisplayObject*>& visited);

  // --- filters ---
  void setFilter(std::shared_ptr<FragmentFilter> filter);
  const std::shared_ptr<FragmentFilter>& filter() const { return filter_; }

  // --- drawing ---
  // Draws the object in the space given by support.matrix(); the default draws nothing.
  virtual void render(RenderSupport& support);
  // Marks the object's content as changed, so the stage redraws the area it covers (call it from
  // subclasses and animated objects whenever what they draw changes).
  void setRequiresRedraw();
  // The target pixels the object (with its children) covered when the stage was last drawn.
  const PixelRect& drawnArea() const { return drawn_; }

 protected:
  // The object's own rectangle in local coordinates (leaves); used by getBounds and hitTest.
  virtual Rectangle localBounds() const { return {}; }
  // Called for every event that reaches this object, before its listeners (used by Button).
  virtual void handleEvent(Event&) {}
  // Reads and writes "color" for coloured objects.
  virtual bool colorValue(std::uint32_t& /*rgb*/) const { return false; }
  virtual bool setColorValue(std::uint32_t /*rgb*/) { return false; }
  // The object's placement changed (not what it draws).
  void transformChanged();
  // What a container draws changed without the container itself changing (a child added,
  // removed or moved): filtered ancestors redraw their effect, the stage redraws.
  void contentChanged();

  bool isStage_ = false;
  bool stageRedraw_ = false;  // only used on a stage

 private:
  friend class DisplayObjectContainer;
  friend class FragmentFilter;
  friend class RenderSupport;
  friend class Stage;
  // Asks the stage to redraw what the object covered before and what it covers now.
  void markDirty();
  // How far a change of this object's pixels reaches through the filters' effects on it and on
  // its ancestors, in target pixels.
  int effectSpread() const;
  struct Listener {
    ListenerId id;
    std::string type;
    EventListener fn;
    bool removed = false;
  };
  void invokeListeners(Event& event);

  double x_ = 0, y_ = 0, pivotX_ = 0, pivotY_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
  bool visible_ = true;
  bool touchable_ = true;
  bool onStage_ = false;  // addedToStage delivered, removedFromStage not yet
  BlendMode blendMode_ = BlendMode::Auto;
  std::string name_;
  DisplayObjectContainer* parent_ = nullptr;
  mutable Matrix matrix_;
  mutable bool matrixDirty_ = false;
  std::vector<std::shared_ptr<Listener>> listeners_;
  std::shared_ptr<FragmentFilter> filter_;
  std::unique_ptr<FilterCache, FilterCacheDeleter> filterCache_;
  std::uint64_t contentVersion_ = 1;
  PixelRect drawn_;
  bool dirty_ = false;  // listed with the stage for the next drawn frame
};

}  // namespace engine
