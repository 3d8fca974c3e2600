#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "platform/Clock.h"

namespace platform {

// One-shot timers on the app's clock. Due timers fire from advance(), which the frame loop
// calls once per frame on the main thread, in the order of their due time (then of creation).
class Timers {
 public:
  using Id = std::uint64_t;
  explicit Timers(const Clock& clock) : clock_(clock) {}

  Id after(double ms, std::function<void()> fn);
  bool cancel(Id id);
  void cancelAll();
  void advance();
  std::size_t pending() const { return timers_.size(); }

 private:
  const Clock& clock_;
  Id next_ = 1;
  // Keyed by (due time, id): iteration order is firing order.
  std::map<std::pair<double, Id>, std::function<void()>> timers_;
};

}  // namespace platform
