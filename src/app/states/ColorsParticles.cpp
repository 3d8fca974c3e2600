/*
 * Lets the child paint by dragging over a frame, leaving stamps that turn, fade and disappear.
 * Once the screen is added, init loads the atlas and setAtlas builds the frame, the set buttons
 * and, on early visits, the moving pointer. touchTheScreen appends stamps to paintings and their
 * opacity to paintingsAlpha, and update ages both. The two vectors must stay matched index by
 * index.
 */
#include "states/ColorsParticles.h"

#include <cmath>
#include <numbers>

#include "MainP/Game.h"
#include "Objects/AtlasPicture.h"
#include "Objects/SaveRetriveLocalStorage.h"
#include "Objects/Utils.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/TextureAtlas.h"
#include "engine/Touch.h"
#include "platform/Random.h"

namespace {
// Read in setAtlas and written in update; a changed spelling would lose the counts already stored.
constexpr const char* kFirstTimeKey = "colorsParticlesFirstTIme";
// The pointer shows how to paint on this many first visits.
constexpr int kPointedVisits = 3;
}

ColorsParticles::ColorsParticles(Game& game) : Screen(game) {
  whenAdded([this] { init(); });
}

void ColorsParticles::init() {
  back = std::make_shared<engine::Quad>(game.stageW, game.stageH, 0xC04095);
  addChild(back);
  game.whichScreenMI = Game::COLORSPARTICLES;
  game.utils->loadAtlas("GeneralAssets/", "colorsParticles",
                        life.bind([this](std::shared_ptr<engine::TextureAtlas> atlas) { setAtlas(std::move(atlas)); }));
}

void ColorsParticles::setAtlas(std::shared_ptr<engine::TextureAtlas> atlas) {
  const double W = game.stageW, H = game.stageH, A = game.admobHeight;
  ta = std::move(atlas);
  backBaginX = 0.07 * W;
  backBaginY = 0;
  backEndX = 0.07 * W + 0.93 * W;
  backEndY = H - A;
  quadBack = std::make_shared<engine::Image>(atlasPicture(*ta, "storyFrame"));
  quadBack->resize(0.93 * W, H - A);
  quadBack->setPosition(backBaginX, backBaginY);
  addChild(quadBack);

  buttenWH = 0.06 * W;
  gap = 0.1 * buttenWH;
  // Button size follows the width, so a low stage may not hold five. With W 1000, H 300 and A 50
  // the column needs 324 but may take 265, so the buttons shrink to 30 without gaps and start at
  // 15 + (250 - 150) / 2 = 65.
  if (5 * buttenWH + 4 * gap > H + 0.05 * H - A) {
    gap = 0;
    buttenWH = 0.03 * W;
  }
  startYButtons = 0.05 * H + (H - A - 5 * buttenWH - 4 * gap) / 2;
  for (int i = 0; i < 5; ++i) {
    // One name serves as the button's picture and as the prefix of its stamps, so the atlas needs
    // "candy" as well as "candy1" to "candy9".
    const std::string set = kSets[i];
    auto button = std::make_shared<engine::Button>(atlasPicture(*ta, set));
    button->setName(set);
    button->setWidth(buttenWH);
    button->setHeight(buttenWH);
    button->setPosition(0.005 * W, startYButtons + i * (buttenWH + gap));
    button->addEventListener(engine::EventType::Triggered, life.bind([this, set](engine::Event&) { changePattern(set); }));
    addChild(button);
    buttons.push_back(button);
  }
  quadBack->addEventListener(engine::EventType::Touch, life.bind([this](engine::Event& e) {
    touchTheScreen(static_cast<engine::TouchEvent&>(e));
  }));

  howManyTimesPlayd = game.rt->readObjectInRange(kFirstTimeKey, 0, kPointedVisits);
  if (howManyTimesPlayd < kPointedVisits) {
    pointer = std::make_shared<engine::Image>(atlasPicture(*ta, "point"));
    pointer->resize(0.05 * W, 0.05 * W * 1.176470588235294);
    pointer->setPosition(0.4 * W, 0.45 * H);
    pointer->setTouchable(false);
    addChild(pointer);
    firstTimePlay = true;
  }
}

