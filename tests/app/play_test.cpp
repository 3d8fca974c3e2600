// The colours and coloured-digits quiz with its picture puzzle.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "AppHarness.h"
#include "screen_support.h"
#include "MainP/Colors.h"
#include "MainP/numbers1.h"
#include "MainP/numbers2.h"
#include "Objects/AdView.h"
#include "Objects/Build_Puzzle.h"
#include "Objects/MenuButton.h"
#include "Objects/Button_Play.h"
#include "Objects/Puzzle_Animate_talk.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/MovieClip.h"
#include "engine/ParticleSystem.h"
#include "managers/PlayGenericSound.h"
#include "managers/particleManagerGeneral.h"
#include "platform/Random.h"
#include "states/Menu.h"
#include "states/Play.h"

namespace {

Play* quiz(AppHarness& app) { return dynamic_cast<Play*>(app.game().current_state); }

// The first question of a fresh picture is being asked and the pieces wait.
bool questionAsked(AppHarness& app) {
  Play* p = quiz(app);
  return p && p->phase == Play::Phase::Prompt && p->buildPuzzle && p->buildPuzzle->piecesReady() &&
         app.game().playSound->callbackBusy();
}

// As a child does: the age group, then the game's button on the menu.
Play& openFromMenu(AppHarness& app, const std::string& age, const std::string& key) {
  tapMenuGame(app, age, key);
  EXPECT_TRUE(app.until([&] { return questionAsked(app); }));
  return *quiz(app);
}

Play& openDirectly(AppHarness& app, const std::string& whichGame) {
  app.game().whichGame = whichGame;
  app.game().changeState(Game::PLAY_STATE);
  EXPECT_TRUE(app.until([&] { return questionAsked(app); }));
  return *quiz(app);
}

Button_Play& buttonNamed(Play& p, const std::string& name, bool wanted = true) {
  return (p.left->name() == name) == wanted ? *p.left : *p.right;
}

// Waits until a tap is judged (answers open, or the prompt has played past the gate), then taps
// the right answer. Returns the count after the tap.
int answerRight(AppHarness& app, Play& p) {
  PlayGenericSound& sound = *app.game().playSound;
  EXPECT_TRUE(app.until([&] {
    return p.allowClick || (p.promptPlaying() && sound.callbackBusy() && sound.positionFB() > Play::kPromptGateMs);
  }));
  EXPECT_NE(p.left->name(), p.right->name());
  app.tap(*buttonNamed(p, p.rightTexture).buttonplay);
  return p.countLevelSuccess;
}

// Jumps ahead in a picture without breaking its rule: as many pieces sent as answers counted.
void skipAnswers(Play& p, int count) {
  for (int i = 0; i < count; ++i) {
    ++p.countLevelSuccess;
    p.buildPuzzle->movePartToItsPlace();
  }
}

bool particlesOnStage(AppHarness& app) {
  for (int i = 0; i < app.game().numChildren(); ++i)
    if (std::dynamic_pointer_cast<engine::ParticleSystem>(app.game().getChildAt(i))) return true;
  return false;
}

bool interstitialShowing(AppHarness& app) { return app.runtime->adView->interstitialShowing(); }

}  // namespace

TEST(PlayQuiz, OptionDrawsAreTwoDifferentOptionsWithTheEndsHalfAsOften) {
  platform::Random::shared().seed(11);
  std::array<int, 10> first{}, both{};
  const int draws = 40000;
  for (int i = 0; i < draws; ++i) {
    const auto pair = Play::drawTwoOptions();
    ASSERT_NE(pair[0], pair[1]);
    ASSERT_TRUE(pair[0] >= 0 && pair[0] <= 9 && pair[1] >= 0 && pair[1] <= 9);
    ++first[pair[0]];
    ++both[pair[0]];
    ++both[pair[1]];
  }
  for (const auto* counts : {&first, &both}) {
    double middle = 0;
    for (int i = 1; i <= 8; ++i) middle += (*counts)[i] / 8.0;
    for (int end : {0, 9}) {
      const double ratio = (*counts)[end] / middle;
      EXPECT_GT(ratio, 0.42) << "option " << end;
      EXPECT_LT(ratio, 0.58) << "option " << end;
    }
  }
}

