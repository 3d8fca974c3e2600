/*
 * Picks character numbers, loads their pictures one by one and scatters them over a grid of
 * buttons. The calls go in the order draw, load, place, with place waiting for load's done
 * function. load fills imagesTextures and imagesNames in parallel, and place empties them again as
 * it uses the entries. The buttons outlive a board and are dressed anew for the next one, until
 * release.
 */
#include "Objects/CharacterBoards.h"

#include <cmath>

#include "MainP/Game.h"
#include "Objects/Utils.h"
#include "engine/Button.h"
#include "engine/DisplayObjectContainer.h"
#include "engine/Texture.h"
#include "platform/Random.h"

namespace {
double random01() { return platform::Random::shared().next(); }
}  // namespace

void CharacterBoards::draw(int threshold, int count) {
  if (static_cast<int>(options.size()) < threshold) {
    // What is left is dropped before the refill, so no number stands in the pool twice.
    options.clear();
    for (int n = 1; n <= kCharacters; ++n) options.push_back(n);
  }
  imagesToPlayWith = game_.utils->GiveMeXCellsFromTheArray(options, count);
  if (!options.empty()) {
    // This extra number differs from those just drawn, which have left the pool, but a later board
    // may draw it again. The min below covers an index equal to the size.
    auto index = static_cast<std::size_t>(random01() * static_cast<double>(options.size()));
    imagesToPlayWith.push_back(options[std::min(index, options.size() - 1)]);
  }
}

void CharacterBoards::load(std::function<int(int)> copies, std::function<void()> done) {
  copies_ = std::move(copies);
  done_ = std::move(done);
  counter = 0;
  imagesTextures.clear();
  imagesNames.clear();
  loadNext();
}

// Each arrival starts the next load, so the pictures are stored in draw order however long one
// takes. An empty draw goes straight to done_.
void CharacterBoards::loadNext() {
  if (counter >= static_cast<int>(imagesToPlayWith.size())) {
    if (done_) done_();
    return;
  }
  const int number = imagesToPlayWith[static_cast<std::size_t>(counter)];
  game_.utils->loadImage(path(number), life_.bind([this, number](std::shared_ptr<engine::Texture> texture) {
    // Asked before counter moves on, so copies_ gets the index of the picture that has just
    // arrived.
    const int n = copies_ ? copies_(counter) : 1;
    for (int i = 0; i < n; ++i) {
      imagesTextures.push_back(texture);
      imagesNames.push_back(std::to_string(number));
    }
    ++counter;
    loadNext();
  }));
}

void CharacterBoards::place(engine::DisplayObjectContainer& parent, double x0, double y0, int rows, int columns,
                            double cellW, double cellH, const std::function<std::optional<double>(Cell)>& skip,
                            const std::function<double(engine::Button&, Cell, double, double, double)>& shape,
                            std::size_t firstButton) {
  std::size_t next = firstButton;
  for (int r = 0; r < rows; ++r) {
    // p is the right edge of the previous picture in this row, counted from x0.
    double p = 0;
    for (int c = 0; c < columns; ++c) {
      if (skip) {
        if (auto from = skip({r, c})) {
          p = std::floor(*from);
          continue;
        }
      }
      // When the pictures run out the board ends here, even in the middle of a row.
      if (imagesTextures.empty()) return;
      auto index = static_cast<std::size_t>(random01() * static_cast<double>(imagesTextures.size()));
      index = std::min(index, imagesTextures.size() - 1);
      auto texture = imagesTextures[index];
      const std::string name = imagesNames[index];
      // Both lists lose the same index, which keeps names and textures paired and uses each stored
      // copy once.
      imagesTextures.erase(imagesTextures.begin() + static_cast<std::ptrdiff_t>(index));
      imagesNames.erase(imagesNames.begin() + static_cast<std::ptrdiff_t>(index));

      const auto size = game_.utils->calcProportion(cellW, cellH, texture->width() / texture->height());
      const double w = size[0], h = size[1];
      // The first picture of a row moves within its own cell. With cells 100 wide, column 2, p =
      // 150 and a draw of 0.5, x is x0 + 150 + (200 - 150) * 0.5 = x0 + 175.
      const double x = c == 0 ? x0 + (cellW - w) * random01() : x0 + p + (c * cellW - p) * random01();
      const double y = y0 + r * cellH;
      if (next >= buttons.size()) {
        auto button = std::make_shared<engine::Button>(texture);
        // The listener holds a plain pointer, since a shared one would make the button keep itself
        // alive.
        button->addEventListener(engine::EventType::Triggered, life_.bind([this, b = button.get()](engine::Event&) {
          if (onTap) onTap(*b);
        }));
        buttons.push_back(button);
      }
      auto& button = buttons[next++];
      // A re-dressed button lets go of the previous board's picture here.
      button->setUpState(texture);
      // shape may have turned or scaled this button on an earlier board, so both are undone before
      // the new size is set.
      button->setRotation(0);
      button->setScale(1);
      button->setVisible(true);
      button->setName(name);
      button->setWidth(w);
      button->setHeight(h);
      button->setPosition(x, y);
      if (!button->parent()) parent.addChild(button);
      const double right = shape ? shape(*button, {r, c}, x, w, h) : x + w;
      p = std::floor(right - x0);
    }
  }
}

// The numbers in options stay, so a later draw goes on with the same pool.
void CharacterBoards::release() {
  for (auto& b : buttons) {
    b->removeEventListeners();
    b->removeFromParent();
  }
  buttons.clear();
  imagesTextures.clear();
  imagesNames.clear();
}
