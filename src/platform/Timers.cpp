#include "platform/Timers.h"

namespace platform {

Timers::Id Timers::after(double ms, std::function<void()> fn) {
  Id id = next_++;
  timers_.emplace(std::make_pair(clock_.nowMs() + (ms > 0 ? ms : 0), id), std::move(fn));
  return id;
}

bool Timers::cancel(Id id) {
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->first.second == id) {
      timers_.erase(it);
      return true;
    }
  }
  return false;
}

void Timers::cancelAll() { timers_.clear(); }

void Timers::advance() {
  const double now = clock_.nowMs();
  // A fired timer may add or cancel others: take one at a time from the front.
  while (!timers_.empty() && timers_.begin()->first.first <= now) {
    auto fn = std::move(timers_.begin()->second);
    timers_.erase(timers_.begin());
    if (fn) fn();
  }
}

}  // namespace platform
