#pragma once
#include <memory>
#include <vector>

#include "engine/DisplayObjectContainer.h"

namespace engine {
class Image;
}
class Count;

// The counting game's 4x4 board: copies of the two side animals and a few others between them.
class CountingBigPicture : public engine::Sprite {
 public:
  CountingBigPicture(Count& count, int side);

  // Deals a board with L copies of the left animal, L +- 1 or 2 of the right one and L - 2
  // others in the first free cells.
  void putAnimals(int L);
  // Every cell empty and hidden.
  void cleanBig();
  void release();

  int cellsNamed(const std::string& name) const;

  std::vector<std::shared_ptr<engine::Image>> bpPictures;
  int left = 0, right = 0;
  int c = 0;

 private:
  void place(std::size_t cell, int animal);
  void placeRandomly(int animal);
  Count& count_;
};
