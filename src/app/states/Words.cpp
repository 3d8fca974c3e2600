/*
 * Chooses words by letter count, builds the background, strip and board, and adjusts the level
 * after each finished set. The background comes first and then starts WordsGreen, whose shared
 * atlas startWords needs before it can build anything. FinishMovie ends a set and leads, directly
 * or by way of an advert, to comeBackFromInter, which restarts the board.
 */
#include "states/Words.h"

#include "MainP/Game.h"
#include "MainP/WordsGreen.h"
#include "Objects/BackgroundTiles.h"
#include "Objects/Calculate_proportion.h"
#include "Objects/Utils.h"
#include "Objects/words/ManageWords.h"
#include "engine/Image.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"

Words::Words(Game& game) : Screen(game) {
  setWordsArray();
  whenAdded([this] { setUp(); });
}

Words::~Words() {
  // Covers a screen deleted without destroy(). The comparison keeps an atlas that has since been
  // replaced by another.
  if (life.alive() && ta && WordsGreen::ta == ta) WordsGreen::ta.reset();
}

void Words::setUp() {
  game.utils->loadImage("GeneralAssets/Background.png", life.bind([this](std::shared_ptr<engine::Texture> texture) {
    backgroundArrived(std::move(texture));
  }));
}

void Words::backgroundArrived(std::shared_ptr<engine::Texture> texture) {
  background = std::move(texture);
  backgroundTiles = addBackgroundTiles(*this, background, game.stageW, game.stageH);
  countLevelSuccess = 0;
  // Only now: until the background is up the back key acts as on the menu.
  game.whichScreenMI = Game::WORDS;
  WordsGreen::init(game);
}

void Words::setWordsArray() {
  wordsThisLevel.clear();
  const auto& list = collection.wordsCollection;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto length = static_cast<int>(ManageWords::lettersOf(list[i]).size());
    // Level 5 takes words of 5 and 4 letters. Positions in the collection are stored, not the
    // words themselves.
    if (length == level || length == level - 1) wordsThisLevel.push_back(static_cast<int>(i));
  }
}

void Words::newStrip() {
  setan = std::make_shared<SetAnimation>(game, *this, stripSize_[0], stripSize_[1], "Words");
  // Under the board, so a tile in flight is never hidden by the strip.
  if (manW && manW->parent() == this) addChildAt(setan, getChildIndex(manW.get()));
  else addChild(setan);
}

void Words::startWords() {
  ta = WordsGreen::ta;
  if (!ta) return;
  countLevelSuccess = 0;
  stripSize_ = Calculate_proportion().calcProportion(game.stageW, 0.45 * game.stageH, 5);
  newStrip();
  manW = std::make_shared<ManageWords>(*this);
  addChild(manW);
}

void Words::setAllowClick(bool open) {
  if (manW) manW->allowClick = open;
}

void Words::comeBackFromMovie() {
  if (manW) manW->startOver();
}

void Words::FinishMovie() {
  if (game.analyticSupport) game.GAEvent("Words", "finish_words");
  // Must be set before the advert is shown, since comeBackFromInter does nothing without it.
  breakWaiting = true;
  if (game.interIsReady()) {
    game.showTheInter();
    return;
  }
  comeBackFromInter();
}

// Up to 5 failures raise the level, 6 to 10 keep it and 11 or more lower it, within kMinLevel and
// kMaxLevel.
int Words::nextLevel(int level, int totalFailed) {
  if (level < kMaxLevel && totalFailed < 6) return level + 1;
  if (totalFailed > 10 && level > kMinLevel) return level - 1;
  return level;
}

void Words::comeBackFromInter() {
  // Only the break this screen asked for: an advert that closes after a back press on the way
  // in finds no set to end.
  if (!breakWaiting) return;
  breakWaiting = false;
  level = nextLevel(level, totalFailed);
  totalFailed = 0;
  // The word list and the strip are renewed before startOver, so the board restarts with the new
  // level in place.
  setWordsArray();
  if (setan) setan->destroy();
  newStrip();
  if (manW) manW->startOver();
}

void Words::destroy() {
  endLife();
  if (manW) {
    manW->release();
    manW.reset();
  }
  if (setan) {
    setan->destroy();
    setan.reset();
  }
  WordsGreen::ta.reset();
  ta.reset();
  for (auto& tile : backgroundTiles) tile->removeFromParent();
  backgroundTiles.clear();
  background.reset();
}
