/*
 * Creates the pipes, bubbles and burst fragments of the bubbles screen, with random speeds and
 * lifetimes. A pipe's tap asks the screen for a bubble; move() carries the bubble until a tap or
 * its age leads to clickOnTheBubble(), which asks the screen for 30 fragments and then for its own
 * removal. A fragment gets only its starting values here.
 */
#include "Objects/relax/RelaxPieces.h"

#include <cctype>
#include <cmath>

#include "Objects/AtlasPicture.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "platform/Random.h"
#include "states/Relax.h"

namespace {
double random01() { return platform::Random::shared().next(); }

// A speed up to `most`, either way with even chances.
double eitherWay(double most) {
  const bool positive = random01() < 0.5;
  const double speed = random01() * most;
  return positive ? speed : -speed;
}

std::string lowerCase(std::string text) {
  // The cast keeps std::tolower defined for bytes that are negative as a plain char.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}
}  // namespace

RelaxChimney::RelaxChimney(Relax& relax, const std::string& chimneyName, double chimneyWidth, double chimneyHeight,
                           int index)
    : relax(relax), index(index) {
  // Only the picture keeps the capital: "Green" loads "outGreen", while the names and addBubble()
  // get "green".
  const std::string colour = lowerCase(chimneyName);
  setName(colour);
  chimney = std::make_shared<engine::Button>(atlasPicture(*relax.ta, "out" + chimneyName));
  chimney->setName(colour);
  chimney->setWidth(chimneyWidth);
  chimney->setHeight(chimneyHeight);
  chimney->addEventListener(engine::EventType::Triggered, relax.bound([this, colour](engine::Event&) {
    if (this->relax.firstTimePlay < 3) ++this->relax.firstTimePlay;
    this->relax.addBubble(colour, this->index);
  }));
  addChild(chimney);
}

Bubble::Bubble(Relax& relax, const std::string& bubbleColor, int indexOnArray, double size)
    : relax(relax), indexOnArray(indexOnArray), bubbleColor(bubbleColor) {
  bubble = std::make_shared<engine::Button>(atlasPicture(*relax.ta, bubbleColor + "Bubble"));
  bubble->setWidth(size);
  bubble->setHeight(size);
  bubble->addEventListener(engine::EventType::Triggered, life_.bind([this](engine::Event&) { clickOnTheBubble(); }));
  addChild(bubble);
  // A life of 650 up to 1340 steps, since move() takes off one each time; a draw of 0.5 gives 995.
  timeToDisapear = random01() * 690 + 650;
  directonX = eitherWay(relax.maxSpeedX);
  directonY = -random01() * relax.maxSpeedY;
}

void Bubble::move() {
  // The tests look at the position before this step, so a bubble passes a limit by at most one
  // step and then turns back.
  if (xNow < relax.collisionPointsX[0] || xNow > relax.collisionPointsX[1]) directonX = -directonX;
  if (yNow < relax.collisionPointsY[0] || yNow > relax.collisionPointsY[1]) directonY = -directonY;
  xNow += directonX;
  yNow += directonY;
  setPosition(xNow, yNow);
  timeToDisapear -= 1;
  if (timeToDisapear < 1) clickOnTheBubble();
}

void Bubble::clickOnTheBubble() {
  // Only a live bubble bursts: a second tap in the same turn finds it gone.
  if (!life_.alive()) return;
  life_.end();
  // Holds a reference of its own, because removeBubble() may drop the list's one while this method
  // is still running.
  auto keep = shared_from_this();
  for (int i = 0; i < 30; ++i) relax.addSmallBubbles(bubbleColor, xNow, yNow);
  relax.removeBubble(*this);
}

BubbleSmall::BubbleSmall(Relax& relax, const std::string& bubbleColor) : relax(relax) {
  // A whole number from 50 to 139, so fragments live far shorter than bubbles.
  timeToDisapear = static_cast<int>(std::floor(random01() * 90 + 50));
  // Fragments may fly at up to twice a bubble's top speed, and their sides stay below 30% of
  // bubbleMinSize.
  directonX = eitherWay(2 * relax.maxSpeedX);
  directonY = -random01() * 2 * relax.maxSpeedY;
  const double side = relax.bubbleMinSize * random01() * 0.3;
  bubble = std::make_shared<engine::Image>(atlasPicture(*relax.ta, bubbleColor + "Bubble"));
  bubble->resize(side, side);
  bubble->setTouchable(false);
  setTouchable(false);
  addChild(bubble);
}
