#pragma once
#include <array>
#include <memory>
#include <vector>

#include "Objects/hanoi/HanoiRules.h"
#include "interfaces/Screen.h"
#include "interfaces/ScreenHooks.h"

namespace engine {
class Button;
class Image;
class Quad;
class TextField;
class TextureAtlas;
class TouchEvent;
}  // namespace engine

// State 21: the Towers of Hanoi. The top disk of a pole is dragged to another pole; a solved
// tower brings one more disk, up to nine.
class Hanoi : public Screen, public Resumable {
 public:
  static constexpr int kNone = 99;

  explicit Hanoi(Game& game);
  void destroy() override;
  void resumeAfterInter() override { comeBackFromInter(); }

  void comeBackFromInter();
  // Plus (+1) or minus (-1): the count within 3 to 9, and a fresh tower.
  void setHowManyDisks(int change);
  // The disks' numbers, pole by pole.
  hanoi::Poles poles() const;

  int howManyDisks = 3;
  std::array<std::vector<std::shared_ptr<engine::Image>>, 3> disks;
  int diskNow = kNone, diskNowXPosition = kNone;
  std::shared_ptr<engine::Image> diskMovingNow;
  bool allowMove = false;
  double startXX = 0;
  std::array<double, 3> diskPositionsx{};
  double startYDisck = 0, topY = 0;
  int disckW = 0, disckH = 0;
  double baseW = 0, baseH = 0;
  std::array<std::shared_ptr<engine::Image>, 3> mots;
  std::shared_ptr<engine::Button> plus, minus;
  std::shared_ptr<engine::TextField> howManyDisksTex;
  std::shared_ptr<engine::Quad> background;
  std::shared_ptr<engine::TextureAtlas> atlas;

 private:
  void setBack();
  void setAtlas(std::shared_ptr<engine::TextureAtlas> ta);
  void setTower(int n);
  void touchTheScreen(const engine::TouchEvent& e);
  void turnOnMot(int pole);
  void checkIfGameOver();
  double diskTopAt(int height) const { return startYDisck - 0.88 * height * disckH; }
};
