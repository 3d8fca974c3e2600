#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Objects/OwnLoaders.h"
#include "interfaces/Screen.h"
#include "interfaces/ScreenHooks.h"

namespace engine {
class Image;
class Quad;
class Texture;
class TextureAtlas;
}  // namespace engine

// State 31: listening-memory monsters. Monsters jump one after another, each with its own
// sound; the trumpet plays one of the sounds again and the child taps the monster that made it.
// Six found monsters end a level; the number of monsters follows how the child does.
class Monsters : public Screen, public Resumable {
 public:
  static constexpr std::array<std::array<double, 2>, 8> set1 = {{{0.08773, 0.78519}, {0.22098, 0.43424}, {0.29648, 0.34207},
                                                                {0.38507, 0.56033}, {0.47685, 0.32815}, {0.54843, 0.69378},
                                                                {0.65025, 0.70852}, {0.89123, 0.43601}}};

  explicit Monsters(Game& game);
  void destroy() override;
  void update() override;
  void resumeAfterInter() override { goToNextLevel(); }

  void goToNextLevel();
  void startTheSet();
  // End of a found monster's flight: the prize, the adaptation, and the next round or level end.
  void addPrize(int monster);
  void tapped(int monster);

  int numberOfMonsters = 2;
  int numberOfPossibleMonsters = 12;
  int numberOfTotalMonstersPossible = 21;
  int howManyPrizes = 6;
  int prizesCount = 0;
  int numbofsuccess = 0;
  bool failedOntheWay = false;
  bool allowTouch = false;
  std::string theOne;
  bool firstTimeSoundTheOne = true;
  double animTime = 1;
  int whichSet = 1, whichAtlasSet = 1;
  bool shake = false;
  int counterShake = 0;
  // Spots of the round (top-left corners) and where each monster stands.
  std::vector<std::array<double, 2>> spots;
  std::vector<std::array<double, 2>> standing;

  int backImgY = 0;
  double backImgH = 0;
  int monsterHW = 0;
  double puddleW = 0;
  std::shared_ptr<engine::Quad> quadBack;
  std::shared_ptr<engine::Image> backImg, trumpet;
  std::vector<std::shared_ptr<engine::Image>> puddles, monstersArray, prizesStable;
  std::shared_ptr<engine::Texture> backTexture;
  std::shared_ptr<engine::TextureAtlas> ta;

 private:
  void sceneArrived(std::shared_ptr<engine::Texture> texture);
  void atlasArrived(std::shared_ptr<engine::TextureAtlas> atlas);
  void jump(int monster);
  void question();
  void endLevel();
  double puddleX(int i) const;

  OwnPictureLoader sceneLoader_;
  OwnAtlasLoader atlasLoader_;
};