TEST(PlayQuiz, APromptIsCutOnlyAfterItsFirst1500MsAndTheTapIsThenJudged) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Play& p = openFromMenu(app, "2", "numbers");
  EXPECT_EQ(app.game().whichGame, "numbersWithColors");
  EXPECT_TRUE(p.imagesForButtons == std::vector<std::string>(Play::kDigits1.begin(), Play::kDigits1.end()) ||
              p.imagesForButtons == std::vector<std::string>(Play::kDigits2.begin(), Play::kDigits2.end()));
  PlayGenericSound& sound = *app.game().playSound;

  // Early in the prompt even the right button changes nothing.
  ASSERT_TRUE(app.until([&] { return sound.positionFB() > 500; }));
  app.tap(*buttonNamed(p, p.rightTexture).buttonplay);
  EXPECT_EQ(p.countLevelSuccess, 0);
  EXPECT_TRUE(p.promptPlaying());
  EXPECT_TRUE(sound.callbackBusy()) << "the prompt plays on";
  EXPECT_LT(sound.positionFB(), Play::kPromptGateMs);

  // Past the gate a wrong tap cuts the prompt and is judged: try again, nothing counted.
  ASSERT_TRUE(app.until([&] { return sound.positionFB() > Play::kPromptGateMs; }));
  app.tap(*buttonNamed(p, p.rightTexture, false).buttonplay);
  EXPECT_FALSE(sound.callbackBusy()) << "the prompt was cut";
  EXPECT_TRUE(sound.mainBusy()) << "try again";
  EXPECT_EQ(p.countLevelSuccess, 0);
  EXPECT_TRUE(p.allowClick);
  EXPECT_EQ(p.buildPuzzle->piecesSent(), 0);

  // The same pair stays and the next tap on the right one counts at once.
  app.tap(*buttonNamed(p, p.rightTexture).buttonplay);
  EXPECT_EQ(p.countLevelSuccess, 1);
  EXPECT_EQ(p.buildPuzzle->piecesSent(), 1);
  EXPECT_EQ(p.phase, Play::Phase::Praise);
  EXPECT_TRUE(sound.callbackBusy()) << "praise";

  // A tap late in a long praise neither cuts it nor is judged against the next pair.
  ASSERT_TRUE(app.until([&] { return !sound.callbackBusy() || sound.positionFB() > Play::kPromptGateMs + 100; }));
  if (sound.callbackBusy()) {
    app.tap(*p.left->buttonplay);
    app.tap(*p.right->buttonplay);
    EXPECT_EQ(p.countLevelSuccess, 1);
    EXPECT_EQ(p.phase, Play::Phase::Praise);
  }
  ASSERT_TRUE(app.until([&] { return p.promptPlaying() && sound.callbackBusy(); }));
  EXPECT_EQ(p.countLevelSuccess, 1);
  EXPECT_FALSE(p.allowClick);
}

