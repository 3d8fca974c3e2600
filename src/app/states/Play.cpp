/*
 * Runs a quiz beside a puzzle: two options are shown, a sound names one, and each right answer
 * moves a puzzle piece into place. The phase field ties the rounds together, since the prompt and
 * the closing sound share one callback that uses it to decide what comes next. The background,
 * frame and option atlas arrive separately, so the quiz can start before the puzzle exists. When
 * countLevelSuccess reaches the number of pieces, the finale plays and the count starts again.
 */
#include "states/Play.h"

#include <cmath>

#include "MainP/Colors.h"
#include "MainP/Game.h"
#include "MainP/General.h"
#include "MainP/numbers1.h"
#include "MainP/numbers2.h"
#include "Objects/BackgroundTiles.h"
#include "Objects/Celebration.h"
#include "Objects/Build_Puzzle.h"
#include "Objects/Button_Play.h"
#include "Objects/Calculate_proportion.h"
#include "Objects/Puzzle_Animate_talk.h"
#include "Objects/Utils.h"
#include "Runtime.h"
#include "engine/Image.h"
#include "engine/MovieClip.h"
#include "engine/TextureAtlas.h"
#include "engine/Touch.h"
#include "managers/PlayGenericSound.h"
#include "managers/particleManagerGeneral.h"
#include "platform/Log.h"
#include "platform/Random.h"

// Each name is looked up as a texture in the option atlas. A set needs ten entries because
// drawTwoOptions yields indexes 0 to 9 and askQuestion refuses any other size.
const std::array<const char*, 10> Play::kColors = {"black", "blue",   "brown", "green", "orange",
                                                   "pink",  "purple", "red",   "white", "yellow"};
const std::array<const char*, 10> Play::kDigits1 = {"0black", "1grey",  "2brown", "3purple", "4orange",
                                                    "5pink",  "6green", "7red",   "8blue",   "9yellow"};
// The same digits as kDigits1 paired with different colours. One of the two sets is drawn when the
// game is numbersWithColors.
const std::array<const char*, 10> Play::kDigits2 = {"0yellow", "1blue",   "2red",   "3green", "4pink",
                                                    "5orange", "6purple", "7brown", "8grey",  "9black"};

namespace {
double random01() { return platform::Random::shared().next(); }
}  // namespace

Play::Play(Game& game) : Screen(game) {
  whenAdded([this] { setUp(); });
}

Play::~Play() {
  // A run that ends on this screen never calls destroy: still let go of what it loaded.
  if (!life.alive()) return;
  // The atlases sit in static members that outlive this object, so they have to be cleared
  // explicitly. When destroy has already run, the check above returns first.
  releaseOptionAtlas();
  Puzzle::ta_Puzzle.reset();
}

void Play::setUp() {
  game.whichScreenMI = 1;
  game.utils->loadImage("GeneralAssets/Background.png", life.bind([this](std::shared_ptr<engine::Texture> texture) {
    backgroundArrived(std::move(texture));
  }));
}

void Play::backgroundArrived(std::shared_ptr<engine::Texture> texture) {
  const double W = game.stageW, H = game.stageH;
  background = std::move(texture);
  backgroundTiles = addBackgroundTiles(*this, background, W, H);
  game.totalCounter = 0;

  Calculate_proportion proportion;
  const auto frameSize = proportion.calcProportion(0.9 * W, 0.6 * H, 1.6);
  const auto frameXY = proportion.calcXY(0.05 * W, 4, 0.9 * W, 0.6 * H, frameSize[0], frameSize[1]);
  const double fw = frameSize[0], fh = frameSize[1];
  // An empty texture stands in so the frame's size and place are fixed now and the rest can be
  // laid out from them without waiting for the picture.
  puzzleBack = std::make_shared<engine::Image>(General::emptyTexture());
  puzzleBack->setTouchable(false);
  puzzleBack->setWidth(fw);
  puzzleBack->setHeight(fh);
  puzzleBack->setPosition(frameXY[0], frameXY[1]);
  addChild(puzzleBack);
  frameLoader_.load(game.runtime(), "GeneralAssets/bigscreen.png",
                    life.bind([this](std::shared_ptr<engine::Texture> t) { frameArrived(std::move(t)); }));

  // A touch layer over the frame with the same bounds. The frame itself is not touchable, so taps
  // on the puzzle area land here and play a sound.
  puzzletrans = std::make_shared<engine::Image>(General::emptyTexture());
  puzzletrans->setWidth(fw);
  puzzletrans->setHeight(fh);
  puzzletrans->setPosition(frameXY[0], frameXY[1]);
  puzzletrans->addEventListener(engine::EventType::Touch, life.bind([this](engine::Event& e) {
    if (static_cast<engine::TouchEvent&>(e).getTouch(puzzletrans.get(), engine::TouchPhase::Began)) PlaySoundFunny();
  }));
  addChild(puzzletrans);

  const auto buttonSize = proportion.calcProportion(0.51 * fw, 0.42 * fh, 2);
  const double boxW = 0.51 * fw, boxH = 0.42 * fh;
  const auto leftXY =
      proportion.calcXY(frameXY[0] - 0.028 * W, 0.62 * H, boxW, boxH, buttonSize[0], buttonSize[1]);
  const auto rightXY = proportion.calcXY(leftXY[0] + buttonSize[0] + 0.034 * W, 0.62 * H, boxW, boxH, buttonSize[0],
                                         buttonSize[1]);
  left = std::make_shared<Button_Play>(*this, buttonSize[0], buttonSize[1]);
  left->setPosition(leftXY[0], leftXY[1]);
  addChild(left);
  right = std::make_shared<Button_Play>(*this, buttonSize[0], buttonSize[1]);
  right->setPosition(rightXY[0], rightXY[1]);
  addChild(right);

  // Comes last because it hides the two buttons, which must exist by then, and starts loading the
  // options.
  whatAreWeLearning(game.whichGame);
}

