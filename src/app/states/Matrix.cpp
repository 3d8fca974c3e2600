/*
 * Two loads run in sequence before the first puzzle shows: the marker atlas, then the atlas of the
 * puzzle itself. puzzleArrived fills the picture and the row of choices, checkAnswer judges a tap,
 * and a right answer leads back to loadPuzzle. counterMatrix, counted from 1, ties the steps
 * together: it names the atlas, the picture in it and the letter that is right. allowTouch is the
 * gate: a tap closes it, and it opens again once a puzzle is laid out or a wrong choice has gone
 * back.
 */
#include "states/Matrix.h"

#include "MainP/Game.h"
#include "Objects/AtlasPicture.h"
#include "Objects/Utils.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/TextureAtlas.h"
#include "managers/PlayGenericSound.h"

namespace {
const char* const kFolder = "GeneralAssets/Matrix/";
// Fractions of the picture's width and height, so the empty cell is found at any stage size.
constexpr double kCellX = 0.726, kCellY = 0.628;
}  // namespace

Matrix::Matrix(Game& game) : Screen(game) {
  game.whichScreenMI = Game::MATRIX;
  whenAdded([this] { setUp(); });
}

double Matrix::pictureH() const { return 0.5 * game.stageH; }
double Matrix::pictureW() const { return 1.750427 * pictureH(); }
double Matrix::pictureX() const { return (game.stageW - pictureW()) / 2; }
double Matrix::pictureY() const { return 0.1 * game.stageH; }
double Matrix::choiceH() const { return 0.280341 * 0.5 * game.stageH; }
double Matrix::choiceW() const { return 1.3030303 * choiceH(); }
double Matrix::choiceY() const { return 0.68 * game.stageH; }
// Four choices span the picture exactly: the last one ends at its right edge. Any other count uses
// the spacing for six, which starts one choice width left of the picture and ends one choice width
// right of it, so a row of five leaves the sixth place free.
double Matrix::choiceX(int i, int n) const {
  const double cw = choiceW(), pw = pictureW();
  if (n == 4) return pictureX() + i * (cw + (pw - 4 * cw) / 3);
  return pictureX() - cw + i * (cw + (pw - 4 * cw) / 5);
}

void Matrix::setUp() {
  game.utils->loadAtlas(kFolder, "matrixPlaces", life.bind([this](std::shared_ptr<engine::TextureAtlas> atlas) {
    placesArrived(std::move(atlas));
  }));
}

// The markers must exist before the first puzzle arrives, because puzzleArrived places them under
// the choices; so loadPuzzle is called last.
void Matrix::placesArrived(std::shared_ptr<engine::TextureAtlas> atlas) {
  placesAtlas = std::move(atlas);
  const double mh = 0.037 * game.stageH, mw = 0.5681818 * mh;
  for (int i = 0; i < 6; ++i) {
    auto marker =
        std::make_shared<engine::Image>(atlasPicture(placesAtlas.get(), "place" + std::to_string(i + 1), "matrix"));
    marker->resize(mw, mh);
    marker->setTouchable(false);
    marker->setVisible(false);
    addChild(marker);
    places[static_cast<std::size_t>(i)] = marker;
  }
  game.playSound->PlaySoundNow("matrix");
  loadPuzzle();
}

void Matrix::loadPuzzle() {
  game.utils->loadAtlas(kFolder, "matrix" + std::to_string(counterMatrix),
                        life.bind([this](std::shared_ptr<engine::TextureAtlas> atlas) { puzzleArrived(std::move(atlas)); }));
}

