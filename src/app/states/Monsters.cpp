/*
 * Plays a listening game: the monsters jump one after another, each with its sound, then one sound
 * is repeated and the child taps the monster it belongs to. The backdrop loads first, then the
 * atlas; after that the rounds run startTheSet, jump, question, tapped and addPrize, until the
 * puddles are full and endLevel leads to the next level. monstersArray is reused from round to
 * round, and its first numberOfMonsters images are the ones in play. That number follows the
 * child's success. allowTouch is open from the question until the right tap.
 */
#include "states/Monsters.h"

#include <algorithm>
#include <cmath>

#include "MainP/Game.h"
#include "Objects/AtlasPicture.h"
#include "Objects/Wobble.h"
#include "Runtime.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/TextureAtlas.h"
#include "engine/Touch.h"
#include "engine/Tween.h"
#include "managers/PlayGenericSound.h"
#include "platform/Random.h"

namespace {
double random01() { return platform::Random::shared().next(); }
// round(r x (n - 1)): the first and last of n are half as likely as the others.
std::size_t roundPick(std::size_t n) { return static_cast<std::size_t>(std::round(random01() * static_cast<double>(n - 1))); }
engine::AnimationClock& animationClock() { return engine::Engine::current()->clock(); }
}  // namespace

Monsters::Monsters(Game& game) : Screen(game) {
  game.whichScreenMI = Game::MONSTERS;
  whenAdded([this] {
    const double W = this->game.stageW, H = this->game.stageH;
    quadBack = std::make_shared<engine::Quad>(W, H, 0xCBCBCA);
    quadBack->setTouchable(false);
    addChild(quadBack);
    sceneLoader_.load(this->game.runtime(),
                      "GeneralAssets/monsters/D" + std::to_string(whichSet) + "backGround.png",
                      life.bind([this](std::shared_ptr<engine::Texture> t) { sceneArrived(std::move(t)); }));
  });
}

// Spreads six puddles and five equal gaps over 0.8 of the width, in whole pixels. With W = 1000
// the puddle is 78.13 wide and the gap 66, so puddle 0 stands at 78 and puddle 1 at 222. puddleW
// must be set before this is called.
double Monsters::puddleX(int i) const {
  const double W = game.stageW;
  const double gap = std::floor((0.8 * W - 6 * puddleW) / 5);
  return std::floor(std::floor(0.07813 * W) + i * (puddleW + gap));
}

void Monsters::sceneArrived(std::shared_ptr<engine::Texture> texture) {
  const double W = game.stageW, H = game.stageH;
  backTexture = std::move(texture);
  backImgY = static_cast<int>(0.22 * H);
  // The height follows the width unless that is too tall for the stage. At 1000 x 600, 427.34
  // passes the limit of 423.24, so 0.7 of the height, 420, is used.
  backImgH = 0.42734 * W > 0.7054 * H ? 0.7 * H : 0.42734 * W;
  monsterHW = static_cast<int>(0.07813 * W);
  puddleW = 0.07813 * W;
  backImg = std::make_shared<engine::Image>(backTexture);
  backImg->resize(W, backImgH);
  backImg->setPosition(0, backImgY);
  backImg->setTouchable(false);
  // Hidden until the atlas arrives, so that the scene, the puddles and the trumpet appear
  // together.
  backImg->setVisible(false);
  addChild(backImg);
  atlasLoader_.load(game.runtime(), "GeneralAssets/monsters" + std::to_string(whichAtlasSet),
                    life.bind([this](std::shared_ptr<engine::TextureAtlas> a) { atlasArrived(std::move(a)); }));
}

void Monsters::atlasArrived(std::shared_ptr<engine::TextureAtlas> atlas) {
  const double W = game.stageW, H = game.stageH;
  ta = std::move(atlas);
  backImg->setVisible(true);
  auto puddle = atlasPicture(ta.get(), "puddle", "monsters");
  for (int i = 0; i < howManyPrizes; ++i) {
    auto place = std::make_shared<engine::Image>(puddle);
    place->resize(puddleW, 0.47179 * puddleW);
    place->setPosition(puddleX(i), 0.12313 * H);
    place->setTouchable(false);
    addChild(place);
    puddles.push_back(place);
  }
  trumpet = std::make_shared<engine::Image>(atlasPicture(ta.get(), "trumpet", "monsters"));
  trumpet->resize(0.094 * W * 0.7932489451476793, 0.094 * W);
  trumpet->setPosition(0.91 * W, 0.03 * H);
  trumpet->setTouchable(false);
  addChild(trumpet);
  startTheSet();
}

