/*
 * Runs the spelling rounds: takes a word out of the pool shared with Words, deals its letters to
 * shuffled tiles and checks the touched tiles against the word from its first letter on. The
 * constructor and startOver both draw an index and hand it to present, which sets up places and
 * tiles. From there a touch leads through touchTheLetter and a flight to checkIfGood, and the last
 * right letter leads to FinishTheWord. placeOfTheWord is the place to fill next, and allowClick
 * keeps a second tile from starting while one is in flight. Callbacks are bound to life_, so none
 * acts after release.
 */
#include "Objects/words/ManageWords.h"

#include <algorithm>
#include <cmath>

#include "MainP/Game.h"
#include "MainP/WordsGreen.h"
#include "Objects/AtlasPicture.h"
#include "Objects/Calculate_proportion.h"
#include "Objects/words/WordsLetterStart.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/TextFormat.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "engine/Touch.h"
#include "engine/Tween.h"
#include "managers/PlayGenericSound.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "states/Words.h"

namespace {
// Word choice and shuffling share the generator that Runtime seeds, so a fixed seed can repeat
// them.
double random01() { return platform::Random::shared().next(); }

std::shared_ptr<engine::Texture> letterTexture(char32_t letter) {
  return atlasPicture(WordsGreen::ta.get(), ManageWords::utf8(letter), "words");
}
}  // namespace

std::u32string ManageWords::lettersOf(const std::string& word) { return engine::decodeUtf8(word); }

std::string ManageWords::utf8(char32_t letter) { return engine::encodeUtf8(std::u32string_view(&letter, 1)); }

ManageWords::ManageWords(Words& words) : words_(words) {
  Game& game = words.game;
  const double W = game.stageW, H = game.stageH;
  const auto cell = Calculate_proportion().calcProportion(0.105 * W, 0.1578 * H, 1);
  s = std::min(cell[0], cell[1]);
  // Six cells and five gaps of 0.27 s span 7.35 s; this puts place 0 at W / 2 + 2.675 s, so its
  // right edge and the left edge of place 5 both lie 3.675 s from the middle.
  const double first = W - (W - 6 * 1.27 * s - 0.27 * s) / 2 - 1.27 * s;
  for (int i = 0; i < kSlots; ++i) {
    auto slot = std::make_shared<WordsLetterStart>(WordsGreen::ta.get(), s, i);
    slot->setPosition(first - i * 1.27 * s, 0.85 * H - 2.5 * s);
    addChild(slot);
    wordsA.push_back(slot);
  }
  // Tiles above every place, so a flying tile passes over the cells.
  for (int i = 0; i < kSlots; ++i) {
    auto tile = std::make_shared<engine::Image>(letterTexture(U'ף'));
    tile->setName(utf8(U'ף'));
    tile->setWidth(0.6244 * s);
    tile->setHeight(0.6244 * s);
    tile->setPosition(restX(i), restY(i));
    tile->addEventListener(engine::EventType::Touch, life_.bind([this, i](engine::Event& e) {
      if (static_cast<engine::TouchEvent&>(e).getTouch(letterA[static_cast<std::size_t>(i)].get(),
                                                        engine::TouchPhase::Began))
        touchTheLetter(i);
    }));
    addChild(tile);
    letterA.push_back(tile);
  }
  auto& pool = words.wordsThisLevel;
  if (pool.empty()) words.setWordsArray();
  // With no word dealt, letters stays empty and touchTheLetter ignores every touch.
  if (pool.empty()) return;
  auto pick = static_cast<std::size_t>(random01() * static_cast<double>(pool.size()));
  // Truncation gives each word an equal share; the clamp keeps even a draw of 1 inside the pool.
  pick = std::min(pick, pool.size() - 1);
  const int index = pool[pick];
  // Taking the index out keeps the word from coming up again until the pool is refilled.
  pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
  present(index);
}

// A board already released has a dead token, so the clean-up is not run twice.
ManageWords::~ManageWords() {
  if (life_.alive()) release();
}

double ManageWords::restX(int tile) const { return wordsA[static_cast<std::size_t>(tile)]->x() + 0.185 * s; }
// 1.455 s is the top of the lower cell in WordsLetterStart, and 0.165 s is the inset within it.
double ManageWords::restY(int tile) const { return wordsA[static_cast<std::size_t>(tile)]->y() + 1.455 * s + 0.165 * s; }

void ManageWords::present(int index) {
  const auto& list = words_.collection.wordsCollection;
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
  wordNum = index;
  theWord = list[static_cast<std::size_t>(index)];
  letters = lettersOf(theWord);
  if (letters.empty() || letters.size() > kSlots) {
    platform::logLine("words: word " + std::to_string(index) + " does not fit the board");
    return;
  }
  // The sound is found by the word's index, so reordering wordsCollection would pair words with
  // other words' sounds.
  words_.game.playSound->PlayTwoSounds("writeTheWord", "/Words_Audio/" + std::to_string(index));
  setThePlacements(static_cast<int>(letters.size()));
  scrumbleLetters(letters);
}

// Hides places from the left end and moves the board from its current x, so x must be 0
// beforehand. A word of four letters hides places 5 and 4 and ends at -1.2 s.
void ManageWords::setThePlacements(int howManyLetters) {
  for (int slot = kSlots - 1; slot >= howManyLetters; --slot) {
    wordsA[static_cast<std::size_t>(slot)]->setVisible(false);
    letterA[static_cast<std::size_t>(slot)]->setVisible(false);
    letterA[static_cast<std::size_t>(slot)]->setTouchable(false);
    setX(x() - 0.6 * s);
  }
}

