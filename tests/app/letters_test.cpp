// The letter pipe machine with its coin pyramids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "AppHarness.h"
#include "cli_support.h"
#include "Objects/EnglishLetters.h"
#include "Objects/SaveRetriveLocalStorage.h"
#include "Objects/letters/LayCoins.h"
#include "Objects/letters/LayPipeLine.h"
#include "Objects/letters/MoveLetter.h"
#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/TextureAtlas.h"
#include "platform/Random.h"
#include "states/PlayLetters.h"

namespace fs = std::filesystem;

namespace {

// Null while another screen, or none, is current, so callers that wait for the machine test the
// result first.
PlayLetters* machine(AppHarness& app) { return dynamic_cast<PlayLetters*>(app.game().current_state); }

// Waits for the first letter in the stream and not just for the screen: doAnim stays null until
// the atlas has arrived.
PlayLetters& openMachine(AppHarness& app) {
  app.game().changeState(Game::PLAY_LETTERS);
  EXPECT_TRUE(app.until([&] {
    auto* p = machine(app);
    return p && p->doAnim && !p->doAnim->letersToKill.empty();
  }));
  return *machine(app);
}

// Wraps the app's own storage, so a test can plant progress before the machine opens and read back
// what a mastery wrote.
SaveRetriveLocalStorage storage(AppHarness& app) { return SaveRetriveLocalStorage(app.runtime->storage); }

// A copy of a letter to hand to the machine's tap rule, as if it travelled in the stream.
std::shared_ptr<OneLetter> copyOf(PlayLetters& p, int letter) {
  // The copy is built from the live stream but never put into its list, so the tap rule can be run
  // at once, without waiting for a letter to pass.
  return std::make_shared<OneLetter>(*p.doAnim, letter, p.areaW);
}

void tapTarget(PlayLetters& p) {
  auto copy = copyOf(p, p.theRightLetter);
  p.letterTapped(*copy);
  EXPECT_FALSE(copy->visible()) << "a tapped copy of the target travels on unseen";
}

void tapWrong(PlayLetters& p) {
  // The next letter of the alphabet, wrapping at the end: target 3 gives 4 and target 26 gives 26
  // % 26 + 1 = 1, so it never equals the target.
  auto copy = copyOf(p, p.theRightLetter % englishletters::kLetters + 1);
  p.letterTapped(*copy);
  EXPECT_TRUE(copy->visible());
}

// Target taps until the sample has faded away; returns how many it took.
int fadeOut(PlayLetters& p) {
  int taps = 0;
  // The limit of ten taps ends the loop even if the fade makes no progress.
  while (p.sampleTenths() > 0 && taps < 10) {
    const int before = p.sampleTenths();
    tapTarget(p);
    ++taps;
    const int took = before - p.sampleTenths();
    // A tap takes 2 or 4 tenths, and the last one may take less because the fade stops at 0. From
    // 10 tenths, 4 + 4 + 2 needs three taps and five times 2 needs five.
    EXPECT_TRUE(took == 2 || took == 4 || p.sampleTenths() == 0) << "took " << took << " tenths";
    EXPECT_EQ(p.countSuccess, 0) << "fading taps do not count";
  }
  return taps;
}

// The coin's width as a share of the sample's, which makes the growth checks independent of the
// stage size.
double coinSide(PlayLetters& p) { return p.coinGrouth->width() / p.rightLetter->width(); }

bool particlesOnStage(AppHarness& app) {
  for (int i = 0; i < app.game().numChildren(); ++i)
    if (std::dynamic_pointer_cast<engine::ParticleSystem>(app.game().getChildAt(i))) return true;
  return false;
}

}  // namespace

