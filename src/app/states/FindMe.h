#pragma once
#include <array>
#include <memory>

#include "interfaces/Screen.h"
#include "interfaces/ScreenHooks.h"

namespace engine {
class Button;
class Image;
class Texture;
}  // namespace engine

// State 17: Nitzi hides in three busy scenes in turn; the child finds and taps him. A larger
// Nitzi beside the scene repeats the instruction. Each pass of the three scenes is a level.
class FindMe : public Screen, public Resumable {
 public:
  using Spot = std::array<double, 2>;
  // Nitzi's top-left corner in fractions of each scene: 19 spots a scene.
  static const std::array<std::array<Spot, 19>, 3>& posibbleLocations();
  static constexpr double kRatio = 2.183908045977011;  // Nitzi's height / width

  explicit FindMe(Game& game);
  void destroy() override;
  void resumeAfterInter() override { comeBackFromInter(); }
  void comeBackFromInter();

  int whichBack = 0;
  int howManySuccess = 0;
  bool firstTime = true;
  int spot = -1;
  std::shared_ptr<engine::Texture> figureTexture, backTexture;
  std::shared_ptr<engine::Image> back;
  std::shared_ptr<engine::Button> findMeExample, findMe;

 private:
  void setUp();
  void figureArrived(std::shared_ptr<engine::Texture> texture);
  void loadBack();
  void backArrived(std::shared_ptr<engine::Texture> texture);
  void found();
};
