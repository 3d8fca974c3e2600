// The series train.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "MainP/General.h"
#include "Objects/AdView.h"
#include "Objects/Utils.h"
#include "Objects/series/SeriesTrain.h"
#include "Objects/series/seriesAnswersOprions.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/TextureAtlas.h"
#include "managers/PlayGenericSound.h"
#include "platform/Log.h"
#include "screen_support.h"
#include "states/Seires.h"

namespace {

// Goes straight to the state without the menu. The screen exists before its train does, so the
// wait is for both; the tests read s.train at once.
Seires& openSeries(AppHarness& app) {
  app.game().changeState(Game::SERIES);
  EXPECT_TRUE(app.until([&] {
    auto* s = currentScreen<Seires>(app);
    return s && s->train;
  }));
  return *currentScreen<Seires>(app);
}

// Waits for the column to settle and taps a back: the right one, or one that is shown and wrong.
void answer(AppHarness& app, Seires& s, bool right) {
  // answersOpen can be true while the column is still coming to rest, so 65 more frames pass
  // before a back is tapped at its place.
  ASSERT_TRUE(app.until([&] { return s.answersOpen(); }, 1200));
  app.frames(65);
  for (auto& back : s.seriesAnswersOption->optionsBack) {
    // Hidden backs are skipped because a pattern train of difficulty 1 hides its first option. The
    // comparison then passes over wrong backs when right is true, and over the right one when it
    // is false.
    if (!back->visible() || (back->name() == s.correctAnswer) != right) continue;
    app.tap(*back);
    return;
  }
  FAIL() << "no such choice";
}

}  // namespace

// Checks the table of number rows by arithmetic and then against the atlas, so a row edited by
// hand can't end in a wrong series or a number without a picture.
TEST(SeriesTrain, NumberSeriesRowsContinueTheirSeriesAndEveryNumberHasItsPicture) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  std::shared_ptr<engine::TextureAtlas> atlas;
  // The atlas arrives later through the callback, which writes to the local variable; the wait
  // below keeps that variable alive until then.
  app.game().utils->loadAtlas("GeneralAssets/series/", "atlas", [&](auto a) { atlas = std::move(a); });
  ASSERT_TRUE(app.until([&] { return atlas != nullptr; }));
  // The steps allowed at each level, index 0 being level 1.
  const std::vector<std::set<int>> steps = {{1, -1}, {2, -2, 1}, {3, -3, 4, -1, -2}};
  std::set<int> used;
  for (std::size_t level = 0; level < 3; ++level) {
    std::map<int, int> stepCount;
    for (const auto& row : Seires::numberSeries()[level]) {
      // The step comes from the first two numbers: a row showing 2, 4, 6 has step 2, so its first
      // choice must be 8.
      const int d = row.shown[1] - row.shown[0];
      EXPECT_EQ(row.shown[2] - row.shown[1], d);
      EXPECT_EQ(row.choices[0], row.shown[2] + d) << "the first choice continues the series";
      EXPECT_EQ(std::set<int>(row.choices.begin(), row.choices.end()).size(), 3u) << "distinct choices";
      EXPECT_TRUE(steps[level].count(d)) << "level " << level + 1 << " step " << d;
      ++stepCount[d];
      for (int n : row.shown) used.insert(n);
      for (int n : row.choices) used.insert(n);
    }
    if (level == 0) {
      // Level 1 allows no steps other than 1 and -1, so these two counts fix it at eight rows.
      EXPECT_EQ(stepCount[1], 5);
      EXPECT_EQ(stepCount[-1], 3);
    } else if (level == 1) {
      EXPECT_EQ(stepCount[1], 1);
    } else {
      EXPECT_EQ(stepCount[-1], 1);
      EXPECT_EQ(stepCount[-2], 1);
      EXPECT_GT(stepCount[3], 0);
      EXPECT_GT(stepCount[-3], 0);
      EXPECT_GT(stepCount[4], 0);
    }
  }
  // The exact set of numbers in use. A row with a new number, such as 14, needs its picture in the
  // atlas and an entry here.
  EXPECT_EQ(used, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16}));
  for (int n : used) EXPECT_TRUE(atlas->getTexture(std::to_string(n))) << n;
  for (int n = 1; n <= 9; ++n) EXPECT_TRUE(atlas->getTexture("shape" + std::to_string(n))) << n;
}