// Deals the round: each monster draws a kind and a spot, and both are struck from their lists, so
// no two share a sound or a place. There must be at least numberOfMonsters kinds and spots, since
// the lists shrink with each draw.
void Monsters::startTheSet() {
  allowTouch = false;
  const double W = game.stageW, H = game.stageH;
  std::vector<std::string> kinds;
  for (int k = 1; k <= numberOfPossibleMonsters; ++k) kinds.push_back(std::to_string(k));
  spots.clear();
  // Spots are stored as fractions of the backdrop, so y is scaled by its height and moved down by
  // its top; the 0.14 of the stage height then lifts the monster.
  for (const auto& s : set1) spots.push_back({s[0] * W, s[1] * backImgH + backImgY - 0.14 * H});
  auto left = spots;
  standing.assign(static_cast<std::size_t>(numberOfMonsters), {0, 0});
  for (int i = 0; i < numberOfMonsters; ++i) {
    const std::size_t k = roundPick(kinds.size());
    const std::string kind = kinds[k];
    kinds.erase(kinds.begin() + static_cast<std::ptrdiff_t>(k));
    const std::size_t s = roundPick(left.size());
    const auto spot = left[s];
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(s));
    const auto index = static_cast<std::size_t>(i);
    if (index >= monstersArray.size()) {
      // A small placeholder; the real texture is set below, in the same way for new and reused
      // images. The listener captures the index, so it stays right whichever kind the image shows.
      auto monster = std::make_shared<engine::Image>(engine::Texture::empty(4, 4));
      monster->addEventListener(engine::EventType::Touch, life.bind([this, i](engine::Event& e) {
        if (static_cast<engine::TouchEvent&>(e).getTouch(monstersArray[static_cast<std::size_t>(i)].get(),
                                                         engine::TouchPhase::Began))
          tapped(i);
      }));
      addChild(monster);
      monstersArray.push_back(monster);
    }
    auto& monster = *monstersArray[index];
    if (auto t = ta->getTexture(kind)) monster.setTexture(t);
    // The name carries the kind: jump and question build the sound's path from it, and tapped
    // compares it with theOne.
    monster.setName(kind);
    // Size, place and visibility are all set again, because the monster found last time is still
    // at its puddle in the puddle's size.
    monster.resize(monsterHW, monsterHW);
    monster.setPosition(spot[0], spot[1]);
    monster.setVisible(true);
    standing[index] = spot;
  }
  after(1000, [this] { jump(0); });
}

// Plays one monster's sound while it goes up and down, then hands over to the next from the end of
// the fall, so the jumps never overlap. The last one leads to the question.
void Monsters::jump(int monster) {
  auto image = monstersArray[static_cast<std::size_t>(monster)];
  const auto home = standing[static_cast<std::size_t>(monster)];
  game.playSound->ResetSound();
  game.playSound->twoSounds = false;
  game.playSound->PlaySoundNow("monsters/" + image->name());
  // y grows downwards, so the smaller value is higher. The jump is between half and one monster
  // height, and max stops it at the backdrop's top edge.
  const double top = std::max(static_cast<double>(backImgY), home[1] - (0.5 + 0.5 * random01()) * monsterHW);
  auto up = animationClock().tween(image, animTime, "easeOutElastic");
  up->moveTo(home[0], top);
  up->onComplete = life.bind([this, image, home, monster] {
    auto down = animationClock().tween(image, animTime, "easeInElastic");
    down->moveTo(home[0], home[1]);
    down->onComplete = life.bind([this, monster] {
      if (monster + 1 < numberOfMonsters) jump(monster + 1);
      else question();
    });
  });
}

void Monsters::question() {
  shake = true;
  game.playSound->ResetSound();
  // Picks among the monsters in play; the array can also hold hidden ones from a larger round.
  theOne = monstersArray[roundPick(static_cast<std::size_t>(numberOfMonsters))]->name();
  // The first question is led in by a spoken part and shakes the trumpet for a fixed 1.5 s. Later
  // ones shake it until the sound reports its end.
  if (firstTimeSoundTheOne) {
    firstTimeSoundTheOne = false;
    game.playSound->PlayTwoSounds("monsters", "monsters/" + theOne);
    after(1500, [this] { shake = false; });
  } else {
    game.playSound->PlaySoundNowWithFuncBack("monsters/" + theOne, life.bind([this] { shake = false; }));
  }
  // Open at once, not after the sound, so an answer may come while the question still plays.
  allowTouch = true;
}

