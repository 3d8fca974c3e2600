#pragma once
#include <memory>
#include <vector>

#include "Objects/OwnLoaders.h"
#include "engine/DisplayObjectContainer.h"
#include "engine/Event.h"
#include "platform/Lifetime.h"

namespace engine {
class Image;
class MovieClip;
class TextureAtlas;
class TouchEvent;
}  // namespace engine
class Game;
class FlyingLetters;

// The flying letters' playing piece and reward: the octopus that follows the child's finger, a
// background picture, and the 16 tiles that cover it. Catches fade the tile in progress and
// send tiles off; when the sixteenth has flown off the tiles fly home and a new picture comes.
class Octopus : public engine::Sprite {
 public:
  static constexpr int kTiles = 16;
  static constexpr int kBackgrounds = 5;
  static constexpr double kFlightSeconds = 4;
  // The animation's height as a fraction of the stage height, and its width to height.
  static constexpr double kHeight = 0.25;
  static constexpr double kAspect = 1.062;

  Octopus(Game& game, FlyingLetters& screen);
  ~Octopus() override;

  // A counted catch: the tile in progress (picked when there is none) loses a quarter of alpha.
  void alphaPart();
  // The tile last in progress flies off the stage.
  void removePart();
  // The screen is leaving: the touch handler goes, the pictures are let go, nothing acts later.
  void release();

  // Tiles removed in this level, and whether the tiles are flying home.
  int removed() const { return totalCount; }
  bool returning() const { return homeFlights_ > 0; }

  std::shared_ptr<engine::MovieClip> movie;
  double halfWidth, halfHeight;
  std::shared_ptr<engine::Image> back;
  std::shared_ptr<engine::TextureAtlas> taO, octopusAtlas;
  std::vector<std::shared_ptr<engine::Image>> puzzleImages;
  std::vector<int> picked;
  int inProgress = -1;
  int totalCount = 0;
  // The background picture shown, 1 to 5; 0 before the first.
  int backNumber = 0;
  int tileWidth = 0, tileHeight = 0;

 private:
  void loadBackground();
  void backgroundArrived(std::shared_ptr<engine::Texture> texture, int number);
  void tilesArrived(std::shared_ptr<engine::TextureAtlas> atlas);
  void octopusArrived(std::shared_ptr<engine::TextureAtlas> atlas);
  void drag(const engine::TouchEvent& event);
  void levelEnd();
  void tileHome();

  Game& game_;
  FlyingLetters& screen_;
  OwnPictureLoader backLoader_;
  OwnAtlasLoader tileLoader_, octopusLoader_;
  std::weak_ptr<engine::DisplayObject> stage_;
  engine::ListenerId touchListener_ = 0;
  int lastInProgress_ = -1;
  int homeFlights_ = 0;
  platform::LifeToken life_;
};
