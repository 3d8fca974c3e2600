#pragma once
#include <array>
#include <memory>
#include <string>

#include "Objects/RaceBoard.h"
#include "interfaces/Screen.h"
#include "interfaces/ScreenHooks.h"

namespace engine {
class Button;
class Image;
class Texture;
class TextureAtlas;
}  // namespace engine

// State 27: the second parent-against-child race. Two faces and a sign that says they feel the
// same or not; the first to press a tick (the sign is right) or a cross (it is wrong) answers
// for the pair: right scores for the presser, wrong for the other player.
class Emotions : public Screen, public Resumable {
 public:
  static constexpr const char* kHelpText =
      "מי בלש הרגשות הטוב ביותר?\n\nאם הרגש זהה לחצו על וי.\n\nאם הרגש שונה לחצו על איקס.";
  static constexpr const char* kLetters = "abcdef";

  explicit Emotions(Game& game);
  ~Emotions() override;
  void update() override { race.update(); }
  void destroy() override;
  void resumeAfterInter() override { setTwoEmotions(); }

  void setTwoEmotions();
  void setFirstTimePlay();
  void checkTheAnswer(engine::Button& button);
  // Who scores when `parentPressed` presses a tick or a cross on a pair: true for the parent.
  static bool parentScores(bool equalSign, bool sameEmotions, bool tick, bool parentPressed);

  RaceBoard race;
  std::shared_ptr<engine::TextureAtlas> ta;
  std::shared_ptr<engine::Button> parentFalse, parentTrue, kidFalse, kidTrue;
  std::shared_ptr<engine::Image> equalOrNot, emotionLeft, emotionRight;
  std::shared_ptr<engine::Texture> leftTexture, rightTexture;
  double emotionWH = 0;
  bool sameEmotions = false, equalSign = false;
  std::array<std::string, 2> emotionsToLoad;
  int emotionLoadedCounter = 0;
  bool allowTouch = false;
  int firstTimePlay = 0;

 private:
  void setUp();
  void atlasArrived(std::shared_ptr<engine::TextureAtlas> atlas);
  void drawFaces(bool same);
  void load2Emotions();
  void setEmotionLeft(std::shared_ptr<engine::Texture> texture);
  void openButtons(bool open);
  void hideEmotions();
};