TEST(LetterMachine, TargetsFollowTheProgressAndNearbyLettersStayInTheAlphabet) {
  // A fixed seed makes the draws below repeatable, so the share of new letters cannot pass on one
  // run and fail on the next.
  platform::Random::shared().seed(3);
  // With fewer than four letters mastered there is no chance involved: the target is the letter
  // after the last mastered one.
  for (int p = 0; p <= 3; ++p)
    for (int i = 0; i < 200; ++i) ASSERT_EQ(PlayLetters::chooseTarget(p), p + 1) << "progress " << p;
  std::set<int> reviews, all;
  int newLetters = 0;
  for (int i = 0; i < 6000; ++i) {
    const int t = PlayLetters::chooseTarget(10);
    ASSERT_TRUE(t >= 1 && t <= 11) << t;
    reviews.insert(t);
    newLetters += t == 11;
    // With all 26 mastered there is no next new letter, so the draw must stay within the alphabet
    // and still reach each letter.
    const int any = PlayLetters::chooseTarget(26);
    ASSERT_TRUE(any >= 1 && any <= 26) << any;
    all.insert(any);
  }
  EXPECT_EQ(reviews.size(), 11u);
  // The expected share is 0.1667 + 0.8333 * 0.05, about 0.208. Over 6000 draws the standard
  // deviation is about 0.005, so a margin of 0.02 is close to four of them.
  EXPECT_EQ(all.size(), 26u);
  // The next new letter one time in six, and as one of the reviews otherwise (at half weight).
  EXPECT_NEAR(newLetters / 6000.0, 1.0 / 6 + 5.0 / 6 * 0.05, 0.02);

  struct Stored {
    int stored, progress;
  } stored[] = {{-3, 0}, {0, 0}, {13, 13}, {26, 26}, {27, 26}, {99, 26}};
  // Stored values are clamped to 0..26: -3 becomes 0 and 99 becomes 26.
  for (const auto& s : stored) EXPECT_EQ(PlayLetters::progressFrom(s.stored), s.progress) << s.stored;

  for (int target = 1; target <= 26; ++target)
    for (int i = 0; i < 100; ++i) {
      // Up to three letters ahead of the target, with the window held at 23..26 near the end:
      // target 5 gives 5 to 8, while target 25 gives 23 to 26.
      const int n = englishletters::nearbyLetter(target);
      ASSERT_TRUE(target >= 24 ? n >= 23 && n <= 26 : n >= target && n <= target + 3) << target << " -> " << n;
    }
}

