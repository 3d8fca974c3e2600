/*
 * Deals pairs of face-down cards onto a grid of three rows by eight and runs the matching game
 * until a level ends. The constructor works out the places, then loads the background and the
 * atlas one after the other before setCards deals. A tap goes through tapCard, which either hands
 * a match to pairFound after a second or turns the two cards back after two. The flag locked shuts
 * out taps during both waits. The sixth pair on the shelf leads to endLevel, which picks the next
 * deal's size and comes back to setCards after the break.
 */
#include "states/Classic.h"

#include <cmath>

#include "MainP/Game.h"
#include "Objects/AtlasPicture.h"
#include "Objects/Layout.h"
#include "Objects/Utils.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "managers/PlayGenericSound.h"
#include "platform/Random.h"

namespace {
// Returns a random index from 0 to left - 1 and needs left to be at least 1. The last line guards
// the top end: should the scaled number reach left, the last index is used.
std::size_t pick(std::size_t left) {
  auto i = static_cast<std::size_t>(std::floor(platform::Random::shared().next() * static_cast<double>(left)));
  return i < left ? i : left - 1;
}
}  // namespace

Classic::Classic(Game& game) : Screen(game) {
  game.whichScreenMI = Game::CLASSIC;
  const double rows[3] = {0.2497751, 0.47694, 0.704113};
  // The bottom row ends above the advert strip; a narrower grid stands in the middle.
  const double W = layout::fittedWidth(game.stageW, game.stageH - game.admobHeight - rows[2] * game.stageH,
                                       0.852409 * 0.1238479);
  // The margin centres a grid narrower than the stage: with stageW 1000 and W 800, left is 3.2 +
  // 100 = 103.2.
  const double left = 0.0040219 * W + (game.stageW - W) / 2;
  cardW = 0.1238479 * W;
  cardH = 0.852409 * cardW;
  for (int r = 0; r < 3; ++r)
    for (int i = 0; i < 8; ++i)
      cardsLocations[static_cast<std::size_t>(r * 8 + i)] = {static_cast<int>(left + i * cardW),
                                                             static_cast<int>(rows[r] * game.stageH)};
  game.playSound->PlaySoundNow("Classic");
  whenAdded([this] {
    // Inside these lambdas the member needs this->, because plain game would name the
    // constructor's parameter, which they don't capture.
    white = std::make_shared<engine::Quad>(this->game.stageW, this->game.stageH, 0xFFFFFF);
    white->setTouchable(false);
    addChild(white);
    this->game.utils->loadImage("GeneralAssets/Classic/backGround.png",
                                life.bind([this](std::shared_ptr<engine::Texture> texture) {
                                  backgroundTexture = std::move(texture);
                                  background = std::make_shared<engine::Image>(backgroundTexture);
                                  background->resize(this->game.stageW, this->game.stageH);
                                  background->setTouchable(false);
                                  addChildAt(background, 1);
                                  // Starting this load after the background is in place means the
                                  // cards are added later and so lie above it.
                                  this->game.utils->loadAtlas(
                                      "GeneralAssets/Classic/", "atlas",
                                      life.bind([this](std::shared_ptr<engine::TextureAtlas> atlas) {
                                        ta = std::move(atlas);
                                        setCards();
                                      }));
                                }));
  });
}

