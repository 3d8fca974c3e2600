// Flying English letters with the octopus and its picture cover.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "AppHarness.h"
#include "MainP/LettersE.h"
#include "cli_support.h"
#include "Objects/AdView.h"
#include "Objects/EnglishLetters.h"
#include "Objects/flyingLetters/ManageFlyingLetters.h"
#include "Objects/flyingLetters/Octopus.h"
#include "engine/Image.h"
#include "engine/MovieClip.h"
#include "engine/Stage.h"
#include "engine/TextureAtlas.h"
#include "managers/PlayGenericSound.h"
#include "states/FlyingLetters.h"

namespace fs = std::filesystem;

namespace {

FlyingLetters* flying(AppHarness& app) { return dynamic_cast<FlyingLetters*>(app.game().current_state); }

FlyingLetters& openFlying(AppHarness& app) {
  app.game().changeState(Game::FLYINGLETTERS);
  EXPECT_TRUE(app.until([&] { return flying(app) && flying(app)->manageFlyingLetters; }));
  return *flying(app);
}

// Far above the stage, where a letter touches nothing for the rest of a test.
void park(OneFlyingLetter& letter) { letter.setPosition(0, -1e7); }

void parkAll(FlyingLetters& f) {
  for (auto& l : f.manageFlyingLetters->letters) park(*l);
}

// The letter will lie with its middle on the octopus's catch point after its next fall.
void ontoOctopus(FlyingLetters& f, OneFlyingLetter& letter) {
  const ManageFlyingLetters& m = *f.manageFlyingLetters;
  const auto& movie = *f.oct->movie;
  letter.setVisible(true);
  letter.setPosition(movie.x() + m.w / 2, movie.y() + m.w / 2 - m.stepper);
}

// One frame in which the given letters meet the octopus.
void meet(AppHarness& app, FlyingLetters& f, const std::vector<int>& identities) {
  auto& letters = f.manageFlyingLetters->letters;
  for (std::size_t i = 0; i < identities.size(); ++i) {
    letters[i]->become(identities[i]);
    ontoOctopus(f, *letters[i]);
  }
  app.frames(1);
  for (std::size_t i = 0; i < identities.size(); ++i) park(*letters[i]);
}

void catchTarget(AppHarness& app, FlyingLetters& f) { meet(app, f, {f.theRightLetter}); }
int other(FlyingLetters& f) { return f.theRightLetter % englishletters::kLetters + 1; }

bool tileAtHome(const Octopus& oct, int k) {
  const auto& tile = *oct.puzzleImages[static_cast<std::size_t>(k)];
  return tile.x() == (k % 4) * oct.tileWidth && tile.y() == (k / 4) * oct.tileHeight;
}

}  // namespace

