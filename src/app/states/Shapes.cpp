#include "states/Shapes.h"

#include <algorithm>
#include <cmath>

#include "MainP/Game.h"
#include "Runtime.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Texture.h"
#include "engine/Touch.h"
#include "engine/Tween.h"
#include "managers/PlayGenericSound.h"
#include "platform/Random.h"

namespace {
const std::string kFolder = "GeneralAssets/shapes/";
double random01() { return platform::Random::shared().next(); }
}  // namespace

Shapes::Shapes(Game& game) : Screen(game) {
  game.whichScreenMI = Game::SHAPES;
  whenAdded([this] {
    Game& g = this->game;
    g.totalCounter = 0;
    g.playSound->PlaySoundNow("shapes");
    partWidth = static_cast<int>(std::min(0.28 * g.stageW, 0.4 * g.stageH));
    gap = static_cast<int>((g.stageW - 3.0 * partWidth) * 0.25);
    theY = static_cast<int>(0.01 * g.stageH + 0.5 * partWidth);
    minCheck = static_cast<int>(theY + 0.5 * partWidth);
    pointPlaces = {gap + 0.5 * partWidth, 1.5 * partWidth + 2.0 * gap, 2.5 * partWidth + 3.0 * gap};
    backLoader_.load(g.runtime(), kFolder + "backGround.png", life.bind([this](std::shared_ptr<engine::Texture> t) {
      background = std::make_shared<engine::Image>(t);
      background->resize(this->game.stageW, this->game.stageH);
      background->setTouchable(false);
      addChildAt(background, 0);
    }));
    giveMe3DifferentShapes();
    giveMeTheChosen();
    loadTextures();
  });
}

double Shapes::oneX() const { return theOne ? theOne->x() + 0.5 * partWidth : 0; }
double Shapes::oneY() const { return theOne ? theOne->y() + 0.5 * partWidth : 0; }
void Shapes::setOneCentre(double x, double y) { theOne->setPosition(x - 0.5 * partWidth, y - 0.5 * partWidth); }

void Shapes::giveMe3DifferentShapes() {
  std::vector<int> all;
  for (int n = 1; n <= howManyShapes; ++n) all.push_back(n);
  place.clear();
  for (int i = 0; i < 3; ++i) {
    auto at = static_cast<std::size_t>(random01() * static_cast<double>(all.size()));
    at = std::min(at, all.size() - 1);
    place.push_back(all[at]);
    all.erase(all.begin() + static_cast<std::ptrdiff_t>(at));
  }
  places = place;
}

void Shapes::giveMeTheChosen() {
  if (places.empty()) {
    ++game.totalCounter;
    giveMe3DifferentShapes();
    giveMeTheChosen();
    loadTextures();
    return;
  }
  const auto at = static_cast<std::size_t>(std::lround(random01() * static_cast<double>(places.size() - 1)));
  theChosen = places[at];
  places.erase(places.begin() + static_cast<std::ptrdiff_t>(at));
  if (!firstTimeS) game.playSound->PlaySoundNow(std::to_string(theChosen) + "-a");
  firstTimeS = false;
  looseLoader_.load(game.runtime(), kFolder + std::to_string(theChosen) + "-a.png",
                    life.bind([this](std::shared_ptr<engine::Texture> t) { looseArrived(std::move(t)); }));
}

void Shapes::loadTextures() {
  for (auto& outline : placements)
    if (outline) {
      outline->setVisible(false);
      outline->setY(-theY - 0.5 * partWidth);
    }
  outlinesArrived_ = 0;
  for (int i = 0; i < 3; ++i)
    outlineLoaders_[static_cast<std::size_t>(i)].load(
        game.runtime(), kFolder + std::to_string(place[static_cast<std::size_t>(i)]) + "-b.png",
        life.bind([this, i](std::shared_ptr<engine::Texture> t) { outlineArrived(i, std::move(t)); }));
}

