#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Objects/OwnLoaders.h"
#include "interfaces/Screen.h"

namespace engine {
class Button;
class Image;
class Texture;
}  // namespace engine
class OneImageStory;

// State 7: picture stories. The cards of a story stand shuffled in a row; the child drags them
// into the story's order and presses the check button. Thirteen stories in turn, with a level
// break after stories 4, 8 and 11.
class LogicStory : public Screen {
 public:
  // Cards of each story; the fourteenth entry belongs to no story that is played.
  static constexpr std::array<int, 14> arraySizes = {3, 3, 3, 3, 3, 5, 4, 4, 3, 3, 3, 5, 4, 3};

  explicit LogicStory(Game& game);
  void destroy() override;

  void startTheShow();
  void imageLoaded(OneImageStory& card);
  void mixPeaces();
  void checkOrder();
  void finishOneStep();
  bool inOrder() const;

  // Left edge of slot k (1..howManyP); the row's height.
  double slotX(int k) const;
  double cardY() const;
  // Moves a dragged card across by dx within the screen's edges and swaps it past its neighbours.
  void dragTo(OneImageStory& card, double dx, double& homeX);

  int story = 1;
  int howManyP = 0;
  int partWidth = 0;
  int theGap = 0;
  double rowLeft = 0;  // where the row of slots begins, beyond the first gap
  int counter = 1;
  bool allowTouch = false;
  std::vector<std::shared_ptr<OneImageStory>> peaces;
  std::vector<std::shared_ptr<engine::Image>> frames;
  std::shared_ptr<engine::Texture> texture, checkTexture;
  std::shared_ptr<engine::Button> check;

 private:
  void setUp();
  void frameArrived(std::shared_ptr<engine::Texture> t);
  void loadCard();

  OwnPictureLoader frameLoader_, checkLoader_;
};
