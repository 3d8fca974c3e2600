#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Objects/OwnLoaders.h"
#include "interfaces/Screen.h"
#include "interfaces/ScreenHooks.h"

namespace engine {
class Image;
class Texture;
class TextureAtlas;
}  // namespace engine
class Game;
class Button_Play;
class Build_Puzzle;
class Puzzle_Animate_talk;
class particleManagerGeneral;

// State 1: the colours and coloured-digits quiz. Two answer buttons under a picture frame; a
// spoken prompt names one of them; every right answer sends a piece of the picture puzzle home.
// Sixteen complete the picture, which is celebrated, and another picture follows.
class Play : public Screen, public Resumable {
 public:
  // The prompt can be cut by a tap only after this much of it has played.
  static constexpr double kPromptGateMs = 1500;
  // The option sets: picture names in the set's atlas, button names and prompt sound names.
  static const std::array<const char*, 10> kColors, kDigits1, kDigits2;

  enum class Phase {
    Loading,    // waiting for the option atlas or the next picture
    Prompt,     // the spoken prompt is asked for or plays
    Answering,  // answers are judged
    Praise,     // praise after a right answer
    Finale,     // the end clip of a finished picture
    Break,      // the advert break and the reload of the next picture
  };

  explicit Play(Game& game);
  ~Play() override;
  void destroy() override;
  void resumeAfterInter() override { comeBackFromInter(); }

  void whatAreWeLearning(const std::string& what);
  void startColors();
  void startNumbers1();
  void startNumbers2();
  void playTheGame();
  void bringMeToNumbers();
  void ChooseRightButton();
  void comeBackFromSound();
  void StartOver();
  void comeBackFromInter();
  void puzzleAnimateTalkReady();
  void PlaySoundFunny();

  bool promptPlaying() const { return phase == Phase::Prompt; }

  // Two different option indices, each round(random x 9): 0 and 9 come half as often.
  static std::array<int, 2> drawTwoOptions();

  std::vector<std::string> imagesForButtons;
  std::array<int, 2> whichNumbers{0, 0};
  std::string rightTexture;
  bool allowClick = false;
  int countLevelSuccess = 0;
  double puzzleNumber = 0;
  Phase phase = Phase::Loading;
  std::shared_ptr<Button_Play> left, right;
  std::shared_ptr<Build_Puzzle> buildPuzzle;
  std::shared_ptr<Puzzle_Animate_talk> puzzle_talk;
  std::shared_ptr<engine::TextureAtlas> ta;
  std::shared_ptr<engine::Texture> background, frameTexture;
  std::vector<std::shared_ptr<engine::Image>> backgroundTiles;
  std::shared_ptr<engine::Image> puzzleBack;
  std::shared_ptr<engine::Image> puzzletrans;
  std::unique_ptr<particleManagerGeneral> prt;

 private:
  void setUp();
  void backgroundArrived(std::shared_ptr<engine::Texture> texture);
  void frameArrived(std::shared_ptr<engine::Texture> texture);
  void takeOptionAtlas(const std::shared_ptr<engine::TextureAtlas>& atlas);
  void askQuestion();
  void finale();
  void afterEndClip();
  void dropTalkingAnimal();
  // Releases the option atlas this screen took, wherever its loader keeps it.
  void releaseOptionAtlas();

  OwnPictureLoader frameLoader_;
};