void Shapes::outlineArrived(int i, std::shared_ptr<engine::Texture> texture) {
  auto& outline = placements[static_cast<std::size_t>(i)];
  if (!outline) {
    outline = std::make_shared<engine::Image>(texture);
    outline->resize(partWidth, partWidth);
    // Placed by its centre: (pointPlaces[i], -theY) above the stage.
    outline->setPosition(pointPlaces[static_cast<std::size_t>(i)] - 0.5 * partWidth, -theY - 0.5 * partWidth);
    outline->setTouchable(false);
    outline->setVisible(false);
    // Under the loose shape.
    addChildAt(outline, background ? 1 : 0);
  } else {
    outline->setTexture(texture);
  }
  if (++outlinesArrived_ == 3) moveShapes();
}

void Shapes::moveShapes() {
  drops_.clear();
  for (auto& outline : placements) {
    outline->setVisible(true);
    auto drop = engine::Engine::current()->clock().tween(outline, 0.5, "linear");
    drop->animate("y", theY - 0.5 * partWidth);
    drops_.push_back(drop);
  }
}

void Shapes::looseArrived(std::shared_ptr<engine::Texture> texture) {
  if (!theOne) {
    theOne = std::make_shared<engine::Image>(texture);
    theOne->resize(partWidth, partWidth);
    theOne->addEventListener(engine::EventType::Touch, life.bind([this](engine::Event& e) { onTouch(e); }));
    addChild(theOne);
  } else {
    theOne->setTexture(texture);
    theOne->resize(partWidth, partWidth);
  }
  theOne->setName(std::to_string(theChosen));
  setOneCentre(0.5 * game.stageW, 0.9 * game.stageH - 0.5 * partWidth);
  theOne->setVisible(true);
  allowTouce = false;
}

void Shapes::onTouch(engine::Event& e) {
  auto& touches = static_cast<engine::TouchEvent&>(e);
  if (touches.getTouch(theOne.get(), engine::TouchPhase::Began)) allowTouce = true;
  const engine::Touch* touch = touches.getTouch(theOne.get());
  if (!touch) return;
  if (allowTouce) setOneCentre(touch->globalX, touch->globalY);
  if (touches.getTouch(theOne.get(), engine::TouchPhase::Ended)) {
    allowTouce = false;
    const double x = oneX(), y = oneY();
    if (x < 0 || x > game.stageW || y < 0 || y > game.stageH - game.admobHeight)
      setOneCentre(0.5 * game.stageW, 0.5 * game.stageH);
  }
}

void Shapes::update() {
  if (!allowTouce || !theOne || !(oneY() < minCheck)) return;
  for (std::size_t i = 0; i < 3; ++i) {
    if (std::to_string(place[i]) != theOne->name()) continue;
    if (std::hypot(oneX() - pointPlaces[i], oneY() - theY) >= 0.5 * partWidth) continue;
    if (random01() > 0.8) game.playSound->commentGood();
    allowTouce = false;
    setOneCentre(pointPlaces[i], theY);
    landed = static_cast<int>(i);
    filledLoader_.load(game.runtime(), kFolder + std::to_string(place[i]) + "-c.png",
                       life.bind([this](std::shared_ptr<engine::Texture> t) { plExchange(std::move(t)); }));
    return;
  }
}

void Shapes::plExchange(std::shared_ptr<engine::Texture> texture) {
  if (landed < 0) return;
  placements[static_cast<std::size_t>(landed)]->setTexture(texture);
  theOne->setVisible(false);
  after(500, [this] { giveMeTheChosen(); });
}

void Shapes::destroy() {
  endLife();
  for (auto& l : outlineLoaders_) l.cancel();
  looseLoader_.cancel();
  filledLoader_.cancel();
  backLoader_.cancel();
  if (auto* engine = engine::Engine::current())
    for (auto& t : drops_) engine->clock().remove(t);
  drops_.clear();
  removeChildren();
  for (auto& p : placements) p.reset();
  theOne.reset();
  background.reset();
}
