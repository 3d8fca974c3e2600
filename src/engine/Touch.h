#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "engine/DisplayObject.h"
#include "engine/Event.h"
#include "engine/Geometry.h"

namespace engine {

class Stage;

enum class TouchPhase { Began, Moved, Stationary, Ended };

// One finger (or the mouse, id 0) as a touch event shows it.
class Touch {
 public:
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  double globalX = 0, globalY = 0;
  double previousGlobalX = 0, previousGlobalY = 0;
  double timestamp = 0;    // seconds of engine time
  bool cancelled = false;  // ended by the system, not by lifting the finger

  // The object the touch began on (it keeps it for its whole life); null once that object
  // has left the stage.
  DisplayObject* target() const { return target_.get(); }
  // The target or one of its ancestors is obj.
  bool isTouching(const DisplayObject* obj) const;

  // Positions in space's coordinates (nullptr: stage coordinates).
  Point getLocation(const DisplayObject* space = nullptr) const;
  Point getPreviousLocation(const DisplayObject* space = nullptr) const;
  Point getMovement(const DisplayObject* space = nullptr) const;

 private:
  friend class TouchProcessor;
  std::shared_ptr<DisplayObject> target_;
  std::vector<std::shared_ptr<DisplayObject>> chain_;  // target and its ancestors
};

// "touch" (bubbles): carries every current touch; handlers pick theirs with getTouch.
class TouchEvent : public Event {
 public:
  explicit TouchEvent(std::vector<Touch> touches) : Event(EventType::Touch, true), touches_(std::move(touches)) {}

  const std::vector<Touch>& touches() const { return touches_; }
  // The first touch on target (or inside it) in the given phase (any phase when omitted),
  // optionally with the given id; null when there is none.
  const Touch* getTouch(const DisplayObject* target, std::optional<TouchPhase> phase = std::nullopt, int id = -1) const;
  std::vector<const Touch*> getTouches(const DisplayObject* target,
                                       std::optional<TouchPhase> phase = std::nullopt) const;
  // Some touch is on target (or inside it).
  bool interactsWith(const DisplayObject* target) const { return getTouch(target) != nullptr; }

 private:
  std::vector<Touch> touches_;
};

// Turns queued pointer input into touches once per frame (Engine owns one).
class TouchProcessor {
 public:
  explicit TouchProcessor(Stage& stage) : stage_(stage) {}

  void pointerDown(int id, double x, double y) { queue_.push_back({id, Kind::Down, x, y}); }
  void pointerMove(int id, double x, double y) { queue_.push_back({id, Kind::Move, x, y}); }
  void pointerUp(int id, double x, double y) { queue_.push_back({id, Kind::Up, x, y}); }
  void pointerCancel(int id) { queue_.push_back({id, Kind::Cancel, 0, 0}); }

  // Applies the queued input (each touch changes at most once per round; several rounds run
  // when a touch changed more than once) and dispatches the touch events.
  void advance(double now);

  // Off by default: while one touch is down, other fingers are ignored.
  void setMultitouch(bool on) { multitouch_ = on; }
  bool multitouch() const { return multitouch_; }
  std::size_t numTouches() const { return touches_.size(); }

 private:
  enum class Kind { Down, Move, Up, Cancel };
  struct Queued {
    int id;
    Kind kind;
    double x, y;
  };
  struct State {
    int id;
    TouchPhase phase;
    double x, y, px, py;
    double time;
    bool cancelled = false;
    std::weak_ptr<DisplayObject> target;
  };
  // The touch moved to (x, y) in this frame.
  static void moveTo(State& s, double x, double y, double now) {
    s.px = s.x;
    s.py = s.y;
    s.x = x;
    s.y = y;
    s.phase = TouchPhase::Moved;
    s.time = now;
  }
  State* find(int id);
  void dispatch(const std::vector<int>& updated);

  Stage& stage_;
  std::deque<Queued> queue_;
  std::vector<State> touches_;
  std::vector<int> ignored_;
  bool multitouch_ = false;
  double now_ = 0;
};

}  // namespace engine
