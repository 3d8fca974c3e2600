#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "interfaces/Screen.h"

namespace engine {
class Button;
class Image;
class Quad;
class TextureAtlas;
}  // namespace engine

// State 10: 23 matrix puzzles in a fixed order. A tapped choice jumps into the empty cell; the
// right one brings the next puzzle, with a level break after puzzles 4, 8, 12, 16 and 20.
class Matrix : public Screen {
 public:
  static constexpr int kPuzzles = 23;
  // The letter of the right choice of puzzles 1 to 23.
  static constexpr const char* answers = "cdacbfdbecdfaaccbdbacbb";
  static constexpr const char* chars = "abcdef";

  explicit Matrix(Game& game);
  void destroy() override;

  void checkAnswer(int index);
  // Whether a puzzle number (after the rise) is one that follows a level break.
  static bool afterLevelBreak(int puzzle) { return puzzle == 5 || puzzle == 9 || puzzle == 13 || puzzle == 17 || puzzle == 21; }

  int counterMatrix = 1;
  int howManyOptions = 0;
  bool allowTouch = false;
  std::vector<std::shared_ptr<engine::Button>> options;
  std::array<std::shared_ptr<engine::Image>, 6> places{};
  std::shared_ptr<engine::Image> picture;
  std::shared_ptr<engine::Quad> panel;
  std::shared_ptr<engine::TextureAtlas> puzzleAtlas, placesAtlas;

  // Layout, from the stage size.
  double pictureW() const;
  double pictureH() const;
  double pictureX() const;
  double pictureY() const;
  double choiceW() const;
  double choiceH() const;
  // Where choice i of a row of n stands.
  double choiceX(int i, int n) const;
  double choiceY() const;

 private:
  void setUp();
  void placesArrived(std::shared_ptr<engine::TextureAtlas> atlas);
  void loadPuzzle();
  void puzzleArrived(std::shared_ptr<engine::TextureAtlas> atlas);

  double tappedX_ = 0, tappedY_ = 0;
};
