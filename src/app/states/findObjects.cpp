/*
 * Runs a find-the-pictures round that starts over with a fresh crowd whenever the set is complete.
 * Once the screen is added, the atlas of rings, ticks and hand loads, then a picture atlas, and
 * only then is a crowd laid out. Some pictures are swapped for buttons, and each tap on one leads
 * to foundAnObject(), which counts towards howManyToFind. The last find passes through celebrate()
 * and nowInter() to comeBackFromInter(), which clears the round and lays out another from the same
 * atlas. firstTime outlives the rounds, so the pointing hand is not shown again after a first
 * find.
 */
#include "states/findObjects.h"

#include <cmath>

#include "MainP/Game.h"
#include "Objects/AtlasPicture.h"
#include "Objects/Celebration.h"
#include "Objects/Utils.h"
#include "Objects/Wobble.h"
#include "engine/Button.h"
#include "engine/Filters.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "managers/PlayGenericSound.h"
#include "managers/particleManagerGeneral.h"
#include "platform/Random.h"

namespace {
// Picks an index from 0 to n - 1, so n must be at least 1. The final test keeps the index in range
// even if the product rounds up to n.
std::size_t pick(std::size_t n) {
  auto i = static_cast<std::size_t>(std::floor(platform::Random::shared().next() * static_cast<double>(n)));
  return i < n ? i : n - 1;
}
// Gives "1", "2" or "3", the suffix of the ring and tick variants in the circles atlas.
std::string digit() { return std::to_string(pick(3) + 1); }
}  // namespace

// Measuring waits until the screen is added. The play area takes the right 85% of the stage: at
// stageW 1000, screenW is 850 and the strip on the left is 150 wide.
findObjects::findObjects(Game& game) : Screen(game) {
  whenAdded([this] {
    Game& g = this->game;
    g.whichScreenMI = Game::FINDOBJECTS;
    screenW = 0.85 * g.stageW;
    screenH = g.stageH - g.admobHeight;
    screenStartX = g.stageW - screenW;
    screenStartY = 0.02 * g.stageH;
    pieaceH = 0.13 * screenH;
    g.playSound->PlaySoundNow("findObjects");
    // pick(5) leaves out the last colour, black, for the strip; the crowd's shadow uses pick(6)
    // and may be black.
    stripBack = std::make_shared<engine::Quad>(screenStartX, g.stageH, colorOptions[pick(5)]);
    stripBack->setTouchable(false);
    addChild(stripBack);
    g.utils->loadAtlas("GeneralAssets/findObjects/", "circles",
                       life.bind([this](std::shared_ptr<engine::TextureAtlas> a) { setAtlasCircles(std::move(a)); }));
  });
}

findObjects::~findObjects() = default;

// The circles atlas must be in place before the pictures are requested, because laying out the
// crowd takes the hand from it and every find takes a ring and a tick.
void findObjects::setAtlasCircles(std::shared_ptr<engine::TextureAtlas> atlas) {
  circlesAtlas = std::move(atlas);
  game.playSound->PlaySoundNow("searchAndFind");
  atlasNumber = atlasPossibleForThisGame[pick(3)];
  game.utils->loadAtlas("GeneralAssets/findObjects/", "atlas" + std::to_string(atlasNumber),
                        life.bind([this](std::shared_ptr<engine::TextureAtlas> a) {
                          ta = std::move(a);
                          putTheCardsOnTheScreen();
                        }));
}

// Lays out one round. It appends to the vectors and never clears them, so comeBackFromInter() has
// to empty them before calling it again.
void findObjects::putTheCardsOnTheScreen() {
  auto pictures = game.utils->getTExtureAndNamesFromAtlasTextures(*ta);
  const std::size_t n = pictures.size();
  container = std::make_shared<engine::Sprite>();
  container->setPosition(screenStartX, screenStartY);
  addChild(container);

  double limit = 0.75 * screenW, margin = (screenW - limit) / 2, s = 0, r = 0;
  // Each picture is drawn at random and erased from the list, so none is used twice, and at least
  // one is left over.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const std::size_t at = pick(pictures.size());
    auto [name, texture] = pictures[at];
    pictures.erase(pictures.begin() + static_cast<std::ptrdiff_t>(at));
    auto object = std::make_shared<engine::Image>(texture);
    object->setName(name);
    const double w = texture->height() > 0 ? pieaceH * texture->width() / texture->height() : pieaceH;
    object->resize(w, pieaceH);
    object->setPosition(margin + s, screenStartY + r);
    object->setTouchable(false);
    container->addChild(object);
    objects.push_back(object);
    // Advancing by 0.7 of the width makes neighbours overlap by 30%.
    s += 0.7 * w;
    if (s > limit) {
      // Rows widen by 3% up to the full area and stay centred: the first spans about 0.75 of
      // screenW with a margin of 0.125, the second 0.7725 with a margin of 0.11375.
      limit = std::min(1.03 * limit, screenW);
      margin = (screenW - limit) / 2;
      s = 0;
      r += pieaceH;
      // With pieaceH at 0.13 of screenH, r reaches 0.91 after seven rows, above the 0.87 limit, so
      // there are at most seven.
      if (r > screenH - pieaceH) break;
    }
  }

  const auto targets = game.utils->GiveMeDifferntsRandomNumbersFromRange(static_cast<int>(objects.size()) - 1, howManyToFind);
  for (std::size_t i = 0; i < targets.size(); ++i) {
    auto& object = objects[static_cast<std::size_t>(targets[i])];
    // The hidden picture stays in objects while a button with the same texture, name and box takes
    // its place. Buttons are added after the whole crowd and so lie above it.
    object->setVisible(false);
    auto button = std::make_shared<engine::Button>(object->texture());
    button->setName(object->name());
    button->setPosition(object->x(), object->y());
    button->setWidth(object->width());
    button->setHeight(object->height());
    // The listener holds a plain pointer; a shared one would make the button own itself through
    // its own listener.
    engine::Button* raw = button.get();
    button->addEventListener(engine::EventType::Triggered, life.bind([this, raw](engine::Event&) { foundAnObject(*raw); }));
    container->addChild(button);
    objectsToFindButtons.push_back(button);

    auto copy = std::make_shared<engine::Image>(object->texture());
    copy->setName(object->name());
    copy->resize(object->width(), object->height());
    // Copies are centred in the strip and stacked one pieaceH apart from a tenth of the stage
    // height.
    copy->setPosition((screenStartX - copy->width()) / 2, 0.1 * game.stageH + static_cast<double>(i) * pieaceH);
    copy->setTouchable(false);
    addChild(copy);
    objectsToFindImagesOnTheSide.push_back(copy);
  }
  container->setFilter(std::make_shared<engine::DropShadowFilter>(8, 0.6, colorOptions[pick(6)], 0.6, 1));

  if (firstTime == 0 && !objectsToFindButtons.empty()) {
    const auto& first = *objectsToFindButtons[0];
    pointExample = std::make_shared<engine::Image>(atlasPicture(*circlesAtlas, "point"));
    const double h = first.height();
    pointExample->resize(0.85 * h, h);
    pointExample->setPosition(first.x(), first.y() + h / 2);
    // The hand lies over the first target, so it must let the tap through to the button.
    pointExample->setTouchable(false);
    pointExample->setFilter(std::make_shared<engine::DropShadowFilter>(8, 0.6, 0x000000, 0.8, 1));
    container->addChild(pointExample);
    shake = true;
    counterShake = 0;
  }
}