void Play::frameArrived(std::shared_ptr<engine::Texture> texture) {
  frameTexture = std::move(texture);
  puzzleBack->setTexture(frameTexture);
  // Gives 1 to 11: a draw of 0.52 rounds 5.2 to 5 and yields 6. The two ends cover half the range
  // of the others, so 1 and 11 come up half as often.
  puzzleNumber = std::round(random01() * 10) + 1;
  const double fw = puzzleBack->width(), fh = puzzleBack->height();
  buildPuzzle = std::make_shared<Build_Puzzle>(*this, static_cast<int>(0.6711 * fw), static_cast<int>(0.761 * fh),
                                               puzzleNumber);
  // Answers given before the frame arrived still get their pieces.
  buildPuzzle->owed = countLevelSuccess;
  buildPuzzle->setPosition(puzzleBack->x() + 0.159 * fw, puzzleBack->y() + 0.106 * fh);
  // Placed just under puzzletrans, so the pieces are visible but taps still reach the touch layer.
  addChildAt(buildPuzzle, getChildIndex(puzzletrans.get()));
}

// Chooses the option names and the matching loader together, so names and atlas belong to the same
// set. An unknown game is logged and leaves the buttons hidden with no question asked.
void Play::whatAreWeLearning(const std::string& what) {
  countLevelSuccess = 0;
  const std::array<const char*, 10>* set = nullptr;
  void (*init)(Game&) = nullptr;
  if (what == "colors") {
    set = &kColors;
    init = &Colors::init;
  } else if (what == "numbersWithColors") {
    if (random01() > 0.5) {
      set = &kDigits1;
      init = &numbers1::init;
    } else {
      set = &kDigits2;
      init = &numbers2::init;
    }
  }
  if (left) left->setVisible(false);
  if (right) right->setVisible(false);
  if (!set) {
    platform::logLine("quiz: no option set for \"" + what + "\"");
    return;
  }
  // Filled before init, so that the names are in place when a start method takes the atlas and
  // asks the first question.
  imagesForButtons.assign(set->begin(), set->end());
  init(game);
}

void Play::takeOptionAtlas(const std::shared_ptr<engine::TextureAtlas>& atlas) {
  ta = atlas;
  // The question is set up before the buttons are shown, so they appear with their new pictures.
  playTheGame();
  if (left) left->setVisible(true);
  if (right) right->setVisible(true);
}

void Play::startColors() { takeOptionAtlas(Colors::ta); }
void Play::startNumbers1() { takeOptionAtlas(numbers1::ta); }
void Play::startNumbers2() { takeOptionAtlas(numbers2::ta); }

// Two different indexes from 0 to 9; the second is drawn again until it differs. Rounding 9 times
// the draw makes 0 and 9 half as likely as the rest: 0.5 gives 4.5, which rounds to 5.
std::array<int, 2> Play::drawTwoOptions() {
  const int first = static_cast<int>(std::round(random01() * 9));
  int second = first;
  while (second == first) second = static_cast<int>(std::round(random01() * 9));
  return {first, second};
}

void Play::bringMeToNumbers() { whichNumbers = drawTwoOptions(); }

// Called at the start and after the praise for each right answer. The talking animal is created at
// 10 successes, ahead of the finale, to give its files time to load. A puzzle number without a
// place for an animal gets none.
void Play::playTheGame() {
  if (countLevelSuccess == 8) game.totalCounter = 1;
  if (countLevelSuccess == 10 && Puzzle_Animate_talk::placeFor(puzzleNumber)) {
    dropTalkingAnimal();
    puzzle_talk = std::make_shared<Puzzle_Animate_talk>(*this);
  }
  if (countLevelSuccess >= Build_Puzzle::kPieces) {
    finale();
    return;
  }
  askQuestion();
}