// Draws until it finds a free tile other than the letter's own place. The last letter may keep its
// place, since that can be the only tile left: for length 3, after 0 to 1 and 1 to 0, only 2
// remains for letter 2 and drawing again would never end.
std::vector<int> ManageWords::scramble(int length) {
  std::vector<int> tileOf(static_cast<std::size_t>(length), -1);
  std::vector<bool> free(static_cast<std::size_t>(length) + 1, true);
  free[static_cast<std::size_t>(length)] = false;  // round(r * L) can reach L, which is no tile
  for (int i = 0; i < length; ++i) {
    int t = length - 1;
    if (!(i == length - 1 && free[static_cast<std::size_t>(t)])) {
      do t = static_cast<int>(std::round(random01() * length));
      while (t == i || !free[static_cast<std::size_t>(t)]);
    }
    free[static_cast<std::size_t>(t)] = false;
    tileOf[static_cast<std::size_t>(i)] = t;
  }
  return tileOf;
}

void ManageWords::scrumbleLetters(const std::u32string& word) {
  const auto tileOf = scramble(static_cast<int>(word.size()));
  for (std::size_t i = 0; i < word.size(); ++i) {
    const auto t = static_cast<std::size_t>(tileOf[i]);
    tileLetter[t] = word[i];
    letterA[t]->setTexture(letterTexture(word[i]));
    letterA[t]->setName(utf8(word[i]));
  }
}

namespace {
void fly(const std::shared_ptr<engine::Image>& tile, double x, double y, double seconds, const char* easing,
         std::function<void()> done) {
  auto* engine = engine::Engine::current();
  if (!engine) {
    tile->setPosition(x, y);
    done();
    return;
  }
  // An earlier flight of the same tile would otherwise compete with this one for its position.
  engine->clock().removeTweens(tile.get());
  auto tween = engine->clock().tween(tile, seconds, easing);
  tween->moveTo(x, y);
  tween->onComplete = std::move(done);
}
}  // namespace

// The click lock holds from here until checkIfGood accepts the tile or its flight home ends.
void ManageWords::touchTheLetter(int tile) {
  if (!allowClick || placeOfTheWord >= static_cast<int>(letters.size())) return;
  allowClick = false;
  const auto& slot = *wordsA[static_cast<std::size_t>(placeOfTheWord)];
  fly(letterA[static_cast<std::size_t>(tile)], slot.x() + 0.2 * s, slot.y() + 0.2 * s, 0.3, "easeOut",
      life_.bind([this, tile] { checkIfGood(tile); }));
}

void ManageWords::checkIfGood(int tile) {
  auto& picture = letterA[static_cast<std::size_t>(tile)];
  // Letters are compared, not tile numbers, so with a repeated letter either tile fits either
  // place.
  if (tileLetter[static_cast<std::size_t>(tile)] == letters[static_cast<std::size_t>(placeOfTheWord)]) {
    picture->setTouchable(false);
    ++placeOfTheWord;
    // Unlocked before FinishTheWord, which locks again on success; the other order would undo that
    // lock.
    allowClick = true;
    if (placeOfTheWord == static_cast<int>(letters.size())) FinishTheWord();
    return;
  }
  ++failed;
  fly(picture, restX(tile), restY(tile), 1, "easeOutElastic", life_.bind([this] { allowClick = true; }));
}

// Too many misses bring a new word without counting a success, though they still add to
// totalFailed. Otherwise touches stay locked until startOver.
void ManageWords::FinishTheWord() {
  words_.totalFailed += failed;
  if (failed > Words::kMostMisses) {
    startOver();
    return;
  }
  allowClick = false;
  Game& game = words_.game;
  game.playSound->commentGood();
  if (words_.setan) words_.setan->Run_movie();
  ++words_.countLevelSuccess;
  ++game.totalCounter;
}

void ManageWords::resetLetters() {
  auto* engine = engine::Engine::current();
  for (int i = 0; i < kSlots; ++i) {
    auto& tile = letterA[static_cast<std::size_t>(i)];
    if (engine) engine->clock().removeTweens(tile.get());
    tile->setPosition(restX(i), restY(i));
    tile->setTouchable(true);
    tile->setVisible(true);
    wordsA[static_cast<std::size_t>(i)]->setVisible(true);
  }
}

// Resets the position and tiles before present, because setThePlacements shifts from the current x
// and only hides, never shows.
void ManageWords::startOver() {
  allowClick = true;
  failed = 0;
  setX(0);
  placeOfTheWord = 0;
  resetLetters();
  auto& pool = words_.wordsThisLevel;
  if (pool.empty()) words_.setWordsArray();
  if (pool.empty()) return;
  // The first and last remaining words come half as often as each other one.
  const auto pick = static_cast<std::size_t>(std::round(random01() * static_cast<double>(pool.size() - 1)));
  const int index = pool[pick];
  pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
  present(index);
}

// Ends the token before removing tweens, so no bound completion can reach the vectors cleared
// below. They stay empty, so startOver must not be called afterwards.
void ManageWords::release() {
  life_.end();
  auto* engine = engine::Engine::current();
  for (auto& tile : letterA) {
    if (engine) engine->clock().removeTweens(tile.get());
    tile->removeFromParent();
  }
  letterA.clear();
  for (auto& slot : wordsA) slot->removeFromParent();
  wordsA.clear();
  removeFromParent();
}
