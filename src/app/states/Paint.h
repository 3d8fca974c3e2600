#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Objects/paint/PaintLayout.h"
#include "Objects/paint/StrokeLayer.h"
#include "engine/Bitmap.h"
#include "engine/Event.h"
#include "engine/Geometry.h"
#include "interfaces/Screen.h"

namespace engine {
class Button;
class Image;
class Quad;
class Texture;
class TextureAtlas;
class TouchEvent;
}  // namespace engine

// State 33: free painting over twenty outline pictures with eight named colours, an eraser, a
// palette and eight pattern stamps; a send button behind a parents' gate shares the drawing.
// Strokes lie under the outline, each tool press opening a new stroke layer.
class Paint : public Screen {
 public:
  struct Colour {
    const char* texture;
    std::uint32_t rgb;
    const char* sound;
  };
  static constexpr std::array<Colour, 8> kColours{{{"colorYellow", 0xFFF200, "paint/colorYellow"},
                                                   {"colorBlueLight", 0x2AB8EA, "paint/colorBlueLight"},
                                                   {"colorOrange", 0xF7941D, "paint/colorOrange"},
                                                   {"colorPink", 0xF93E93, "paint/colorPink"},
                                                   {"colorRed", 0xED1C24, "paint/colorRed"},
                                                   {"colorGreen", 0x8DC63F, "paint/colorGreen"},
                                                   {"colorBlue", 0x1B75BC, "paint/colorBlue"},
                                                   {"colorPurple", 0xC13AC1, "paint/colorPurple"}}};
  struct Pattern {
    const char* texture;
    const char* sound;
  };
  static constexpr std::array<Pattern, 8> kPatterns{{{"patern1", "paint/Pop_G"},
                                                     {"patern2", "paint/Pop_G"},
                                                     {"patern3", "paint/Pop_G"},
                                                     {"patern4", "paint/Pop_D"},
                                                     {"patern5", "paint/Pop_D"},
                                                     {"patern6", "paint/Pop_D"},
                                                     {"patern7", "paint/Pop_B"},
                                                     {"patern8", "paint/Pop_B"}}};
  static constexpr std::uint32_t kOpeningColour = 0x2AB8EA;
  static constexpr int kPictures = 20;
  // The position whose board is black; it shows picture 0.
  static constexpr int kBlackBoard = 17;

  explicit Paint(Game& game);
  void update() override;
  void destroy() override;

  // The picture file a position shows.
  static std::string outlinePath(int position);

  double radius = 0, radiusShapes = 0;
  double boardX = 0, boardY = 0, boardW = 0, boardH = 0;
  double theImageStartX = 0, theImageStartY = 0;
  double controlScale = 1;
  paintlayout::Board layoutBoard() const { return {boardX, boardY, boardW, boardH, controlScale}; }
  double colorWH = 0;
  int whichImageNow = 0;
  std::uint32_t colorNow = kOpeningColour;
  bool paintColors = true;
  bool cameFromCheckColor = false;
  double begX = 0, begY = 0;
  std::vector<std::shared_ptr<StrokeLayer>> shapes;
  std::vector<std::shared_ptr<engine::Image>> paintings;
  std::vector<engine::Point> paintingsPoints;
  std::string whichPaternNow;

  // The share gate.
  int counterShare = 0;
  bool sharedPaint = false;
  int counter = 0;
  engine::Bitmap result, resultFinal;

  std::shared_ptr<engine::Image> background;
  std::shared_ptr<engine::TextureAtlas> ta;
  std::shared_ptr<engine::Sprite> backSpr;
  std::shared_ptr<engine::Quad> board;
  std::shared_ptr<engine::Texture> imageTextureNow;
  std::shared_ptr<engine::Image> TheImage;
  std::vector<std::shared_ptr<engine::Button>> colourButtons, patternButtons;
  std::shared_ptr<engine::Button> eraser, palleteButton, previousArrow, nextArrow, sendButton;
  std::shared_ptr<engine::Image> pallete;
  std::shared_ptr<engine::Button> closePallete;

 private:
  void setBack(std::shared_ptr<engine::Texture> texture);
  void setAtlas(std::shared_ptr<engine::TextureAtlas> atlas);
  void setImageNow(std::shared_ptr<engine::Texture> texture);
  void setButtonsGame();
  std::shared_ptr<engine::Button> control(const std::string& texture, double x, double y, double w, double h);
  void LoadNewImage(int step);
  // A tool press: colour mode and a new layer, then the tool's own step.
  void setColorNow(const std::function<void()>& tool);
  void drawFirstTime();
  void clearAll();
  void paintTheBoard(const engine::TouchEvent& event);
  bool insideBoard(double x, double y) const;
  void layStamp(engine::Point p);
  void openColorPallete();
  void setPalletImage(std::shared_ptr<engine::Texture> texture);
  void closePalleteNow();
  void checkColor(double x, double y);
  void shareUsFromButton();

  engine::DisplayObject* stage_ = nullptr;
  engine::ListenerId stageListener_ = 0;
  // The finger the board follows, when its touch began on this screen or on the bare stage (a
  // touch that began on a dialog or an advert never paints).
  int finger_ = -1;
};