// From the menu to a finished picture by touch, with its milestones, and on to the next one.
TEST(PlayQuiz, AChildFinishesAPictureFromTheMenuAndTheNextOneStarts) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  game.totalCounter = 7;
  Play& p = openFromMenu(app, "1", "colors");
  EXPECT_EQ(game.whichScreenMI, 1);
  EXPECT_EQ(game.whichGame, "colors");
  EXPECT_EQ(game.totalCounter, 0);
  EXPECT_EQ(p.imagesForButtons.front(), "black");
  EXPECT_TRUE(p.left->visible() && p.right->visible());
  EXPECT_EQ(Colors::ta, p.ta);

  PlayGenericSound& sound = *game.playSound;
  const double firstPicture = p.puzzleNumber;
  for (int n = 1; n <= 16; ++n) {
    ASSERT_EQ(answerRight(app, p), n);
    EXPECT_EQ(p.buildPuzzle->piecesSent(), n);
    EXPECT_TRUE(sound.callbackBusy()) << "praise after answer " << n;
    EXPECT_EQ(game.totalCounter, n <= 8 ? 0 : 1) << "during the praise of answer " << n;
    if (n == 8) {
      ASSERT_TRUE(app.until([&] { return p.promptPlaying(); }));
      EXPECT_EQ(game.totalCounter, 1) << "from the ninth question on";
    }
  }
  // The finale: the end clip, and the burst or the picture's talking animal.
  ASSERT_TRUE(app.until([&] { return p.phase == Play::Phase::Finale && sound.callbackBusy(); }));
  EXPECT_EQ(game.totalCounter, -5);
  EXPECT_EQ(app.count("colors", "finish_Puzzle"), 1);
  if (Puzzle_Animate_talk::placeFor(firstPicture)) {
    ASSERT_TRUE(p.puzzle_talk && p.puzzle_talk->movie);
    EXPECT_EQ(p.puzzle_talk->movie->alpha(), 1);
  } else {
    EXPECT_TRUE(particlesOnStage(app));
  }
  // The last flight lands during the end clip: the picture is whole.
  auto& pieces = p.buildPuzzle->puzzleImages;
  EXPECT_TRUE(app.until([&] { return std::all_of(pieces.begin(), pieces.end(), [](auto& i) { return i->alpha() == 1; }); }, 100));
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_NEAR(pieces[i]->x(), p.buildPuzzle->rightImagesPlaceX[i], 0.01) << "piece " << pieces[i]->name();
    EXPECT_NEAR(pieces[i]->y(), p.buildPuzzle->rightImagesPlaceY[i], 0.01) << "piece " << pieces[i]->name();
  }
  // Taps during the end clip, even past the prompt's gate, neither cut it nor count.
  ASSERT_TRUE(app.until([&] { return sound.positionFB() > Play::kPromptGateMs + 100; }));
  app.tap(*p.left->buttonplay);
  app.tap(*p.right->buttonplay);
  EXPECT_EQ(p.phase, Play::Phase::Finale);
  EXPECT_TRUE(sound.callbackBusy());
  EXPECT_EQ(p.countLevelSuccess, 16);

  // The advert break: an advert that may show waits for its close, which brings the next picture.
  game.adsInterval = 0;
  ASSERT_TRUE(app.until([&] { return interstitialShowing(app) || p.phase == Play::Phase::Prompt; }, 400));
  if (interstitialShowing(app)) {
    EXPECT_EQ(p.countLevelSuccess, 0);
    app.frames(30);
    EXPECT_EQ(p.phase, Play::Phase::Break) << "waits for the advert";
    app.runtime->adView->closeInterstitial();
  }
  ASSERT_TRUE(app.until([&] { return questionAsked(app); }));
  EXPECT_NE(p.puzzleNumber, firstPicture);
  EXPECT_EQ(p.countLevelSuccess, 0);
  EXPECT_EQ(p.puzzle_talk, nullptr);
  EXPECT_EQ(p.buildPuzzle->piecesSent(), 0);
  for (auto& piece : p.buildPuzzle->puzzleImages) EXPECT_EQ(piece->alpha(), 0);
  EXPECT_EQ(game.totalCounter, -5) << "until the eighth answer of this picture";
  EXPECT_EQ(answerRight(app, p), 1);
}

TEST(PlayQuiz, WithNoSoundThatDecodesAChildStillFinishesAPictureAndGetsTheNext) {
  EveryDecodeFails failing;
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  tapMenuGame(app, "1", "colors");
  auto open = [&] {
    Play* p = quiz(app);
    return p && p->phase == Play::Phase::Answering && p->buildPuzzle && p->buildPuzzle->piecesReady() && p->allowClick;
  };
  ASSERT_TRUE(app.until(open)) << "the instruction that cannot play does not hold the first tap";
  Play& p = *quiz(app);
  const double firstPicture = p.puzzleNumber;
  for (int n = 1; n <= 16; ++n) {
    ASSERT_TRUE(app.until([&] { return p.allowClick; })) << "answer " << n;
    app.tap(*buttonNamed(p, p.rightTexture).buttonplay);
    ASSERT_EQ(p.countLevelSuccess, n);
  }
  ASSERT_TRUE(app.until([&] {
    if (interstitialShowing(app)) app.runtime->adView->closeInterstitial();
    return open() && p.puzzleNumber != firstPicture && p.countLevelSuccess == 0;
  }, 1500));
  EXPECT_EQ(app.count("colors", "finish_Puzzle"), 1);
}

