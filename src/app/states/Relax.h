#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "interfaces/Screen.h"

namespace engine {
class Image;
class Quad;
class TextureAtlas;
class Tween;
}  // namespace engine
class RelaxChimney;
class Bubble;
class BubbleSmall;

// State 22: seven coloured pipes in a blue scene; each tap on a pipe blows a bubble that
// drifts and bounces inside the border until it is tapped or grows old, and then bursts.
class Relax : public Screen {
 public:
  struct Pipe {
    const char* colour;
    double width, heightRatio, x, restingY, startX, startY;
  };
  static const std::array<Pipe, 7>& pipes();

  explicit Relax(Game& game);
  void update() override;
  void destroy() override;

  void addBubble(const std::string& bubbleColor, int index);
  void addSmallBubbles(const std::string& bubbleColor, double xx, double yy);
  // Takes a burst bubble off the display and out of `bubbles`, keeping the later ones' indices.
  void removeBubble(Bubble& bubble);

  std::shared_ptr<engine::TextureAtlas> ta;
  std::shared_ptr<engine::Quad> quadBack, quadLeft, quadTop, quadRight, quadDown;
  double lineWidth = 0, lineX = 0, lineY = 0, downY = 0;
  double bubbleMinSize = 0, bubbleMaxSize = 0;
  double maxSpeedX = 0, maxSpeedY = 0;
  std::array<double, 2> collisionPointsX{}, collisionPointsY{};
  std::vector<std::shared_ptr<RelaxChimney>> chims;
  std::vector<std::shared_ptr<Bubble>> bubbles;
  std::vector<std::shared_ptr<BubbleSmall>> bubblesSmall;
  bool moveBubbles = false;
  int firstTimePlay = 0;
  bool allowShake = true;
  std::shared_ptr<engine::Tween> tweenB;
  std::shared_ptr<engine::Image> pandaHead, pandaHand;
  // Holds the bubbles, so that a new one rises behind the pipes, the panda and the strip.
  std::shared_ptr<engine::Sprite> bubbleLayer;

 private:
  void setUp();
  void atlasArrived(std::shared_ptr<engine::TextureAtlas> atlas);
  void shakeCHimney();
};
