/*
 * Sets up a letter game around one target letter chosen when the screen is built. The octopus is
 * created once the screen is added, and startFlying later brings in the flying letters and the
 * framed target. Per-frame work is passed on to the letter manager. The pictures come from the
 * letter atlas held in LettersE::ta, which this class releases but does not load, so it has to be
 * in place before startFlying.
 */
#include "states/FlyingLetters.h"

#include "MainP/Game.h"
#include "MainP/LettersE.h"
#include "Objects/AtlasPicture.h"
#include "Objects/EnglishLetters.h"
#include "Objects/flyingLetters/ManageFlyingLetters.h"
#include "Objects/flyingLetters/Octopus.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/TextureAtlas.h"
#include "managers/PlayGenericSound.h"

FlyingLetters::FlyingLetters(Game& game) : Screen(game) {
  game.whichScreenMI = Game::FLYINGLETTERS;
  theRightLetter = englishletters::anyLetter();
  whenAdded([this] {
    oct = std::make_shared<Octopus>(this->game, *this);
    addChild(oct);
  });
}

FlyingLetters::~FlyingLetters() {
  // A run that ends on this screen never calls destroy: still let go of the letter atlas.
  if (life.alive()) LettersE::ta.reset();
}

void FlyingLetters::startFlying() {
  // The home button's height is the unit for the layout below, with 5% of the stage width in its
  // place when there is no button.
  const double h = game.home ? game.home->height() : 0.05 * game.stageW;
  manageFlyingLetters = std::make_shared<ManageFlyingLetters>(*this);
  addChild(manageFlyingLetters);

  rightLetterFrame = std::make_shared<engine::Image>(atlasPicture(LettersE::ta.get(), "rightletter", "flying letters"));
  rightLetterFrame->setTouchable(false);
  rightLetterFrame->setWidth(4 * h);
  rightLetterFrame->setHeight(4 * h);
  rightLetterFrame->setPosition(0, 1.2 * h);
  addChild(rightLetterFrame);

  rightLetter = std::make_shared<engine::Image>(
      atlasPicture(LettersE::ta.get(), englishletters::nameOf(theRightLetter), "flying letters"));
  rightLetter->setTouchable(false);
  rightLetter->setWidth(3 * h);
  rightLetter->setHeight(3 * h);
  // Centres the letter in its frame: at h = 50 the frame covers 0 to 200 across and 60 to 260
  // down, and the letter 25 to 175 and 85 to 235.
  rightLetter->setPosition(0.5 * h, 1.7 * h);
  showTarget();
  addChild(rightLetter);

  game.playSound->PlayTwoSounds("flyingLetters", "E" + englishletters::nameOf(theRightLetter));
  // The frame and the letter were added after the octopus and would otherwise cover it.
  if (oct) raiseToTop(oct.get());
}

void FlyingLetters::showTarget() {
  if (rightLetter) englishletters::show(*rightLetter, LettersE::ta.get(), theRightLetter, "flying letters");
}

void FlyingLetters::levelJingleEnded() {
  // The jingle's function also runs when the channel is stopped on the way out: nothing may
  // start on a screen that is leaving.
  later([this] {
    if (game.interIsReady()) game.showTheInter();
  });
}

void FlyingLetters::update() {
  // There is no manager until startFlying has run, and none again after destroy.
  if (manageFlyingLetters) manageFlyingLetters->update();
}

void FlyingLetters::destroy() {
  endLife();
  if (oct) {
    oct->release();
    oct.reset();
  }
  LettersE::ta.reset();
  if (manageFlyingLetters) {
    manageFlyingLetters->removeFromParent();
    manageFlyingLetters.reset();
  }
  if (rightLetterFrame) rightLetterFrame->removeFromParent();
  if (rightLetter) rightLetter->removeFromParent();
  rightLetterFrame.reset();
  rightLetter.reset();
}