TEST(PlayQuiz, PicturesWithATalkingAnimalEndWithItAndTheOthersWithTheBurst) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  for (int number = 1; number <= 11; ++number) {
    SCOPED_TRACE("picture " + std::to_string(number));
    Play& p = openDirectly(app, number % 2 ? "colors" : "numbersWithColors");
    p.puzzleNumber = number;
    skipAnswers(p, 9);
    ASSERT_EQ(answerRight(app, p), 10);
    ASSERT_TRUE(app.until([&] { return p.promptPlaying(); }));
    skipAnswers(p, 5);
    ASSERT_EQ(answerRight(app, p), 16);
    ASSERT_TRUE(app.until([&] { return p.phase == Play::Phase::Finale; }));
    const auto* place = Puzzle_Animate_talk::placeFor(number);
    EXPECT_EQ(place != nullptr, number == 3 || number == 8 || number == 10 || number == 11);
    if (place) {
      ASSERT_TRUE(p.puzzle_talk && p.puzzle_talk->ready());
      auto& movie = *p.puzzle_talk->movie;
      EXPECT_EQ(movie.alpha(), 1);
      EXPECT_TRUE(engine::Engine::current()->clock().contains(p.puzzle_talk->movie));
      const Build_Puzzle& puzzle = *p.buildPuzzle;
      EXPECT_NEAR(movie.width(), (number == 11 ? 1 : 2) * puzzle.PartWidth, 0.01);
      EXPECT_NEAR(movie.height(), 2 * puzzle.partHeight, 0.01);
      EXPECT_NEAR(p.puzzle_talk->x(), puzzle.x() + puzzle.PartWidth, 0.01);
      EXPECT_NEAR(p.puzzle_talk->y(), puzzle.y() + (number == 11 ? puzzle.partHeight : 0), 0.01);
      EXPECT_FALSE(p.prt && particlesOnStage(app));
    } else {
      EXPECT_EQ(p.puzzle_talk, nullptr);
      ASSERT_TRUE(p.prt && p.prt->system());
      EXPECT_TRUE(particlesOnStage(app));
      EXPECT_NEAR(p.prt->system()->emitterX(), 0.5 * game.stageW, 1);
      EXPECT_NEAR(p.prt->system()->emitterY(), 0.6 * game.stageH, 1);
    }
    game.changeState(Game::MENU_STATE);
    app.frames(2);
  }
}

// A right answer before the pieces exist still sends its piece; a finale before the talking
// animal has arrived celebrates with the burst and the late files change nothing.
TEST(PlayQuiz, AnswersAndFinalesThatComeBeforeTheirPicturesLoseNothing) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  game.whichGame = "numbersWithColors";
  game.changeState(Game::PLAY_STATE);
  ASSERT_TRUE(app.until([&] { return quiz(app) && quiz(app)->ta; }));
  Play& p = *quiz(app);
  EXPECT_TRUE(p.imagesForButtons.front() == "0black" || p.imagesForButtons.front() == "0yellow");
  EXPECT_TRUE(p.ta == numbers1::ta || p.ta == numbers2::ta);
  ASSERT_FALSE(p.buildPuzzle && p.buildPuzzle->piecesReady()) << "the pieces come a frame after the options";
  p.ChooseRightButton();
  p.ChooseRightButton();
  ASSERT_TRUE(app.until([&] { return p.buildPuzzle && p.buildPuzzle->piecesReady(); }));
  EXPECT_EQ(p.buildPuzzle->piecesSent(), 2);
  EXPECT_EQ(p.countLevelSuccess, 2);

  ASSERT_TRUE(app.until([&] { return p.promptPlaying(); }));
  p.puzzleNumber = 3;
  p.puzzle_talk = std::make_shared<Puzzle_Animate_talk>(p);
  skipAnswers(p, 14);
  EXPECT_EQ(p.buildPuzzle->piecesSent(), 16) << "answers faster than the flights still place every piece";
  game.playSound->killSoundFB();
  p.playTheGame();
  EXPECT_EQ(p.phase, Play::Phase::Finale);
  EXPECT_EQ(p.puzzle_talk, nullptr);
  EXPECT_TRUE(particlesOnStage(app));
  app.frames(5);
  EXPECT_EQ(p.puzzle_talk, nullptr);
}

