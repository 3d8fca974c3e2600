#include "Objects/SetAnimation.h"

#include <algorithm>
#include <cmath>

#include "MainP/Game.h"
#include "Objects/PuzzleKit.h"
#include "Objects/rabbit_animation.h"
#include "Runtime.h"
#include "engine/Image.h"
#include "engine/TextureAtlas.h"
#include "platform/Log.h"
#include "platform/Random.h"

const char* SetAnimation::filesOf(int which) {
  switch (which) {
    case kMouse: return "mouse_walk";
    case kRabbit: return "rabbit_Jump";
    case kBear: return "bear_walk";
    default: return "monkey_jump";
  }
}

// Rounding makes the end values half as likely as the middle ones: 0 needs a draw below 1/6, while
// 1 takes 1/6 to 1/2. A draw of 0.4 gives 1.2, so the rabbit. As `which` starts equal to `last`,
// at least one draw is made whatever `last` holds.
int SetAnimation::drawAnimal(int last) {
  int which = last;
  while (which == last) which = static_cast<int>(std::round(platform::Random::shared().next() * 3));
  return which;
}

SetAnimation::SetAnimation(Game& game, SetAnimationGame& play, int width, int height, std::string typeOfGame)
    : game(game), play(play), typeOfGame(std::move(typeOfGame)), W(width), H(height) {
  setTouchable(false);
  which = drawAnimal(game.animationNum);
  // Kept in the game, which outlives the strip, so the next strip can avoid this animal.
  game.animationNum = which;
  loader_.load(game.runtime(), std::string("GeneralAssets/animation/") + filesOf(which),
               life_.bind([this](std::shared_ptr<engine::TextureAtlas> loaded) { filesArrived(std::move(loaded)); }));
}

SetAnimation::~SetAnimation() {
  // A run that ends on a screen never calls destroy: still take the animations off the clock.
  if (life_.alive()) destroy();
}

void SetAnimation::addPicture(const std::string& name, double x, double y, double w, double h) {
  auto texture = atlas->getTexture(name);
  if (!texture) {
    platform::logLine(std::string("strip: ") + filesOf(which) + " has no picture \"" + name + "\"");
    return;
  }
  auto image = kit::decoration(std::move(texture), x, y, w, h);
  addChild(image);
  // The carrot is held apart from the backgrounds because startOver has to restore its alpha.
  if (name == "carrot") carrot = image;
  else backgrounds.push_back(image);
}

void SetAnimation::filesArrived(std::shared_ptr<engine::TextureAtlas> loaded) {
  atlas = std::move(loaded);
  if (which == kMouse || which == kRabbit) {
    // The tiles run on past the right end so a strip a pixel wider than 5:1 shows no gap, and on
    // to the stage's right edge where the stage is wider than the strip's box.
    const int tiles = std::max(7, static_cast<int>(std::ceil(game.stageW / (0.2 * W))));
    for (int i = 0; i < tiles; ++i) addPicture("backSplit", i * 0.2 * W, 0, 0.2 * W, H);
    if (which == kMouse) addPicture("backDoor", 0.8 * W, 0, 0.2 * W, H);
  } else {
    addPicture("background", 0, 0, W, H);
    setX((game.stageW - W) / 2.0);
  }
  addPicture("carrot", 0, 0.614 * H, 0.0532 * W, 0.3285 * H);
  const double w = W / 5.0;
  auto animal = std::make_shared<rabbit_animation>(*this, *atlas, w, which == kMonkey ? w : w / 2);
  if (!animal->ready()) {
    platform::logLine(std::string("strip: ") + filesOf(which) + " lacks its j or e frames");
    return;
  }
  rabbit_anim = std::move(animal);
  rabbit_anim->setPosition(rabbit_anim->startX(), which == kMonkey ? 0 : 0.47 * H);
  addChild(rabbit_anim);
}

void SetAnimation::later(std::function<void()> fn) { game.runtime().mainQueue.post(life_.bind(std::move(fn))); }

void SetAnimation::Run_movie() {
  if (rabbit_anim) rabbit_anim->Run_movie();
  else stepWithoutAnimal();
}

void SetAnimation::stepWithoutAnimal() {
  later([this] { stepEnded(); });
}

void SetAnimation::stepEnded() {
  // Taps open before comeBackFromMovie runs. At the final count they are closed again, and stay so
  // here while the round is handed back.
  play.setAllowClick(true);
  if (play.stripCount() == finaleAt()) {
    play.setAllowClick(false);
    startOver();
  } else {
    play.comeBackFromMovie();
  }
}

// stripCount() returns a reference, so the assignment clears the game's own counter; left at the
// final value, it would match finaleAt() again.
void SetAnimation::startOver() {
  if (carrot) carrot->setAlpha(1);
  if (rabbit_anim) rabbit_anim->setX(rabbit_anim->startX());
  play.stripCount() = 0;
  play.resetLevel();
  // The game drops this strip when it takes the round back: not inside the strip's own event.
  later([this] { play.FinishMovie(); });
}

void SetAnimation::destroy() {
  // Ending the life comes first, so an atlas that arrives late or a queued hand-over finds it over
  // and does nothing. It also tells the destructor that this work is done.
  life_.end();
  loader_.cancel();
  if (rabbit_anim) {
    rabbit_anim->release();
    rabbit_anim.reset();
  }
  for (auto& b : backgrounds) b->removeFromParent();
  backgrounds.clear();
  if (carrot) carrot->removeFromParent();
  carrot.reset();
  atlas.reset();
  removeFromParent();
}
