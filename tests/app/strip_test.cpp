// The walking-animal progress strip shared by the counting and spelling games.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "AppHarness.h"
#include "Objects/SetAnimation.h"
#include "Objects/rabbit_animation.h"
#include "engine/Image.h"
#include "engine/MovieClip.h"
#include "managers/PlayGenericSound.h"
#include "platform/Random.h"

namespace {

// Stands in for a game: records what the strip reads and calls.
struct FakeGame : SetAnimationGame {
  // The strip gets this by reference through stripCount(), so it can set the count back to 0
  // itself; the tests do the counting up.
  int count = 0;
  bool taps = false;
  int comeBacks = 0, finishes = 0, resets = 0;
  // Snapshots taken inside FinishMovie show what had already happened when it was called. They
  // start at -1, which no real count gives.
  int countAtFinish = -1, resetsAtFinish = -1;
  int& stripCount() override { return count; }
  void setAllowClick(bool open) override { taps = open; }
  void resetLevel() override { ++resets; }
  void comeBackFromMovie() override { ++comeBacks; }
  void FinishMovie() override {
    ++finishes;
    countAtFinish = count;
    resetsAtFinish = resets;
  }
};

constexpr int kW = 1000, kH = 200;

// A strip showing the given animal, its files arrived.
std::shared_ptr<SetAnimation> stripOf(AppHarness& app, FakeGame& fake, int which, const std::string& kind) {
  std::shared_ptr<SetAnimation> strip;
  // The constructor draws the animal by chance, so strips are made and destroyed until the wanted
  // one comes up. The last animal is never drawn twice running, but each discarded strip changes
  // which one that is, so any animal can still be reached.
  while (!strip || strip->which != which) {
    if (strip) strip->destroy();
    strip = std::make_shared<SetAnimation>(app.game(), fake, kW, kH, kind);
  }
  app.game().addChild(strip);
  EXPECT_TRUE(app.until([&] { return strip->rabbit_anim != nullptr; }));
  return strip;
}

}  // namespace

TEST(Strip, AnimalsAreDrawnByChanceAndNeverTheLastOne) {
  // A fixed seed makes the draws repeatable, so the 0.01 tolerance below gives the same verdict on
  // each run.
  platform::Random::shared().seed(3);
  std::array<int, 4> first{};
  const int draws = 60000;
  // 99 is none of the four animals, so no draw is excluded and the plain odds show: about 10000 of
  // the 60000 for the first and last animal, 20000 for each of the two between.
  for (int i = 0; i < draws; ++i) ++first[static_cast<std::size_t>(SetAnimation::drawAnimal(99))];
  const std::array<double, 4> expected{1 / 6.0, 1 / 3.0, 1 / 3.0, 1 / 6.0};
  for (int w = 0; w < 4; ++w) EXPECT_NEAR(first[static_cast<std::size_t>(w)] / double(draws), expected[static_cast<std::size_t>(w)], 0.01);
  for (int last = 0; last < 4; ++last)
    for (int i = 0; i < 2000; ++i) ASSERT_NE(SetAnimation::drawAnimal(last), last);

  // Each strip records its animal, so the next one (of either game) differs.
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  FakeGame fake;
  int last = app.game().animationNum;
  for (int i = 0; i < 12; ++i) {
    // The kinds alternate while the record in the game is shared, so a Count strip also avoids the
    // animal of the Words strip before it.
    SetAnimation strip(app.game(), fake, kW, kH, i % 2 ? "Count" : "Words");
    EXPECT_NE(strip.which, last);
    EXPECT_EQ(app.game().animationNum, strip.which);
    last = strip.which;
    strip.destroy();
  }
}

