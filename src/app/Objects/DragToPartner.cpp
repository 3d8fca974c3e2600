/*
 * Runs a matching game in which the top card of a stack is dragged onto its partner, one picture
 * set after another. loadSet fetches the atlas for setIndex and putTheCardsOnTheScreen lays out
 * targets and stack; cardTouched then drives takeTop, putBack and Matchedsuccessfuly. The last
 * match leads to setDone and nowInter, and comeBackFromInter clears the set and loads the next.
 * hand_, target_ and onTopOfTheStackCards hold indexes into cards, so cards must not lose an entry
 * while a set is in play.
 */
#include "Objects/DragToPartner.h"

#include <algorithm>
#include <cmath>

#include "MainP/Game.h"
#include "Objects/Celebration.h"
#include "Objects/Utils.h"
#include "Objects/Wobble.h"
#include "engine/Filters.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/TextureAtlas.h"
#include "engine/Touch.h"
#include "managers/PlayGenericSound.h"
#include "managers/particleManagerGeneral.h"
#include "platform/Log.h"
#include "platform/Random.h"

DragToPartner::DragToPartner(Game& game, Values values) : Screen(game), values_(std::move(values)) {
  whenAdded([this] { begin(); });
}

DragToPartner::~DragToPartner() = default;

double DragToPartner::random01() { return platform::Random::shared().next(); }

void DragToPartner::begin() {
  game.whichScreenMI = values_.screenId;
  const double W = game.stageW, H = game.stageH;
  screenStartX = values_.areaX * W;
  screenStartY = 0.02 * H;
  screenW = values_.areaW * W;
  // Leaves the advert's height free at the bottom: with H = 1000 and an advert of 90 the area runs
  // from 20 to 890.
  screenH = 0.96 * H - game.admobHeight;
  const std::int32_t stored = game.rt->readObjectReturnMinusOneIfFileNotExist(values_.saveKey);
  atlasNumberSaved = storedSet(stored);
  if (stored != -1 && atlasNumberSaved == -1)
    platform::logLine("\"" + values_.saveKey + "\" holds " + std::to_string(stored) + ", no set: starting as new");
  // With no usable stored set play starts at 0, but atlasNumberSaved stays -1, which makes
  // comeBackFromInter pick later sets at random.
  setIndex = startTheGameWithAtlas = atlasNumberSaved == -1 ? 0 : atlasNumberSaved;
  enter();
}

// Called after each layout but listens once, as backgroundLayer stays from set to set and a second
// listener would handle each touch twice.
void DragToPartner::attachTouch() {
  if (listening_ || !backgroundLayer) return;
  listening_ = true;
  backgroundLayer->addEventListener(engine::EventType::Touch, life.bind([this](engine::Event& e) {
    cardTouched(static_cast<engine::TouchEvent&>(e));
  }));
}

// setIndex is a position in atlasNumbers, not the number in the atlas's name, and must lie within
// that list.
void DragToPartner::loadSet() {
  const int number = values_.atlasNumbers[static_cast<std::size_t>(setIndex)];
  game.utils->loadAtlas(values_.atlasFolder, values_.atlasPrefix + std::to_string(number),
                        life.bind([this](std::shared_ptr<engine::TextureAtlas> atlas) {
                          putTheCardsOnTheScreen(std::move(atlas));
                        }));
}

