/*
 * Asks which of two different animals is shown more often and judges the taps on them.
 * startCounting lays out the strip, the big picture and the side frames once the counting atlas is
 * set; later rounds only redraw the side animals and refill bp. A right first tap runs the strip's
 * movie before comeBackFromMovie sets the next board, while a right tap after a miss goes there
 * directly. levelStep decides how full that board is, and breakWaiting carries the end of a strip
 * across an advert.
 */
#include "states/Count.h"

#include <cmath>

#include "MainP/Game.h"
#include "MainP/General.h"
#include "MainP/counting.h"
#include "Objects/AtlasPicture.h"
#include "Objects/Calculate_proportion.h"
#include "Objects/counting/CountingBigPicture.h"
#include "engine/Image.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "engine/Touch.h"
#include "managers/PlayGenericSound.h"
#include "platform/Random.h"

Count::Count(Game& game) : Screen(game) {
  whenAdded([this] { setUp(); });
}

Count::~Count() {
  // Covers a screen dropped without destroy. The shared atlas is released only if it is still the
  // one this screen took, so one set since then stays.
  if (life.alive() && ta && counting::ta == ta) counting::ta.reset();
}

void Count::setUp() {
  game.whichScreenMI = Game::COUNTING;
  counting::init(game);
}

void Count::newStrip() {
  setan = std::make_shared<SetAnimation>(game, *this, stripSize_[0], stripSize_[1], "Count");
  addChild(setan);
}

std::shared_ptr<engine::Image> Count::sideAnimal(bool leftSide) {
  auto image = std::make_shared<engine::Image>(engine::Texture::empty(4, 4));
  image->addEventListener(engine::EventType::Touch, life.bind([this, leftSide](engine::Event& e) {
    auto* target = (leftSide ? leftAnimal : rightAnimal).get();
    if (static_cast<engine::TouchEvent&>(e).getTouch(target, engine::TouchPhase::Began)) touchAnimal(leftSide);
  }));
  return image;
}

void Count::startCounting() {
  ta = counting::ta;
  if (!ta) return;
  const double W = game.stageW, H = game.stageH;
  countLevelSuccess = 0;
  allowClick = true;
  Calculate_proportion proportion;

  stripSize_ = proportion.calcProportion(W, 0.3 * H, 5);
  newStrip();

  const auto big = proportion.calcProportion(0.4 * W, 0.6 * H, 1);
  const double P = big[0];
  const auto bigXY = proportion.calcXY(0, 0.3 * H, W, 0.6 * H, big[0], big[1]);
  bigPicture = std::make_shared<engine::Image>(atlasPicture(ta.get(), "Countingbigpic", "counting"));
  bigPicture->setTouchable(false);
  bigPicture->setWidth(big[0]);
  bigPicture->setHeight(big[1]);
  bigPicture->setPosition(bigXY[0], bigXY[1]);
  addChild(bigPicture);

  const auto frame = proportion.calcProportion(0.567 * P, 0.567 * P, 1);
  const auto leftXY = proportion.calcXY(0, bigXY[1], bigXY[0], big[1], frame[0], frame[1]);
  leftFrame = std::make_shared<engine::Image>(atlasPicture(ta.get(), "Countingsmallpic", "counting"));
  rightFrame = std::make_shared<engine::Image>(atlasPicture(ta.get(), "Countingsmallpic", "counting"));
  leftFrame->setPosition(leftXY[0], leftXY[1]);
  // The right frame gets the same offset from the big picture's right edge as the left one has
  // from x 0: with the picture at 300, 400 wide, and the left frame at 40, this is 740.
  rightFrame->setPosition(bigXY[0] + P + leftXY[0], leftXY[1]);
  for (auto* f : {&leftFrame, &rightFrame}) {
    (*f)->setTouchable(false);
    (*f)->setWidth(frame[0]);
    (*f)->setHeight(frame[1]);
    addChild(*f);
  }
  leftAnimal = sideAnimal(true);
  rightAnimal = sideAnimal(false);
  addChild(leftAnimal);
  addChild(rightAnimal);
  putAnimals();

  const int side = static_cast<int>(0.8476 * P);
  bp = std::make_shared<CountingBigPicture>(*this, side);
  // 0.0761 on either side and 0.8476 between add up to about 1, so the board sits in the middle of
  // the picture.
  bp->setPosition(bigXY[0] + 0.0761 * P, bigXY[1] + 0.0761 * P);
  addChild(bp);

  levelStep = 0;
  firstTime = true;
  bp->putAnimals(copies());
  game.playSound->PlaySoundNow("counting");
}

