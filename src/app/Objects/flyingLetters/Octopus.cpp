/*
 * Runs the octopus the child drags and the tiles that cover a background picture. Loading is a
 * chain: background, then tiles, then octopus, each started when the one before arrives. Catches
 * call alphaPart() to fade a tile and removePart() to send it off; the last tile's flight leads to
 * levelEnd(), which brings all tiles home, and the last one home starts the next background.
 * release() ends the chain and takes everything off the clock and the stage.
 */
#include "Objects/flyingLetters/Octopus.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "MainP/Game.h"
#include "MainP/LettersE.h"
#include "Objects/AtlasPicture.h"
#include "Runtime.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/MovieClip.h"
#include "engine/Stage.h"
#include "engine/TextureAtlas.h"
#include "engine/Touch.h"
#include "engine/Tween.h"
#include "managers/PlayGenericSound.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "states/FlyingLetters.h"

namespace {
double random01() { return platform::Random::shared().next(); }
}  // namespace

// Starts the loading only; back, the tiles and movie do not exist until their loads arrive, so
// other methods check for them.
Octopus::Octopus(Game& game, FlyingLetters& screen)
    : halfWidth(kHeight * kAspect * 0.5 * game.stageH),
      halfHeight(kHeight * 0.5 * game.stageH),
      game_(game),
      screen_(screen) {
  loadBackground();
}

Octopus::~Octopus() {
  // A run that ends on this screen never calls release: still take the animations off the clock.
  if (!life_.alive()) return;
  if (auto* engine = engine::Engine::current()) {
    for (auto& tile : puzzleImages) engine->clock().removeTweens(tile.get());
    if (movie) engine->clock().remove(movie);
  }
}

void Octopus::loadBackground() {
  // Never the picture shown now; 1 and 5 come half as often as the others.
  int n = backNumber;
  while (n == backNumber) n = static_cast<int>(std::round(random01() * (kBackgrounds - 1) + 1));
  backLoader_.load(game_.runtime(), "GeneralAssets/backLetters/" + std::to_string(n) + ".jpg",
                   life_.bind([this, n](std::shared_ptr<engine::Texture> texture) {
                     backgroundArrived(std::move(texture), n);
                   }));
}

// The first picture creates the image and goes on to load the tiles. Later ones just swap the
// texture, so tiles and octopus are loaded once.
void Octopus::backgroundArrived(std::shared_ptr<engine::Texture> texture, int number) {
  backNumber = number;
  if (back) {
    back->setTexture(std::move(texture));
    return;
  }
  back = std::make_shared<engine::Image>(std::move(texture));
  back->setTouchable(false);
  back->setWidth(game_.stageW);
  back->setHeight(game_.stageH);
  // Hidden until the octopus is ready, so the picture does not show before the tiles cover it.
  back->setVisible(false);
  screen_.addChildAt(back, 0);
  tileLoader_.load(game_.runtime(), "GeneralAssets/octopusPuzzle",
                   life_.bind([this](std::shared_ptr<engine::TextureAtlas> atlas) { tilesArrived(std::move(atlas)); }));
}

void Octopus::tilesArrived(std::shared_ptr<engine::TextureAtlas> atlas) {
  taO = std::move(atlas);
  tileWidth = game_.stageW / 4;
  tileHeight = game_.stageH / 4;
  // Tiles go in right above the background and below whatever already lay over it.
  int index = screen_.getChildIndex(back.get()) + 1;
  for (int k = 0; k < kTiles; ++k) {
    const std::string name = std::to_string(k + 1);
    auto tile = std::make_shared<engine::Image>(atlasPicture(taO.get(), name, "octopus"));
    tile->setTouchable(false);
    tile->setName(name);
    tile->setWidth(tileWidth);
    tile->setHeight(tileHeight);
    // k = 5 lies in column 1, row 1.
    tile->setPosition((k % 4) * tileWidth, (k / 4) * tileHeight);
    screen_.addChildAt(tile, index++);
    puzzleImages.push_back(tile);
  }
  octopusLoader_.load(game_.runtime(), "GeneralAssets/octopus", life_.bind([this](std::shared_ptr<engine::TextureAtlas> a) {
                        octopusArrived(std::move(a));
                      }));
}

void Octopus::octopusArrived(std::shared_ptr<engine::TextureAtlas> atlas) {
  octopusAtlas = std::move(atlas);
  auto frames = octopusAtlas->getTextures("oct");
  // Without frames movie stays null: the background stays hidden, and neither dragging nor
  // catching does anything.
  if (frames.empty()) {
    platform::logLine("octopus: the atlas has no \"oct\" frames");
    return;
  }
  movie = std::make_shared<engine::MovieClip>(std::move(frames), 12);
  movie->setLoop(true);
  movie->setTouchable(false);
  movie->setHeight(kHeight * game_.stageH);
  movie->setWidth(kHeight * kAspect * game_.stageH);
  // Starts with its left edge at the middle of the stage and its bottom just above the height kept
  // for the ad.
  movie->setPosition(0.5 * game_.stageW, game_.stageH - game_.admobHeight - movie->height());
  addChild(movie);
  if (auto* engine = engine::Engine::current()) engine->clock().add(movie);
  LettersE::init(game_);
  back->setVisible(true);
  if (auto* engine = engine::Engine::current()) {
    // Remembered so that release() can take the listener off the same stage, if that still exists.
    stage_ = engine->stage();
    touchListener_ = engine->stage()->addEventListener(
        engine::EventType::Touch,
        life_.bind([this](engine::Event& e) { drag(static_cast<engine::TouchEvent&>(e)); }));
  }
}