TEST(FlyingLetters, CatchesFadeAndSendOffTilesAndWrongLettersCostOneCatchAPeriod) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  FlyingLetters& f = openFlying(app);
  Game& game = app.game();
  EXPECT_EQ(game.whichScreenMI, 5);
  ManageFlyingLetters& m = *f.manageFlyingLetters;
  Octopus& oct = *f.oct;
  EXPECT_EQ(m.letters.size(), 12u);
  EXPECT_EQ(f.rightLetter->name(), std::to_string(f.theRightLetter));
  EXPECT_EQ(f.getChildIndex(f.oct.get()), f.numChildren() - 1) << "the octopus above everything";
  parkAll(f);

  // Counted catches fade the tile in progress by quarters; every third sends it off.
  catchTarget(app, f);
  ASSERT_GE(oct.inProgress, 0);
  const int first = oct.inProgress;
  EXPECT_EQ(oct.puzzleImages[first]->alpha(), 0.75);
  catchTarget(app, f);
  catchTarget(app, f);
  EXPECT_EQ(oct.removed(), 1);
  EXPECT_EQ(oct.inProgress, -1);
  EXPECT_EQ(oct.puzzleImages[first]->alpha(), 0.25) << "three quarter-fades, then it flies";
  app.frames(2);
  EXPECT_FALSE(tileAtHome(oct, first)) << "on its way off the stage";
  catchTarget(app, f);
  catchTarget(app, f);
  EXPECT_EQ(m.countSuccess, 5);
  EXPECT_EQ(m.totalCount, 2);

  // The sixth catch of a target sends two tiles off and asks for a new target.
  game.playSound->ResetSound();
  catchTarget(app, f);
  EXPECT_EQ(m.countSuccess, 0);
  EXPECT_EQ(oct.removed(), 3);
  EXPECT_EQ(m.counterSafe, ManageFlyingLetters::kNewTargetFrames);
  EXPECT_TRUE(f.theRightLetter >= 1 && f.theRightLetter <= 26);
  EXPECT_EQ(f.rightLetter->name(), std::to_string(f.theRightLetter));
  EXPECT_TRUE(app.until([&] { return game.playSound->mainBusy(); }, 3)) << "the new letter is named";

  // During the 90 safe frames a wrong letter costs nothing; after them it costs one catch.
  catchTarget(app, f);
  ASSERT_EQ(m.countSuccess, 1);
  meet(app, f, {other(f)});
  EXPECT_EQ(m.countSuccess, 1);
  EXPECT_FALSE(f.allowMove);
  EXPECT_EQ(oct.movie->alpha(), 0.3);
  app.frames(1);
  EXPECT_TRUE(f.allowMove);
  EXPECT_EQ(oct.movie->alpha(), 1);
  ASSERT_TRUE(app.until([&] { return m.counterSafe == 0; }, 100));
  catchTarget(app, f);
  catchTarget(app, f);
  ASSERT_EQ(m.countSuccess, 3);
  // Two wrong letters in one frame cost one catch, and the next 150 frames cost nothing.
  meet(app, f, {other(f), other(f)});
  EXPECT_EQ(m.countSuccess, 2);
  EXPECT_EQ(m.counterSafe, ManageFlyingLetters::kPenaltyFrames);
  app.frames(100);
  meet(app, f, {other(f)});
  EXPECT_EQ(m.countSuccess, 2);
  app.frames(60);
  meet(app, f, {other(f)});
  EXPECT_EQ(m.countSuccess, 1);
  // With nothing counted a wrong letter only freezes the octopus.
  meet(app, f, {other(f)});
  app.frames(160);
  m.countSuccess = 0;
  meet(app, f, {other(f)});
  EXPECT_EQ(m.countSuccess, 0);
  EXPECT_EQ(m.counterSafe, 0);
  EXPECT_FALSE(f.allowMove);
}

TEST(FlyingLetters, TheOctopusFollowsEveryTouchOfTheStageUnlessItTouchesAWrongLetter) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  FlyingLetters& f = openFlying(app);
  parkAll(f);
  Octopus& oct = *f.oct;
  auto& movie = *oct.movie;
  EXPECT_NEAR(movie.height(), 200, 1e-9);
  EXPECT_NEAR(movie.width(), 212.4, 1e-9);
  EXPECT_EQ(movie.x(), 640);
  EXPECT_EQ(movie.y(), 800 - app.game().admobHeight - movie.height());
  struct Point {
    double x, y;
  } points[] = {{300, 300}, {5, 5}, {1275, 790}, {640, 100}};
  app.runtime->onPointerDown(0, 700, 400);
  app.frames(1);
  for (const auto& p : points) {
    app.runtime->onPointerMove(0, static_cast<float>(p.x), static_cast<float>(p.y));
    app.frames(1);
    EXPECT_NEAR(movie.x(), p.x - oct.halfWidth, 1e-4) << "no bounds";
    EXPECT_NEAR(movie.y(), p.y - oct.halfHeight, 1e-4);
  }
  // Touching a wrong letter holds the octopus where it is for as long as they touch.
  auto& letter = *f.manageFlyingLetters->letters[0];
  letter.become(f.theRightLetter % 26 + 1);
  ontoOctopus(f, letter);
  app.frames(1);
  const double x = movie.x(), y = movie.y();
  app.runtime->onPointerMove(0, 200, 200);
  app.frames(1);
  EXPECT_EQ(movie.x(), x);
  EXPECT_EQ(movie.y(), y);
  park(letter);
  app.frames(1);
  app.runtime->onPointerUp(0, 210, 220);
  app.frames(1);
  EXPECT_NEAR(movie.x(), 210 - oct.halfWidth, 1e-4) << "the end of a touch moves it too";
  EXPECT_NEAR(movie.y(), 220 - oct.halfHeight, 1e-4);
}

