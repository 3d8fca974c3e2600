#pragma once
#include <cstdint>
#include <random>

namespace platform {

// Every random draw of the app comes from this one generator, so `--seed N` replays a run.
class Random {
 public:
  static Random& shared();
  void seed(std::uint64_t s) { engine_.seed(s); }
  // Uniform in [0, 1).
  double next() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }
  std::mt19937_64& engine() { return engine_; }

 private:
  std::mt19937_64 engine_{std::random_device{}()};
};

inline Random& Random::shared() {
  static Random r;
  return r;
}

}  // namespace platform
