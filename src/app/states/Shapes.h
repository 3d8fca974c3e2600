#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Objects/OwnLoaders.h"
#include "interfaces/Screen.h"

namespace engine {
class Image;
class Texture;
class Tween;
}  // namespace engine

// State 8: three outlines drop in at the top; the child drags the one loose shape at the
// bottom onto its own outline, trio after trio.
class Shapes : public Screen {
 public:
  static constexpr int howManyShapes = 40;

  explicit Shapes(Game& game);
  void update() override;
  void destroy() override;

  int partWidth = 0, gap = 0, theY = 0, minCheck = 0;
  std::array<double, 3> pointPlaces{};
  std::vector<int> place, places;
  std::array<std::shared_ptr<engine::Image>, 3> placements;
  int theChosen = 0;
  std::shared_ptr<engine::Image> theOne;
  bool allowTouce = false;
  int landed = -1;
  bool firstTimeS = true;
  std::shared_ptr<engine::Image> background;

  // The loose shape's centre.
  double oneX() const;
  double oneY() const;

 private:
  void giveMe3DifferentShapes();
  void giveMeTheChosen();
  void loadTextures();
  void outlineArrived(int i, std::shared_ptr<engine::Texture> texture);
  void moveShapes();
  void looseArrived(std::shared_ptr<engine::Texture> texture);
  void setOneCentre(double x, double y);
  void onTouch(engine::Event& e);
  void plExchange(std::shared_ptr<engine::Texture> texture);

  std::array<OwnPictureLoader, 3> outlineLoaders_;
  OwnPictureLoader looseLoader_, filledLoader_, backLoader_;
  int outlinesArrived_ = 0;
  std::vector<std::shared_ptr<engine::Tween>> drops_;
};
