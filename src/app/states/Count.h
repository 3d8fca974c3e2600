#pragma once
#include <array>
#include <memory>
#include <vector>

#include "Objects/SetAnimation.h"
#include "interfaces/Screen.h"
#include "interfaces/ScreenHooks.h"

namespace engine {
class Image;
class TextureAtlas;
}  // namespace engine
class CountingBigPicture;

// State 3: which of the two side animals does the big picture show more often? Answers right
// at the first try walk the strip's animal a step and make the next board fuller.
class Count : public Screen, public Resumable, public SetAnimationGame {
 public:
  static constexpr std::array<const char*, 6> animalsArray = {"butterfly", "cat", "chicken", "frog1", "lion2", "squerl1"};
  static constexpr std::array<double, 6> animalsProportion = {1.09, 1, 1.13, 0.83, 0.82, 0.933};

  explicit Count(Game& game);
  ~Count() override;
  void destroy() override;
  void resumeAfterInter() override { comeBackFromInter(); }

  void startCounting();
  void comeBackFromMovie() override;
  void FinishMovie() override;
  void comeBackFromInter();
  void whichAnimalLeft();
  // A tap on a side animal.
  void touchAnimal(bool leftSide);

  int& stripCount() override { return countLevelSuccess; }
  void setAllowClick(bool open) override { allowClick = open; }
  void resetLevel() override { levelStep = 0; }

  // 3 + 0.4 k: the board shows floor(level) copies of the left animal.
  double level() const { return 3 + 0.4 * levelStep; }
  int copies() const { return 3 + (2 * levelStep) / 5; }

  int countLevelSuccess = 0;
  bool allowClick = false;
  int levelStep = 0;
  bool firstTime = true;
  int animalleft = 0, animalRight = 1;
  std::vector<int> animalLeft;
  // Set while the end of a round waits for its advert to close.
  bool breakWaiting = false;
  std::shared_ptr<engine::TextureAtlas> ta;
  std::shared_ptr<SetAnimation> setan;
  std::shared_ptr<engine::Image> bigPicture, leftFrame, rightFrame, leftAnimal, rightAnimal;
  std::shared_ptr<CountingBigPicture> bp;

 private:
  void setUp();
  void newStrip();
  void putAnimals();
  void placeSideAnimal(engine::Image& animal, const engine::Image& frame, int which);
  std::shared_ptr<engine::Image> sideAnimal(bool leftSide);
  std::array<int, 2> stripSize_{0, 0};
};
