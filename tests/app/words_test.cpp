// Word spelling: a spoken word spelt from scrambled letter tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "AppHarness.h"
#include "MainP/WordsGreen.h"
#include "MainP/Words_Collection.h"
#include "Objects/AdView.h"
#include "Objects/SetAnimation.h"
#include "Objects/rabbit_animation.h"
#include "Objects/words/ManageWords.h"
#include "Objects/words/WordsLetterStart.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "managers/PlayGenericSound.h"
#include "platform/Random.h"
#include "states/Words.h"

namespace fs = std::filesystem;

namespace {

const std::u32string kLetters = U"אבגדהוזחטיכלמנסעפצקרשת";
const std::u32string kFinals = U"ךםןףץ";

// Reads bytes unchanged, which keeps the UTF-8 letters intact. A file that can't be opened gives
// an empty string.
std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Null when another screen, or none, is current, so callers can poll it while the game is still
// loading.
Words* spelling(AppHarness& app) { return dynamic_cast<Words*>(app.game().current_state); }

bool boardReady(AppHarness& app) {
  Words* w = spelling(app);
  // The order matters: each pointer is tested before it is followed. The strip's animal is part of
  // being ready, because a step taken before it arrives plays no walk.
  return w && w->manW && w->setan && w->setan->rabbit_anim && !w->manW->letters.empty() && w->manW->allowClick;
}

Words& openWords(AppHarness& app) {
  app.game().changeState(Game::WORDS);
  EXPECT_TRUE(app.until([&] { return boardReady(app); }));
  return *spelling(app);
}

// A tile in play whose letter is (or is not) the next one of the word.
int tileFor(const ManageWords& m, bool right) {
  const char32_t next = m.letters[static_cast<std::size_t>(m.placeOfTheWord)];
  for (int t = 0; t < static_cast<int>(m.letters.size()); ++t) {
    const auto& tile = *m.letterA[static_cast<std::size_t>(t)];
    // Tiles that can't be touched are out of play, such as the slots a short word doesn't use.
    if (!tile.touchable()) continue;
    // Compares letters and not positions, so when a letter occurs twice in the word either of its
    // tiles counts as right. With right false the test is reversed and finds a miss.
    if ((m.tileLetter[static_cast<std::size_t>(t)] == next) == right) return t;
  }
  // Reached when no tile fits, for instance when a wrong one is asked for and every tile left
  // carries the next letter. Callers must not use it as an index.
  return -1;
}

void tapTile(AppHarness& app, const ManageWords& m, int tile) { app.tap(*m.letterA[static_cast<std::size_t>(tile)]); }

// Spells the rest of the word right, tile by tile, each after the last has landed.
void spellRest(AppHarness& app, ManageWords& m) {
  // Both are copied first, because finishing an uncredited word replaces the letters and the word
  // number in the same object while the loop is running.
  const int length = static_cast<int>(m.letters.size());
  const int word = m.wordNum;
  // An uncredited word is followed by the next one at once.
  while (m.wordNum == word && m.placeOfTheWord < length) {
    // Remembered before the tap, since the place moves on only when the tile lands.
    const int place = m.placeOfTheWord;
    ASSERT_TRUE(app.until([&] { return m.allowClick; }));
    tapTile(app, m, tileFor(m, true));
    // The word number is checked too: after the last letter of an uncredited word the place starts
    // again at 0, and place + 1 might never be seen.
    ASSERT_TRUE(app.until([&] { return m.placeOfTheWord == place + 1 || m.wordNum != word; }));
  }
}

}  // namespace

