/*
 * Shows a talking animal over the few puzzle pictures that have one. The constructor looks up the
 * animal and starts loading its atlas; when the files arrive, a stopped, transparent movie is
 * built and the Play state is told. Run_movie then makes it visible and puts it on the engine's
 * clock, from which it must be removed again before the object goes.
 */
#include "Objects/Puzzle_Animate_talk.h"

#include "MainP/Game.h"
#include "Runtime.h"
#include "engine/Engine.h"
#include "engine/MovieClip.h"
#include "engine/TextureAtlas.h"
#include "platform/Log.h"
#include "states/Play.h"

namespace {
const Puzzle_Animate_talk::Place kBird{"GeneralAssets/animation/bird_talking", 2, 2, 1, 0};
const Puzzle_Animate_talk::Place kFrog{"GeneralAssets/animation/frog_talking", 2, 2, 1, 0};
const Puzzle_Animate_talk::Place kDog{"GeneralAssets/animation/dog_talking", 2, 2, 1, 0};
const Puzzle_Animate_talk::Place kLion{"GeneralAssets/animation/lion_talking", 1, 2, 1, 1};
}  // namespace

// Compares exactly, so any number other than 3, 8, 10 or 11 gives null.
const Puzzle_Animate_talk::Place* Puzzle_Animate_talk::placeFor(double puzzleNumber) {
  if (puzzleNumber == 3) return &kBird;
  if (puzzleNumber == 8) return &kFrog;
  if (puzzleNumber == 10) return &kDog;
  if (puzzleNumber == 11) return &kLion;
  return nullptr;
}

Puzzle_Animate_talk::Puzzle_Animate_talk(Play& play) : play(play), place(placeFor(play.puzzleNumber)) {
  setTouchable(false);
  // With no animal nothing is loaded: ready() stays false and Play gets no call.
  if (!place) return;
  // The life token drops the callback once this object has ended, as it captures a bare this.
  loader_.load(play.game.runtime(), place->files,
               life_.bind([this](std::shared_ptr<engine::TextureAtlas> loaded) { filesArrived(std::move(loaded)); }));
}

Puzzle_Animate_talk::~Puzzle_Animate_talk() {
  life_.end();
  // The clock is shared and outlasts this object, so a running movie has to be taken off it here
  // too, in case release was not called.
  if (movie)
    if (auto* engine = engine::Engine::current()) engine->clock().remove(movie.get());
}

void Puzzle_Animate_talk::filesArrived(std::shared_ptr<engine::TextureAtlas> loaded) {
  auto frames = loaded->getTextures("movie_");
  if (frames.empty()) {
    platform::logLine(std::string("talking animal: ") + place->files + " has no movie_ frames");
    return;
  }
  atlas = std::move(loaded);
  movie = std::make_shared<engine::MovieClip>(std::move(frames), 10);
  movie->setLoop(true);
  movie->setAlpha(0);
  movie->stop();
  addChild(movie);
  // Comes last, when the movie is set and added, so Play may call Run_movie from within this call.
  play.puzzleAnimateTalkReady();
}

void Puzzle_Animate_talk::Run_movie() {
  // Does nothing before the files have arrived or after release.
  if (!movie) return;
  movie->setAlpha(1);
  movie->play();
  if (auto* engine = engine::Engine::current()) engine->clock().add(movie);
}

void Puzzle_Animate_talk::release() {
  // Ends the callbacks first, so that no late load can build a new movie on a released object.
  life_.end();
  loader_.cancel();
  if (movie) {
    movie->stop();
    if (auto* engine = engine::Engine::current()) engine->clock().remove(movie.get());
    movie->removeFromParent();
    movie.reset();
  }
  atlas.reset();
  // Stays last, since leaving the parent may drop the last reference to this object.
  removeFromParent();
}