void Play::askQuestion() {
  // Without all ten names, the atlas and both buttons there is nothing to ask, so the round does
  // not start.
  if (imagesForButtons.size() != 10 || !ta || !left || !right) return;
  bringMeToNumbers();
  const std::string& first = imagesForButtons[static_cast<std::size_t>(whichNumbers[0])];
  const std::string& second = imagesForButtons[static_cast<std::size_t>(whichNumbers[1])];
  left->showOption(first, ta->getTexture(first));
  right->showOption(second, ta->getTexture(second));
  // A draw below 0.5 rounds to 0 and picks the left option, otherwise the right one. The chosen
  // button's name serves both as the answer and as the sound to play.
  rightTexture = std::round(random01()) == 0 ? left->name() : right->name();
  // Clicks stay off until the prompt has been heard. The phase is set before the sound starts, so
  // the callback finds Prompt.
  allowClick = false;
  phase = Phase::Prompt;
  game.playSound->PlaySoundNowWithFuncBack(rightTexture, life.bind([this] { comeBackFromSound(); }));
}

// Acts on the phase, not on which sound ended. In Praise, Answering or Break a late callback falls
// through without effect.
void Play::comeBackFromSound() {
  if (phase == Phase::Prompt) {
    allowClick = true;
    phase = Phase::Answering;
  } else if (phase == Phase::Finale) {
    phase = Phase::Break;
    later([this] { afterEndClip(); });
  }
}

// Does not check the answer itself; the caller has to. The success is counted even when the puzzle
// has not been built, and frameArrived later passes the count on as owed pieces. The next round
// waits for the praise to end.
void Play::ChooseRightButton() {
  ++countLevelSuccess;
  allowClick = false;
  phase = Phase::Praise;
  if (buildPuzzle) buildPuzzle->movePartToItsPlace();
  game.playSound->commentGoodWithFuncBack(life.bind([this] { later([this] { playTheGame(); }); }));
}

void Play::finale() {
  game.totalCounter = -5;
  game.GAEvent(game.whichGame, "finish_Puzzle");
  if (puzzle_talk && puzzle_talk->ready()) {
    puzzle_talk->Run_movie();
  } else {
    // No animal, or its files have not come yet: the burst celebrates instead.
    dropTalkingAnimal();
    celebrate(game, prt);
  }
  allowClick = false;
  // Must be set before the closing sound is played, or its callback would not go on to
  // afterEndClip.
  phase = Phase::Finale;
  game.playSound->killSoundFB();
  game.playSound->PlaySoundNowWithFuncBack("endPuzzle", life.bind([this] { comeBackFromSound(); }));
}

void Play::afterEndClip() {
  countLevelSuccess = 0;
  dropTalkingAnimal();
  StartOver();
}

// When an advert is ready it is shown and this method stops there. Otherwise the return path runs
// directly.
void Play::StartOver() {
  if (game.interIsReady()) {
    game.showTheInter();
    return;
  }
  comeBackFromInter();
}

// With a puzzle on screen the pieces are collapsed first and no question is asked here. Without
// one, the next round starts at once.
void Play::comeBackFromInter() {
  countLevelSuccess = 0;
  phase = Phase::Break;
  if (buildPuzzle) buildPuzzle->collapsePuzzle();
  else playTheGame();
}

// Sizes and places the animal in units of puzzle pieces, so it follows the puzzle's scale: with
// pieces 80 wide, a cellX of 1.5 puts it 120 right of the puzzle's edge. The check covers an
// animal or puzzle that is gone or incomplete when this is called.
void Play::puzzleAnimateTalkReady() {
  if (!puzzle_talk || !puzzle_talk->movie || !puzzle_talk->place || !buildPuzzle) return;
  const auto& place = *puzzle_talk->place;
  auto& movie = *puzzle_talk->movie;
  movie.setWidth(place.cellsWide * buildPuzzle->PartWidth);
  movie.setHeight(place.cellsHigh * buildPuzzle->partHeight);
  puzzle_talk->setPosition(buildPuzzle->x() + place.cellX * buildPuzzle->PartWidth,
                           buildPuzzle->y() + place.cellY * buildPuzzle->partHeight);
  addChild(puzzle_talk);
}

void Play::PlaySoundFunny() { game.playSound->PlaySoundFunny(); }

void Play::dropTalkingAnimal() {
  if (!puzzle_talk) return;
  puzzle_talk->release();
  puzzle_talk.reset();
}


// Clears a static atlas just when it is the one this screen took, so one loaded since then for
// another use is kept. ta is let go last because the comparisons need it.
void Play::releaseOptionAtlas() {
  if (!ta) return;
  if (Colors::ta == ta) Colors::ta.reset();
  if (numbers1::ta == ta) numbers1::ta.reset();
  if (numbers2::ta == ta) numbers2::ta.reset();
  ta.reset();
}

void Play::destroy() {
  // Also makes the destructor return early, so the atlases are not released a second time.
  endLife();
  frameLoader_.cancel();
  backgroundTiles.clear();
  background.reset();
  frameTexture.reset();
  if (puzzleBack) puzzleBack->removeFromParent();
  puzzleBack.reset();
  if (buildPuzzle) {
    // The puzzle's own release runs while it is still attached and referenced, before it is
    // removed and dropped.
    buildPuzzle->release();
    buildPuzzle->removeFromParent();
    buildPuzzle.reset();
  }
  dropTalkingAnimal();
  releaseOptionAtlas();
  Puzzle::ta_Puzzle.reset();
  if (prt) {
    prt->destroy();
    prt.reset();
  }
}
