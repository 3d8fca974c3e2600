#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "interfaces/Screen.h"
#include "interfaces/ScreenHooks.h"

namespace engine {
class Image;
class TextureAtlas;
}  // namespace engine

// State 16: candy sorting. Sixteen candies of four kinds in the centre box; the child drags each
// into the corner box whose sample is of its kind. It is taken the moment its centre enters that
// box's sort zone. All sixteen taken: a closing spin, a harder level and a level break.
class Sort : public Screen, public Resumable {
 public:
  static constexpr int HowManyToSort = 16;
  static constexpr int MaxRotation = 100;
  static constexpr const char* options = "abcd";
  static constexpr const char* numbers = "123456";

  struct Candy {
    std::shared_ptr<engine::Image> image;
    int kind = 0;
    bool taken = false;
  };

  explicit Sort(Game& game);
  void destroy() override;
  void update() override;
  void resumeAfterInter() override { setCandiesToSort(); }

  void setCandiesToSort();
  // The four kinds (a letter and a digit) of a level at a difficulty.
  static std::array<std::string, 4> drawKinds(int difficulty);
  // Whether a candy centred at (x, y) lies in the sort zone of box i.
  bool inZone(int box, double x, double y) const;
  void takeCandy(int index);

  double fitW() const;
  double P() const;
  double X() const;
  double Y() const;
  // Top-left corner of corner box i, and of the centre box (side 1.3 P).
  std::array<double, 2> boxCorner(int box) const;
  std::array<double, 2> centreCorner() const;

  int difficulty = 0;
  int success = 0;
  std::array<std::string, 4> numbersNow{};
  std::array<std::shared_ptr<engine::Image>, 4> candy{};
  std::vector<Candy> candiesTosort;
  bool rotateNow = false;
  int rotationCount = 0;
  int whichToRotate = 0;
  bool rotateAll = false;
  bool dragging = false;
  std::shared_ptr<engine::TextureAtlas> ta;
  std::array<std::shared_ptr<engine::Image>, 4> boxes{};
  std::shared_ptr<engine::Image> centreBox;

 private:
  mutable double layoutW_ = 0;
  void atlasArrived(std::shared_ptr<engine::TextureAtlas> atlas);
  std::shared_ptr<engine::Image> makeCandy(const std::string& kind) const;
  // A random spot inside box i, at least 0.1 P from its left and top edges.
  void dropIntoBox(engine::Image& image, int box) const;
  void touched(std::size_t index, engine::Event& e);
  void endLevel();
  void clearCandies();
};
