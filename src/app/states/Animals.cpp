/*
 * Runs the quiz as a chain of callbacks: drawing a category loads its atlas, the atlas lays out
 * the board, and the board starts a turn. A correct tap sends the button off, and the end of its
 * flight starts either another turn or a new category. The state shared between these steps is
 * whichAnimalNow, listening and interval. The first two decide whether a tap counts, and the last
 * lets update() count frames towards a spoken reminder.
 */
#include "states/Animals.h"

#include <cmath>
#include <numbers>

#include "MainP/Game.h"
#include "Objects/Utils.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Quad.h"
#include "engine/TextureAtlas.h"
#include "engine/Tween.h"
#include "managers/PlayGenericSound.h"
#include "platform/Random.h"

const std::array<const char*, 8> Animals::instructions = {"canufindThe", "canufindThe2", "canUSpot",   "canUSpot2",
                                                          "clickOnThe",  "clickonThe2",  "whereIsThe", "whereIsThe2"};
const std::array<std::uint32_t, 6> Animals::colorOptions = {0x72CAEE, 0xC40413, 0xB32964, 0xE8C4DE, 0x5BB09D, 0xF9E755};

namespace {
double random01() { return platform::Random::shared().next(); }
// Scales a random number to an index from 0 to n - 1; with n = 8, 0.99 gives 7. The clamp covers a
// draw that rounds up to n. n must not be 0, because n - 1 would wrap round.
std::size_t pick(std::size_t n) { return std::min(static_cast<std::size_t>(random01() * static_cast<double>(n)), n - 1); }
std::string instruction() { return std::string("animals/instructions/") + Animals::instructions[pick(8)]; }
// The main channel stopped, and no second sound left to follow it.
PlayGenericSound& silenced(Game& game) {
  auto& sound = *game.playSound;
  sound.ResetSound();
  sound.twoSounds = false;
  return sound;
}
}  // namespace

Animals::Animals(Game& game) : Screen(game) {
  const double W = game.stageW, H = game.stageH;
  startY = AnimalCatalogue::boardTop(game);
  screenW = W;
  // Height left for the two rows, between startY with its small gap and the advert strip at the
  // bottom.
  screenH = H - game.admobHeight - (startY + 0.001 * H);
  game.whichScreenMI = Game::ANIMALS;
  whenAdded([this] { setUp(); });
}

void Animals::setUp() {
  quBack = std::make_shared<engine::Quad>(game.stageW, game.stageH);
  quBack->setTouchable(false);
  addChildAt(quBack, 0);
  chooseCategory();
}

void Animals::chooseCategory() {
  whichAtlas = categories.next();
  quBack->setColor(colorOptions[static_cast<std::size_t>(whichAtlas)]);
  // Half the animals go in each row, and the square cell takes the tighter of the two limits: 8
  // animals on 1000 by 600 give min(250, 300) = 250.
  const int perRow = AnimalCatalogue::numberOfElements[static_cast<std::size_t>(whichAtlas)] / 2;
  cell = std::min(screenW / perRow, screenH / 2);
  AnimalCatalogue::loadAtlas(game, whichAtlas, life.bind([this](std::shared_ptr<engine::TextureAtlas> atlas) {
                          ta = std::move(atlas);
                          layOutBoard();
                        }));
}

void Animals::layOutBoard() {
  const auto& names = AnimalCatalogue::animalsOf(whichAtlas);
  // The count must be even for two rows: 7 names would give 3 per row and push the last one into a
  // third.
  const int perRow = static_cast<int>(names.size()) / 2;
  const double startX = (screenW - perRow * cell) / 2;
  for (std::size_t i = 0; i < names.size(); ++i) {
    auto button = std::make_shared<engine::Button>(ta->getTexture(names[i]));
    button->setName(names[i]);
    button->setWidth(cell);
    button->setHeight(cell);
    const int column = static_cast<int>(i) % perRow, row = static_cast<int>(i) / perRow;
    button->setPosition(startX + column * cell, startY + row * cell);
    // The listener belongs to the button, so a shared pointer in it would make the button keep
    // itself alive.
    std::weak_ptr<engine::Button> weak = button;
    button->addEventListener(engine::EventType::Triggered, life.bind([this, weak](engine::Event&) {
      if (auto b = weak.lock()) animalTapped(b);
    }));
    addChild(button);
    animals.push_back(button);
  }
  nextTurn();
}