void Matrix::puzzleArrived(std::shared_ptr<engine::TextureAtlas> atlas) {
  // The new puzzle may have fewer choices than the last one, so all markers go dark and the loop
  // below lights those in use.
  for (auto& marker : places)
    if (marker) marker->setVisible(false);
  puzzleAtlas = std::move(atlas);
  const std::string number = std::to_string(counterMatrix);
  auto puzzleTexture = atlasPicture(puzzleAtlas.get(), number, "matrix");
  const double pw = pictureW(), ph = pictureH(), px = pictureX(), py = pictureY();
  // Built with the first puzzle and kept; later puzzles swap the texture. Child indices 0 and 1
  // put the panel at the bottom and the picture just above it, under the markers that were added
  // earlier.
  if (!picture) {
    panel = std::make_shared<engine::Quad>(1.03 * pw, 1.05 * ph, 0xFFFFFF);
    panel->setAlpha(0.7);
    panel->setTouchable(false);
    panel->setPosition(px - 0.015 * pw, py - 0.025 * ph);
    addChildAt(panel, 0);
    picture = std::make_shared<engine::Image>(puzzleTexture);
    picture->setTouchable(false);
    addChildAt(picture, 1);
  } else {
    picture->setTexture(puzzleTexture);
  }
  picture->resize(pw, ph);
  picture->setPosition(px, py);

  // The atlas holds one picture of the whole puzzle plus one for each choice, so 7 names give 6
  // choices. The max keeps an empty atlas from giving -1.
  howManyOptions = std::max(0, static_cast<int>(puzzleAtlas->getNames().size()) - 1);
  const double cw = choiceW(), ch = choiceH();
  const double mh = 0.037 * game.stageH, mw = 0.5681818 * mh;
  for (int i = 0; i < 6; ++i) {
    const auto index = static_cast<std::size_t>(i);
    // Buttons left from a puzzle with more choices are hidden, not removed, so a later puzzle can
    // use them again.
    if (i >= howManyOptions) {
      if (index < options.size()) options[index]->setVisible(false);
      continue;
    }
    auto texture = atlasPicture(puzzleAtlas.get(), number + chars[i], "matrix");
    if (index >= options.size()) {
      auto button = std::make_shared<engine::Button>(texture);
      // The listener captures the index and is attached once; reusing the button below must not
      // add a second one, or a tap would be judged twice.
      button->addEventListener(engine::EventType::Triggered, life.bind([this, i](engine::Event&) { checkAnswer(i); }));
      addChild(button);
      options.push_back(button);
    } else {
      options[index]->setUpState(texture);
    }
    auto& button = *options[index];
    // checkAnswer compares this letter with the answer.
    button.setName(std::string(1, chars[i]));
    button.setWidth(cw);
    button.setHeight(ch);
    // This also takes the button chosen in the last puzzle back out of the picture's cell.
    button.setPosition(choiceX(i, howManyOptions), choiceY());
    button.setVisible(true);
    if (auto& marker = places[index]) {
      marker->setPosition(button.x() + (cw - mw) / 2, choiceY() + 1.1 * ch);
      marker->setVisible(true);
    }
  }
  allowTouch = true;
}

void Matrix::checkAnswer(int index) {
  if (!allowTouch || index < 0 || index >= static_cast<int>(options.size())) return;
  allowTouch = false;
  auto button = options[static_cast<std::size_t>(index)];
  // Kept so that a wrong choice can return to its place in the row.
  tappedX_ = button->x();
  tappedY_ = button->y();
  raiseToTop(button.get());
  button->setPosition(pictureX() + kCellX * pictureW(), pictureY() + kCellY * pictureH());

  // The answers count from 0 and the puzzles from 1: puzzle 1 reads answers[0], which is 'c'.
  if (button->name() == std::string(1, answers[counterMatrix - 1])) {
    // The number rises before the break is checked, so 5 here means that puzzle 4 was just solved.
    // After 23 it starts again at 1.
    counterMatrix = counterMatrix == kPuzzles ? 1 : counterMatrix + 1;
    if (afterLevelBreak(counterMatrix)) {
      game.GAEvent("matrix", std::to_string(counterMatrix));
      // No wait for the advert: the next puzzle loads under it.
      levelBreak([this] { loadPuzzle(); }, false);
    } else {
      game.playSound->commentGood();
      // Touch stays closed through the pause and the load; puzzleArrived opens it.
      after(1500, [this] { loadPuzzle(); });
    }
  } else {
    game.playSound->PlaySoundNow("Tryagain");
    after(1500, [this, button] {
      button->setPosition(tappedX_, tappedY_);
      allowTouch = true;
    });
  }
}

void Matrix::destroy() {
  endLife();
  // These members share ownership with the display list, so removing the children alone would keep
  // the pictures and atlases alive.
  puzzleAtlas.reset();
  placesAtlas.reset();
  if (panel) panel->removeFromParent();
  panel.reset();
  picture.reset();
  options.clear();
  places = {};
  removeChildren();
}
