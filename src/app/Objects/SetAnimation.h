#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Objects/OwnLoaders.h"
#include "engine/DisplayObjectContainer.h"
#include "platform/Lifetime.h"

namespace engine {
class Image;
class TextureAtlas;
}  // namespace engine
class Game;
class rabbit_animation;

// What the progress strip reads and calls of the game it serves.
class SetAnimationGame {
 public:
  virtual ~SetAnimationGame() = default;
  // The game's countLevelSuccess.
  virtual int& stripCount() = 0;
  // The game's tap lock (allowClick).
  virtual void setAllowClick(bool open) = 0;
  // The game's level back to where a round starts (only the counting game has one).
  virtual void resetLevel() {}
  virtual void comeBackFromMovie() = 0;
  virtual void FinishMovie() = 0;
};

// The band at the top of the counting and spelling games: an animal walks toward a carrot, one
// step per counted answer; the tenth (the monkey's ninth) brings it there and plays a finale.
// Each strip draws an animal other than the one of the strip before it, in either game.
class SetAnimation : public engine::Sprite {
 public:
  static constexpr int kMouse = 0, kRabbit = 1, kBear = 2, kMonkey = 3;
  // The animal's files under "GeneralAssets/animation/", by `which`.
  static const char* filesOf(int which);
  // round(3r), drawn again while it equals the last animal.
  static int drawAnimal(int last);

  SetAnimation(Game& game, SetAnimationGame& play, int width, int height, std::string typeOfGame);
  ~SetAnimation() override;

  // Releases the pictures, the animal and the atlas and leaves the display; drops a load under
  // way and every pending hand-over to the game.
  void destroy();
  // The end of the finale: the strip back at its start, the round handed back to the game on a
  // later turn (the game replaces this strip there).
  void startOver();
  // Steps that end with the game's count at this value start the finale.
  int finaleAt() const { return which == kMonkey ? 9 : 10; }
  // One step of the animal (rabbit_anim's Run_movie), also before the animal has arrived.
  void Run_movie();
  // Hands a step back to the game on the next turn, as a finished one would (no animal yet).
  void stepWithoutAnimal();
  // A step has ended: the taps open, then the next question or the finale.
  void stepEnded();
  bool spelling() const { return typeOfGame != "Count"; }

  Game& game;
  SetAnimationGame& play;
  std::string typeOfGame;
  int which = 0;
  int W = 0, H = 0;
  std::shared_ptr<engine::TextureAtlas> atlas;
  std::vector<std::shared_ptr<engine::Image>> backgrounds;
  std::shared_ptr<engine::Image> carrot;
  std::shared_ptr<rabbit_animation> rabbit_anim;

 private:
  void filesArrived(std::shared_ptr<engine::TextureAtlas> loaded);
  void addPicture(const std::string& name, double x, double y, double w, double h);
  void later(std::function<void()> fn);

  OwnAtlasLoader loader_;
  platform::LifeToken life_;
};
