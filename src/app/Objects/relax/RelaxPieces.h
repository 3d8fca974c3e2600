#pragma once
#include <memory>
#include <string>

#include "engine/DisplayObjectContainer.h"
#include "platform/Lifetime.h"

namespace engine {
class Button;
class Image;
}  // namespace engine
class Relax;

// One tappable pipe of the bubbles screen; each tap blows a bubble of its colour.
class RelaxChimney : public engine::Sprite {
 public:
  // chimneyName is the colour word as the atlas names it ("Green"); the pipe answers to it in
  // lower case.
  RelaxChimney(Relax& relax, const std::string& chimneyName, double chimneyWidth, double chimneyHeight, int index);

  Relax& relax;
  std::shared_ptr<engine::Button> chimney;
  int index;
};

// One floating bubble: it drifts, turns at the screen's limits and bursts when tapped or old.
class Bubble : public engine::Sprite {
 public:
  Bubble(Relax& relax, const std::string& bubbleColor, int indexOnArray, double size);

  // Bursts into small bubbles and leaves the screen's list.
  void clickOnTheBubble();
  // One frame: turn at a limit passed, step, age; bursts when its life is over.
  void move();

  Relax& relax;
  std::shared_ptr<engine::Button> bubble;
  int indexOnArray;
  double directonX = 0, directonY = 0;
  double xNow = 0, yNow = 0;
  std::string bubbleColor;
  double timeToDisapear = 0;

 private:
  platform::LifeToken life_;
};

// One fragment of a burst: it floats on, over everything, until its life ends.
class BubbleSmall : public engine::Sprite {
 public:
  BubbleSmall(Relax& relax, const std::string& bubbleColor);

  Relax& relax;
  std::shared_ptr<engine::Image> bubble;
  int timeToDisapear = 0;
  double directonX = 0, directonY = 0;
};