// The listener sits on the stage, so a touch anywhere brings the octopus's centre to the finger.
// Nothing moves when another screen is current or while a wrong letter has cleared allowMove.
void Octopus::drag(const engine::TouchEvent& event) {
  auto* screen = dynamic_cast<FlyingLetters*>(game_.current_state);
  if (!screen || !screen->allowMove || !movie || event.touches().empty()) return;
  const auto& touch = event.touches().front();
  movie->setPosition(touch.globalX - halfWidth, touch.globalY - halfHeight);
}

// Does nothing before all tiles have arrived, or between the last tile's departure and the cover's
// return.
void Octopus::alphaPart() {
  if (totalCount >= kTiles || puzzleImages.size() != kTiles) return;
  if (inProgress < 0) {
    int k = 0;
    // Draws until it finds a tile not used yet. One is left, because a new pick needs a
    // removePart() since the last one and totalCount is still below kTiles.
    do {
      k = static_cast<int>(std::round(random01() * (kTiles - 1)));
    } while (std::find(picked.begin(), picked.end(), k) != picked.end());
    picked.push_back(k);
    inProgress = k;
    // Still names the tile after removePart() has cleared inProgress.
    lastInProgress_ = k;
  }
  auto& tile = *puzzleImages[static_cast<std::size_t>(inProgress)];
  tile.setAlpha(tile.alpha() - 0.25);
}

// Sends off the tile alphaPart() faded last. Callers fade before each call; a second call without
// a fade would raise the count and send the same tile again.
void Octopus::removePart() {
  if (totalCount >= kTiles || puzzleImages.size() != kTiles) return;
  ++totalCount;
  inProgress = -1;
  auto* engine = engine::Engine::current();
  if (lastInProgress_ < 0 || !engine) return;
  auto tile = puzzleImages[static_cast<std::size_t>(lastInProgress_)];
  const bool last = totalCount == kTiles;
  // Off the stage on the far side of each axis from where the tile lies.
  const double toX = tile->x() < 0.5 * game_.stageW ? game_.stageW : -tile->width();
  // On a stage 600 high with tiles of 150, a tile at y = 150 flies to 600 and one at 300 flies to
  // -150.
  const double toY = tile->y() < 0.5 * game_.stageH ? game_.stageH : -tile->height();
  engine->clock().removeTweens(tile.get());
  auto flight = engine->clock().tween(tile, kFlightSeconds, "easeOut");
  // The tile regains full opacity as it turns once and leaves, however far it had faded.
  flight->moveTo(toX, toY).fadeTo(1).rotateTo(2 * std::numbers::pi);
  if (last) flight->onComplete = life_.bind([this] { levelEnd(); });
}

void Octopus::levelEnd() {
  auto* engine = engine::Engine::current();
  // Counts the flights still under way; tileHome() lowers it as each tile lands.
  homeFlights_ = kTiles;
  for (int k = 0; k < kTiles; ++k) {
    auto& tile = puzzleImages[static_cast<std::size_t>(k)];
    // The flight out left the tile turned by a full circle; from 0 the next one can turn again.
    tile->setRotation(0);
    tile->setName(std::to_string(k + 1));
    if (!engine) continue;
    engine->clock().removeTweens(tile.get());
    auto flight = engine->clock().tween(tile, kFlightSeconds, "easeOut");
    flight->moveTo((k % 4) * tileWidth, (k / 4) * tileHeight).fadeTo(1);
    flight->onComplete = life_.bind([this] { tileHome(); });
  }
  game_.GAEvent("flyingLetters", "Finish");
  game_.playSound->ResetSound();
  game_.playSound->globalStop();
  game_.playSound->PlaySoundNowWithFuncBack("endLevel", life_.bind([this] { screen_.levelJingleEnded(); }));
}

// Acts on the last landing alone. Only then do the counters restart, so a catch during the flights
// home cannot fade a tile. The new background is also requested now, when the cover hides the
// change.
void Octopus::tileHome() {
  if (homeFlights_ == 0 || --homeFlights_ > 0) return;
  totalCount = 0;
  picked.clear();
  inProgress = -1;
  lastInProgress_ = -1;
  loadBackground();
}

// A second call returns at once, and the destructor then has nothing left to do.
void Octopus::release() {
  if (!life_.alive()) return;
  life_.end();
  if (auto stage = stage_.lock()) stage->removeEventListener(touchListener_);
  backLoader_.cancel();
  tileLoader_.cancel();
  octopusLoader_.cancel();
  auto* engine = engine::Engine::current();
  for (auto& tile : puzzleImages) {
    if (engine) engine->clock().removeTweens(tile.get());
    tile->removeFromParent();
  }
  // With the list empty, alphaPart() and removePart() return early from here on.
  puzzleImages.clear();
  taO.reset();
  if (movie) {
    movie->stop();
    if (engine) engine->clock().remove(movie);
    movie->removeFromParent();
    movie.reset();
  }
  octopusAtlas.reset();
  if (back) {
    back->removeFromParent();
    back->setTexture(nullptr);
    back.reset();
  }
  removeFromParent();
}
