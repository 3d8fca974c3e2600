/*
 * Deals shapes in trios. place holds the trio in screen order, while places shrinks as
 * giveMeTheChosen hands out one loose shape at a time. The three outlines drop together once all
 * their pictures are in. update tests the dragged shape against its outline; a hit swaps in the
 * filled picture, and after a pause giveMeTheChosen deals the next shape, drawing a new trio when
 * places is empty.
 */
#include "states/Shapes.h"

#include <cmath>
#include <string>

#include "MainP/Game.h"
#include "Objects/Utils.h"
#include "Runtime.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Texture.h"
#include "engine/Touch.h"
#include "engine/Tween.h"
#include "managers/PlayGenericSound.h"
#include "platform/Random.h"

namespace {
double random01() { return platform::Random::shared().next(); }
}  // namespace

Shapes::Shapes(Game& game) : Screen(game) {
  game.whichScreenMI = Game::SHAPES;
  whenAdded([this] { init(); });
}

std::string Shapes::folder() const { return "GeneralAssets/shapes/"; }

void Shapes::init() {
  game.totalCounter = 0;
  game.playSound->PlaySoundNow("shapes");
  layout = ShapesLayout::forStage(game.stageW, game.stageH);
  backgroundLoader_.load(game.runtime(), folder() + "backGround.png",
                         life.bind([this](std::shared_ptr<engine::Texture> texture) {
                           background = std::make_shared<engine::Image>(std::move(texture));
                           background->resize(game.stageW, game.stageH);
                           background->setTouchable(false);
                           // Arrives at its own time, so it goes in at index 0, beneath whatever
                           // is already there.
                           addChildAt(background, 0);
                         }));
  // The trio has to be drawn first: giveMeTheChosen takes from places and loadTextures reads
  // place.
  giveMe3DifferentShapes();
  giveMeTheChosen();
  loadTextures();
}

void Shapes::giveMe3DifferentShapes() {
  place = game.utils->GiveMeDifferntsRandomNumbersFromRange(howManyShapes + 1, 3);
  places = place;
}

void Shapes::giveMeTheChosen() {
  // The trio is finished. The nested call finds a full list and so goes no deeper, and the new
  // outlines are loaded after it.
  if (places.empty()) {
    ++game.totalCounter;
    giveMe3DifferentShapes();
    giveMeTheChosen();
    loadTextures();
    return;
  }
  const int index = nextShapeIndex(static_cast<int>(places.size()), random01());
  theChosen = places[static_cast<std::size_t>(index)];
  // Only places loses the shape: from 4, 17, 9 with index 1, 17 is dealt and 4, 9 remain, while
  // place still names all three outlines.
  places.erase(places.begin() + index);
  // Left out for the first shape, as init has just started the "shapes" sound.
  if (!firstTimeS) game.playSound->PlaySoundNow(std::to_string(theChosen) + "-a");
  firstTimeS = false;
  looseLoader_.load(game.runtime(), folder() + std::to_string(theChosen) + "-a.png",
                    life.bind([this](std::shared_ptr<engine::Texture> texture) { looseArrived(std::move(texture)); }));
}

// Takes the old outlines off the stage before fetching the new trio. A drop still running would go
// on changing y, so its tween is removed first. Slots are empty on the first pass.
void Shapes::loadTextures() {
  for (auto& outline : placements) {
    if (!outline) continue;
    if (auto* engine = engine::Engine::current()) engine->clock().removeTweens(outline);
    outline->setVisible(false);
    outline->setY(-layout.theY);
  }
  drops_.clear();
  // Has to be zero before the loads start, as the third arrival sets off the drop.
  outlinesArrived_ = 0;
  for (int i = 0; i < 3; ++i)
    outlineLoaders_[static_cast<std::size_t>(i)].load(
        game.runtime(), folder() + std::to_string(place[static_cast<std::size_t>(i)]) + "-b.png",
        life.bind([this, i](std::shared_ptr<engine::Texture> texture) { outlineArrived(i, std::move(texture)); }));
}

// Pictures may arrive in any order; index ties each to its slot. An outline is made once and later
// only given a new texture.
void Shapes::outlineArrived(int index, std::shared_ptr<engine::Texture> texture) {
  auto& outline = placements[static_cast<std::size_t>(index)];
  if (!outline) {
    outline = std::make_shared<engine::Image>(std::move(texture));
    outline->setTouchable(false);
    outline->setVisible(false);
    // Outlines lie under the loose shape and over the background.
    if (theOne && theOne->parent() == this) addChildAt(outline, getChildIndex(theOne.get()));
    else addChild(outline);
  } else {
    outline->setTexture(std::move(texture));
  }
  outline->resize(layout.partWidth, layout.partWidth);
  outline->alignPivotToCenter();
  outline->setPosition(layout.pointPlaces[static_cast<std::size_t>(index)], -layout.theY);
  // Holding back until the third picture lets the trio fall as one.
  if (++outlinesArrived_ == 3) moveShapes();
}

