#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "interfaces/Screen.h"
#include "interfaces/ScreenHooks.h"

namespace engine {
class Button;
class Image;
class Quad;
class TextureAtlas;
}  // namespace engine
class particleManagerGeneral;

// State 44: six wanted objects, shown in a strip down the left edge, hidden in a crowd of
// overlapping rows; each find rings it and ticks its copy, the sixth lays a new crowd.
class findObjects : public Screen, public Resumable {
 public:
  static constexpr std::array<std::uint32_t, 6> colorOptions{0xD6A2AB, 0x9D5C30, 0xF4EFE2, 0xAFA9A3, 0xBCABDC, 0x000000};
  static constexpr std::array<int, 3> atlasPossibleForThisGame{1, 2, 4};
  static constexpr int howManyToFind = 6;

  explicit findObjects(Game& game);
  ~findObjects() override;
  void update() override;
  void destroy() override;
  void resumeAfterInter() override { comeBackFromInter(); }
  void comeBackFromInter();

  double screenW = 0, screenH = 0, screenStartX = 0, screenStartY = 0, pieaceH = 0;
  int atlasNumber = 0;
  std::vector<std::shared_ptr<engine::Image>> objects;
  std::vector<std::shared_ptr<engine::Button>> objectsToFindButtons;
  std::vector<std::shared_ptr<engine::Image>> objectsToFindImagesOnTheSide;
  std::vector<std::shared_ptr<engine::Image>> circles, vi;
  int foundSuccess = 0;
  int firstTime = 0;
  std::shared_ptr<engine::Image> pointExample;
  bool shake = false;
  int counterShake = 0;
  std::unique_ptr<particleManagerGeneral> prt;

  std::shared_ptr<engine::Quad> stripBack;
  std::shared_ptr<engine::Sprite> container;
  std::shared_ptr<engine::TextureAtlas> circlesAtlas, ta;

 private:
  void setAtlasCircles(std::shared_ptr<engine::TextureAtlas> atlas);
  void putTheCardsOnTheScreen();
  void foundAnObject(engine::Button& button);
  void nowInter();
  void removeHand();
};