// From no stored progress: the first targets are A, B, C and D, each mastered in 8 to 10 target
// taps, with the coin growing in fifths of the sample; each mastery drops coins and is stored.
TEST(LetterMachine, MasteringLettersGrowsTheCoinDropsCoinsAndKeepsTheProgress) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  PlayLetters& p = openMachine(app);
  Game& game = app.game();
  EXPECT_EQ(game.whichScreenMI, 2);
  // The counter is already 1 for the first target and goes up by one with each mastery, hence
  // mastered + 1 further down.
  EXPECT_EQ(game.totalCounter, 1);
  EXPECT_EQ(p.theLetterThekidGotInto, 0);

  std::set<int> tapCounts;
  for (int mastered = 1; mastered <= 6; ++mastered) {
    SCOPED_TRACE("target " + std::to_string(mastered));
    // From the fifth target on, reviews of earlier letters are mixed in, so the exact letter can
    // no longer be predicted.
    if (mastered <= 4) {
      EXPECT_EQ(p.theRightLetter, mastered) << "the first targets are the first letters in order";
    }
    EXPECT_EQ(p.rightLetter->name(), std::to_string(p.theRightLetter));
    EXPECT_EQ(p.rightLetter->alpha(), 1);
    const int taps = fadeOut(p);
    EXPECT_TRUE(taps >= 3 && taps <= 5) << taps;
    EXPECT_EQ(p.rightLetter->alpha(), 0) << "five fades of 0.2 reach 0 exactly";
    EXPECT_EQ(p.coinGrouth->alpha(), 1);
    // The coin appears at a fifth of the sample when the fade ends. Each counted tap adds a fifth,
    // so four of them bring it to full size and the fifth one masters the letter.
    EXPECT_NEAR(coinSide(p), 0.2, 1e-9);
    for (int counted = 1; counted < PlayLetters::kCountedTaps; ++counted) {
      tapTarget(p);
      EXPECT_EQ(p.countSuccess, counted);
      EXPECT_NEAR(coinSide(p), 0.2 * (counted + 1), 1e-9);
    }
    // Taken before the mastering tap, because that tap drops its first coin immediately.
    const auto coinsBefore = p.laycoin->coins.size();
    // A multiset, since the same letter can travel in the stream more than once and a plain set
    // would hide a lost copy.
    std::multiset<std::string> streamNames;
    for (auto& l : p.doAnim->letersToKill) streamNames.insert(l->name());
    const int oldTarget = p.theRightLetter;
    tapTarget(p);
    tapCounts.insert(taps + PlayLetters::kCountedTaps);
    // Progress counts masteries, not letters: it goes up by one even when the mastered target was
    // a review.
    EXPECT_EQ(p.theLetterThekidGotInto, mastered);
    EXPECT_EQ(storage(app).readObject(PlayLetters::kProgressKey), mastered);
    EXPECT_EQ(game.totalCounter, mastered + 1);
    EXPECT_EQ(p.countSuccess, 0);
    EXPECT_EQ(p.sampleTenths(), 10);
    EXPECT_EQ(p.coinGrouth->width(), 0);
    EXPECT_EQ(p.rightLetter->name(), std::to_string(p.theRightLetter));
    EXPECT_EQ(p.laycoin->coins.size(), coinsBefore + 1) << "one coin at once";
    std::multiset<std::string> after;
    for (auto& l : p.doAnim->letersToKill) after.insert(l->name());
    EXPECT_EQ(after, streamNames) << "copies of the old target " << oldTarget << " travel on";
    // Gives the remaining coins time to drop: a mastery brings one to three in all, and only the
    // first comes with the tap.
    app.frames(26);
    const auto dropped = p.laycoin->coins.size() - coinsBefore;
    EXPECT_TRUE(dropped >= 1 && dropped <= 3) << dropped;
  }
  // Three to five fading taps plus five counted ones make 8 to 10.
  EXPECT_TRUE(*tapCounts.begin() >= 8 && *tapCounts.rbegin() <= 10);
  EXPECT_FALSE(particlesOnStage(app)) << "target taps show no burst";
}

