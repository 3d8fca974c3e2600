/*
 * Implements the node every displayed thing derives from: its place in the parent's space, bounds,
 * properties by name, listeners and filter. Setters that change a value invalidate the cached
 * matrix and report the change up the parent chain, so the stage learns that it must redraw. The
 * matrix is rebuilt only when next asked for, and bounds, hit tests and coordinate conversion
 * build on it or on the local bounds. Events climb the same parent chain, calling listeners from
 * the target outwards.
 */
#include "engine/DisplayObject.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

#include "engine/DisplayObjectContainer.h"
#include "engine/Filters.h"
#include "engine/RenderSupport.h"
#include "engine/Stage.h"

namespace engine {

namespace {

// One counter serves all objects, so an id given out by one object does not match a listener on
// another.
std::atomic<ListenerId> nextListenerId{1};

// Brings an angle into -pi..pi. fmod keeps the sign and leaves less than one full turn, so a
// single correction is enough: 3*pi/2 becomes -pi/2.
double normalizeAngle(double a) {
  constexpr double pi = std::numbers::pi;
  if (a >= -pi && a <= pi) return a;
  a = std::fmod(a, 2 * pi);
  if (a < -pi) a += 2 * pi;
  if (a > pi) a -= 2 * pi;
  return a;
}

// Replaces one 8-bit channel and keeps the others. The value is rounded and clamped first, so it
// cannot spill into a neighbour: 0x112233 with shift 8 and value 300 gives 0x11FF33.
std::uint32_t withChannel(std::uint32_t rgb, int shift, double value) {
  long c = std::lround(value);
  c = c < 0 ? 0 : (c > 255 ? 255 : c);
  return (rgb & ~(0xFFu << shift)) | (static_cast<std::uint32_t>(c) << shift);
}

}  // namespace

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

// An object outside a stage has nobody to report to, so the call then does nothing.
void DisplayObject::markDirty() {
  if (dirty_) return;
  if (Stage* s = stage()) s->noteDirty(*this);
}

// The change is reported from the parent upwards: the object's own contentVersion_ stays, because
// its content in local coordinates is the same as before.
void DisplayObject::transformChanged() {
  matrixDirty_ = true;
  markDirty();
  if (parent_)
    parent_->contentChanged();
  else if (isStage_)
    stageRedraw_ = true;
}

// Adds up the reach of the filters on this object and on its ancestors, since each one widens the
// result of those below. Spreads of 4 here and 10 on the parent give 14; a negative spread adds
// nothing.
int DisplayObject::effectSpread() const {
  int spread = 0;
  for (const DisplayObject* o = this; o; o = o->parent_)
    if (o->filter_) spread += std::max(0, o->filter_->spread());
  return spread;
}

// Raises the version of this object and of every ancestor, then flags the stage if the chain ends
// at one.
void DisplayObject::contentChanged() {
  DisplayObject* o = this;
  for (;;) {
    ++o->contentVersion_;
    // A filter's effect is made from everything under it: the stage redraws the changed
    // object's place widened by the effect's reach, or all of an effect that cannot follow it.
    if (o->filter_ && o->filter_->spread() < 0) o->markDirty();
    if (!o->parent_) break;
    o = o->parent_;
  }
  if (o->isStage_) o->stageRedraw_ = true;
}

void DisplayObject::setRequiresRedraw() {
  markDirty();
  contentChanged();
}

// Setting an equal value returns early, so repeated assignments cause no redraw.
#define NITZI_SETTER(fn, member)     \
  void DisplayObject::fn(double v) { \
    if (member == v) return;         \
    member = v;                      \
    transformChanged();              \
  }
NITZI_SETTER(setX, x_)
NITZI_SETTER(setY, y_)
NITZI_SETTER(setPivotX, pivotX_)
NITZI_SETTER(setPivotY, pivotY_)
NITZI_SETTER(setScaleX, scaleX_)
NITZI_SETTER(setScaleY, scaleY_)
#undef NITZI_SETTER

void DisplayObject::setPosition(double x, double y) {
  setX(x);
  setY(y);
}

// Measures in the object's own space, so scale and rotation do not matter. x and y stay, so the
// object's centre moves to where the old pivot was.
void DisplayObject::alignPivotToCenter() {
  Rectangle b = getBounds(this);
  setPivotX(b.x + b.width / 2);
  setPivotY(b.y + b.height / 2);
}

void DisplayObject::setScale(double v) {
  setScaleX(v);
  setScaleY(v);
}

void DisplayObject::setRotation(double radians) {
  // Normalised before the comparison, so the stored value can differ from the one passed in.
  radians = normalizeAngle(radians);
  if (rotation_ == radians) return;
  rotation_ = radians;
  transformChanged();
}

void DisplayObject::setAlpha(double v) {
  v = v < 0 ? 0 : (v > 1 ? 1 : v);
  if (alpha_ == v) return;
  alpha_ = v;
  // The matrix does not depend on alpha; this call is for the redraw and the parents' versions.
  transformChanged();
}

void DisplayObject::setVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  transformChanged();
}

