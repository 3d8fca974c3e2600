#pragma once
#include <memory>

#include "engine/DisplayObjectContainer.h"
#include "platform/Lifetime.h"

namespace engine {
class MovieClip;
class TextureAtlas;
}  // namespace engine
class SetAnimation;

// The strip's walking animal, whatever animal it shows: a step animation ("j" frames) and a
// finale ("e" frames), both at 10 frames a second and not looping.
class rabbit_animation : public engine::Sprite {
 public:
  static constexpr double kFps = 10;
  // The finale is replayed this many times after its first play (not for the monkey).
  static constexpr int kFinaleReplays = 6;

  rabbit_animation(SetAnimation& strip, const engine::TextureAtlas& atlas, double width, double height);
  ~rabbit_animation() override;

  void Run_movie();
  // Stops both animations, takes them off the shared clock and leaves the display.
  void release();
  // True when the atlas held both animations.
  bool ready() const { return movie && movie2; }
  // Where the animal stands at the start of a round.
  double startX() const;

  std::shared_ptr<engine::MovieClip> movie, movie2;
  int replays = 0;
  bool inFinale = false;

 private:
  void stepFinished();
  void startFinale();
  void finaleFinished();

  SetAnimation& strip_;
  double width_, height_;
  platform::LifeToken life_;
};