// Taps from a faded sample, as sequences: T a target copy, W another letter, S the sample.
TEST(LetterMachine, WrongTapsTakeBackPartOfTheFadeAndSampleTapsRestoreIt) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  PlayLetters& p = openMachine(app);
  struct Case {
    const char* taps;
    int tenths, count;
    double coinAlpha, coinSide;
  } cases[] = {
      {"TTTW", 1, 2, 0, 0.8},      // a wrong tap at count 3: the coin hides
      {"TTTWT", 0, 2, 1, 0.6},     // the next target tap fades again and counts nothing
      {"W", 1, 0, 0, 0.2},         // at count 0 nothing is taken from the count
      {"WT", 0, 0, 1, 0.2},
      {"TTWW", 2, 0, 0, 0.6},
      {"TTWWTT", 0, 1, 1, 0.4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.taps);
    fadeOut(p);
    // Each case starts from here: sample at 0 tenths, count 0 and the coin shown at 0.2 of the
    // sample.
    ASSERT_EQ(p.sampleTenths(), 0);
    // In TTWWTT two target taps give count 2 and coin 0.6. Two wrong taps give count 0 and 2
    // tenths, with the hidden coin still at 0.6. The next target tap clears the 2 tenths and shows
    // the coin at 0.2, and the last one gives count 1 and coin 0.4.
    for (const char* t = c.taps; *t; ++t) {
      if (*t == 'T') tapTarget(p);
      else tapWrong(p);
    }
    EXPECT_EQ(p.sampleTenths(), c.tenths);
    EXPECT_NEAR(p.rightLetter->alpha(), c.tenths / 10.0, 1e-12);
    EXPECT_EQ(p.countSuccess, c.count);
    EXPECT_EQ(p.coinGrouth->alpha(), c.coinAlpha);
    // The coin is resized when it is shown again, not when the count drops, so after a wrong tap
    // its side can be larger than the count suggests.
    EXPECT_NEAR(coinSide(p), c.coinSide, 1e-9);
    // Back to a fully shown sample for the next case.
    while (p.sampleTenths() < 10) tapWrong(p);
    // Each wrong tap gives back one tenth and takes one off the count, so the eight or more needed
    // here also bring the count to 0.
    ASSERT_EQ(p.countSuccess, 0);
  }

  // A wrong tap on a fully shown sample changes nothing.
  tapWrong(p);
  EXPECT_EQ(p.sampleTenths(), 10);
  EXPECT_EQ(p.countSuccess, 0);

  // Two sample taps 200 ms apart: the sample shows fully and goes back to its fade 500 ms after
  // the first; a target tap in between only fades.
  tapTarget(p);
  // The value the restore must return to, whatever is tapped while the sample is shown in full.
  const int faded = p.sampleTenths();
  ASSERT_LT(faded, 10);
  app.tap(*p.rightLetter);
  EXPECT_EQ(p.sampleTenths(), 10);
  app.frames(10);
  // The second tap must neither save the full 10 tenths as the fade to go back to nor start a
  // restore of its own.
  app.tap(*p.rightLetter);
  EXPECT_EQ(p.sampleTenths(), 10);
  tapTarget(p);
  EXPECT_LT(p.sampleTenths(), 10) << "a target tap during the showing only fades";
  EXPECT_EQ(p.countSuccess, 0);
  app.frames(14);  // 30 frames: the first tap's 500 ms
  // The fade made by the target tap during the showing is dropped: the sample returns to the value
  // it had before the first sample tap.
  EXPECT_EQ(p.sampleTenths(), faded);
  // Long enough for a restore timed from the second tap to have come and gone.
  app.frames(30);
  EXPECT_EQ(p.sampleTenths(), faded) << "one restore only";

  // With the sample faded away the showing hides the coin, and the restore shows it again.
  fadeOut(p);
  // One counted tap gives the showing a count that it must leave alone while the coin is hidden.
  tapTarget(p);
  ASSERT_EQ(p.countSuccess, 1);
  app.tap(*p.rightLetter);
  EXPECT_EQ(p.coinGrouth->alpha(), 0);
  app.frames(30);
  EXPECT_EQ(p.sampleTenths(), 0);
  EXPECT_EQ(p.coinGrouth->alpha(), 1);
  EXPECT_EQ(p.countSuccess, 1);
}

TEST(LetterMachine, StoredProgressOutOfRangeIsReadIntoRangeAndTheLastLevelIsNotWritten) {
  struct Case {
    int stored, progress, afterMastery, storedAfter;
  } cases[] = {{-3, 0, 1, 1}, {25, 25, 26, 26}, {27, 26, 26, 27}, {99, 26, 26, 99}};
  // A stored 27 is read as 26, and mastering at that level leaves both as they are: the 27 is not
  // rewritten as 26. A stored -3 is read as 0 and is replaced by 1 on the first mastery.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    AppHarness app;
    ASSERT_TRUE(app.startToMenu());
    // Must come before the machine is opened, which is when the progress is read.
    storage(app).writeObject(c.stored, PlayLetters::kProgressKey);
    PlayLetters& p = openMachine(app);
    EXPECT_EQ(p.theLetterThekidGotInto, c.progress);
    // Only without progress is the target certain; at 25 and 26 it is drawn at random.
    if (c.progress == 0) {
      EXPECT_EQ(p.theRightLetter, 1);
    }
    EXPECT_TRUE(p.theRightLetter >= 1 && p.theRightLetter <= 26);
    fadeOut(p);
    for (int i = 0; i < PlayLetters::kCountedTaps; ++i) tapTarget(p);
    EXPECT_EQ(p.theLetterThekidGotInto, c.afterMastery);
    EXPECT_EQ(storage(app).readObject(PlayLetters::kProgressKey), c.storedAfter);
  }
}