void DisplayObject::setBlendMode(BlendMode m) {
  if (blendMode_ == m) return;
  blendMode_ = m;
  setRequiresRedraw();
}

// Without a parent the target is null, which means the root's outer space, so the object's own
// scale still counts.
double DisplayObject::width() const { return getBounds(parent_).width; }
double DisplayObject::height() const { return getBounds(parent_).height; }

void DisplayObject::setWidth(double v) {
  // Measure at scale 1, then scale to the wanted size (zero-sized objects cannot be scaled).
  double saved = scaleX_;
  // Written directly, not through the setter, so the trial scale is not reported as a change. The
  // matrix must be invalidated by hand both here and after restoring, or a stale one would be
  // used.
  scaleX_ = 1;
  matrixDirty_ = true;
  double actual = width();
  scaleX_ = saved;
  matrixDirty_ = true;
  // An object 50 wide at scale 1 gets scaleX 2 for a width of 100. A mirrored object loses its
  // negative scale when given a positive width.
  if (actual != 0) setScaleX(v / actual);
}

void DisplayObject::setHeight(double v) {
  double saved = scaleY_;
  scaleY_ = 1;
  matrixDirty_ = true;
  double actual = height();
  scaleY_ = saved;
  matrixDirty_ = true;
  if (actual != 0) setScaleY(v / actual);
}

Rectangle DisplayObject::bounds() const { return getBounds(parent_); }

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
  return transformBounds(getTransformationMatrix(targetSpace), localBounds());
}

// Scales and rotates around the pivot, then moves the pivot to (x, y). With x 100, pivotX 10 and
// scaleX 2 the offset is 80, so local 10 lands on 10 * 2 + 80 = 100.
const Matrix& DisplayObject::transformationMatrix() const {
  if (matrixDirty_) {
    matrixDirty_ = false;
    if (rotation_ == 0) {
      matrix_ = {scaleX_, 0, 0, scaleY_, x_ - pivotX_ * scaleX_, y_ - pivotY_ * scaleY_};
    } else {
      double cs = std::cos(rotation_), sn = std::sin(rotation_);
      double a = scaleX_ * cs, b = scaleX_ * sn, c = -scaleY_ * sn, d = scaleY_ * cs;
      matrix_ = {a, b, c, d, x_ - pivotX_ * a - pivotY_ * c, y_ - pivotX_ * b - pivotY_ * d};
    }
  }
  return matrix_;
}

// Maps local points into targetSpace; null stands for the space outside the root, with the root's
// own matrix applied.
Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
  if (targetSpace == this) return Matrix::identity();
  if (targetSpace == parent_ && parent_) return transformationMatrix();
  // Local -> root, then (if needed) root -> target.
  Matrix toRoot = transformationMatrix();
  // Each parent is multiplied on the left, so the child's transform applies first.
  for (const DisplayObject* p = parent_; p; p = p->parent_) toRoot = p->transformationMatrix() * toRoot;
  if (!targetSpace) return toRoot;
  Matrix targetToRoot = targetSpace->transformationMatrix();
  for (const DisplayObject* p = targetSpace->parent_; p; p = p->parent_)
    targetToRoot = p->transformationMatrix() * targetToRoot;
  return targetToRoot.inverted() * toRoot;
}