TEST(FlyingLetters, LettersArePlacedClearOfEachOtherAndNearbyLettersStayInTheAlphabet) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  FlyingLetters& f = openFlying(app);
  ManageFlyingLetters& m = *f.manageFlyingLetters;
  auto clearOf = [&](const OneFlyingLetter& a, const OneFlyingLetter& b) {
    return !(a.x() >= b.x() - m.w && a.x() <= b.x() + 2 * m.w && b.y() > a.y() - m.w && b.y() < a.y() + m.w);
  };
  for (std::size_t i = 0; i < m.letters.size(); ++i)
    for (std::size_t j = 0; j < i; ++j) EXPECT_TRUE(clearOf(*m.letters[i], *m.letters[j])) << i << " and " << j;
  for (int n = 0; n < 300; ++n) {
    auto& letter = *m.letters[static_cast<std::size_t>(n) % m.letters.size()];
    m.setX(letter);
    EXPECT_LE(letter.y(), 0);
    EXPECT_NEAR(letter.y() / m.w, std::round(letter.y() / m.w), 1e-9) << "whole letter heights above the top";
    for (auto& other : m.letters)
      if (other.get() != &letter) {
        ASSERT_TRUE(clearOf(letter, *other)) << n;
      }
  }
  // A letter that falls past the bottom comes back from above as the target or a nearby letter.
  for (int target : {5, 24, 26}) {
    f.theRightLetter = target;
    auto& letter = *m.letters[0];
    letter.setPosition(10, app.game().stageH);
    app.frames(1);
    const int n = std::stoi(letter.name());
    EXPECT_TRUE(letter.visible());
    EXPECT_LE(letter.y(), 0);
    EXPECT_TRUE(target >= 24 ? n >= 23 && n <= 26 : n >= target && n <= target + 3) << n;
  }
}

