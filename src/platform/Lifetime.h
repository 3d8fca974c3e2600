#pragma once
#include <memory>
#include <utility>

namespace platform {

// A screen (or any object that registers callbacks) owns one LifeToken and registers only
// callbacks made by bind(). Once the token ends (end() or destruction) those callbacks do
// nothing, so a load, timer, tween or sound that completes after its screen is gone is harmless.
class LifeToken {
 public:
  LifeToken() : alive_(std::make_shared<char>(1)) {}
  ~LifeToken() = default;
  LifeToken(const LifeToken&) = delete;
  LifeToken& operator=(const LifeToken&) = delete;

  void end() { alive_.reset(); }
  bool alive() const { return alive_ != nullptr; }

  // A weak view, for code that wants to test the token itself.
  std::weak_ptr<char> watch() const { return alive_; }

  template <class F>
  auto bind(F f) const {
    return [w = std::weak_ptr<char>(alive_), f = std::move(f)](auto&&... args) mutable {
      if (!w.expired()) f(std::forward<decltype(args)>(args)...);
    };
  }

 private:
  std::shared_ptr<char> alive_;
};

}  // namespace platform