TEST(Words, TheWordListIsItsManifestAndFitsTheGame) {
  const auto manifest =
      nlohmann::json::parse(fileText(fs::path(NITZI_SOURCE_DIR) / "assets" / "words" / "wordList.json"));
  const auto& entries = manifest["entries"];
  const auto& words = Words_Collection::words();
  ASSERT_EQ(words.size(), 227u);
  ASSERT_EQ(entries.size(), words.size());
  const std::string atlasIndex = fileText(fs::path(NITZI_ASSETS_DIR) / "words.xml");
  const std::vector<std::string> topicOrder{"everyday", "animals", "fruitVeg", "food",    "places", "body",
                                            "colours",  "clothes", "home",     "kitchen", "mixed"};
  std::vector<std::string> topics;
  std::map<std::size_t, int> lengths;
  std::set<std::string> seen;
  int repeated = 0, endingFinal = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string text = words[i].text;
    SCOPED_TRACE(std::to_string(i) + " " + text);
    EXPECT_EQ(entries[i]["name"], std::to_string(i));
    EXPECT_EQ(entries[i]["say"], text);
    EXPECT_EQ(entries[i]["topic"], words[i].topic);
    EXPECT_TRUE(seen.insert(text).second) << "a word twice";
    // A topic is noted only when it changes, so the words of one topic have to stand together. A
    // topic split in two would appear twice and fail the comparison with topicOrder.
    if (topics.empty() || topics.back() != words[i].topic) topics.push_back(words[i].topic);
    EXPECT_TRUE(fs::exists(fs::path(NITZI_ASSETS_DIR) / "audio" / "Words_Audio" / (std::to_string(i) + ".mp3")));

    // Sizes below are in letters; the UTF-8 text has more bytes than that.
    const std::u32string letters = ManageWords::lettersOf(text);
    ++lengths[letters.size()];
    // A set drops duplicates, so it is smaller than the word exactly when some letter occurs more
    // than once.
    repeated += std::set<char32_t>(letters.begin(), letters.end()).size() < letters.size();
    endingFinal += kFinals.find(letters.back()) != std::u32string::npos;
    for (std::size_t k = 0; k < letters.size(); ++k) {
      const bool last = k + 1 == letters.size();
      const bool isFinal = kFinals.find(letters[k]) != std::u32string::npos;
      EXPECT_TRUE(isFinal || kLetters.find(letters[k]) != std::u32string::npos) << "not a letter at " << k;
      if (isFinal) {
        EXPECT_TRUE(last) << "a final form inside the word";
      }
      if (last) {
        EXPECT_EQ(std::u32string(U"כמנפצ").find(letters[k]), std::u32string::npos) << "needs its final form";
      }
      // Every letter needs a picture of that name in the atlas, or its tile would have nothing to
      // show.
      EXPECT_NE(atlasIndex.find("name=\"" + ManageWords::utf8(letters[k]) + "\""), std::string::npos);
    }
  }
  EXPECT_EQ(topics, topicOrder);
  // The counts by length add up to the 227 words: 13 + 67 + 88 + 42 + 17.
  EXPECT_EQ(lengths, (std::map<std::size_t, int>{{2, 13}, {3, 67}, {4, 88}, {5, 42}, {6, 17}}));
  EXPECT_EQ(repeated, 35);
  EXPECT_EQ(endingFinal, 54);

  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Words screen(app.game());
  // Each level takes the words of its own length and of one letter less, and level 3 so includes
  // the two-letter ones: 13 + 67 = 80, then 67 + 88 = 155, 88 + 42 = 130 and 42 + 17 = 59. Adding
  // or removing a word changes these sizes as well as the table above.
  for (const auto& [level, size] : std::map<int, std::size_t>{{3, 80}, {4, 155}, {5, 130}, {6, 59}}) {
    screen.level = level;
    screen.setWordsArray();
    EXPECT_EQ(screen.wordsThisLevel.size(), size) << level;
    EXPECT_TRUE(std::is_sorted(screen.wordsThisLevel.begin(), screen.wordsThisLevel.end()));
  }
}

TEST(Words, ScrambledTilesNeverShowALetterButTheLastUnderItsOwnPlace) {
  platform::Random::shared().seed(21);
  for (int length = 2; length <= 6; ++length) {
    SCOPED_TRACE(length);
    int lastKept = 0;
    const int runs = 4000;
    for (int run = 0; run < runs; ++run) {
      const auto tileOf = ManageWords::scramble(length);
      // Sorted, a valid scramble is exactly 0, 1, 2 and so on; a gap or a duplicate would mean a
      // lost or doubled letter.
      std::vector<int> sorted = tileOf;
      std::sort(sorted.begin(), sorted.end());
      for (int t = 0; t < length; ++t) ASSERT_EQ(sorted[static_cast<std::size_t>(t)], t) << "not one letter per tile";
      for (int i = 0; i + 1 < length; ++i) ASSERT_NE(tileOf[static_cast<std::size_t>(i)], i);
      // Only the last letter may keep its place. For three letters the allowed orders are 1 0 2, 1
      // 2 0 and 2 0 1, and the first of them keeps it. For two letters the first can't stay, which
      // forces the swap.
      lastKept += tileOf.back() == length - 1;
    }
    if (length == 2) {
      EXPECT_EQ(lastKept, 0) << "two letters are always swapped";
    }
    else EXPECT_TRUE(lastKept > 0 && lastKept < runs);
  }
}

