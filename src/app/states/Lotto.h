#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "Objects/AnimalCatalogue.h"
#include "Objects/Wobble.h"
#include "engine/Geometry.h"
#include "interfaces/Screen.h"
#include "interfaces/ScreenHooks.h"

namespace engine {
class Image;
class Quad;
class TextureAtlas;
class TouchEvent;
}  // namespace engine

// State 40: the animal lotto. A category's animals make a board on the right; a shuffled stack
// of the same animals waits on the left, its top card wiggling. A card dragged onto its own
// picture snaps there and makes its sound; anywhere else it goes back to the stack.
class Lotto : public Screen, public Resumable {
 public:
  static const std::array<std::uint32_t, 11> colorOptions;

  explicit Lotto(Game& game);
  void update() override;
  void destroy() override;
  void resumeAfterInter() override { comeBackFromInter(); }
  void comeBackFromInter();

  CategoryDraw categories;
  int whichAtlas = -1;
  std::vector<std::shared_ptr<engine::Image>> animals;
  std::vector<std::shared_ptr<engine::Image>> animalsToPut;
  int theTopAnimalNow = -1;
  bool allowTouch = false;
  double saveMeTheY = 0;
  // Where the dragged card's own picture lies.
  std::optional<engine::Point> target;
  bool shake = false;
  Wobble wobble;
  double imageMaxW = 0, imageMaxWNow = 0;
  double startY = 0, screenW = 0, screenH = 0, startX = 0;
  std::shared_ptr<engine::Quad> quBack;
  std::shared_ptr<engine::TextureAtlas> ta;
  // The card being dragged and the finger that holds it.
  std::shared_ptr<engine::Image> dragged;
  int dragTouch = -1;
  std::set<const engine::Image*> placed;

 private:
  void setUpLevel();
  void layOut();
  void cardTouched(const std::shared_ptr<engine::Image>& card, engine::TouchEvent& event);
  void place(const std::shared_ptr<engine::Image>& card);
  void backToStack(const std::shared_ptr<engine::Image>& card);
  bool firstLevel_ = true;
};
