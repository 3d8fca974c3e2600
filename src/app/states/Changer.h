#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "interfaces/Screen.h"
#include "interfaces/ScreenHooks.h"

namespace engine {
class Button;
class Image;
class Quad;
class Texture;
class TextureAtlas;
}  // namespace engine

// State 35: three windows of a wooden frame, each showing one strip (top, middle, bottom) of a
// picture; the child turns them until all three show the same picture.
class Changer : public Screen, public Resumable {
 public:
  // Top-left corners as fractions of the frame (x of its width, y of its height).
  struct Place {
    double x, y;
  };
  static constexpr std::array<Place, 3> kLeftArrows{{{0.282522143, 0.102582358}, {0.290378571, 0.330284428},
                                                     {0.29541, 0.559610261}}};
  static constexpr std::array<Place, 3> kStrips{{{0.368245, 0.04810171}, {0.366816429, 0.274345635},
                                                 {0.363245, 0.50320162}}};
  static constexpr std::array<Place, 3> kRightArrows{{{0.792905, 0.094125113}, {0.796475714, 0.317327633},
                                                      {0.799363571, 0.548453645}}};
  static constexpr double kWoodX = 0.182531738, kWoodY = 0.010372396, kWoodW = 0.68359375, kWoodRatio = 0.793571429;
  static constexpr double kStripW = 0.424285714, kStripRatio = 0.375420875;

  explicit Changer(Game& game);
  void update() override;
  void destroy() override;
  void resumeAfterInter() override { comeBackFromInter(); }
  void comeBackFromInter() { startSet(); }

  void startSet();
  // window 0 top, 1 middle, 2 bottom; step +1 (left arrow or the strip) or -1 (right arrow).
  void changeTheChanger(int window, int step);
  // The picture name a window shows now.
  std::string showing(int window) const;

  std::vector<std::string> orginalNumbers{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
  int howManyImages = 8;
  std::vector<std::string> thisSetFive;
  std::array<std::vector<std::string>, 3> lists;  // arrayUp, arrayMiddle, arrayDown
  std::array<int, 3> counters{2, 2, 2};           // counterUp, counterMiddle, counterDown
  bool allowTouch = false;
  int counterAfterSuccess = 0;
  // After a set's last match, until the next set: the windows keep the last picture.
  bool setOver = false;

  std::shared_ptr<engine::Quad> background;
  std::shared_ptr<engine::Image> wood, lion;
  std::shared_ptr<engine::Texture> woodTexture;
  std::shared_ptr<engine::TextureAtlas> ta;
  std::array<std::shared_ptr<engine::Button>, 3> strips, leftArrows, rightArrows;
  double woodX = 0, woodY = 0, woodW = 0, woodH = 0;
  double fitW = 0;  // the stage width the frame and the lion are sized from

 private:
  void setWood(std::shared_ptr<engine::Texture> texture);
  void setAtlas(std::shared_ptr<engine::TextureAtlas> atlas);
  void setTheImages();
  void showWindow(int window, const std::string& picture);
  void unmix();
  std::shared_ptr<engine::Button> control(const std::string& picture, double w, double h, Place at, int window,
                                          int step);
};