TEST(Words, EachSetsMissesSetTheNextLevel) {
  for (int level = Words::kMinLevel; level <= Words::kMaxLevel; ++level)
    for (int misses = 0; misses <= 30; ++misses) {
      int expected = level;
      // Up to 5 misses go up a level, 6 to 10 stay and 11 or more go down, held within the lowest
      // and highest level.
      if (misses <= 5) expected = std::min(level + 1, Words::kMaxLevel);
      else if (misses >= 11) expected = std::max(level - 1, Words::kMinLevel);
      EXPECT_EQ(Words::nextLevel(level, misses), expected) << level << " " << misses;
    }
}

TEST(Words, TilesFlyToTheWordAndAWrongOneSpringsBack) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Words& w = openWords(app);
  EXPECT_EQ(app.game().whichScreenMI, Game::WORDS);
  ManageWords& m = *w.manW;
  // The instruction, then the word's own recording.
  PlayGenericSound& sound = *app.game().playSound;
  ASSERT_TRUE(app.until([&] { return sound.mainBusy(); }, 10));
  ASSERT_TRUE(app.until([&] { return !sound.mainBusy(); }));
  EXPECT_TRUE(app.until([&] { return sound.mainBusy(); }, 10)) << "the word follows the instruction";
  // The board moves left by 0.6 * m.s for each of the six slots the word leaves unused: four
  // letters leave two, so x is -1.2 * m.s.
  const int length = static_cast<int>(m.letters.size());
  // The word's places are the rightmost ones; the rest are out of play.
  EXPECT_NEAR(m.x(), -(6 - length) * 0.6 * m.s, 1e-9);
  for (int slot = 0; slot < ManageWords::kSlots; ++slot) {
    const bool used = slot < length;
    EXPECT_EQ(m.wordsA[static_cast<std::size_t>(slot)]->visible(), used) << slot;
    EXPECT_EQ(m.letterA[static_cast<std::size_t>(slot)]->visible(), used) << slot;
    EXPECT_EQ(m.letterA[static_cast<std::size_t>(slot)]->touchable(), used) << slot;
  }
  // Taken before the first tap. The word on the board has already left the pool, so the pool
  // shrinks by one only when the next word is drawn.
  const int counter = app.game().totalCounter;
  const std::size_t pool = w.wordsThisLevel.size();
  const int word = m.wordNum;

  const int wrong = tileFor(m, false);
  // Stops here if no tile is wrong, since -1 would index outside the tiles.
  ASSERT_GE(wrong, 0);
  tapTile(app, m, wrong);
  EXPECT_FALSE(m.allowClick);
  // A tap during the flight does nothing.
  const int right = tileFor(m, true);
  // If this tap counted, the place would be 1 and the tile would have left its rest position; the
  // checks below rule out both.
  tapTile(app, m, right);
  ASSERT_TRUE(app.until([&] { return m.allowClick; }));
  EXPECT_EQ(m.placeOfTheWord, 0);
  EXPECT_EQ(m.failed, 1);
  EXPECT_NEAR(m.letterA[static_cast<std::size_t>(wrong)]->x(), m.restX(wrong), 1e-6);
  EXPECT_NEAR(m.letterA[static_cast<std::size_t>(right)]->x(), m.restX(right), 1e-6);

  spellRest(app, m);
  EXPECT_FALSE(m.allowClick) << "the strip's step holds the taps";
  EXPECT_EQ(w.countLevelSuccess, 1);
  // The word's misses are added to the set's total when the word is finished, and its own count
  // starts again with the next word.
  EXPECT_EQ(w.totalFailed, 1);
  EXPECT_EQ(app.game().totalCounter, counter + 1);
  ASSERT_TRUE(app.until([&] { return m.allowClick && m.placeOfTheWord == 0; }));
  EXPECT_NE(m.wordNum, word);
  EXPECT_EQ(w.wordsThisLevel.size(), pool - 1);
  EXPECT_EQ(m.failed, 0);
}