// Affects stamps made from now on; those already painted keep their picture.
void ColorsParticles::changePattern(const std::string& set) {
  whichPattern = set;
  game.GAEvent("colorsParticles", set);
}

void ColorsParticles::touchTheScreen(const engine::TouchEvent& event) {
  // Reacts to movement, so a tap without a drag paints nothing.
  const engine::Touch* touch = event.getTouch(quadBack.get(), engine::TouchPhase::Moved);
  if (!touch) return;
  const double x = touch->globalX, y = touch->globalY;
  if (!(backBaginX < x && x < backEndX && backBaginY < y && y < backEndY)) return;
  // Spaces the trail out: on a stage 1000 wide, a new stamp needs more than 10 units from the last
  // one. pointLast survives between strokes, so this also holds for the start of a new drag.
  if (std::hypot(x - pointLast.x, y - pointLast.y) <= 0.01 * game.stageW) return;
  // Gives 1 to 9 for a random number from 0 up to but not including 1; 0.5 gives 5.5, hence 5.
  const int pick = static_cast<int>(std::floor(platform::Random::shared().next() * 9 + 1));
  auto stamp = std::make_shared<engine::Image>(atlasPicture(*ta, whichPattern + std::to_string(pick)));
  const double side = 0.05 * game.stageW * 0.86713286;
  stamp->resize(side, side);
  stamp->setPosition(x, y);
  // Stamps lie above the frame, so they must let the drag through to it.
  stamp->setTouchable(false);
  addChild(stamp);
  paintings.push_back(stamp);
  paintingsAlpha.push_back(1);
  pointLast = {x, y};
}

void ColorsParticles::update() {
  const double W = game.stageW;
  if (firstTimePlay && pointer) {
    // The pointer slides from 0.4 W until past 0.6 W, about 67 updates, rests there for 51 more
    // and jumps back.
    if (pointer->x() > 0.6 * W) ++counterPointer;
    else pointer->setX(pointer->x() + 0.003 * W);
    if (counterPointer > 50) {
      counterPointer = 0;
      pointer->setX(0.4 * W);
    }
    // Counts the stamps still visible, not all those ever painted. The 31st ends the lesson, and
    // clearing firstTimePlay makes the visit count once.
    if (paintings.size() > 30) {
      firstTimePlay = false;
      pointer->setVisible(false);
      game.rt->writeObject(howManyTimesPlayd + 1, kFirstTimeKey);
    }
  }
  // Degrees to radians: 3 degrees an update is a full turn in 120 updates.
  const double turn = rotateSpeedNow * std::numbers::pi / 180;
  for (std::size_t i = 0; i < paintings.size();) {
    engine::Image& stamp = *paintings[i];
    stamp.setRotation(stamp.rotation() + turn);
    // Falling from 1 to below 0.25 takes about 750 updates.
    paintingsAlpha[i] -= 0.001;
    stamp.setAlpha(paintingsAlpha[i]);
    if (paintingsAlpha[i] < 0.25) {
      // Must come before the erase, which may free the stamp this reference points to.
      stamp.removeFromParent();
      paintings.erase(paintings.begin() + static_cast<std::ptrdiff_t>(i));
      paintingsAlpha.erase(paintingsAlpha.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      // Moves on when nothing was erased, because an erase shifts the next stamp into this index.
      ++i;
    }
  }
}

void ColorsParticles::destroy() {
  endLife();
  removeChildren();
  paintings.clear();
  paintingsAlpha.clear();
  buttons.clear();
  pointer.reset();
  quadBack.reset();
  back.reset();
  ta.reset();
  // Asked for last, after the screen's own objects have been released.
  if (game.interIsReady()) game.showTheInter();
}
