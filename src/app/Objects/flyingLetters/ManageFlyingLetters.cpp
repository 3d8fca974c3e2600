/*
 * Drops the letters a little each frame, recycles those that leave the bottom and tests the others
 * against the octopus. update() drives it all: it lifts the last frame's freeze, then catchTest()
 * passes a touching letter to caughtTarget() or touchedOther(). Progress is kept in two counters:
 * countSuccess leads to a new target, totalCount to the next tile sent off. Until the octopus has
 * loaded, letters fall but nothing can be caught.
 */
#include "Objects/flyingLetters/ManageFlyingLetters.h"

#include <cmath>

#include "MainP/Game.h"
#include "MainP/LettersE.h"
#include "Objects/AtlasPicture.h"
#include "Objects/EnglishLetters.h"
#include "Objects/flyingLetters/Octopus.h"
#include "engine/Image.h"
#include "engine/MovieClip.h"
#include "managers/PlayGenericSound.h"
#include "platform/Random.h"
#include "states/FlyingLetters.h"

namespace {
double random01() { return platform::Random::shared().next(); }
}  // namespace

OneFlyingLetter::OneFlyingLetter(int whichLetter, double side) {
  setTouchable(false);
  letter = std::make_shared<engine::Image>(
      atlasPicture(LettersE::ta.get(), englishletters::nameOf(whichLetter), "flying letters"));
  letter->setTouchable(false);
  letter->setWidth(std::round(side));
  letter->setHeight(std::round(side));
  addChild(letter);
  become(whichLetter);
}

void OneFlyingLetter::become(int whichLetter) {
  setName(englishletters::show(*letter, LettersE::ta.get(), whichLetter, "flying letters"));
}

ManageFlyingLetters::ManageFlyingLetters(FlyingLetters& screen)
    : w(0.5 * Octopus::kHeight * Octopus::kAspect * screen.game.stageH),
      stepper(0.003 * screen.game.stageH),
      screen_(screen) {
  setTouchable(false);
  for (int i = 0; i < kLetters; ++i) {
    // Three in eight are nearby letters.
    auto letter = std::make_shared<OneFlyingLetter>(identity(std::round(random01() * 4) > 2), w);
    // Placed before it joins the list, so it is checked against the letters already laid out.
    setX(*letter);
    letters.push_back(letter);
    addChild(letter);
  }
}

int ManageFlyingLetters::identity(bool nearby) const {
  return nearby ? englishletters::nearbyLetter(screen_.theRightLetter) : screen_.theRightLetter;
}

void ManageFlyingLetters::setX(OneFlyingLetter& letter) {
  const double x = std::round(random01() * (screen_.game.stageW - w));
  double y = -w * std::round(random01() * 17);
  // Each lift restarts the scan, because the new height may collide with a letter already passed.
  // With w = 100, a letter at x = 300 blocks any x from 200 to 500 at nearly the same height.
  for (bool clear = false; !clear;) {
    clear = true;
    for (const auto& other : letters) {
      if (other.get() == &letter) continue;
      if (x >= other->x() - w && x <= other->x() + 2 * w && other->y() > y - w && other->y() < y + w) {
        y -= w;
        clear = false;
        break;
      }
    }
  }
  letter.setPosition(x, y);
}

void ManageFlyingLetters::update() {
  if (counterSafe > 0) --counterSafe;
  // Reset before the tests, so the freeze and the dimming last just as long as a wrong letter
  // keeps touching.
  screen_.allowMove = true;
  auto* movie = screen_.oct ? screen_.oct->movie.get() : nullptr;
  if (movie) movie->setAlpha(1);
  for (auto& letter : letters) {
    letter->setY(letter->y() + stepper);
    if (letter->y() > screen_.game.stageH) {
      // Five in twelve come back as nearby letters.
      letter->become(identity(std::round(random01() * 6) > 3));
      // A caught letter falls on unseen and becomes visible again here.
      letter->setVisible(true);
      setX(*letter);
    } else if (movie) {
      catchTest(*letter);
    }
  }
}

void ManageFlyingLetters::catchTest(OneFlyingLetter& letter) {
  if (!letter.visible()) return;
  const auto& movie = *screen_.oct->movie;
  // w is half the octopus's width, so movie.x() + w is its middle; a letter touches when the two
  // centres are less than w apart.
  const double dx = letter.x() + w / 2 - (movie.x() + w), dy = letter.y() + w / 2 - (movie.y() + w);
  if (std::sqrt(dx * dx + dy * dy) >= w) return;
  if (letter.name() == englishletters::nameOf(screen_.theRightLetter)) caughtTarget(letter);
  else touchedOther();
}

// Without penalties, catches 1 to 3 fade one tile and send it off, 4 and 5 fade a second, and the
// sixth sends off that one and a third, then changes the target. totalCount is then still 2, so
// the new target's first catch sends off another tile.
void ManageFlyingLetters::caughtTarget(OneFlyingLetter& letter) {
  Octopus& oct = *screen_.oct;
  letter.setVisible(false);
  screen_.allowMove = true;
  if (countSuccess < kCountedCatches) {
    ++countSuccess;
    ++totalCount;
    oct.alphaPart();
  } else {
    countSuccess = 0;
    for (int tile = 0; tile < 2; ++tile) {
      oct.alphaPart();
      oct.removePart();
    }
    screen_.theRightLetter = englishletters::anyLetter();
    counterSafe = kNewTargetFrames;
    screen_.game.playSound->PlayTwoSounds("catchTheLetter", "E" + englishletters::nameOf(screen_.theRightLetter));
    screen_.showTarget();
  }
  if (totalCount == 3) {
    totalCount = 0;
    oct.removePart();
  }
}

void ManageFlyingLetters::touchedOther() {
  // One penalty at most per grace period, and none in the frames after a new target.
  if (countSuccess > 0 && screen_.allowMove && counterSafe == 0) {
    counterSafe = kPenaltyFrames;
    --countSuccess;
  }
  screen_.allowMove = false;
  screen_.oct->movie->setAlpha(0.3);
}