TEST(Words, AWordWithSixteenMissesEarnsNothingButItsMissesCount) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Words& w = openWords(app);
  ManageWords& m = *w.manW;
  const int counter = app.game().totalCounter;
  const double animalX = w.setan->rabbit_anim->x();
  for (int miss = 0; miss < 16; ++miss) {
    // A tap during a flight is ignored, so each miss has to wait for the tile before it to return,
    // or fewer than 16 would count.
    ASSERT_TRUE(app.until([&] { return m.allowClick; }));
    tapTile(app, m, tileFor(m, false));
  }
  ASSERT_TRUE(app.until([&] { return m.allowClick; }));
  const int word = m.wordNum;
  spellRest(app, m);
  // The next word comes at once, without a step.
  EXPECT_TRUE(m.allowClick);
  EXPECT_NE(m.wordNum, word);
  EXPECT_EQ(w.countLevelSuccess, 0);
  EXPECT_EQ(w.totalFailed, 16);
  EXPECT_EQ(app.game().totalCounter, counter);
  // Gives a step that was wrongly started time to move the animal before its position is compared.
  app.frames(60);
  EXPECT_DOUBLE_EQ(w.setan->rabbit_anim->x(), animalX);
}

TEST(Words, AFlawlessSetEndsWithTheFinaleAndLongerWords) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Words& w = openWords(app);
  // Kept only to compare addresses after the set, when the strip has been replaced; it must not be
  // followed.
  const auto* strip = w.setan.get();
  // The set is as long as the strip's walk, which depends on the animal drawn: nine words for the
  // monkey, ten for the others.
  const int words = w.setan->finaleAt();
  for (int i = 0; i < words; ++i) {
    ASSERT_TRUE(app.until([&] { return boardReady(app); }));
    spellRest(app, *w.manW);
  }
  ASSERT_TRUE(app.until([&] { return app.count("Words", "finish_words") == 1; }, 1500));
  ASSERT_TRUE(app.until([&] { return boardReady(app); }));
  // Play starts at level 3, and a set without misses goes up one.
  EXPECT_EQ(w.level, 4);
  EXPECT_NE(w.setan.get(), strip);
  EXPECT_EQ(w.countLevelSuccess, 0);
  EXPECT_EQ(w.totalFailed, 0);
  const auto length = w.manW->letters.size();
  EXPECT_TRUE(length == 3 || length == 4) << length;
  // Level 4 has 155 words, and the one now on the board has been taken out.
  EXPECT_EQ(w.wordsThisLevel.size(), 154u);
}

TEST(Words, AnAdvertClosingAfterABackPressOnTheWayInResumesNothing) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  app.frames(3);
  app.runtime->steppedClock()->step(81000);
  app.game().changeState(Game::WORDS);
  // Before the background arrives the back key acts as on the menu: its first press shows an advert.
  app.back();
  ASSERT_TRUE(app.runtime->adView->interstitialShowing());
  // The board finishes loading while the advert is still open, so closing the advert meets a game
  // that is already running.
  ASSERT_TRUE(app.until([&] { return boardReady(app); }));
  Words& w = *spelling(app);
  const auto* strip = w.setan.get();
  const int word = w.manW->wordNum;
  app.runtime->adView->closeInterstitial();
  app.frames(10);
  // Had the close been treated as the end of a level break, a new set would have replaced the
  // strip or the word.
  EXPECT_EQ(w.level, 3);
  EXPECT_EQ(w.setan.get(), strip);
  EXPECT_EQ(w.manW->wordNum, word);
}

TEST(Words, LeavingWhileATileFliesOrBeforeTheFilesArriveIsClean) {
  // 0 leaves at once, before the files arrive; 1 leaves by the back key with a right tile in
  // flight; 2 leaves by the home button with a wrong one in flight.
  for (int when : {0, 1, 2}) {
    SCOPED_TRACE(when);
    AppHarness app;
    ASSERT_TRUE(app.startToMenu());
    if (when == 0) {
      app.game().changeState(Game::WORDS);
      app.tap(*app.game().home);
    } else {
      Words& w = openWords(app);
      tapTile(app, *w.manW, tileFor(*w.manW, when == 1));
      if (when == 1) app.back();
      else app.tap(*app.game().home);
    }
    // Long enough for a flight or a load still under way to end and call into a screen that has
    // been left.
    app.frames(200);
    EXPECT_EQ(app.game().current_state, nullptr);
    EXPECT_EQ(WordsGreen::ta, nullptr);
  }
}