void Count::placeSideAnimal(engine::Image& animal, const engine::Image& frame, int which) {
  Calculate_proportion proportion;
  const double F = frame.width(), G = frame.height();
  const double box = 0.83566 * F;
  const auto size = proportion.calcProportion(box, box, animalsProportion[static_cast<std::size_t>(which)]);
  const auto xy = proportion.calcXY(frame.x() + 0.0734 * F, frame.y() + 0.09 * G, box, box, size[0], size[1]);
  animal.setTexture(atlasPicture(ta.get(), animalsArray[static_cast<std::size_t>(which)], "counting"));
  animal.setName(animalsArray[static_cast<std::size_t>(which)]);
  animal.setWidth(size[0]);
  animal.setHeight(size[1]);
  animal.setPosition(xy[0], xy[1]);
}

void Count::putAnimals() {
  auto& random = platform::Random::shared();
  // A draw between 0 and 1 gives an index from 0 to 5: 0.5 becomes 2.5 and rounds to 3. The loop
  // below redraws until the two kinds differ.
  animalleft = static_cast<int>(std::round(random.next() * 5));
  animalRight = animalleft;
  while (animalRight == animalleft) animalRight = static_cast<int>(std::round(random.next() * 5));
  placeSideAnimal(*leftAnimal, *leftFrame, animalleft);
  placeSideAnimal(*rightAnimal, *rightFrame, animalRight);
}

// Fills animalLeft, which is not the index animalleft, with the kinds at neither side: for 1 and 4
// that is 0, 2, 3 and 5.
void Count::whichAnimalLeft() {
  animalLeft.clear();
  for (int i = 0; i < static_cast<int>(animalsArray.size()); ++i)
    if (i != animalleft && i != animalRight) animalLeft.push_back(i);
}

void Count::touchAnimal(bool leftSide) {
  if (!allowClick || !bp) return;
  // Strictly more is needed, so with equal counts neither side is right.
  const bool right = leftSide ? bp->left > bp->right : bp->right > bp->left;
  if (right && firstTime) {
    game.playSound->commentGood();
    allowClick = false;
    setan->Run_movie();
    ++countLevelSuccess;
    ++levelStep;
  } else if (right) {
    game.playSound->commentGood();
    comeBackFromMovie();
  } else {
    firstTime = false;
    // Each miss takes a step back, but not below 0: from step 3 with 4 copies, one miss leads to
    // step 2 and 3 copies on the next board.
    if (levelStep > 0) --levelStep;
    game.playSound->PlaySoundNow("Tryagain");
  }
}

void Count::comeBackFromMovie() {
  if (!bp) return;
  allowClick = true;
  firstTime = true;
  putAnimals();
  bp->cleanBig();
  bp->putAnimals(copies());
}

void Count::FinishMovie() {
  game.GAEvent("count", "Finish");
  // Set before the advert is shown, because comeBackFromInter returns at once without it. With no
  // advert ready, that method is called directly.
  breakWaiting = true;
  if (game.interIsReady()) {
    game.showTheInter();
    return;
  }
  comeBackFromInter();
}

void Count::comeBackFromInter() {
  // Only the break this screen asked for: an advert shown on the way in resumes nothing.
  if (!breakWaiting) return;
  breakWaiting = false;
  if (setan) setan->destroy();
  newStrip();
  comeBackFromMovie();
}

void Count::destroy() {
  endLife();
  if (bp) {
    bp->release();
    bp.reset();
  }
  for (auto* image : {&bigPicture, &leftFrame, &rightFrame, &leftAnimal, &rightAnimal}) {
    // The images are null when destroy comes before startCounting has built them.
    if (*image) (*image)->removeFromParent();
    image->reset();
  }
  if (setan) {
    setan->destroy();
    setan.reset();
  }
  counting::ta.reset();
  ta.reset();
}