// Without penalties the 28th catch sends off the 16th tile; the level ends when that flight
// ends, the tiles fly home and another picture is put under them. Play goes on all along.
TEST(FlyingLetters, TheSixteenthTileEndsTheLevelAndADifferentPictureComes) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  FlyingLetters& f = openFlying(app);
  Game& game = app.game();
  parkAll(f);
  Octopus& oct = *f.oct;
  ManageFlyingLetters& m = *f.manageFlyingLetters;
  for (int n = 1; n <= 28; ++n) {
    catchTarget(app, f);
    for (int k = 0; k < 16; ++k)
      if (tileAtHome(oct, k)) {
        ASSERT_GE(oct.puzzleImages[k]->alpha(), 0.25) << "tile " << k + 1 << ", catch " << n;
      }
    ASSERT_EQ(oct.removed() == 16, n == 28) << n;
  }
  const int countSuccess = m.countSuccess;
  const int backBefore = oct.backNumber;
  const auto textureBefore = oct.back->texture();

  // Catches change nothing while the cover is off.
  const auto picked = oct.picked;
  catchTarget(app, f);
  EXPECT_EQ(oct.picked, picked);
  EXPECT_EQ(oct.inProgress, -1);
  EXPECT_EQ(oct.removed(), 16);

  game.adsInterval = 0;
  int frames = 2;
  while (app.count("flyingLetters", "Finish") == 0 && frames < 400) {
    app.frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 240, 3) << "the level ends as the last flight ends, 4 s after the removal";
  EXPECT_TRUE(oct.returning());
  EXPECT_TRUE(game.playSound->callbackBusy()) << "the level-end jingle";
  EXPECT_EQ(m.countSuccess, countSuccess + 1) << "the counters go on across the level end";
  EXPECT_EQ(oct.backNumber, backBefore);

  // The jingle ends and an advert shows; letters go on falling under it.
  ASSERT_TRUE(app.until([&] { return app.runtime->adView->interstitialShowing(); }, 400));
  const double y = m.letters[5]->y();
  app.frames(5);
  EXPECT_NE(m.letters[5]->y(), y);

  ASSERT_TRUE(app.until([&] { return !oct.returning() && oct.back->texture() != textureBefore; }, 400));
  EXPECT_NE(oct.backNumber, backBefore);
  EXPECT_EQ(oct.removed(), 0);
  EXPECT_TRUE(oct.picked.empty());
  for (int k = 0; k < 16; ++k) {
    const auto& tile = *oct.puzzleImages[k];
    EXPECT_TRUE(tileAtHome(oct, k)) << k;
    EXPECT_EQ(tile.alpha(), 1);
    EXPECT_EQ(tile.rotation(), 0);
    EXPECT_EQ(tile.name(), std::to_string(k + 1));
  }
  app.runtime->adView->closeInterstitial();
  app.frames(2);
  EXPECT_EQ(flying(app), &f) << "no resume: the game simply goes on";
  catchTarget(app, f);
  EXPECT_TRUE(oct.inProgress >= 0 || oct.removed() > 0) << "the new cover fades again";
}

// A tile flies to the far side of each axis from where it lies; the third column and row count
// as before the middle unless the stage divides by 4.
TEST(FlyingLetters, TilesFlyOffTheStageOnTheFarSideOfEachAxisAfterOneTurn) {
  for (auto [w, h] : {std::pair{1280, 800}, std::pair{1026, 770}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    AppHarness app(w, h);
    ASSERT_TRUE(app.startToMenu());
    FlyingLetters& f = openFlying(app);
    parkAll(f);
    Octopus& oct = *f.oct;
    EXPECT_EQ(oct.tileWidth, w / 4);
    EXPECT_EQ(oct.tileHeight, h / 4);
    std::vector<int> removed;
    for (int n = 0; n < 15; ++n) {
      oct.alphaPart();
      removed.push_back(oct.inProgress);
      oct.removePart();
    }
    app.frames(60);
    const auto& mid = *oct.puzzleImages[removed.back()];
    EXPECT_GT(std::abs(mid.rotation()), 0.1) << "turning during the flight";
    app.frames(200);
    for (int k : removed) {
      const auto& tile = *oct.puzzleImages[k];
      const int col = k % 4, row = k / 4;
      const bool right = col < 2 || (col == 2 && w % 4 != 0), down = row < 2 || (row == 2 && h % 4 != 0);
      EXPECT_EQ(tile.x(), right ? w : -tile.width()) << "tile " << k + 1;
      EXPECT_EQ(tile.y(), down ? h : -tile.height()) << "tile " << k + 1;
      EXPECT_EQ(tile.alpha(), 1);
      EXPECT_NEAR(tile.rotation(), 0, 1e-9) << "one full turn";
    }
  }
}

TEST(FlyingLetters, LeavingAtAnyStepLeavesNothingBehind) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  auto& stage = *app.runtime->engine->stage();
  const bool stageListened = stage.hasEventListener(engine::EventType::Touch);
  auto expectQuiet = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(game.current_state, nullptr);
    for (int i = 0; i < 400; ++i) {
      app.frames(1);
      ASSERT_FALSE(app.runtime->adView->interstitialShowing()) << i;
    }
    EXPECT_EQ(LettersE::ta, nullptr);
    EXPECT_EQ(stage.hasEventListener(engine::EventType::Touch), stageListened);
    app.tap(1275, 795);
    EXPECT_EQ(game.whichScreenMI, 0);
  };
  // Each number of frames stops the set-up at another step: picture, tiles, octopus, letters.
  for (int frames : {0, 1, 2, 3, 4}) {
    game.changeState(Game::FLYINGLETTERS);
    app.frames(frames);
    app.tap(*game.home);
    expectQuiet("early");
  }
  // During the level-end jingle, with an advert due at its end.
  FlyingLetters& f = openFlying(app);
  parkAll(f);
  for (int n = 0; n < 28; ++n) catchTarget(app, f);
  game.adsInterval = 0;
  ASSERT_TRUE(app.until([&] { return app.count("flyingLetters", "Finish") == 1; }, 300));
  ASSERT_TRUE(game.playSound->callbackBusy());
  app.back();
  expectQuiet("during the jingle");
}

