/*
 * Plays a matching game: a board of pictures in two rows, and a shuffled stack of the same
 * pictures to drag onto it. setUpLevel() picks the category, colour and sizes, and layOut() builds
 * board and stack when the atlas arrives. cardTouched() follows one card and one finger, and hands
 * over to place() near the matching picture or to backToStack() on release. theTopAnimalNow drops
 * with each placed card; below zero it starts the level break, after which comeBackFromInter()
 * clears the level and sets up another.
 */
#include "states/Lotto.h"

#include <cmath>
#include <numbers>

#include "MainP/Game.h"
#include "Objects/Utils.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/TextureAtlas.h"
#include "engine/Touch.h"
#include "engine/Tween.h"
#include "managers/PlayGenericSound.h"
#include "platform/Random.h"

const std::array<std::uint32_t, 11> Lotto::colorOptions = {0x72CAEE, 0xC40413, 0xB32964, 0x5BB09D, 0xE8C4DE, 0xD774AB,
                                                           0xF9E755, 0xED6347, 0x34ADC8, 0x38CDB0, 0xB4B93B};

namespace {
double random01() { return platform::Random::shared().next(); }
}  // namespace

Lotto::Lotto(Game& game) : Screen(game) {
  const double W = game.stageW, H = game.stageH;
  startY = AnimalCatalogue::boardTop(game);
  // The board takes the part right of 0.2 W. The stack begins at 0.01 W and is 0.18 W wide, so it
  // ends just short of it.
  screenW = 0.79 * W;
  screenH = H - (game.admobHeight + startY);
  imageMaxWNow = 0.18 * W;
  game.whichScreenMI = Game::LOTTO;
  whenAdded([this] {
    // this-> is needed: a plain game would name the constructor's parameter, which the lambda does
    // not capture.
    quBack = std::make_shared<engine::Quad>(this->game.stageW, this->game.stageH);
    quBack->setTouchable(false);
    addChildAt(quBack, 0);
    setUpLevel();
  });
}

void Lotto::setUpLevel() {
  whichAtlas = categories.next();
  std::size_t colour;
  if (firstLevel_) {
    colour = std::min<std::size_t>(static_cast<std::size_t>(random01() * 11), 10);
  } else {
    // Twelve outcomes: the first colour takes two of them.
    const int outcome = std::min(static_cast<int>(random01() * 12), 11);
    // Outcomes 0 and 1 give colour 0, 2 gives 1, and so on up to 11, which gives 10.
    colour = outcome < 2 ? 0 : static_cast<std::size_t>(outcome - 1);
  }
  firstLevel_ = false;
  quBack->setColor(colorOptions[colour]);
  const int perRow = AnimalCatalogue::numberOfElements[static_cast<std::size_t>(whichAtlas)] / 2;
  // The smaller limit wins so that both rows fit. With W = 1000, five a row and screenH = 300, the
  // side is min(158, 150) = 150, and startX is 200 + 40 / 2 = 220.
  imageMaxW = std::min(screenW / perRow, screenH / 2);
  startX = 0.2 * game.stageW + (screenW - perRow * imageMaxW) / 2;
  AnimalCatalogue::loadAtlas(game, whichAtlas, life.bind([this](std::shared_ptr<engine::TextureAtlas> atlas) {
                          ta = std::move(atlas);
                          layOut();
                        }));
}

void Lotto::layOut() {
  const double W = game.stageW;
  const auto& names = AnimalCatalogue::animalsOf(whichAtlas);
  // Must agree with the count used in setUpLevel(), from which the side and startX were worked
  // out.
  const int perRow = static_cast<int>(names.size()) / 2;
  for (std::size_t i = 0; i < names.size(); ++i) {
    auto picture = std::make_shared<engine::Image>(ta->getTexture(names[i]));
    picture->setName(names[i]);
    picture->resize(imageMaxW, imageMaxW);
    // With five a row, picture 7 goes to column 2 of row 1, both counted from 0.
    picture->setPosition(startX + (static_cast<int>(i) % perRow) * imageMaxW,
                         startY + (static_cast<int>(i) / perRow) * imageMaxW);
    picture->setTouchable(false);
    addChild(picture);
    animals.push_back(picture);
  }
  std::vector<std::string> order(names.begin(), names.end());
  order = game.utils->scrumbleArray(order);
  for (std::size_t i = 0; i < order.size(); ++i) {
    auto card = std::make_shared<engine::Image>(ta->getTexture(order[i]));
    card->setName(order[i]);
    card->resize(imageMaxWNow, imageMaxWNow);
    // Each card lies 2 units higher than the one before and is drawn over it, so the last one is
    // the top of the stack.
    card->setPosition(0.01 * W, (screenH - imageMaxWNow) / 2 - 2.0 * static_cast<double>(i));
    // The card owns this listener; a shared pointer inside it would keep the card alive through
    // itself.
    std::weak_ptr<engine::Image> weak = card;
    card->addEventListener(engine::EventType::Touch, life.bind([this, weak](engine::Event& e) {
      if (auto c = weak.lock()) cardTouched(c, static_cast<engine::TouchEvent&>(e));
    }));
    addChild(card);
    animalsToPut.push_back(card);
  }
  theTopAnimalNow = static_cast<int>(animalsToPut.size()) - 1;
  shake = true;
}

