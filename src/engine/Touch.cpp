/*
 * Turns queued pointer input into touch states and bubbling touch events. advance drains the queue
 * in rounds: it applies at most one change per touch, hit-tests the new touches, dispatches one
 * event for the round and then drops the ended touches. dispatch copies the states into Touch
 * objects that hold strong references to the target and its ancestors, so the event's queries work
 * on a fixed picture while handlers change the display tree. The states themselves hold their
 * targets only weakly.
 */
#include "engine/Touch.h"

#include <algorithm>
#include <unordered_set>

#include "engine/Stage.h"

namespace engine {

bool Touch::isTouching(const DisplayObject* obj) const {
  if (!obj || !target_) return false;
  // The chain was recorded when the event was built, so moving objects to other parents in a
  // handler does not change the answer.
  for (const auto& o : chain_)
    if (o.get() == obj) return true;
  return false;
}

Point Touch::getLocation(const DisplayObject* space) const {
  return space ? space->globalToLocal({globalX, globalY}) : Point{globalX, globalY};
}

Point Touch::getPreviousLocation(const DisplayObject* space) const {
  return space ? space->globalToLocal({previousGlobalX, previousGlobalY}) : Point{previousGlobalX, previousGlobalY};
}

Point Touch::getMovement(const DisplayObject* space) const {
  Point a = getLocation(space), b = getPreviousLocation(space);
  return {a.x - b.x, a.y - b.y};
}

const Touch* TouchEvent::getTouch(const DisplayObject* target, std::optional<TouchPhase> phase, int id) const {
  for (const Touch& t : touches_)
    if ((!phase || t.phase == *phase) && (id < 0 || t.id == id) && t.isTouching(target)) return &t;
  return nullptr;
}

std::vector<const Touch*> TouchEvent::getTouches(const DisplayObject* target, std::optional<TouchPhase> phase) const {
  std::vector<const Touch*> out;
  for (const Touch& t : touches_)
    if ((!phase || t.phase == *phase) && t.isTouching(target)) out.push_back(&t);
  return out;
}

TouchProcessor::State* TouchProcessor::find(int id) {
  for (State& s : touches_)
    if (s.id == id) return &s;
  return nullptr;
}

void TouchProcessor::advance(double now) {
  now_ = now;
  // Touches without new input are reported as Stationary in events caused by other touches.
  for (State& s : touches_)
    if (s.phase == TouchPhase::Began || s.phase == TouchPhase::Moved) s.phase = TouchPhase::Stationary;

  while (!queue_.empty()) {
    std::vector<int> updated;
    std::deque<Queued> later;
    while (!queue_.empty()) {
      Queued q = queue_.front();
      queue_.pop_front();
      // This touch already changed in this round, so its further input waits for the next one, in
      // order. A down, a move to another place and an up queued in one frame take three rounds and
      // are seen as Began, Moved and Ended.
      if (std::find(updated.begin(), updated.end(), q.id) != updated.end()) {
        later.push_back(q);
        continue;
      }
      auto ignoredIt = std::find(ignored_.begin(), ignored_.end(), q.id);
      State* s = find(q.id);
      switch (q.kind) {
        case Kind::Down:
          if (s) {  // a second down without an up: treat it as a move
            // Input that changes nothing leaves the id out of updated, so it causes no event and
            // the next input for the id can still be applied in this round.
            if (s->x == q.x && s->y == q.y) continue;
            moveTo(*s, q.x, q.y, now);
            break;
          }
          if (ignoredIt != ignored_.end()) ignored_.erase(ignoredIt);
          if (!multitouch_ && !touches_.empty()) {
            // The id is remembered so that the matching up or cancel is swallowed below; its moves
            // find no state and are dropped.
            ignored_.push_back(q.id);
            continue;
          }
          touches_.push_back({q.id, TouchPhase::Began, q.x, q.y, q.x, q.y, now});
          break;
        case Kind::Move:
          if (!s || s->phase == TouchPhase::Ended || (s->x == q.x && s->y == q.y)) continue;
          moveTo(*s, q.x, q.y, now);
          break;
        case Kind::Up:
        case Kind::Cancel:
          if (ignoredIt != ignored_.end()) {
            ignored_.erase(ignoredIt);
            continue;
          }
          if (!s) continue;
          // An up may carry a last change of position. A cancel is queued with 0, 0 as a filler,
          // so its coordinates must not be used.
          if (q.kind == Kind::Up && (s->x != q.x || s->y != q.y)) {
            s->px = s->x;
            s->py = s->y;
            s->x = q.x;
            s->y = q.y;
          }
          s->phase = TouchPhase::Ended;
          s->cancelled = q.kind == Kind::Cancel;
          s->time = now;
          break;
      }
      updated.push_back(q.id);
    }
    // Put back before dispatching, so that input queued by a handler lands behind the deferred
    // input and is processed in this same call.
    queue_ = std::move(later);

    for (int id : updated) {
      State* s = find(id);
      if (s && s->phase == TouchPhase::Began) {
        DisplayObject* hit = stage_.hitTest({s->x, s->y});
        s->target = hit ? hit->weak_from_this() : std::weak_ptr<DisplayObject>();
      }
    }
    dispatch(updated);
    // Ended touches stay until the event has gone out, since handlers must still see them.
    touches_.erase(
        std::remove_if(touches_.begin(), touches_.end(), [](const State& s) { return s.phase == TouchPhase::Ended; }),
        touches_.end());
  }
}

void TouchProcessor::dispatch(const std::vector<int>& updated) {
  if (updated.empty()) return;
  std::vector<Touch> snapshot;
  snapshot.reserve(touches_.size());
  for (State& s : touches_) {
    Touch t;
    t.id = s.id;
    t.phase = s.phase;
    t.globalX = s.x;
    t.globalY = s.y;
    t.previousGlobalX = s.px;
    t.previousGlobalY = s.py;
    t.timestamp = s.time;
    t.cancelled = s.cancelled;
    t.target_ = s.target.lock();
    // A touch whose object left the stage is dropped for it for good.
    if (t.target_ && t.target_->stage() != &stage_) {
      t.target_.reset();
      s.target.reset();
    }
    for (DisplayObject* o = t.target_.get(); o; o = o->parent()) t.chain_.push_back(o->weak_from_this().lock());
    snapshot.push_back(std::move(t));
  }
  TouchEvent event(std::move(snapshot));
  std::unordered_set<const DisplayObject*> visited;
  for (int id : updated) {
    const Touch* touch = nullptr;
    for (const Touch& t : event.touches())
      if (t.id == id) touch = &t;
    if (!touch || !touch->target_) continue;
    DisplayObject* target = touch->target_.get();
    // A handler run for an earlier touch of this event may have taken the target off the stage, so
    // this is checked again. The state is looked up by id because the event holds only copies.
    if (target->stage() != &stage_) {
      if (State* s = find(id)) s->target.reset();
      continue;
    }
    DisplayObject::dispatchOnChain(event, *target, visited);
  }
}

}  // namespace engine