Point DisplayObject::localToGlobal(Point local) const { return getTransformationMatrix(nullptr).transform(local); }

Point DisplayObject::globalToLocal(Point global) const {
  return getTransformationMatrix(nullptr).inverted().transform(global);
}

DisplayObject* DisplayObject::hitTest(Point local) {
  if (!visible_ || !touchable_) return nullptr;
  return localBounds().contains(local) ? this : nullptr;
}

Stage* DisplayObject::stage() const {
  const DisplayObject* r = root();
  // The flag makes the static_cast valid; any other root yields null.
  return r->isStage_ ? static_cast<Stage*>(const_cast<DisplayObject*>(r)) : nullptr;
}

DisplayObject* DisplayObject::root() const {
  const DisplayObject* o = this;
  while (o->parent_) o = o->parent_;
  return const_cast<DisplayObject*>(o);
}

void DisplayObject::removeFromParent() {
  if (parent_) parent_->removeChild(this);
}

double DisplayObject::getProperty(std::string_view n) const {
  if (n == "x") return x_;
  if (n == "y") return y_;
  if (n == "width") return width();
  if (n == "height") return height();
  // "scale" reads the horizontal scale only, while setProperty writes both.
  if (n == "scaleX" || n == "scale") return scaleX_;
  if (n == "scaleY") return scaleY_;
  if (n == "rotation") return rotation_;
  if (n == "alpha") return alpha_;
  if (n == "pivotX") return pivotX_;
  if (n == "pivotY") return pivotY_;
  std::uint32_t rgb = 0;
  if (colorValue(rgb)) {
    if (n == "color") return static_cast<double>(rgb & 0xFFFFFF);
    if (n == "red") return static_cast<double>((rgb >> 16) & 0xFF);
    if (n == "green") return static_cast<double>((rgb >> 8) & 0xFF);
    if (n == "blue") return static_cast<double>(rgb & 0xFF);
  }
  // Unknown names and colour names on an object without a colour also read as 0, so 0 does not
  // prove that the property exists.
  return 0;
}

bool DisplayObject::setProperty(std::string_view n, double v) {
  if (n == "x")
    setX(v);
  else if (n == "y")
    setY(v);
  else if (n == "width")
    setWidth(v);
  else if (n == "height")
    setHeight(v);
  else if (n == "scaleX")
    setScaleX(v);
  else if (n == "scaleY")
    setScaleY(v);
  else if (n == "scale")
    setScale(v);
  else if (n == "rotation")
    setRotation(v);
  else if (n == "alpha")
    setAlpha(v);
  else if (n == "pivotX")
    setPivotX(v);
  else if (n == "pivotY")
    setPivotY(v);
  else {
    std::uint32_t rgb = 0;
    // Reached by every name not matched above, so an object without a colour rejects them all.
    if (!colorValue(rgb)) return false;
    if (n == "color") {
      long c = std::lround(v);
      c = c < 0 ? 0 : (c > 0xFFFFFF ? 0xFFFFFF : c);
      return setColorValue(static_cast<std::uint32_t>(c));
    }
    if (n == "red") return setColorValue(withChannel(rgb, 16, v));
    if (n == "green") return setColorValue(withChannel(rgb, 8, v));
    if (n == "blue") return setColorValue(withChannel(rgb, 0, v));
    return false;
  }
  return true;
}

ListenerId DisplayObject::addEventListener(std::string type, EventListener listener) {
  ListenerId id = nextListenerId.fetch_add(1);
  // An empty listener still uses up an id, but nothing is stored, so removing it later returns
  // false.
  if (!listener) return id;
  listeners_.push_back(std::make_shared<Listener>(Listener{id, std::move(type), std::move(listener)}));
  return id;
}

bool DisplayObject::removeEventListener(ListenerId id) {
  for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
    if ((*it)->id == id) {
      (*it)->removed = true;
      // Erasing alone would not stop a dispatch under way, which works on its own copies; the
      // removed flag does.
      listeners_.erase(it);
      return true;
    }
  }
  return false;
}

