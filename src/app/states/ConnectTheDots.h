#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "interfaces/Screen.h"
#include "interfaces/ScreenHooks.h"

namespace engine {
class Button;
class Canvas;
class Image;
class Quad;
class Texture;
class TouchEvent;
}  // namespace engine

// State 12: the child joins numbered dots, chain by chain, with a rubber-band line; a finished
// picture turns into its coloured picture, slides away, and the next of a fixed order follows.
class ConnectTheDots : public Screen, public RestartOnAdvertHooks {
 public:
  struct DotXY {
    double x, y;
  };
  using Picture = std::vector<std::vector<DotXY>>;
  struct DotRecord {
    double x, y, width, height;  // the dot square's top-left corner and size
    std::string name;            // chain digit + dot index, or "zzz" once used
  };
  static constexpr std::array<int, 26> imagesNumber = {1,  2,  4,  18, 23, 24, 22, 21, 25, 5,  12, 10, 3,
                                                       7,  17, 26, 6,  8,  13, 11, 15, 19, 20, 14, 16, 9};
  static constexpr const char* lettersArray[7] = {"0", "1", "2", "3", "4", "5", "6"};

  explicit ConnectTheDots(Game& game);
  void update() override;
  void destroy() override;
  void startOver() override;

  std::vector<Picture> allImagesDots;
  int imageCounter = 0;
  int imageNumNow = 1;
  int imageW = 0, imageH = 0;
  double startX = 0, startY = 0;
  double dotWH = 0;
  std::vector<DotRecord> dotsImages;
  std::array<int, 6> counterArr{};
  int linesCounter = 0;
  std::vector<std::shared_ptr<engine::Canvas>> lines;
  std::optional<DotRecord> chosen;  // nameNow, xNow, yNow
  std::string touchingRight = "zz";
  double beginX = 0, beginY = 0;
  engine::Point destinationPoint;
  bool allowTouch = true;
  bool flashTHeImage = false;
  double direction = 0.002;

  std::shared_ptr<engine::Sprite> theImageDots;
  std::shared_ptr<engine::Quad> backQuadWhite;
  std::shared_ptr<engine::Image> backImage;
  std::shared_ptr<engine::Button> next;

 private:
  void setArrayOfDots();
  void setImage(std::shared_ptr<engine::Texture> texture);
  void setImageAfter(std::shared_ptr<engine::Texture> texture);
  void putDots();
  void touchTheDot(const engine::TouchEvent& event);
  void nextImage();
  void addLine();
  // The record of this chain's dot with this index, or null when it is used or absent.
  const DotRecord* findDot(int chain, int index) const;
  int chainOf(const DotRecord& r) const { return r.name[0] - '0'; }
  int indexOf(const DotRecord& r) const { return std::stoi(r.name.substr(1)); }
  bool chainComplete(int chain) const;
  // Sets the target to the chain's next dot, drawing from the centre of `from`.
  void aimAtNext(int chain, const DotRecord& from);
};