// Five right answers raise the difficulty by one and each wrong one lowers it by one. The new
// value applies to the next train; the one standing there stays until it is answered rightly.
TEST(SeriesTrain, TheDifficultyFollowsRightAndWrongAnswers) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  tapMenuGame(app, "3", "series");
  ASSERT_TRUE(app.until([&] { return currentScreen<Seires>(app) && currentScreen<Seires>(app)->train; }));
  Seires& s = *currentScreen<Seires>(app);
  EXPECT_EQ(app.game().whichScreenMI, 14);
  EXPECT_FALSE(app.runtime->adView->bannerVisible()) << "the train hides the banner";

  for (int n = 1; n <= 5; ++n) {
    answer(app, s, true);
    EXPECT_TRUE(s.movingAfterSuccess);
    EXPECT_EQ(s.difficulty, n < 5 ? 1 : 2) << "after " << n;
  }
  // The count of right answers starts again once it has raised the difficulty.
  EXPECT_EQ(s.success, 0);
  answer(app, s, false);
  EXPECT_EQ(s.difficulty, 1);
  EXPECT_EQ(s.success, 0);
  EXPECT_TRUE(s.answersOpen()) << "the column stays after a wrong tap";
  // The same train still waits, so it takes a right answer to send it off and get the next one.
  answer(app, s, true);

  // Two wrong taps at difficulty 3: the next train is a difficulty-1 train.
  s.difficulty = 3;
  ASSERT_TRUE(app.until([&] { return s.answersOpen(); }, 1200));
  answer(app, s, false);
  answer(app, s, false);
  EXPECT_EQ(s.difficulty, 1);
  answer(app, s, true);
  // Waits for the next train to be on its way, as its type and rotation step are settled by then.
  ASSERT_TRUE(app.until([&] { return s.movingNow; }, 600));
  EXPECT_EQ(s.difficulty, 1);
  // Type 1 is a rotation train. The type differs from train to train, so the step of 90 is checked
  // when this type came up.
  if (s.whichTypeNow == 1) {
    EXPECT_EQ(s.rotationStep, 90);
  }
}

TEST(SeriesTrain, TheEighthRightAnswerPlaysEndLevelOnlyAfterTheTrainHasLeft) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  Seires& s = openSeries(app);
  PlayGenericSound& sound = *app.game().playSound;
  // Seven answers are taken as given, so the next right one is the eighth and ends the level.
  s.counterToSHowAds = 7;
  answer(app, s, true);
  ASSERT_TRUE(s.movingAfterSuccess);
  const double W = app.game().stageW;
  int frames = 0;
  // The train has left when its x is below -W. The sound must stay silent on each frame until
  // then; the limit of 800 keeps a train that never leaves from hanging the run.
  while (s.train->x() >= -W && frames++ < 800) {
    ASSERT_FALSE(sound.callbackBusy()) << "frame " << frames;
    app.frames(1);
  }
  // Shows that the train really drove off, so the silence was checked over a long ride and not
  // over a few frames.
  EXPECT_GT(frames, 300);
  EXPECT_EQ(s.counterToSHowAds, 0);
  EXPECT_TRUE(sound.callbackBusy()) << "endLevel";
  EXPECT_FALSE(s.movingNow);
  ASSERT_TRUE(app.until([&] { return s.movingNow; }, 300)) << "then the next train";
  // A new train enters from the right edge and has moved a step of 0.003 * W: for W = 1000 it is
  // expected at 997, give or take 10.
  EXPECT_NEAR(s.train->x(), W - 0.003 * W, 0.01 * W);
}