TEST(LetterMachine, CoinsStackIntoFourPyramidsAndThePileHoldsFiftySeven) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  PlayLetters& p = openMachine(app);
  LayCoins& pile = *p.laycoin;
  const double w = p.areaW, h = p.areaH, c = 0.083 * w, base = LayCoins::kBaseX * w;
  // The row lift is cut to whole pixels, so the expected heights must use the truncated value too;
  // with the fraction kept, the upper rows would miss the 1e-6 margin.
  const int lift = static_cast<int>(LayCoins::kRowLift * c);
  // One call more than the pile can hold, to show that the last one is ignored.
  for (int n = 1; n <= 58; ++n) {
    pile.layOneCoin();
    if (n <= 57) {
      ASSERT_EQ(pile.coins.size(), static_cast<std::size_t>(n));
      EXPECT_EQ(pile.coins.back()->y(), -c) << "coin " << n << " falls from above the area";
    }
  }
  EXPECT_EQ(pile.coins.size(), 57u) << "the 58th call drops nothing";
  // Positions are compared only after the coins have had time to land.
  app.frames(250);
  // Coins are numbered from 1 in the table below and from 0 in the list.
  auto at = [&](int n) { return std::array<double, 2>{pile.coins[n - 1]->x(), pile.coins[n - 1]->y()}; };
  struct Place {
    int coin;
    double x, y;
  } places[] = {
      {1, base, h - c},          {5, base + 4 * c, h - c},         {6, base + 0.5 * c, h - c - lift},
      {9, base + 3.5 * c, h - c - lift}, {10, base + c, h - c - 2 * lift}, {13, base + 1.5 * c, h - c - 3 * lift},
      {14, base + 2.5 * c, h - c - 3 * lift}, {15, base + 0.5 * c, h - c}, {29, base + 0.5 * c, h - c},
      {30, base + c, h - c},     {34, base + 5 * c, h - c},        {44, base - 0.5 * c, h - c},
      {57, base + 2 * c, h - c - 3 * lift},
  };
  // The first pyramid has rows of 5, 4, 3 and 2, which makes 14 coins. The second starts at coin
  // 15, half a coin to the right, and coin 29 lands on the same spot as coin 15. The third starts
  // at 30 and the fourth at 44, so the last coin is 44 + 13 = 57.
  for (const auto& pl : places) {
    EXPECT_NEAR(at(pl.coin)[0], pl.x, 1e-6) << "coin " << pl.coin;
    EXPECT_NEAR(at(pl.coin)[1], pl.y, 1e-6) << "coin " << pl.coin;
  }
  EXPECT_GT(at(34)[0] + c, w) << "the third pyramid reaches past the area's right edge";
}