class FlyingLettersRun : public clisupport::RunFolderTest {};

// The octopus swept to and fro across the stage by a finger until a picture is uncovered.
TEST_F(FlyingLettersRun, TheOctopusIsDraggedUntilAPictureIsUncovered) {
  const clisupport::MenuRoute route = clisupport::menuRoute(1280, 800, "3", "engish");
  ASSERT_GT(route.gameX, 0);
  const fs::path script = dir_ / "input.txt";
  const int start = 300, end = 300 + 60 * 200;
  {
    std::ofstream out(script);
    out << "90 tap " << route.ageX << " " << route.ageY << "\n"
        << "200 tap " << route.gameX << " " << route.gameY << "\n"
        << start << " down 100 500\n";
    // Across the stage and back every two seconds.
    for (int frame = start + 1; frame < end; ++frame) {
      const double t = (frame - start) % 120 / 120.0;
      const double x = 100 + 1080 * (t < 0.5 ? 2 * t : 2 - 2 * t);
      out << frame << " move " << x << " 500\n";
    }
    out << end << " up 640 500\n";
  }
  clisupport::Outcome run = clisupport::runNitzi(common() + " --size 1280x800 --frames " + std::to_string(end + 10) + " --input " +
                         script.string());
  EXPECT_EQ(run.status, 0) << run.output;
  const std::string log = clisupport::fileText(dir_ / "storage" / "analytics.jsonl");
  EXPECT_NE(log.find("\"engish\""), std::string::npos);
  EXPECT_NE(log.find("\"Finish\""), std::string::npos) << "no picture uncovered";
}

TEST(FlyingLetters, EveryPictureAndSoundItNamesExistsAtItsShape) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  FlyingLetters& f = openFlying(app);
  auto expectShape = [](const engine::TextureAtlas& atlas, const std::string& name, double aspect) {
    auto t = atlas.getTexture(name);
    ASSERT_TRUE(t) << name;
    EXPECT_NEAR(t->width() / t->height(), aspect, 0.01 * aspect) << name;
  };
  for (int n = 1; n <= 26; ++n) expectShape(*LettersE::ta, std::to_string(n), 1);
  expectShape(*LettersE::ta, "rightletter", 1);
  for (int n = 1; n <= 16; ++n) expectShape(*f.oct->taO, std::to_string(n), 1280.0 / 800);
  const auto frames = f.oct->octopusAtlas->getNames("oct");
  EXPECT_GE(frames.size(), 8u);
  for (const auto& name : frames) expectShape(*f.oct->octopusAtlas, name, Octopus::kAspect);
  EXPECT_TRUE(f.oct->movie->isPlaying());
  EXPECT_TRUE(f.oct->movie->loop());
  auto& assets = app.runtime->assets;
  for (int n = 1; n <= Octopus::kBackgrounds; ++n)
    EXPECT_TRUE(assets.exists("GeneralAssets/backLetters/" + std::to_string(n) + ".jpg")) << n;
  for (int n = 1; n <= 26; ++n) EXPECT_TRUE(assets.exists("GeneralAssets/audio/E" + std::to_string(n) + ".mp3")) << n;
  EXPECT_TRUE(assets.exists("GeneralAssets/audio/flyingLetters.mp3"));
}