void Monsters::update() {
  if (!shake || !trumpet) return;
  trumpet->setY(trumpet->y() + wobbleStep(counterShake, 10, 0.0005 * game.stageH));
}

// A wrong tap leaves the question open, so the child can try again; however many there are, the
// round counts as one failure. The right one closes touch before the flight, or a second tap would
// start another flight and give a second prize.
void Monsters::tapped(int monster) {
  if (!allowTouch) return;
  auto image = monstersArray[static_cast<std::size_t>(monster)];
  if (image->name() != theOne) {
    game.playSound->PlaySoundNow("Tryagain");
    failedOntheWay = true;
    return;
  }
  allowTouch = false;
  auto flight = animationClock().tween(image, 1.0, "easeOut");
  // Flies to the next free puddle. Being puddleW tall and raised by 0.66 of that, the monster ends
  // with its feet 0.34 puddleW below the puddle's top, inside its height of 0.47 puddleW.
  flight->moveTo(puddleX(prizesCount), 0.12313 * game.stageH - 0.66 * puddleW);
  flight->animate("width", puddleW);
  flight->animate("height", puddleW);
  // Praise comes in about four of five rounds, and not with the last prize, after which the level
  // ends.
  if (random01() > 0.2 && prizesCount < howManyPrizes - 1) game.playSound->commentGood();
  flight->onComplete = life.bind([this, monster] { addPrize(monster); });
}

// Leaves a still copy of the monster on the puddle, because the flown image itself is needed for
// the next round. Copies are made as the puddles first fill and reused in later levels.
void Monsters::addPrize(int monster) {
  auto& flown = *monstersArray[static_cast<std::size_t>(monster)];
  const auto place = static_cast<std::size_t>(prizesCount);
  while (place >= prizesStable.size()) {
    auto prize = std::make_shared<engine::Image>(flown.texture());
    prize->setTouchable(false);
    addChild(prize);
    prizesStable.push_back(prize);
  }
  auto& prize = *prizesStable[place];
  prize.setTexture(flown.texture());
  prize.resize(flown.width(), flown.height());
  prize.setPosition(flown.x(), flown.y());
  prize.setVisible(true);
  ++prizesCount;
  // Adjusts the next round. A failed one takes a monster away, down to two, and clears the count
  // of successes; at two monsters neither changes. Two rounds without a wrong tap add one, up to
  // eight: from 3, two such rounds lead to 4.
  if (failedOntheWay) {
    failedOntheWay = false;
    if (numberOfMonsters > 2) {
      // startTheSet touches just the images in play, so the one dropped must be hidden here,
      // before the count falls and its index is out of reach.
      monstersArray[static_cast<std::size_t>(numberOfMonsters - 1)]->setVisible(false);
      --numberOfMonsters;
      numbofsuccess = 0;
    }
  } else if (++numbofsuccess == 2) {
    numbofsuccess = 0;
    numberOfMonsters = std::min(8, numberOfMonsters + 1);
  }
  if (prizesCount >= howManyPrizes) endLevel();
  else startTheSet();
}

void Monsters::endLevel() {
  allowTouch = false;
  game.GAEvent("MONSTERS", "FINISH");
  // A quick answer can come while the question still plays on the callback channel: stop it
  // first (its own step stops the trumpet), so "endLevel" is heard and its step runs once.
  game.playSound->killSoundFB();
  levelBreak([this] { goToNextLevel(); }, true);
}

void Monsters::goToNextLevel() {
  // The shell may resume a screen it has already let go.
  if (!life.alive()) return;
  for (auto& prize : prizesStable) prize->setVisible(false);
  // Each level lets one more kind into the draw until the total is reached. numberOfMonsters
  // carries over, so the difficulty the child has reached is kept.
  if (numberOfPossibleMonsters < numberOfTotalMonstersPossible) ++numberOfPossibleMonsters;
  prizesCount = 0;
  startTheSet();
}

void Monsters::destroy() {
  endLife();
  sceneLoader_.cancel();
  atlasLoader_.cancel();
  // The tweens are looked up by monster, so this must come before the array is cleared. The engine
  // may already be gone, hence the test.
  if (auto* engine = engine::Engine::current())
    for (auto& m : monstersArray) engine->clock().removeTweens(m);
  monstersArray.clear();
  prizesStable.clear();
  puddles.clear();
  quadBack.reset();
  backImg.reset();
  trumpet.reset();
  backTexture.reset();
  ta.reset();
  removeChildren();
}