TEST(SeriesTrain, RotationAndPatternTrainsNameOnlyTheRightChoice) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  Seires& s = openSeries(app);
  int rotations = 0, patterns = 0;
  // Draws until four trains of both types were seen, 80 at most. getReadyNewTrain is called
  // directly, so no train has to drive in between.
  for (int draw = 0; draw < 80 && (rotations < 4 || patterns < 4); ++draw) {
    // Goes round the difficulties: draws 0, 1, 2, 3 use 1, 2, 3, 1.
    s.difficulty = 1 + draw % 3;
    s.getReadyNewTrain();
    auto& column = *s.seriesAnswersOption;
    int named = 0;
    for (int i = 0; i < 3; ++i) {
      const auto& back = *column.optionsBack[static_cast<std::size_t>(i)];
      EXPECT_EQ(back.name(), column.options[static_cast<std::size_t>(i)]->name());
      // Adds 1 for a back that bears the answer's name; a sum of 1 means that just one choice is
      // right.
      named += back.name() == s.correctAnswer;
    }
    EXPECT_EQ(named, 1);
    if (s.whichTypeNow == 1) {
      ++rotations;
      // In a rotation train the answer is a button's index written as text: "2" must be the name
      // of back 2.
      EXPECT_EQ(s.correctAnswer, column.optionsBack[static_cast<std::size_t>(std::stoi(s.correctAnswer))]->name());
      EXPECT_EQ(s.carsShown, 4);
    } else if (s.whichTypeNow == 2) {
      ++patterns;
      EXPECT_EQ(s.carsShown, 6);
      EXPECT_NE(column.optionsBack[0]->name(), s.correctAnswer) << "button 0 is never right";
      EXPECT_EQ(s.hideFirstOption, s.difficulty == 1);
    }
  }
  EXPECT_GE(rotations, 4);
  EXPECT_GE(patterns, 4);
  // A rotation step of 135 at difficulty 3: the right choice looks like button 0, the names decide.
  s.difficulty = 3;
  s.movingNow = false;
  // Draws again until the answer is some button other than 0, since the case needs a look-alike
  // that is wrong.
  for (int i = 0; i < 200 && !(s.whichTypeNow == 1 && s.rotationStep == 135 && s.correctAnswer != "0"); ++i)
    s.getReadyNewTrain();
  if (s.whichTypeNow == 1 && s.rotationStep == 135) {
    ASSERT_TRUE(app.until([&] { return s.answersOpen(); }, 500));
    auto& column = *s.seriesAnswersOption;
    // Angles are compared within one full turn, so two pictures that differ by whole turns count
    // as looking the same.
    EXPECT_NEAR(std::fmod(column.options[0]->rotation(), 2 * M_PI),
                std::fmod(column.options[static_cast<std::size_t>(std::stoi(s.correctAnswer))]->rotation(), 2 * M_PI), 1e-9);
    app.frames(65);
    app.tap(*column.optionsBack[0]);
    // The look-alike counts as a wrong tap: the train stays and the difficulty falls from 3 to 2.
    EXPECT_FALSE(s.movingAfterSuccess);
    EXPECT_EQ(s.difficulty, 2);
  }
}

TEST(SeriesTrain, TheCarsStartWithTheSharedEmptyPictureAndNoPictureIsMissing) {
  AppHarness app(1024, 768);
  ASSERT_TRUE(app.startToMenu());
  std::vector<std::string> lines;
  // Set before the screen opens, so messages from its loading are caught. The sink writes to the
  // local list and is taken off again before that list goes.
  platform::setLogSink([&](const std::string& l) { lines.push_back(l); });
  Seires& s = openSeries(app);
  app.frames(10);
  platform::setLogSink({});
  for (const auto& l : lines) EXPECT_EQ(l.find("is missing"), std::string::npos) << l;
  ASSERT_EQ(s.train->seriesCarS.size(), static_cast<std::size_t>(SeriesTrain::kCars));
  const auto empty = General::ta->getTexture("emtyTexture");
  ASSERT_TRUE(empty);
  // A car shows the shared placeholder until its series picture, from the series atlas, arrives.
  int blank = 0;
  for (const auto& car : s.train->seriesCarS) {
    const auto& t = car->pattern->texture();
    ASSERT_TRUE(t);
    // Compares the texture objects themselves: a car without its picture holds the very
    // placeholder from General::ta.
    if (t == empty) {
      ++blank;
    } else {
      EXPECT_EQ(t->parent(), s.ta->texture());
    }
  }
  // Ten frames in, some cars must still wait for their picture; without any, the placeholder case
  // would go unchecked.
  EXPECT_GT(blank, 0);
}

TEST(SeriesTrain, LeavingShowsTheBannerAgainAndNothingOfTheTrainGoesOn) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  Seires& s = openSeries(app);
  // Makes the coming answer the eighth, so endLevel is due once the train has left; going home
  // during the ride must cancel it.
  s.counterToSHowAds = 7;
  answer(app, s, true);
  app.tap(*app.game().home);
  EXPECT_EQ(app.game().current_state, nullptr);
  // The ride takes more than 300 frames in the endLevel test above, so the silence is watched for
  // longer than that.
  for (int i = 0; i < 400; ++i) {
    app.frames(1);
    ASSERT_FALSE(app.game().playSound->callbackBusy());
  }
  EXPECT_EQ(app.game().whichScreenMI, 0);
}