void findObjects::update() {
  if (!shake || !pointExample) return;
  pointExample->setY(pointExample->y() + wobbleStep(counterShake, 40, 0.0006 * game.stageW));
}

// Does nothing to the display when there is no hand, so it can be called at any time.
void findObjects::removeHand() {
  shake = false;
  if (!pointExample) return;
  pointExample->setFilter(nullptr);
  pointExample->removeFromParent();
  pointExample.reset();
}

void findObjects::foundAnObject(engine::Button& button) {
  // Dropping the listener first keeps a second tap on the same object from being counted.
  button.removeEventListeners(engine::EventType::Triggered);
  auto ring = std::make_shared<engine::Image>(atlasPicture(*circlesAtlas, "circle" + digit()));
  ring->resize(button.width(), button.height());
  ring->setPosition(button.x(), button.y());
  ring->setTouchable(false);
  container->addChild(ring);
  circles.push_back(ring);
  // The tick is chosen once, before the loop, and is drawn apart from the ring's number.
  const std::string tick = "v" + digit();
  for (auto& copy : objectsToFindImagesOnTheSide) {
    // Button and copy are matched by name, which both took from the same picture.
    if (copy->name() != button.name()) continue;
    auto mark = std::make_shared<engine::Image>(atlasPicture(*circlesAtlas, tick));
    mark->resize(copy->width(), copy->height());
    mark->setPosition(copy->x(), copy->y());
    mark->setTouchable(false);
    addChild(mark);
    vi.push_back(mark);
  }
  ++foundSuccess;
  if (foundSuccess < howManyToFind) {
    game.playSound->commentGood();
    if (firstTime == 0) {
      firstTime = 1;
      removeHand();
    }
    return;
  }
  celebrate(game, prt);
  nowInter();
}

// The praise and the new crowd sit in the callback, so they wait until advertBreak runs it.
void findObjects::nowInter() {
  advertBreak([this] {
    game.playSound->commentGood();
    comeBackFromInter();
  });
}

void findObjects::comeBackFromInter() {
  if (!ta) return;
  if (container) {
    // Removing the container takes the crowd, buttons, rings and hand off the screen together.
    // Ticks and side copies are children of the screen itself, so they are removed one by one
    // below.
    container->setFilter(nullptr);
    container->removeChildren();
    container->removeFromParent();
    container.reset();
  }
  pointExample.reset();
  shake = false;
  for (auto& mark : vi) mark->removeFromParent();
  for (auto& copy : objectsToFindImagesOnTheSide) copy->removeFromParent();
  vi.clear();
  objectsToFindImagesOnTheSide.clear();
  objects.clear();
  objectsToFindButtons.clear();
  circles.clear();
  // Without this reset the first find of the new round would already count as the last.
  foundSuccess = 0;
  putTheCardsOnTheScreen();
}

// Life is ended before anything is released, since the callbacks bound to it work with the atlases
// and the container.
void findObjects::destroy() {
  endLife();
  ta.reset();
  circlesAtlas.reset();
  stripBack.reset();
  if (container) container->setFilter(nullptr);
  if (prt) {
    prt->destroy();
    prt.reset();
  }
  if (pointExample) pointExample->setFilter(nullptr);
  pointExample.reset();
  container.reset();
  removeChildren();
  objects.clear();
  objectsToFindButtons.clear();
  objectsToFindImagesOnTheSide.clear();
  circles.clear();
  vi.clear();
}