void Shapes::moveShapes() {
  auto* engine = engine::Engine::current();
  for (auto& outline : placements) {
    outline->setVisible(true);
    // Without an engine there is no clock to run a tween, so the outline goes straight to its
    // final height.
    if (!engine) {
      outline->setY(layout.theY);
      continue;
    }
    auto tween = engine->clock().tween(outline, 0.5, "linear");
    tween->animate("y", layout.theY);
    drops_.push_back(tween);
  }
}

// Reuses one image for each loose shape, so the touch listener is added just once. Visibility and
// touch have to be switched on again because the last hit turned them off.
void Shapes::looseArrived(std::shared_ptr<engine::Texture> texture) {
  if (!theOne) {
    theOne = std::make_shared<engine::Image>(std::move(texture));
    theOne->addEventListener(engine::EventType::Touch, life.bind([this](engine::Event& e) { onTouch(e); }));
    addChild(theOne);
  } else {
    theOne->setTexture(std::move(texture));
  }
  theOne->resize(layout.partWidth, layout.partWidth);
  theOne->alignPivotToCenter();
  theOne->setName(std::to_string(theChosen));
  // The position is the centre: on a stage 1000 high with a part of 200, y is 800 and the lower
  // edge lies at 900.
  theOne->setPosition(0.5 * game.stageW, 0.9 * game.stageH - 0.5 * layout.partWidth);
  theOne->setVisible(true);
  theOne->setTouchable(true);
  // Ends a drag under way, so a finger still down cannot move the new shape until a new touch
  // begins.
  allowTouce = false;
}

// allowTouce is true from the start of a touch until its end or a hit. While it is true the
// shape's centre follows the finger, in this screen's coordinates.
void Shapes::onTouch(engine::Event& e) {
  const engine::Touch* touch = static_cast<engine::TouchEvent&>(e).getTouch(theOne.get());
  if (!touch) return;
  if (touch->phase == engine::TouchPhase::Began) allowTouce = true;
  if (touch->phase == engine::TouchPhase::Ended) {
    if (!allowTouce) return;
    allowTouce = false;
    const double x = theOne->x(), y = theOne->y();
    // A shape let go off the stage, or within the bottom strip of admobHeight, returns to the
    // middle where it can be reached again. Elsewhere it stays where it was dropped.
    if (x < 0 || x > game.stageW || y < 0 || y > game.stageH - game.admobHeight)
      theOne->setPosition(0.5 * game.stageW, 0.5 * game.stageH);
    return;
  }
  if (!allowTouce) return;
  const auto at = touch->getLocation(this);
  theOne->setPosition(at.x, at.y);
}

void Shapes::update() {
  // Checks only during a drag and only above minCheck. A hit therefore counts while the finger is
  // still down.
  if (!allowTouce || !theOne || theOne->y() >= layout.minCheck) return;
  for (int i = 0; i < 3; ++i) {
    const double cx = layout.pointPlaces[static_cast<std::size_t>(i)], cy = layout.theY;
    // The shape must be the right one and its centre nearer than half a part: under 100 for a part
    // of 200.
    if (theChosen != place[static_cast<std::size_t>(i)] ||
        std::hypot(theOne->x() - cx, theOne->y() - cy) >= 0.5 * layout.partWidth)
      continue;
    if (random01() > 0.8) game.playSound->commentGood();
    // Ends the drag, so later moves of the same touch do not pull the shape off its outline.
    allowTouce = false;
    // A placed shape waits for its filled picture and cannot be taken again meanwhile.
    theOne->setTouchable(false);
    theOne->setPosition(cx, cy);
    // Kept for loadTexture and plExchange, which work on this slot.
    landed = i;
    loadTexture();
    return;
  }
}

void Shapes::loadTexture() {
  outlineLoaders_[static_cast<std::size_t>(landed)].load(
      game.runtime(), folder() + std::to_string(place[static_cast<std::size_t>(landed)]) + "-c.png",
      life.bind([this](std::shared_ptr<engine::Texture> texture) { plExchange(std::move(texture)); }));
}

void Shapes::plExchange(std::shared_ptr<engine::Texture> texture) {
  auto& outline = placements[static_cast<std::size_t>(landed)];
  if (outline) outline->setTexture(std::move(texture));
  // Hidden only now that the filled picture stands in its place, so no gap shows.
  theOne->setVisible(false);
  after(500, [this] { giveMeTheChosen(); });
}

void Shapes::destroy() {
  endLife();
  // Cancelled before the images are released, since the loads' callbacks work on them.
  backgroundLoader_.cancel();
  looseLoader_.cancel();
  for (auto& loader : outlineLoaders_) loader.cancel();
  if (auto* engine = engine::Engine::current())
    for (auto& outline : placements)
      if (outline) engine->clock().removeTweens(outline);
  drops_.clear();
  removeChildren();
  for (auto& outline : placements) outline.reset();
  theOne.reset();
  background.reset();
}
