/*
 * Runs rounds of a two-sided race in which one picture is shared by two boards of nine. Setup
 * sizes the cells from the race board's open space, then loads the atlas that the race layout
 * needs before the first round is dealt. Each round fills the left board, picks the shared picture
 * from it, adds that picture to the lists and fills the right board. A right tap scores for the
 * side it was made on and leads to another round, either after a short wait or after the win
 * sequence.
 */
#include "states/FindTheSame.h"

#include <cmath>

#include "MainP/Game.h"
#include "Objects/SaveRetriveLocalStorage.h"
#include "Objects/Utils.h"
#include "engine/Button.h"
#include "engine/TextureAtlas.h"
#include "managers/PlayGenericSound.h"
#include "platform/Random.h"

namespace {
double random01() { return platform::Random::shared().next(); }
constexpr double kPi = 3.14159265358979323846;
}  // namespace

FindTheSame::FindTheSame(Game& game)
    : Screen(game), race(game, life, {0.47, 0.75, 0.1, 0.02, 0.52, 0.6, 0.2, 0.6 * 0.255681, 0.6 * 0.255681,
                                      "FindTheSame finish", true}) {
  boards.onTap = [this](engine::Button& b) { checkAnswer(b); };
  whenAdded([this] { setUp(); });
}

FindTheSame::~FindTheSame() = default;

void FindTheSame::setUp() {
  game.whichScreenMI = Game::FINDTHESAME;
  firstTimePlay = game.rt->readObject("findTheSameFirstTime");
  imageMaxW = race.openSpaceW / 3;
  imageMaxH = (race.openSpaceH - race.labelH / 2) / 3;
  game.utils->loadAtlas("GeneralAssets/", "findSameImage", life.bind([this](std::shared_ptr<engine::TextureAtlas> a) {
    ta = std::move(a);
    race.addBack(*this);
    race.layOut(*this, *ta);
    setImagesToPlayWith();
  }));
}

void FindTheSame::setImagesToPlayWith() {
  startXLeft = 0.035 * game.stageW;
  decided = true;
  boards.draw(16, 16);
  boards.load(nullptr, [this] { setTheImagesOnTheScreen(); });
}

// Called for each placed picture; returns the x of its right edge after any shrinking. While no
// shared picture is set, each cell has a 15% chance to supply it, and the last cell takes the role
// if the first eight did not.
double FindTheSame::shapePicture(engine::Button& button, CharacterBoards::Cell cell, double x, double w, double h) {
  if (!setMatchingImage && (random01() > 0.85 || (cell.row == 2 && cell.column == 2))) {
    theMathcingImageName = button.name();
    setMatchingImage = true;
  }
  if (random01() > 0.9) {
    double f = random01();
    // Keeps the scale from 0.5 up to 1: a draw of 0.3 becomes 0.8, while 0.7 stays.
    if (f < 0.5) f += 0.5;
    w *= f;
    h *= f;
    button.setWidth(w);
    button.setHeight(h);
  }
  if (random01() > 0.9) {
    // Turned about its top-left corner, then moved back into its own box.
    button.setRotation(kPi);
    // At x = 100 and w = 80 the corner moves to 180, so the half-turned picture again covers 100
    // to 180.
    button.setPosition(x + w, button.y() + h);
  }
  return x + w;
}

void FindTheSame::setTheImagesOnTheScreen() {
  const double y0 = race.startY + race.labelH / 2;
  auto shape = [this](engine::Button& b, CharacterBoards::Cell c, double x, double w, double h) {
    return shapePicture(b, c, x, w, h);
  };
  setMatchingImage = false;
  boards.place(*this, startXLeft, y0, 3, 3, imageMaxW, imageMaxH, nullptr, shape, 0);
  for (std::size_t i = 0; i < 9 && i < boards.buttons.size(); ++i)
    if (boards.buttons[i]->name() == theMathcingImageName) {
      // Appends the shared picture's texture and name so that the right board has it to show as
      // well.
      boards.imagesTextures.push_back(boards.buttons[i]->upState());
      boards.imagesNames.push_back(theMathcingImageName);
      break;
    }
  // The shared picture is chosen on the left board only.
  setMatchingImage = true;
  boards.place(*this, race.startXRight, y0, 3, 3, imageMaxW, imageMaxH, nullptr, shape, 9);
  race.whiten();
  decided = false;

  // Boards dealt while the count is below 3 shake the two matching pictures as a hint. Only the
  // value 3 is stored, so a visit that ends before then leaves the saved count as it was.
  if (firstTimePlay < 3) {
    if (firstTimePlay == 0) race.showHelp(kHelpText);
    std::size_t n = 0;
    for (auto& b : boards.buttons)
      if (b->name() == theMathcingImageName && n < 2) race.imagesToHake[n++] = b;
    race.shake = true;
    ++firstTimePlay;
  } else {
    race.shake = false;
    firstTimePlay = 3;
    game.rt->writeObject(3, "findTheSameFirstTime");
  }
}

void FindTheSame::checkAnswer(engine::Button& button) {
  if (decided || button.name() != theMathcingImageName) return;
  decided = true;
  race.shake = false;
  // Both copies carry the same name, so the side is told by the button's identity: the left board
  // was placed first and holds indices 0 to 8, the parent's.
  std::size_t index = 0;
  while (index < boards.buttons.size() && boards.buttons[index].get() != &button) ++index;
  const bool parent = index < 9;
  race.point(parent);
  if (!race.over()) {
    game.playSound->PlaySoundNow(parent ? "successParent" : "successKid");
    race.burst(button.x(), button.y());
    after(600, [this] { setImagesToPlayWith(); });
    return;
  }
  for (auto& b : boards.buttons) b->setVisible(false);
  race.win(parent, 0.01 * game.stageW, [this] { setImagesToPlayWith(); });
}

void FindTheSame::destroy() {
  endLife();
  race.release();
  boards.release();
  ta.reset();
  game.playSound->ResetSound();
  removeChildren();
}
