#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace engine {

class DisplayObject;

// The event types the engine itself dispatches.
namespace EventType {
inline constexpr const char* Added = "added";                        // bubbles
inline constexpr const char* Removed = "removed";                    // bubbles
inline constexpr const char* AddedToStage = "addedToStage";          // to the subtree joining the stage
inline constexpr const char* RemovedFromStage = "removedFromStage";  // to the subtree leaving it
inline constexpr const char* EnterFrame = "enterFrame";              // every object on the stage, each frame
inline constexpr const char* Touch = "touch";                        // TouchEvent, bubbles
inline constexpr const char* Triggered = "triggered";                // Button, bubbles
inline constexpr const char* Complete = "complete";                  // MovieClip, ParticleSystem
}  // namespace EventType

using ListenerId = std::uint64_t;

class Event {
 public:
  explicit Event(std::string type, bool bubbles = false) : type_(std::move(type)), bubbles_(bubbles) {}
  virtual ~Event() = default;

  const std::string& type() const { return type_; }
  bool bubbles() const { return bubbles_; }
  // Valid for the duration of the dispatch (the dispatcher holds them).
  DisplayObject* target() const { return target_; }
  DisplayObject* currentTarget() const { return currentTarget_; }

  // No further objects on the bubble chain receive the event; the current one finishes.
  void stopPropagation() { stopsPropagation_ = true; }
  // Not even the remaining listeners of the current object.
  void stopImmediatePropagation() {
    stopsPropagation_ = true;
    stopsImmediatePropagation_ = true;
  }
  bool isPropagationStopped() const { return stopsPropagation_; }

 private:
  friend class DisplayObject;
  std::string type_;
  bool bubbles_;
  DisplayObject* target_ = nullptr;
  DisplayObject* currentTarget_ = nullptr;
  bool stopsPropagation_ = false;
  bool stopsImmediatePropagation_ = false;
};

class EnterFrameEvent : public Event {
 public:
  explicit EnterFrameEvent(double passedTime) : Event(EventType::EnterFrame, false), passedTime_(passedTime) {}
  double passedTime() const { return passedTime_; }

 private:
  double passedTime_;
};

using EventListener = std::function<void(Event&)>;

}  // namespace engine