TEST(Strip, EachAnimalWalksToTheCarrotAndPlaysItsFinaleBeforeHandingBack) {
  struct Row {
    int which;
    const char* kind;
    std::size_t backgrounds;
    int finalePlays;
  };
  for (const Row& row : {Row{SetAnimation::kMouse, "Count", 8, 7}, Row{SetAnimation::kRabbit, "Words", 7, 7},
                         Row{SetAnimation::kBear, "Count", 1, 7}, Row{SetAnimation::kMonkey, "Words", 1, 1}}) {
    SCOPED_TRACE(row.which);
    AppHarness app;
    ASSERT_TRUE(app.startToMenu());
    FakeGame fake;
    auto strip = stripOf(app, fake, row.which, row.kind);
    const bool monkey = row.which == SetAnimation::kMonkey;
    auto& animal = *strip->rabbit_anim;
    EXPECT_EQ(strip->backgrounds.size(), row.backgrounds);
    const bool centred = row.which == SetAnimation::kBear || monkey;
    EXPECT_DOUBLE_EQ(strip->x(), centred ? (app.game().stageW - kW) / 2.0 : 0);
    EXPECT_DOUBLE_EQ(animal.x(), 0.8 * kW);
    EXPECT_DOUBLE_EQ(animal.movie->height(), monkey ? kW / 5.0 : kW / 10.0);

    int plays = 0;
    // Added before the first step, so no finished play of the finale clip is missed.
    animal.movie2->addEventListener(engine::EventType::Complete, [&](engine::Event&) { ++plays; });
    const int finale = monkey ? 9 : 10;
    ASSERT_EQ(strip->finaleAt(), finale);
    // The last step is the finale, so this loop runs the ordinary ones: eight for the monkey, nine
    // for the others.
    for (int n = 1; n < finale; ++n) {
      // Closed by hand, so finding it open after the step proves that the strip opened it.
      fake.taps = false;
      // The step is started before the answer is counted. The strip therefore sees finale - 1 at
      // the finale, 9 for most animals and 8 for the monkey, and swapping these two lines would
      // shift every step by one.
      strip->Run_movie();
      ++fake.count;
      ASSERT_TRUE(app.until([&] { return fake.comeBacks == n; }));
      EXPECT_TRUE(fake.taps);
    }
    // Just right of the carrot (the monkey a little past the strip's left end).
    EXPECT_NEAR(animal.x(), (monkey ? -0.024 : 0.053) * kW, 1e-6);

    strip->Run_movie();
    ++fake.count;
    ASSERT_TRUE(app.until([&] { return animal.inFinale; }));
    // The last ordinary step left the taps open, so it is the strip that closed them for the
    // finale.
    EXPECT_FALSE(fake.taps);
    EXPECT_EQ(fake.comeBacks, finale - 1);
    EXPECT_DOUBLE_EQ(animal.x(), monkey ? -0.225 * kW / 5 : 0);
    EXPECT_EQ(strip->carrot->alpha(), 0);
    EXPECT_EQ(animal.movie->alpha(), 0);
    // Only the spelling game hears the jingle.
    const bool heard = app.until([&] { return app.game().playSound->mainBusy(); }, 10);
    EXPECT_EQ(heard, std::string(row.kind) == "Words");

    ASSERT_TRUE(app.until([&] { return fake.finishes == 1; }, 1200));
    EXPECT_EQ(plays, row.finalePlays);
    // The count stood at the finale's number until the strip cleared it, which it must do before
    // it calls FinishMovie.
    EXPECT_EQ(fake.countAtFinish, 0);
    EXPECT_EQ(fake.resetsAtFinish, 1);
    EXPECT_FALSE(fake.taps);
    EXPECT_DOUBLE_EQ(animal.x(), 0.8 * kW);
    EXPECT_EQ(strip->carrot->alpha(), 1);
    // Further frames would show a second hand-over if the finale went on repeating.
    app.frames(60);
    EXPECT_EQ(fake.finishes, 1);
    strip->destroy();
  }
}

TEST(Strip, AStepAtTwelveOrMorePlaysNothing) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  FakeGame fake;
  auto strip = stripOf(app, fake, SetAnimation::kRabbit, "Count");
  // Twelve lies past the rabbit's finale at step ten, so neither a walk nor a finale is due.
  fake.count = 12;
  strip->Run_movie();
  app.frames(120);
  EXPECT_FALSE(strip->rabbit_anim->movie->isPlaying());
  EXPECT_EQ(fake.comeBacks, 0);
  strip->destroy();
}

TEST(Strip, AStepBeforeTheAnimalArrivedEndsOnTheNextTurn) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  FakeGame fake;
  auto strip = std::make_shared<SetAnimation>(app.game(), fake, kW, kH, "Words");
  app.game().addChild(strip);
  ASSERT_EQ(strip->rabbit_anim, nullptr);
  fake.count = 3;
  strip->Run_movie();
  ++fake.count;
  app.frames(1);
  EXPECT_EQ(fake.comeBacks, 1);
  EXPECT_TRUE(fake.taps);

  // The last counted answer ends the round instead, its count already back at 0.
  auto early = std::make_shared<SetAnimation>(app.game(), fake, kW, kH, "Count");
  // One below the finale is the count before the last answer, so this step ends the round although
  // no animal has arrived to play it.
  fake.count = early->finaleAt() - 1;
  early->Run_movie();
  ++fake.count;
  app.frames(3);
  EXPECT_EQ(fake.comeBacks, 1);
  EXPECT_EQ(fake.finishes, 1);
  EXPECT_EQ(fake.countAtFinish, 0);
  EXPECT_FALSE(fake.taps);

  // A strip dropped before its hand-over calls nothing.
  auto dropped = std::make_shared<SetAnimation>(app.game(), fake, kW, kH, "Count");
  // The count is 0 again, so this is an ordinary step that would call comeBackFromMovie.
  // Destroying the strip before the next frame has to cancel that call, which also shows that
  // Run_movie doesn't make it directly.
  dropped->Run_movie();
  dropped->destroy();
  app.frames(3);
  EXPECT_EQ(fake.comeBacks, 1);
  early->destroy();
  strip->destroy();
}