void Lotto::update() {
  if (shake && theTopAnimalNow >= 0 && theTopAnimalNow < static_cast<int>(animalsToPut.size()))
    wobble.step(*animalsToPut[static_cast<std::size_t>(theTopAnimalNow)], 0.0002 * game.stageW, 30);
}

void Lotto::cardTouched(const std::shared_ptr<engine::Image>& card, engine::TouchEvent& event) {
  // What is left of the touch that placed a card leaves it where it is.
  if (placed.count(card.get())) return;
  const engine::Touch* touch = event.getTouch(card.get());
  if (!touch) return;
  if (touch->phase == engine::TouchPhase::Began) {
    // One card at a time: a second finger would take over the first card's target.
    if (allowTouch) return;
    shake = false;
    target.reset();
    for (const auto& picture : animals)
      if (picture->name() == card->name()) target = engine::Point{picture->x(), picture->y()};
    // Each card in the stack has its own height, so backToStack() needs this one's.
    saveMeTheY = card->y();
    // At board size the card's corner can be compared directly with the picture's corner.
    card->resize(imageMaxW, imageMaxW);
    raiseToTop(card.get());
    game.playSound->PlaySoundNow(AnimalCatalogue::nameSound(whichAtlas, card->name()));
    allowTouch = true;
    dragged = card;
    // Ties the drag to this finger; events from another touch end in the branch below.
    dragTouch = touch->id;
  } else if (card != dragged || touch->id != dragTouch) {
    return;
  }
  if (touch->phase == engine::TouchPhase::Ended) {
    backToStack(card);
    return;
  }
  if (!allowTouch) return;
  // The finger holds the middle of the card's lower edge, which leaves the picture visible above
  // it.
  card->setPosition(touch->globalX - imageMaxW / 2, touch->globalY - imageMaxW);
  // The card snaps in during the drag, without waiting for the release. With a side of 150 it must
  // come within 45 of the target.
  if (target && std::hypot(card->x() - target->x, card->y() - target->y) < 0.3 * imageMaxW) place(card);
}

void Lotto::backToStack(const std::shared_ptr<engine::Image>& card) {
  shake = true;
  allowTouch = false;
  dragged.reset();
  dragTouch = -1;
  card->resize(imageMaxWNow, imageMaxWNow);
  card->setPosition(0.01 * game.stageW, saveMeTheY);
  target.reset();
}

void Lotto::place(const std::shared_ptr<engine::Image>& card) {
  if (--theTopAnimalNow >= 0) shake = true;
  allowTouch = false;
  dragged.reset();
  dragTouch = -1;
  // The pointer serves only as a key, so the set must be emptied together with animalsToPut;
  // otherwise a new card at a reused address would pass for placed.
  placed.insert(card.get());
  card->setTouchable(false);
  // A margin of 2% on each side plus 96% fills the cell exactly and leaves a rim of the board
  // picture showing.
  card->setPosition(target->x + 0.02 * imageMaxW, target->y + 0.02 * imageMaxW);
  card->resize(0.96 * imageMaxW, 0.96 * imageMaxW);
  target.reset();
  // One full turn either way, so the card ends upright as it began.
  const double turn = (std::round(random01()) == 0 ? 2 : -2) * std::numbers::pi;
  engine::Engine::current()->clock().tween(card, 1.0, "linear")->rotateTo(card->rotation() + turn);
  auto& sound = *game.playSound;
  if (AnimalCatalogue::hasVoice(game, card->name())) {
    sound.ResetSound();
    sound.PlaySoundNow(AnimalCatalogue::voiceSound(card->name()));
  } else {
    sound.commentGood();
  }
  if (theTopAnimalNow >= 0) return;
  levelBreak([this] { comeBackFromInter(); }, true);
}

void Lotto::comeBackFromInter() {
  auto* engine = engine::Engine::current();
  for (auto& card : animalsToPut) {
    // The last card may still be turning, so its tween is removed before the card is dropped.
    if (engine) engine->clock().removeTweens(card);
    card->removeFromParent();
  }
  for (auto& picture : animals) picture->removeFromParent();
  animalsToPut.clear();
  animals.clear();
  placed.clear();
  dragged.reset();
  allowTouch = false;
  shake = false;
  ta.reset();
  setUpLevel();
}

void Lotto::destroy() {
  endLife();
  // The engine may already be gone here, and then there is no clock to remove tweens from.
  if (auto* engine = engine::Engine::current())
    for (auto& card : animalsToPut) engine->clock().removeTweens(card);
  animalsToPut.clear();
  animals.clear();
  placed.clear();
  dragged.reset();
  quBack.reset();
  ta.reset();
  removeChildren();
}
