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
class Play;
class Build_Puzzle;

// The atlas of the current quiz picture, "GeneralAssets/Puzzles/Puzzle<N>" with the pieces
// "1" to "16", loaded with loaders of its own for the puzzle that asked.
class Puzzle {
 public:
  static std::shared_ptr<engine::TextureAtlas> ta_Puzzle;
  // Calls startPuzzle (st "startPuzzle") or afterCollapse of bp once the atlas is ready, unless
  // bp has been released by then.
  static void init(double puzzleNumber, Build_Puzzle& bp, const std::string& st);
  static int count() { return loader_.count(); }
  static double puzzleNumber;
  static std::string st;

 private:
  static OwnAtlasLoader loader_;
};

// The quiz's picture puzzle: 16 pieces wait invisible above the area; each right answer sends
// one home, where it fades in.
class Build_Puzzle : public engine::Sprite {
 public:
  static constexpr int kPieces = 16;

  Build_Puzzle(Play& play, int widt, int heigh, double puzzleNumber);
  ~Build_Puzzle() override;

  void startPuzzle();
  void movePartToItsPlace();
  void collapsePuzzle();
  void afterCollapse();
  // The quiz is leaving: nothing loaded or tweened for this puzzle acts any more.
  void release();

  bool piecesReady() const { return static_cast<int>(puzzleImages.size()) == kPieces; }
  int piecesSent() const;
  std::weak_ptr<char> lifeWatch() const { return life_.watch(); }

  int wid, hei;
  int PartWidth = 0, partHeight = 0;
  std::vector<std::shared_ptr<engine::Image>> puzzleImages;
  std::vector<std::string> setImages;
  std::vector<double> rightImagesPlaceX, rightImagesPlaceY;
  // A piece counts as placed from the moment it is sent, so every right answer places one piece
  // even when answers come faster than the flights.
  std::vector<bool> sent;
  // Right answers that came before the pieces existed; their pieces leave once the pieces are built.
  int owed = 0;
  Play& play;

 private:
  void waitAbove(engine::Image& piece);
  void sendHome(std::size_t i);
  platform::LifeToken life_;
};