void DragToPartner::putTheCardsOnTheScreen(std::shared_ptr<engine::TextureAtlas> atlas) {
  ta = std::move(atlas);
  currentAtlasTexures = game.utils->getTExtureAndNamesFromAtlasTextures(*ta);
  // Sorting by name makes the stack's order the same on each visit; the last dragged card in that
  // order ends up on top.
  std::sort(currentAtlasTexures.begin(), currentAtlasTexures.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  const int pairs = static_cast<int>(currentAtlasTexures.size() / 2);
  possibleLocationsForCards =
      game.utils->calculatePieceSize(pairs, cellRatio(), screenW, screenH, screenStartX, screenStartY);
  if (pairs == 0 || possibleLocationsForCards.empty()) {
    platform::logLine("picture set " + values_.atlasPrefix + std::to_string(setIndex) + " has no pairs to lay out");
    return;
  }
  // Copied now, because the loop draws target cells out of the list while the stack is still
  // placed relative to this one.
  const auto firstCell = possibleLocationsForCards.front();
  bool bottom = true;
  for (const auto& [name, texture] : currentAtlasTexures) {
    auto piece = std::make_shared<engine::Image>(texture);
    piece->setName(name);
    piece->setTouchable(false);
    // One side of each pair is a target in a cell and the other goes on the stack; draggedIsLeft
    // says which side is dragged.
    const bool target = isLeft(name) != draggedIsLeft();
    if (target) {
      auto cell = game.utils->GiveMeXCellsFromTheArray(possibleLocationsForCards, 1);
      if (cell.empty()) {
        platform::logLine("no free cell for " + name);
        continue;
      }
      addChild(piece);
      cards.push_back(piece);
      placeTarget(*piece, cell.front());
    } else {
      addChild(piece);
      cards.push_back(piece);
      placeOnStack(*piece, firstCell, bottom);
      bottom = false;
      onTopOfTheStackCards.push_back(static_cast<int>(cards.size()) - 1);
    }
  }
  attachTouch();
  shake = true;
  afterLayOut();
}

void DragToPartner::cardTouched(engine::TouchEvent& event) {
  const engine::Touch* touch = event.getTouch(backgroundLayer.get());
  if (!touch) return;
  const double x = touch->globalX, y = touch->globalY;
  if (touch->phase == engine::TouchPhase::Began && !onTopOfTheStackCards.empty()) takeTop(x, y);
  // After a match the hand is already empty, and matched stays true until the next card is taken,
  // so lifting the finger puts nothing back.
  if (touch->phase == engine::TouchPhase::Ended && !matched) putBack();
  if (moving && hand_ >= 0) {
    auto& piece = *cards[static_cast<std::size_t>(hand_)];
    // Keeps the card's centre under the finger. A lift has cleared moving by now, so a match is
    // found while dragging and not on release.
    piece.setPosition(x - piece.width() / 2, y - piece.height() / 2);
    if (target_ >= 0 && matches(x, y, piece, *cards[static_cast<std::size_t>(target_)], isLeft(piece.name())))
      Matchedsuccessfuly();
  }
}

void DragToPartner::takeTop(double x, double y) {
  shake = false;
  matched = false;
  hand_ = onTopOfTheStackCards.back();
  auto& piece = cards[static_cast<std::size_t>(hand_)];
  piece->setFilter(std::make_shared<engine::DropShadowFilter>());
  // The place to return to must be read before the card jumps to the finger.
  handX_ = piece->x();
  handY_ = piece->y();
  addChild(piece);
  target_ = manipulateNameToGetTheTarget(hand_);
  piece->setPosition(x - piece->width() / 2, y - piece->height() / 2);
  moving = true;
}

void DragToPartner::putBack() {
  if (hand_ < 0) return;
  auto& piece = *cards[static_cast<std::size_t>(hand_)];
  piece.setPosition(handX_, handY_);
  piece.setFilter(nullptr);
  hand_ = target_ = -1;
  moving = false;
  shake = true;
}

// Swaps the last letter and searches for the result: "7L" looks for "7R". A result of -1 means
// that no partner exists; the card can still be dragged, but cardTouched then skips the match
// test.
int DragToPartner::manipulateNameToGetTheTarget(int index) const {
  std::string name = cards[static_cast<std::size_t>(index)]->name();
  if (name.empty()) return -1;
  name.back() = name.back() == 'L' ? 'R' : 'L';
  for (std::size_t i = 0; i < cards.size(); ++i)
    if (cards[i]->name() == name) return static_cast<int>(i);
  platform::logLine("no partner for " + cards[static_cast<std::size_t>(index)]->name());
  return -1;
}

// The card in hand is the last entry of the stack, which is why pop_back removes the right one.
// placeMatched must run before the two indexes are cleared. afterMatch is skipped for the last
// card, which goes to setDone instead.
void DragToPartner::Matchedsuccessfuly() {
  matched = true;
  moving = false;
  auto& piece = *cards[static_cast<std::size_t>(hand_)];
  piece.setFilter(nullptr);
  placeMatched(piece, *cards[static_cast<std::size_t>(target_)]);
  hand_ = target_ = -1;
  game.playSound->commentGood();
  onTopOfTheStackCards.pop_back();
  if (!onTopOfTheStackCards.empty()) {
    afterMatch();
    shake = true;
    return;
  }
  setDone();
}

void DragToPartner::setDone() {
  ++counterToCommercial;
  ++countHowManyLevelsPlayedWithAtlasedStartedAt;
  // Kept at the set's end, so that the last set of a visit is not lost.
  doneSets.dense.emplace_back(static_cast<std::int32_t>(setIndex));
  game.rt->writeObjectArray(doneSets, values_.doneKey);
  celebrate(game, prt);
  nowInter();
}

// The count must exceed the limit: with a limit of 3 the fourth finished set is the first to
// qualify. If no advert is ready the count is kept, so the next set tries again.
void DragToPartner::nowInter() {
  if (counterToCommercial > goingToComercialsAfterHowManyLevels && game.interIsReady()) {
    counterToCommercial = 0;
    game.playSound->PlaySoundNowWithFuncBack("endLevel", life.bind([this] { game.showTheInter(); }));
    return;
  }
  comeBackFromInter();
}

// Shared by the change of set and by destroy. The indexes go back to -1 together with cards, since
// they would otherwise point into an empty list.
void DragToPartner::releaseSet() {
  for (auto& card : cards) {
    card->setFilter(nullptr);
    card->removeFromParent();
  }
  cards.clear();
  onTopOfTheStackCards.clear();
  hand_ = target_ = -1;
  moving = matched = false;
  possibleLocationsForCards.clear();
  currentAtlasTexures.clear();
  ta.reset();
}

void DragToPartner::comeBackFromInter() {
  beforeNextSet();
  releaseSet();
  // The random pick runs from 1 to randomSets: with 10, a draw of 0.55 gives 6. randomSets must
  // therefore be smaller than the length of atlasNumbers. The other branch goes round in order,
  // from the last set back to 0.
  if (atlasNumberSaved == -1)
    setIndex = static_cast<int>(std::floor(random01() * values_.randomSets)) + 1;
  else
    setIndex = (setIndex + 1) % sets();
  // With five sets the list is emptied and the event sent once it holds a sixth entry; repeated
  // sets count too.
  if (static_cast<int>(doneSets.dense.size()) > sets()) {
    doneSets = StoredArray{};
    game.rt->writeObjectArray(doneSets, values_.doneKey);
    game.GAEvent(values_.doneEvent, values_.doneText);
  }
  loadSet();
}

// Wobbles the top card to invite a touch. takeTop turns shake off, so this does not move a card
// away from the finger.
void DragToPartner::update() {
  if (!shake || onTopOfTheStackCards.empty()) return;
  auto& piece = *cards[static_cast<std::size_t>(onTopOfTheStackCards.back())];
  piece.setX(piece.x() + wobbleStep(counterShake, 40, 0.0002 * game.stageW));
}

// Ending the life comes first, so that loads and sounds still under way do not call back into a
// screen being taken apart.
void DragToPartner::destroy() {
  endLife();
  releaseSet();
  if (prt) {
    prt->destroy();
    prt.reset();
  }
  releaseOwn();
  if (backgroundLayer) backgroundLayer->removeFromParent();
  backgroundLayer.reset();
  removeChildren();
  game.GAEvent(values_.leaveEvent, std::to_string(setIndex));
  game.GAEvent(values_.startEvent, "atlasStartedWith- " + std::to_string(startTheGameWithAtlas) +
                                       " howManyLevelsPlayed- " +
                                       std::to_string(countHowManyLevelsPlayedWithAtlasedStartedAt));
  // Stores the set after the present one, finished or not: leaving at index 4 of five sets stores
  // 0.
  game.rt->writeObject((setIndex + 1) % sets(), values_.saveKey);
}