// Starts a level from zero, reusing the buttons of earlier levels. Without the atlas, as after
// destroy, it does nothing.
void Classic::setCards() {
  if (!ta) return;
  howManyFailds = counterSuccess = counterLocateUp = 0;
  openCards.clear();
  locked = false;
  std::vector<std::size_t> freePlaces;
  for (std::size_t i = 0; i < cardsLocations.size(); ++i) freePlaces.push_back(i);
  std::vector<int> faces;
  for (int i = 1; i <= cardsNumbers; ++i) faces.push_back(i);
  std::vector<std::string> levelFaces;
  // Each face drawn leaves the list, so no face makes two pairs. The largest deal, 24 cards, uses
  // up all 12 faces.
  for (int i = 0; i < howManyCards / 2; ++i) {
    const std::size_t at = pick(faces.size());
    levelFaces.push_back("card" + std::to_string(faces[at]));
    faces.erase(faces.begin() + static_cast<std::ptrdiff_t>(at));
  }
  // The size is taken beforehand because the loop lengthens the same vector. With 12 cards, card 0
  // and card 6 become partners.
  const std::size_t pairs = levelFaces.size();
  for (std::size_t i = 0; i < pairs; ++i) levelFaces.push_back(levelFaces[i]);

  // A smaller deal than the last leaves its surplus buttons hidden here.
  for (auto& card : cards) card->setVisible(false);
  auto back = atlasPicture(*ta, "cardClose");
  for (std::size_t i = 0; i < static_cast<std::size_t>(howManyCards); ++i) {
    if (i >= cards.size()) {
      auto card = std::make_shared<engine::Button>(back);
      card->setWidth(cardW);
      card->setHeight(cardH);
      // The listener holds a raw pointer, since a shared one would make the button own itself;
      // cards keeps it alive.
      engine::Button* raw = card.get();
      card->addEventListener(engine::EventType::Triggered, life.bind([this, raw](engine::Event&) { tapCard(*raw); }));
      addChild(card);
      cards.push_back(card);
    }
    engine::Button& card = *cards[i];
    // The name carries the face: showFace looks up the picture by it and tapCard compares it.
    card.setName(levelFaces[i]);
    showFace(card, false);
    card.setVisible(true);
    card.setAlpha(1);
    // Undoes the shelf's setTouchable(false) for a reused card.
    card.setTouchable(true);
    // Names are dealt in a fixed order, so the random place is what mixes the pairs.
    const std::size_t at = pick(freePlaces.size());
    const CardLocation& place = cardsLocations[freePlaces[at]];
    freePlaces.erase(freePlaces.begin() + static_cast<std::ptrdiff_t>(at));
    card.setPosition(place.x, place.y);
  }
}

void Classic::showFace(engine::Button& card, bool open) {
  card.setUpState(atlasPicture(*ta, open ? card.name() : "cardClose"));
}

// Ignores a third card and a second tap on the open one, which would otherwise match itself.
void Classic::tapCard(engine::Button& card) {
  if (locked || openCards.size() >= 2) return;
  for (auto* open : openCards)
    if (open == &card) return;
  showFace(card, true);
  openCards.push_back(&card);
  if (openCards.size() < 2) return;
  locked = true;
  if (openCards[0]->name() == openCards[1]->name()) {
    after(1000, [this] { pairFound(); });
    return;
  }
  ++howManyFailds;
  after(2000, [this] {
    for (auto* open : openCards) showFace(*open, false);
    openCards.clear();
    locked = false;
  });
}

void Classic::pairFound() {
  if (openCards.size() != 2) return;
  engine::Button& first = *openCards[0];
  engine::Button& second = *openCards[1];
  openCards.clear();
  // The last six pairs go to the shelf and earlier ones vanish. With 16 cards there are 8 pairs:
  // successes 0 and 1 give 8 and 7, so two pairs are hidden, and from 2 on the rest are shelved.
  if (howManyCards / 2 - counterSuccess <= 6) {
    first.setTouchable(false);
    first.setPosition(0.013 * game.stageW + counterLocateUp * 1.16 * cardW, 0.02 * game.stageH);
    second.setVisible(false);
    ++counterLocateUp;
    if (counterLocateUp >= 6) {
      // Returns with locked still set, so no tap counts until setCards opens the next deal.
      endLevel();
      return;
    }
    game.playSound->commentGood();
  } else {
    first.setVisible(false);
    second.setVisible(false);
  }
  ++counterSuccess;
  locked = false;
}

void Classic::endLevel() {
  // Steps of two keep the count even, within 12 to 24. At 12 cards, five failures lead to 14,
  // while six leave it at 12.
  if (howManyFailds < howManyCards / 2) howManyCards = std::min(24, howManyCards + 2);
  else howManyCards = std::max(12, howManyCards - 2);
  game.GAEvent("CLLASIC", "FINISH");
  levelBreak([this] { comeBackFromInter(); }, true);
}

void Classic::comeBackFromInter() { setCards(); }

void Classic::destroy() {
  endLife();
  removeChildren();
  // These raw pointers go before the buttons they point to.
  openCards.clear();
  cards.clear();
  white.reset();
  background.reset();
  backgroundTexture.reset();
  ta.reset();
}