// Needs whichAnimalNow to be a valid index, so it may be called only while a turn is running.
std::string Animals::askedName() const {
  return AnimalCatalogue::nameSound(whichAtlas, animals[static_cast<std::size_t>(whichAnimalNow)]->name());
}

void Animals::nextTurn() {
  if (animals.empty()) return;
  whichAnimalNow = static_cast<int>(pick(animals.size()));
  auto& sound = silenced(game);
  sound.PlayTwoSounds(instruction(), askedName());
  firstTimePlaySound = true;
  listening = true;
  interval = 0;
}

// Counting from 0, the 301st call speaks the reminder. At 999 neither branch applies, which keeps
// the screen quiet between turns.
void Animals::update() {
  if (interval < kReminderFrames) {
    ++interval;
  } else if (interval == kReminderFrames) {
    remind();
  }
}

void Animals::remind() {
  // From here on a tap no longer has to wait for the sound to end.
  firstTimePlaySound = false;
  interval = 0;
  auto& sound = silenced(game);
  // Of four equal chances, one repeats the whole question, one gives the name alone and two give
  // the animal's voice.
  switch (pick(4)) {
    case 0:
      sound.PlayTwoSounds(instruction(), askedName());
      break;
    case 1:
      sound.PlaySoundNow(askedName());
      break;
    default:
      sound.PlaySoundNow(AnimalCatalogue::voiceSound(animals[static_cast<std::size_t>(whichAnimalNow)]->name()));
  }
}

void Animals::animalTapped(const std::shared_ptr<engine::Button>& button) {
  // A wrong animal is ignored without a sound. The test for a negative index must come before the
  // lookup.
  if (!listening || whichAnimalNow < 0 || animals[static_cast<std::size_t>(whichAnimalNow)] != button) return;
  // Until the first reminder the instruction is heard out.
  if (firstTimePlaySound && game.playSound->mainBusy()) return;
  // Closed at once, so a second tap cannot start another flight for the same animal.
  listening = false;
  firstTimePlaySound = true;
  game.playSound->PlaySoundNow(AnimalCatalogue::voiceSound(button->name()));
  button->setTouchable(false);
  interval = 999;
  const double H = game.stageH;
  const double toX = random01() * game.stageW;
  // Half the flights end two cells above the stage and half two cells below it, so the button
  // leaves the view entirely.
  const double toY = std::round(random01()) == 0 ? -2 * cell : H + 2 * cell;
  flying_ = button;
  auto tween = engine::Engine::current()->clock().tween(button, 1.0, "linear");
  tween->moveTo(toX, toY);
  // 2000 degrees in radians, about five and a half turns during the flight.
  tween->rotateTo(2000 * std::numbers::pi / 180);
  tween->onComplete = life.bind([this, button] { flownAway(button); });
}

void Animals::flownAway(const std::shared_ptr<engine::Button>& button) {
  flying_.reset();
  // Erasing shifts the later animals down, so the old index is dropped with the button.
  std::erase(animals, button);
  button->removeFromParent();
  whichAnimalNow = -1;
  auto& sound = silenced(game);
  if (!animals.empty()) {
    sound.commentGoodWithFuncBack(life.bind([this] { later([this] { nextTurn(); }); }));
    return;
  }
  levelBreak([this] { comeBackFromInter(); }, true);
}

// Clears the turn before the old board goes, so that update() does not ask for an animal while the
// next atlas loads.
void Animals::comeBackFromInter() {
  listening = false;
  whichAnimalNow = -1;
  interval = 999;
  for (auto& b : animals) b->removeFromParent();
  animals.clear();
  ta.reset();
  chooseCategory();
}

void Animals::destroy() {
  endLife();
  // The running tween is removed here, as the button would otherwise go on being animated after
  // the screen has gone.
  if (auto* e = engine::Engine::current(); e && flying_) e->clock().removeTweens(flying_);
  flying_.reset();
  animals.clear();
  ta.reset();
  quBack.reset();
  removeChildren();
}
