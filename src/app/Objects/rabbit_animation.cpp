/*
 * Walks the animal along the strip one step at a time and ends the round with the finale.
 * Run_movie() starts a step, and the clips' Complete events drive what follows: a finished step
 * moves the sprite and returns control to the strip, or starts the finale when the strip's count
 * has reached finaleAt(). The finale blocks clicks and ends by starting the strip over.
 */
#include "Objects/rabbit_animation.h"

#include "MainP/Game.h"
#include "Objects/SetAnimation.h"
#include "engine/Engine.h"
#include "engine/MovieClip.h"
#include "engine/TextureAtlas.h"
#include "managers/PlayGenericSound.h"

namespace {
// A finished clip stays on the clock, so the next play must not add it a second time.
void onClock(const std::shared_ptr<engine::MovieClip>& clip) {
  auto* engine = engine::Engine::current();
  if (engine && !engine->clock().contains(clip)) engine->clock().add(clip);
}
void offClock(std::shared_ptr<engine::MovieClip>& clip) {
  if (!clip) return;
  clip->stop();
  if (auto* engine = engine::Engine::current()) engine->clock().remove(clip.get());
  clip->removeFromParent();
  clip.reset();
}
}  // namespace

rabbit_animation::rabbit_animation(SetAnimation& strip, const engine::TextureAtlas& atlas, double width, double height)
    : strip_(strip), width_(width), height_(height) {
  setTouchable(false);
  auto steps = atlas.getTextures("j");
  auto finale = atlas.getTextures("e");
  // Without both frame sets no clip is made, ready() stays false and Run_movie() calls the strip's
  // stepWithoutAnimal() instead.
  if (steps.empty() || finale.empty()) return;
  movie = std::make_shared<engine::MovieClip>(std::move(steps), kFps);
  movie2 = std::make_shared<engine::MovieClip>(std::move(finale), kFps);
  for (auto* clip : {&movie, &movie2}) {
    (*clip)->setLoop(false);
    (*clip)->setWidth(width);
    (*clip)->setHeight(height);
    (*clip)->setTouchable(false);
    (*clip)->stop();
  }
  movie->addEventListener(engine::EventType::Complete, life_.bind([this](engine::Event&) { stepFinished(); }));
  movie2->addEventListener(engine::EventType::Complete, life_.bind([this](engine::Event&) { finaleFinished(); }));
  addChild(movie);
}

rabbit_animation::~rabbit_animation() {
  if (life_.alive()) release();
}

double rabbit_animation::startX() const { return strip_.W - strip_.W / 5.0; }

void rabbit_animation::Run_movie() {
  if (!ready()) {
    strip_.stepWithoutAnimal();
    return;
  }
  movie->setAlpha(1);
  if (strip_.play.stripCount() >= 12) return;
  movie->play();
  onClock(movie);
}

void rabbit_animation::stepFinished() {
  if (inFinale) return;
  strip_.play.setAllowClick(true);
  if (strip_.play.stripCount() == strip_.finaleAt()) {
    startFinale();
    return;
  }
  strip_.play.comeBackFromMovie();
  // The sprite moves left by a share of its width: at width 100, by 51.5 for the monkey and 41.5
  // otherwise.
  setX(x() - (strip_.which == SetAnimation::kMonkey ? 0.515 : 0.415) * width_);
  movie->stop();
}

void rabbit_animation::startFinale() {
  strip_.play.setAllowClick(false);
  inFinale = true;
  // The step clip is hidden through its alpha and stays a child; Run_movie() makes it opaque
  // again.
  movie->setAlpha(0);
  setX(0);
  if (strip_.carrot) strip_.carrot->setAlpha(0);
  if (strip_.which == SetAnimation::kMonkey) setX(x() - 0.225 * width_);
  if (strip_.spelling()) strip_.game.playSound->PlaySoundNow("endLevel");
  addChild(movie2);
  movie2->setCurrentFrame(0);
  movie2->play();
  onClock(movie2);
}

void rabbit_animation::finaleFinished() {
  // The first play and six replays make seven runs in all; the monkey's finale runs once.
  if (strip_.which != SetAnimation::kMonkey && replays < kFinaleReplays) {
    ++replays;
    movie2->setCurrentFrame(0);
    movie2->play();
    return;
  }
  replays = 0;
  inFinale = false;
  strip_.startOver();
}

void rabbit_animation::release() {
  life_.end();
  offClock(movie);
  offClock(movie2);
  removeFromParent();
}
