#pragma once
#include <memory>
#include <string>

#include "Objects/SaveRetriveLocalStorage.h"
#include "Objects/letters/particleManager.h"
#include "interfaces/Screen.h"
#include "interfaces/ScreenHooks.h"

namespace engine {
class Image;
class TextureAtlas;
}  // namespace engine
class Game;
class MoveLetter;
class OneLetter;
class LayPipeLine;
class LayConnectors;
class LayCoins;

// State 2: the letter pipe machine. Letters travel through pipes; the child taps the copies of
// the letter that a framed sample shows. The first taps fade the sample, the next five grow a
// coin in its place, and the fifth masters the letter: coins drop onto the pile, the progress
// grows and is kept, and the next letter is announced.
class PlayLetters : public Screen, public LetterStreamHooks {
 public:
  static constexpr const char* kProgressKey = "theLetterEnglish";
  static constexpr int kCountedTaps = 5;
  static constexpr double kSampleRestoreMs = 500;

  explicit PlayLetters(Game& game);
  ~PlayLetters() override;
  void destroy() override;

  bool dropLetterStream() override;
  bool hasLetterStream() const override { return doAnim != nullptr; }
  void comeBack() override;

  void startLetters();
  void giveMeRightLetter();
  void handleGrowCoin();
  // A touch began on a travelling letter.
  void letterTapped(OneLetter& letter);
  // A touch began on the sample.
  void showTheLetter();

  // The next target for a progress of 0 to 26 mastered targets.
  static int chooseTarget(int progress);
  // A stored progress as the game uses it: 0 to 26.
  static int progressFrom(int stored);

  // The sample's alpha, held in whole tenths so that it reaches exactly 0.
  int sampleTenths() const { return sampleTenths_; }

  int theLetterThekidGotInto = 0;
  int theRightLetter = 1;
  int countSuccess = 0;
  std::shared_ptr<engine::Image> rightLetter, rightLetterFrame, coinGrouth;
  std::shared_ptr<MoveLetter> doAnim;
  std::shared_ptr<LayCoins> laycoin;
  std::unique_ptr<particleManager> prt;
  std::shared_ptr<engine::TextureAtlas> ta;
  double coinSize = 0;
  SaveRetriveLocalStorage putGetLettrLevel;
  std::shared_ptr<LayPipeLine> pipes;
  std::shared_ptr<LayConnectors> connectors;
  // The machine area: w x h, right-aligned at the top of the stage.
  int areaW = 0, areaH = 0;
  double areaX = 0;

 private:
  void setUp();
  void atlasArrived(std::shared_ptr<engine::TextureAtlas> atlas);
  void setSampleTenths(int tenths);
  void masterTheLetter();
  void showTarget();
  std::shared_ptr<MoveLetter> makeStream();
  void dropStream();

  int sampleTenths_ = 10;
  bool restorePending_ = false;
};
