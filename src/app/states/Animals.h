#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Objects/AnimalCatalogue.h"
#include "interfaces/Screen.h"
#include "interfaces/ScreenHooks.h"

namespace engine {
class Button;
class Quad;
class TextureAtlas;
}  // namespace engine

// State 37: the animal quiz. A category's animals stand in two rows; a spoken instruction names
// one; a tap on it sends it flying off with its voice, and praise leads to the next, until the
// board is empty and the next category follows.
class Animals : public Screen, public Resumable {
 public:
  static const std::array<const char*, 8> instructions;
  static const std::array<std::uint32_t, 6> colorOptions;
  // Frames between reminders while the asked animal is not found.
  static constexpr int kReminderFrames = 300;

  explicit Animals(Game& game);
  void update() override;
  void destroy() override;
  void resumeAfterInter() override { comeBackFromInter(); }
  void comeBackFromInter();

  CategoryDraw categories;
  int whichAtlas = -1;
  std::vector<std::shared_ptr<engine::Button>> animals;
  int whichAnimalNow = -1;
  // Frames since the instruction or the last reminder; 999 while no turn waits for one.
  int interval = 999;
  bool firstTimePlaySound = true;
  // The asked animal takes a tap.
  bool listening = false;
  double cell = 0;
  double startY = 0, screenW = 0, screenH = 0;
  std::shared_ptr<engine::Quad> quBack;
  std::shared_ptr<engine::TextureAtlas> ta;

 private:
  void setUp();
  void chooseCategory();
  void layOutBoard();
  void nextTurn();
  void remind();
  void animalTapped(const std::shared_ptr<engine::Button>& button);
  void flownAway(const std::shared_ptr<engine::Button>& button);
  std::string askedName() const;
  std::shared_ptr<engine::Button> flying_;
};
