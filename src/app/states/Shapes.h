#pragma once
#include <array>
#include <memory>
#include <vector>

#include "Objects/OwnLoaders.h"
#include "Objects/shapes/ShapesLayout.h"
#include "interfaces/Screen.h"

namespace engine {
class Event;
class Image;
class Texture;
class Tween;
}  // namespace engine

// State 8: three shape outlines drop in at the top; the child drags each loose shape that waits
// at the bottom onto the outline of the same shape, trio after trio. `totalCounter` of the Game
// counts the finished trios, which the home button and the back key consult on leaving.
class Shapes : public Screen {
 public:
  static constexpr int howManyShapes = 40;

  explicit Shapes(Game& game);
  void update() override;
  void destroy() override;

  ShapesLayout layout;
  std::vector<int> place;   // the trio's shapes, left to right
  std::vector<int> places;  // the trio's shapes not yet given as a loose shape
  std::array<std::shared_ptr<engine::Image>, 3> placements;
  std::shared_ptr<engine::Image> theOne;  // the loose shape, named by its number
  std::shared_ptr<engine::Image> background;
  int theChosen = 0;
  bool allowTouce = false;
  int landed = -1;
  bool firstTimeS = true;

 private:
  void init();
  void giveMe3DifferentShapes();
  void giveMeTheChosen();
  void loadTextures();
  void outlineArrived(int index, std::shared_ptr<engine::Texture> texture);
  void moveShapes();
  void looseArrived(std::shared_ptr<engine::Texture> texture);
  void onTouch(engine::Event& e);
  void loadTexture();
  void plExchange(std::shared_ptr<engine::Texture> texture);
  std::string folder() const;

  OwnPictureLoader backgroundLoader_, looseLoader_;
  std::array<OwnPictureLoader, 3> outlineLoaders_;
  int outlinesArrived_ = 0;
  std::vector<std::shared_ptr<engine::Tween>> drops_;
};
