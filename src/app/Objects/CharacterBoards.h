#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Lifetime.h"

namespace engine {
class Button;
class DisplayObjectContainer;
class Texture;
}  // namespace engine
class Game;

// Boards of character pictures drawn from a pool of 61, loaded one after another and laid on a
// jittered grid: each picture lies somewhere between the one before it in its row and the left
// edge of its own cell, so pictures of a row never overlap. A screen owns one and gives it its
// lifetime token.
class CharacterBoards {
 public:
  static constexpr int kCharacters = 61;
  static std::string path(int number) {
    return "GeneralAssets/findImagesCopy/characters/" + std::to_string(number) + ".png";
  }

  CharacterBoards(Game& game, const platform::LifeToken& life) : game_(game), life_(life) {}

  // Refills the pool below `threshold`, then draws `count` numbers out of it and one more that
  // stays in it; they become imagesToPlayWith.
  void draw(int threshold, int count);
  // Loads the drawn pictures in order; each arrival is stored `copies(i)` times (i in draw
  // order), and `done` runs after the last.
  void load(std::function<int(int)> copies, std::function<void()> done);

  // What a placing game decides for one cell.
  struct Cell {
    int row, column;
  };
  // Visits rows x columns cells of cellW x cellH from (x0, y0). `skip` gives, for a cell that
  // takes no picture, the p that the next picture of its row counts from x0. `shape` may
  // scale or turn a placed button and returns its right edge (the next picture's p before
  // cutting); without it the right edge is x + w. Buttons are made once and re-dressed.
  void place(engine::DisplayObjectContainer& parent, double x0, double y0, int rows, int columns, double cellW,
             double cellH, const std::function<std::optional<double>(Cell)>& skip,
             const std::function<double(engine::Button&, Cell, double x, double w, double h)>& shape,
             std::size_t firstButton = 0);
  void release();

  std::vector<int> options;
  std::vector<int> imagesToPlayWith;
  std::vector<std::shared_ptr<engine::Texture>> imagesTextures;
  std::vector<std::string> imagesNames;
  int counter = 0;
  std::vector<std::shared_ptr<engine::Button>> buttons;
  // Called with a button's name when it is triggered.
  std::function<void(engine::Button&)> onTap;

 private:
  void loadNext();

  Game& game_;
  const platform::LifeToken& life_;
  std::function<int(int)> copies_;
  std::function<void()> done_;
};