void DisplayObject::removeEventListeners(std::string_view type) {
  std::vector<std::shared_ptr<Listener>> kept;
  for (auto& l : listeners_) {
    // An empty type matches every listener.
    if (type.empty() || l->type == type)
      l->removed = true;
    else
      kept.push_back(l);
  }
  // Release the handlers after the list is consistent: a handler's destructor may touch us.
  std::swap(listeners_, kept);
}

bool DisplayObject::hasEventListener(std::string_view type) const {
  for (const auto& l : listeners_)
    if (l->type == type) return true;
  return false;
}

void DisplayObject::invokeListeners(Event& event) {
  event.currentTarget_ = this;
  // The class's own handling runs before the listeners, and also when there are none.
  handleEvent(event);
  if (listeners_.empty() || event.stopsImmediatePropagation_) return;
  // Copies, so handlers may add or remove listeners (or drop this object's last owner).
  std::vector<std::shared_ptr<Listener>> matching;
  for (const auto& l : listeners_)
    if (l->type == event.type()) matching.push_back(l);
  for (const auto& l : matching) {
    if (event.stopsImmediatePropagation_) break;
    if (l->removed) continue;
    l->fn(event);
  }
}

void DisplayObject::dispatchEvent(Event& event) {
  // Saved and restored so that a handler may dispatch the same event again from another object.
  DisplayObject* previousTarget = event.target_;
  DisplayObject* previousCurrent = event.currentTarget_;
  event.target_ = this;
  event.stopsPropagation_ = false;
  event.stopsImmediatePropagation_ = false;
  if (!event.bubbles()) {
    std::shared_ptr<DisplayObject> hold = weak_from_this().lock();
    invokeListeners(event);
  } else {
    // The whole path is fixed and kept alive before the first handler runs, so a handler may
    // reparent or drop objects on it.
    std::vector<std::shared_ptr<DisplayObject>> hold;
    std::vector<DisplayObject*> chain;
    for (DisplayObject* o = this; o; o = o->parent_) {
      chain.push_back(o);
      hold.push_back(o->weak_from_this().lock());
    }
    for (DisplayObject* o : chain) {
      if (event.stopsPropagation_) break;
      o->invokeListeners(event);
    }
  }
  event.target_ = previousTarget;
  event.currentTarget_ = previousCurrent;
}

// Walks the chain whatever the event's bubbling setting. Sharing visited between calls lets
// targets with common ancestors notify each ancestor once: for two children of one container, the
// container is called for the first only.
void DisplayObject::dispatchOnChain(Event& event, DisplayObject& target,
                                    std::unordered_set<const DisplayObject*>& visited) {
  std::vector<std::shared_ptr<DisplayObject>> hold;
  std::vector<DisplayObject*> chain;
  for (DisplayObject* o = &target; o; o = o->parent_) {
    chain.push_back(o);
    hold.push_back(o->weak_from_this().lock());
  }
  DisplayObject* previousTarget = event.target_;
  event.target_ = &target;
  event.stopsPropagation_ = false;
  event.stopsImmediatePropagation_ = false;
  for (DisplayObject* o : chain) {
    if (event.stopsPropagation_) break;
    // Marked only when reached, so objects beyond a stop can still be called for a later target.
    if (!visited.insert(o).second) continue;
    o->invokeListeners(event);
  }
  event.target_ = previousTarget;
  event.currentTarget_ = nullptr;
}

void DisplayObject::dispatchEventWith(std::string type, bool bubbles) {
  Event e(std::move(type), bubbles);
  dispatchEvent(e);
}

void DisplayObject::setFilter(std::shared_ptr<FragmentFilter> filter) {
  if (filter_ == filter) return;
  if (filter_) filter_->detach(this);
  filter_ = std::move(filter);
  // The cached result came from the previous filter.
  filterCache_.reset();
  // The filter gets a weak reference, which is empty unless a shared_ptr already owns this object.
  if (filter_) filter_->attach(weak_from_this());
  setRequiresRedraw();
}

void DisplayObject::render(RenderSupport&) {}

}  // namespace engine
