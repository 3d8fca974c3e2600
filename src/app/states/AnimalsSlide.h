#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "Objects/AnimalCatalogue.h"
#include "Objects/Wobble.h"
#include "interfaces/Screen.h"

namespace engine {
class Button;
class Quad;
class TextureAtlas;
}  // namespace engine

// State 39: the animal picture book. One animal at a time, large, with its name spoken; the
// arrows step through all 48, category after category, round and round. An animal that has a
// voice wiggles until it is tapped.
class AnimalsSlide : public Screen {
 public:
  static const std::array<std::uint32_t, 10> colorOptions;

  explicit AnimalsSlide(Game& game);
  void update() override;
  void destroy() override;

  void stepLeft();
  void stepRight();
  void animalTapped();
  const std::string& animalNow() const { return AnimalCatalogue::animalsOf(whichAtlas)[static_cast<std::size_t>(whichAnimalNow)]; }

  int whichAtlas = 0;
  int whichAnimalNow = 0;
  double imageHW = 0;
  bool animalSoundExist = false;
  bool shake = false;
  Wobble wobble;
  // A category's atlas is on its way; the arrows only move the position meanwhile.
  bool atlasPending = false;
  // The category of the animal on show (a tap speaks for it even while the next one loads).
  int shownAtlas = 0;
  std::shared_ptr<engine::Button> animalButton, right, left;
  std::shared_ptr<engine::Quad> quBack;
  std::shared_ptr<engine::TextureAtlas> ta;

 private:
  void setUp();
  void loadCategory();
  void showAnimal();
  double centredX() const;
};