TEST(LetterMachine, SendingTheAppAwayDropsTheStreamAndComingBackRebuildsIt) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();

  // Before the atlas has arrived nothing changes, and the board is built as usual.
  game.changeState(Game::PLAY_LETTERS);
  app.runtime->onDeactivate();
  // Coming back must not build a stream for a board that does not exist yet.
  app.runtime->onActivate();
  ASSERT_TRUE(machine(app));
  EXPECT_EQ(machine(app)->doAnim, nullptr);
  PlayLetters& p = openMachine(app);

  app.frames(130);
  // Held here to watch its pending releases.
  std::shared_ptr<MoveLetter> kept = p.doAnim;
  std::weak_ptr<MoveLetter> old = kept;
  const int released = p.doAnim->releases;
  // At least two releases prove that the timed releases were running, so the later check that they
  // stopped means something.
  ASSERT_GE(released, 2);
  p.laycoin->layOneCoin();
  // Far enough into the fall for the coin to be stopped between its start and its landing place.
  app.frames(20);
  const double midFall = p.laycoin->coins.back()->y();

  app.runtime->onDeactivate();
  EXPECT_EQ(p.doAnim, nullptr);
  // The lock cannot give null here, because kept still owns the old stream after the machine has
  // let go of it.
  EXPECT_EQ(old.lock()->parent(), nullptr);
  EXPECT_TRUE(old.lock()->letersToKill.empty());
  // More than twice the 130 frames in which the first releases came, so a release still pending
  // would show up.
  app.frames(300);
  EXPECT_EQ(old.lock()->releases, released) << "a dropped stream releases nothing";
  EXPECT_TRUE(old.lock()->letersToKill.empty());
  EXPECT_EQ(p.laycoin->coins.back()->y(), midFall) << "a coin in mid-fall stops where it is";

  app.runtime->onActivate();
  ASSERT_TRUE(p.doAnim);
  // As kept holds the old stream alive, the new one cannot reuse its address, and different
  // pointers do mean different streams.
  EXPECT_NE(p.doAnim, old.lock());
  EXPECT_EQ(p.doAnim->letersToKill.size(), 1u);
  // The rebuilt stream is added late but must go back to its own depth: above the sample and the
  // coins, and below the connectors, which stay the last child.
  EXPECT_GT(p.getChildIndex(p.doAnim.get()), p.getChildIndex(p.rightLetter.get()));
  EXPECT_GT(p.getChildIndex(p.doAnim.get()), p.getChildIndex(p.laycoin.get()));
  EXPECT_EQ(p.getChildIndex(p.connectors.get()), p.numChildren() - 1);
  // Time for the new stream to release its full set of letters, one after another.
  app.frames(60 * 27);
  EXPECT_EQ(p.doAnim->letersToKill.size(), static_cast<std::size_t>(MoveLetter::kLetters));

  // A letter runs its lap and comes back from the top.
  auto& first = *p.doAnim->letersToKill.front();
  app.frames(60 * 6);
  EXPECT_LT(first.y(), p.areaH * 0.82);
}

// As a child plays: tapping the passing copies of the announced letter until it is mastered.
TEST(LetterMachine, TappingThePassingCopiesMastersTheFirstLetter) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  PlayLetters& p = openMachine(app);
  const engine::Rectangle stage{0, 0, 1280, 800};
  int taps = 0;
  ASSERT_TRUE(app.until(
      [&] {
        // The condition also does the playing: it taps at most one copy per pass and returns
        // false, so that frames run on until the first mastery has been stored.
        if (storage(app).readObjectReturnMinusOneIfFileNotExist(PlayLetters::kProgressKey) == 1) return true;
        for (auto& letter : p.doAnim->letersToKill) {
          // A copy that was already tapped keeps travelling invisibly, so it has to be passed over
          // along with the other letters.
          if (!letter->visible() || letter->name() != p.rightLetter->name()) continue;
          const auto b = letter->getBounds(nullptr);
          // Both opposite corners must be on the stage, so a copy that is still partly outside is
          // left for a later pass.
          if (!stage.contains({b.x, b.y}) || !stage.contains({b.x + b.width, b.y + b.height})) continue;
          app.tap(b.x + b.width / 2, b.y + b.height / 2);
          ++taps;
          // A tap changes the fade and may change the target, so the stream is looked at afresh
          // before the next one.
          break;
        }
        return false;
      },
      60 * 90));
  EXPECT_TRUE(taps >= 8 && taps <= 10) << taps;
  EXPECT_EQ(p.theLetterThekidGotInto, 1);
  EXPECT_EQ(p.theRightLetter, 2);
}