// The home button and the back key leave during the praise and during the end clip; nothing of
// the quiz plays, loads, asks for an advert or runs afterwards.
TEST(PlayQuiz, LeavingDuringPraiseOrTheEndClipLeavesNothingBehind) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  PlayGenericSound& sound = *game.playSound;
  auto expectQuiet = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(game.whichScreenMI, 0);
    EXPECT_EQ(game.current_state, nullptr);
    for (int i = 0; i < 300; ++i) {
      app.frames(1);
      ASSERT_FALSE(sound.callbackBusy() || sound.mainBusy()) << "frame " << i;
      ASSERT_FALSE(interstitialShowing(app)) << "frame " << i;
    }
    EXPECT_EQ(Colors::ta, nullptr);
    EXPECT_EQ(numbers1::ta, nullptr);
    EXPECT_EQ(numbers2::ta, nullptr);
    EXPECT_EQ(Puzzle::ta_Puzzle, nullptr);
    EXPECT_EQ(game.whichScreenMI, 0);
  };
  const int finishes = app.count("colors", "finish_Puzzle");
  std::weak_ptr<engine::MovieClip> talker;

  {
    Play& p = openDirectly(app, "colors");
    answerRight(app, p);
    ASSERT_EQ(p.phase, Play::Phase::Praise);
    ASSERT_TRUE(sound.callbackBusy());
    app.tap(*game.home);
  }
  expectQuiet("home button during the praise");

  {
    Play& p = openDirectly(app, "colors");
    skipAnswers(p, 15);
    answerRight(app, p);
    ASSERT_TRUE(sound.callbackBusy());
    app.back();
  }
  expectQuiet("back key during the praise of the last piece");

  {
    Play& p = openDirectly(app, "colors");
    game.adsInterval = 0;  // an advert break after the end clip would show at once
    p.puzzleNumber = 10;
    skipAnswers(p, 9);
    answerRight(app, p);
    ASSERT_TRUE(app.until([&] { return p.promptPlaying(); }));
    skipAnswers(p, 5);
    answerRight(app, p);
    ASSERT_TRUE(app.until([&] { return p.phase == Play::Phase::Finale && sound.callbackBusy(); }));
    ASSERT_TRUE(p.puzzle_talk && p.puzzle_talk->ready());
    talker = p.puzzle_talk->movie;
    app.frames(30);
    app.back();
  }
  expectQuiet("back key during the end clip");
  if (auto movie = talker.lock()) {
    EXPECT_FALSE(engine::Engine::current()->clock().contains(movie));
  }

  {
    Play& p = openDirectly(app, "colors");
    skipAnswers(p, 15);
    answerRight(app, p);
    ASSERT_TRUE(app.until([&] { return p.phase == Play::Phase::Finale && sound.callbackBusy(); }));
    app.tap(*game.home);
  }
  expectQuiet("home button during the end clip");
  EXPECT_EQ(app.count("colors", "finish_Puzzle"), finishes + 2);
}

// Memory stays flat however long a child plays: each picture's pictures go with it, and what the
// quiz loaded goes when it is left.
TEST(PlayQuiz, FinishedPicturesAndALeftQuizLeaveNoPicturesBehind) {
  AppHarness app(640, 400);
  ASSERT_TRUE(app.startToMenu());
  app.frames(10);
  auto live = [&] { return app.livePictures(); };
  const auto atMenu = live();
  Play& p = openDirectly(app, "colors");
  std::vector<std::pair<long, std::size_t>> perPicture;
  for (int picture = 1; picture <= 6; ++picture) {
    SCOPED_TRACE("picture " + std::to_string(picture));
    skipAnswers(p, 15);
    ASSERT_EQ(answerRight(app, p), 16);
    ASSERT_TRUE(app.until([&] {
      if (interstitialShowing(app)) app.runtime->adView->closeInterstitial();
      return questionAsked(app) && p.countLevelSuccess == 0;
    }, 3000));
    perPicture.push_back(live());
  }
  EXPECT_EQ(perPicture.back(), perPicture[1]);
  app.game().backToMenu();
  app.frames(10);
  EXPECT_EQ(live(), atMenu);
}
