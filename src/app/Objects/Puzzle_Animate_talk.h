#pragma once
#include <memory>
#include <string>

#include "Objects/OwnLoaders.h"
#include "engine/DisplayObjectContainer.h"
#include "platform/Lifetime.h"

namespace engine {
class MovieClip;
class TextureAtlas;
}  // namespace engine
class Play;

// The animal that talks over a finished quiz picture: a looping mouth animation, invisible
// until Run_movie, with the picture's own background behind it.
class Puzzle_Animate_talk : public engine::Sprite {
 public:
  // Where an animal sits on its picture, in cells of the puzzle.
  struct Place {
    const char* files;  // "GeneralAssets/animation/<name>" without extension
    int cellsWide, cellsHigh, cellX, cellY;
  };
  // The animal of a picture, or null for a picture without one.
  static const Place* placeFor(double puzzleNumber);

  explicit Puzzle_Animate_talk(Play& play);
  ~Puzzle_Animate_talk() override;

  void Run_movie();
  // Stops the movie, takes it off the shared clock, lets the atlas go and leaves the display;
  // a load still under way is dropped.
  void release();
  bool ready() const { return movie != nullptr; }

  std::shared_ptr<engine::MovieClip> movie;
  std::shared_ptr<engine::TextureAtlas> atlas;
  Play& play;
  const Place* place = nullptr;

 private:
  void filesArrived(std::shared_ptr<engine::TextureAtlas> loaded);
  OwnAtlasLoader loader_;
  platform::LifeToken life_;
};
