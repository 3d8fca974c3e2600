#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "interfaces/Screen.h"

namespace engine {
class Button;
class Image;
class Quad;
class TextureAtlas;
class TouchEvent;
}  // namespace engine

// State 13: free drawing with trails of turning, fading stamps inside a large frame; five
// buttons choose the stamp set, and an animated hand shows the first visits how to drag.
class ColorsParticles : public Screen {
 public:
  static constexpr const char* kSets[5] = {"shapes", "candy", "colorPatern", "butterflyFlowers", "spiral"};
  static constexpr int kLifeUpdates = 750;

  explicit ColorsParticles(Game& game);
  void update() override;
  void destroy() override;

  std::shared_ptr<engine::TextureAtlas> ta;
  std::shared_ptr<engine::Quad> back;
  std::shared_ptr<engine::Image> quadBack;
  std::vector<std::shared_ptr<engine::Button>> buttons;
  std::shared_ptr<engine::Image> pointer;
  std::string whichPattern = "candy";
  double backBaginX = 0, backBaginY = 0, backEndX = 0, backEndY = 0;
  std::vector<std::shared_ptr<engine::Image>> paintings;
  std::vector<double> paintingsAlpha;
  engine::Point pointLast{0, 0};
  double rotateSpeedNow = 3;
  double buttenWH = 0, gap = 0, startYButtons = 0;
  bool firstTimePlay = false;
  int counterPointer = 0;
  int howManyTimesPlayd = 0;

 private:
  void init();
  void setAtlas(std::shared_ptr<engine::TextureAtlas> atlas);
  void changePattern(const std::string& set);
  void touchTheScreen(const engine::TouchEvent& event);
};
