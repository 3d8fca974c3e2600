#pragma once
#include <memory>
#include <string>

#include "Objects/CharacterBoards.h"
#include "interfaces/Screen.h"
#include "interfaces/ScreenHooks.h"

namespace engine {
class Button;
class Image;
class TextField;
class Texture;
}  // namespace engine

// State 24: a board of 25 characters, twelve of them twice and one once; the child finds the
// one without a twin. The stage number in the middle grows with every find, across visits.
class FindImageNoCopy : public Screen, public Resumable {
 public:
  static constexpr int kRows = 5, kColumns = 6;
  // Past any stage a child can reach in years of play; the count stops there.
  static constexpr int kLargestStage = 999999;

  explicit FindImageNoCopy(Game& game);
  void destroy() override;
  void resumeAfterInter() override { setImagesToPlayWith(); }

  void setImagesToPlayWith();
  void checkAnswer(engine::Button& button);
  // Whether a cell of the grid stays empty: the home button's corner and the label's four.
  static bool emptyCell(int row, int column);

  int stageNow = 1;
  int success = 0;
  int totalSuccess = 0;
  std::string theRightImage;
  bool decided = true;
  double imageMaxW = 0, imageMaxH = 0;
  std::shared_ptr<engine::Texture> labelTexture;
  std::shared_ptr<engine::Image> lab;
  std::shared_ptr<engine::TextField> stageTxt;
  CharacterBoards boards{game, life};

 private:
  void setUp();
  void labelArrived(std::shared_ptr<engine::Texture> texture);
  void setTheImagesOnTheScreen();
  void showStage(bool visible);
};
