#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Objects/Calculate_proportion.h"
#include "Objects/OwnLoaders.h"
#include "interfaces/Screen.h"

namespace engine {
class Image;
class Texture;
class Tween;
}  // namespace engine

// One scene's missing detail, as fractions of the shown picture, and the way it leaves.
struct ImageCordinate {
  ImageCordinate(double Ix, double Iy, double Iwidth, double Iheight, std::string where)
      : Ix(Ix), Iy(Iy), Iwidth(Iwidth), Iheight(Iheight), where(std::move(where)) {}
  double Ix, Iy, Iwidth, Iheight;
  std::string where;
};

// State 6: a scene with a detail missing; a tap where it belongs completes the scene, which
// slides away for the next one. 67 scenes in order, with a jingle before every sixth.
class FixImage : public Screen {
 public:
  static constexpr int kScenes = 67;

  explicit FixImage(Game& game);
  void update() override;
  void destroy() override;
  // After a group end's jingle: the advert chance, and the next scene at once.
  void nowInter();

  // The scenes' rows from their manifest (row 0 unused).
  static const std::vector<ImageCordinate>& sceneTable();
  void prepareImages();

  std::vector<ImageCordinate> imageCor;
  int imgNum = 1;
  bool allowTouch = false;
  int counter = 0;
  std::shared_ptr<engine::Image> back;
  std::shared_ptr<engine::Texture> texture;

 private:
  void loadNewImage(const std::string& kind);
  void plC(std::shared_ptr<engine::Texture> arrived);
  void addn(double x, double y);
  void toggleRightWrong();
  void shakeImage();
  void moveImageRight();
  void nextBack();
  void dropTweens();

  OwnPictureLoader loader_;
  Calculate_proportion proportion_;
  std::vector<std::shared_ptr<engine::Tween>> tweens_;
};
