/*
 * Deals animals onto sixteen cells that are created once and reused. A cell's name is its state:
 * "empty" marks it free, and an animal's name marks it taken and lets cellsNamed() count it.
 * putAnimals() does not clear old animals, so cleanBig() has to run between two deals.
 */
#include "Objects/counting/CountingBigPicture.h"

#include <cmath>

#include "MainP/General.h"
#include "Objects/AtlasPicture.h"
#include "Objects/Calculate_proportion.h"
#include "engine/Image.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "platform/Random.h"
#include "states/Count.h"

namespace {
double random01() { return platform::Random::shared().next(); }
}  // namespace

CountingBigPicture::CountingBigPicture(Count& count, int side)
    : c(static_cast<int>(std::round(side / 4.0))), count_(count) {
  setTouchable(false);
  for (int k = 0; k < 16; ++k) {
    auto cell = std::make_shared<engine::Image>(General::emptyTexture());
    cell->setTouchable(false);
    bpPictures.push_back(cell);
    addChild(cell);
  }
  cleanBig();
}

void CountingBigPicture::cleanBig() {
  const auto empty = General::emptyTexture();
  for (std::size_t k = 0; k < bpPictures.size(); ++k) {
    auto& cell = *bpPictures[k];
    cell.setTexture(empty);
    cell.setName("empty");
    cell.setAlpha(0);
    cell.setWidth(c);
    cell.setHeight(c);
    // Cells run row by row: k = 6 gives column 2, row 1.
    cell.setPosition(static_cast<double>(k % 4) * c, static_cast<double>(k / 4) * c);
  }
  left = right = 0;
}

// Fits the picture to the animal's own proportions inside the cell, so cleanBig() has to restore
// the full cell size later.
void CountingBigPicture::place(std::size_t cell, int animal) {
  const auto index = static_cast<std::size_t>(animal);
  const std::string name = Count::animalsArray[index];
  auto& picture = *bpPictures[cell];
  picture.setTexture(atlasPicture(count_.ta.get(), name, "counting"));
  picture.setName(name);
  picture.setAlpha(1);
  Calculate_proportion proportion;
  const auto size = proportion.calcProportion(c, c, Count::animalsProportion[index]);
  const auto xy = proportion.calcXY(static_cast<double>(cell % 4) * c, static_cast<double>(cell / 4) * c, c, c,
                                    size[0], size[1]);
  picture.setWidth(size[0]);
  picture.setHeight(size[1]);
  picture.setPosition(xy[0], xy[1]);
}

// Draws again until it hits a free cell, so at least one must be left or the loop does not end.
void CountingBigPicture::placeRandomly(int animal) {
  for (;;) {
    // Cells 0 and 15 are drawn half as often as the others.
    const auto cell = static_cast<std::size_t>(std::round(random01() * 15));
    if (bpPictures[cell]->name() == "empty") {
      place(cell, animal);
      return;
    }
  }
}

// L = 4 gives 4 left animals, 2, 3, 5 or 6 right ones and 2 others. The total is at most L + (L +
// 2) + (L - 2) = 3L, so up to L = 5 everything fits in the 16 cells.
void CountingBigPicture::putAnimals(int L) {
  left = L;
  for (int i = 0; i < L; ++i) placeRandomly(count_.animalleft);
  const int d = static_cast<int>(std::round(random01())) + 1;
  right = std::round(random01()) == 0 ? L - d : L + d;
  for (int i = 0; i < right; ++i) placeRandomly(count_.animalRight);
  count_.whichAnimalLeft();
  int fillers = 0;
  for (std::size_t k = 0; k < bpPictures.size() && fillers < L - 2; ++k) {
    if (bpPictures[k]->name() != "empty") continue;
    place(k, count_.animalLeft[static_cast<std::size_t>(std::round(random01() * 3))]);
    ++fillers;
  }
}

int CountingBigPicture::cellsNamed(const std::string& name) const {
  int n = 0;
  for (const auto& cell : bpPictures) n += cell->name() == name;
  return n;
}

// The cells are made in the constructor alone, so no board can be dealt after this.
void CountingBigPicture::release() {
  for (auto& cell : bpPictures) cell->removeFromParent();
  bpPictures.clear();
  removeFromParent();
}
