#pragma once
#include <chrono>
#include <cstdint>

namespace platform {

// Milliseconds since the app started. Headless runs and tests use SteppedClock, so a run
// is deterministic and frame counts map exactly onto time.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double nowMs() const = 0;
};

class SystemClock final : public Clock {
 public:
  SystemClock() : start_(std::chrono::steady_clock::now()) {}
  double nowMs() const override {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

class SteppedClock final : public Clock {
 public:
  double nowMs() const override { return now_; }
  void step(double ms) { now_ += ms; }
  void set(double ms) { now_ = ms; }

 private:
  double now_ = 0;
};

}  // namespace platform