class LetterMachineRun : public clisupport::RunFolderTest {};

TEST_F(LetterMachineRun, TheMachineIsTappedSentAwayAndBackAndLeftByHome) {
  const clisupport::MenuRoute route = clisupport::menuRoute(1280, 800, "2", "letters");
  ASSERT_GT(route.gameX, 0);
  engine::Rectangle sample, home;
  {
    // Opened only to measure where the sample and the home button lie. The rectangles outlive this
    // app and serve the separate run below, which must therefore use the same 1280 x 800.
    AppHarness app(1280, 800);
    ASSERT_TRUE(app.startToMenu());
    PlayLetters& p = openMachine(app);
    sample = p.rightLetter->getBounds(nullptr);
    home = app.game().home->getBounds(nullptr);
  }
  const fs::path script = dir_ / "input.txt";
  const fs::path back = dir_ / "back.png";
  // Each line starts with the frame at which its action happens. The stream is a temporary, so the
  // file is closed and complete before the program reads it.
  std::ofstream(script) << "90 tap " << route.ageX << " " << route.ageY << "\n"
                        << "200 tap " << route.gameX << " " << route.gameY << "\n"
                        << "400 tap " << sample.x + sample.width / 2 << " " << sample.y + sample.height / 2 << "\n"
                        << "500 deactivate\n"
                        << "560 activate\n"
                        << "700 screenshot " << back.string() << "\n"
                        << "760 tap " << home.x + home.width / 2 << " " << home.y + home.height / 2 << "\n";
  // The run goes on for 100 frames after the tap on home, so that leaving the machine is covered
  // too.
  clisupport::Outcome run = clisupport::runNitzi(common() + " --size 1280x800 --frames 860 --input " + script.string());
  EXPECT_EQ(run.status, 0) << run.output;
  // The picture is taken 140 frames after the return, so its existence shows that the program kept
  // running once it was reactivated.
  EXPECT_TRUE(fs::exists(back));
  const std::string log = clisupport::fileText(dir_ / "storage" / "analytics.jsonl");
  EXPECT_NE(log.find("\"letters\""), std::string::npos) << log;
  EXPECT_EQ(run.output.find("not built"), std::string::npos) << run.output;
}

TEST(LetterMachine, EveryPictureAndSoundItNamesExistsAtItsTablesShape) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  PlayLetters& p = openMachine(app);
  auto expectShape = [&](const std::string& name, double aspect) {
    auto t = p.ta->getTexture(name);
    // Inside a lambda this assertion leaves only the lambda: a missing picture is reported and the
    // remaining names are still checked.
    ASSERT_TRUE(t) << name;
    // The margin is relative: a picture twice as wide as high may be off by 0.04, a square one by
    // 0.02.
    EXPECT_NEAR(t->width() / t->height(), aspect, 0.02 * aspect) << name;
  };
  // The area is twice as wide as high, so a part's picture is 2 x its table width : its table height.
  for (const auto* table : {&LayPipeLine::kPipes, &LayConnectors::kConnectors})
    for (const auto& part : *table) expectShape(part.picture, 2 * part.width / part.height);
  for (int n = 1; n <= 26; ++n) expectShape(std::to_string(n), 1);
  expectShape("rightletter", 1);
  expectShape("coin", 1);
  // One part is built for each table entry, so an entry that is skipped while building shows up
  // here.
  EXPECT_EQ(p.pipes->pipesTokill.size(), LayPipeLine::kPipes.size());
  EXPECT_EQ(p.connectors->partsToKill.size(), LayConnectors::kConnectors.size());
  for (int n = 1; n <= 26; ++n)
    EXPECT_TRUE(app.runtime->assets.exists("GeneralAssets/audio/" + std::to_string(n) + ".mp3")) << n;
  EXPECT_TRUE(app.runtime->assets.exists("GeneralAssets/audio/catchTheLetter.mp3"));
}
