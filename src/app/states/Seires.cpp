/*
 * Deals puzzles on a train whose last car is left for the answer. The background loads first, then
 * the atlas, and then getReadyNewTrain picks one of three puzzle types and parks the train beyond
 * the right edge. update rolls it in and brings out the answers, and checkTheAnswer judges a
 * choice by comparing names with correctAnswer. A right choice makes update roll the train away,
 * and trainLeft deals the next one. The flags movingNow and movingAfterSuccess carry this cycle,
 * and while either is set no answer is taken.
 */
#include "states/Seires.h"

#include <algorithm>
#include <cmath>

#include "MainP/Game.h"
#include "Objects/Layout.h"
#include "Objects/Utils.h"
#include "Objects/series/SeriesTrain.h"
#include "Objects/series/seriesAnswersOprions.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/TextureAtlas.h"
#include "engine/Tween.h"
#include "managers/PlayGenericSound.h"
#include "platform/Random.h"

namespace {
constexpr double kDegree = 3.14159265358979323846 / 180;
double random01() { return platform::Random::shared().next(); }
// Gives 0 to n - 1; the min keeps the result in range even if the draw were exactly 1.
int pick(int n) { return std::min(n - 1, static_cast<int>(random01() * n)); }
}  // namespace

const Seires::SeriesTable& Seires::numberSeries() {
  // Per level eight rows: the three numbers shown, then the three choices with the right one first.
  static const int rows[3][8][6] = {
      {{1, 2, 3, 4, 2, 5}, {2, 3, 4, 5, 3, 6}, {4, 5, 6, 7, 5, 8}, {6, 7, 8, 9, 6, 10},
       {7, 8, 9, 10, 8, 11}, {5, 4, 3, 2, 4, 1}, {9, 8, 7, 6, 8, 5}, {12, 11, 10, 9, 11, 13}},
      {{1, 3, 5, 7, 5, 9}, {2, 4, 6, 8, 6, 10}, {3, 5, 7, 9, 7, 11}, {4, 6, 8, 10, 8, 12},
       {11, 9, 7, 5, 7, 3}, {12, 10, 8, 6, 8, 4}, {10, 8, 6, 4, 6, 2}, {8, 9, 10, 11, 9, 12}},
      {{1, 4, 7, 10, 7, 11}, {2, 5, 8, 11, 8, 12}, {13, 10, 7, 4, 7, 3}, {12, 9, 6, 3, 6, 2},
       {4, 8, 12, 16, 12, 13}, {1, 5, 9, 13, 9, 12}, {13, 12, 11, 10, 12, 9}, {13, 11, 9, 7, 9, 5}},
  };
  // Built once, on the first call. The row {1, 2, 3, 4, 2, 5} becomes shown 1, 2, 3 and choices 4,
  // 2, 5, of which 4 is right.
  static const SeriesTable table = [] {
    SeriesTable t{};
    for (std::size_t level = 0; level < 3; ++level)
      for (std::size_t r = 0; r < 8; ++r) {
        const int* v = rows[level][r];
        t[level][r] = {{v[0], v[1], v[2]}, {v[3], v[4], v[5]}};
      }
    return t;
  }();
  return table;
}

Seires::Seires(Game& game) : Screen(game), seriesNumbers(numberSeries()) {
  whenAdded([this] {
    // A bare game in this lambda would name the constructor's parameter, which is not captured, so
    // the member is reached through this.
    this->game.whichScreenMI = Game::SERIES;
    this->game.utils->loadImage("GeneralAssets/series/back.png", life.bind([this](std::shared_ptr<engine::Texture> t) {
      backArrived(std::move(t));
    }));
  });
}

void Seires::backArrived(std::shared_ptr<engine::Texture> texture) {
  backTexture = std::move(texture);
  // The scene is sized from a width whose picture still fits the stage's height (the banner is
  // off here); the picture itself is stretched to the stage's width.
  const double W = game.stageW;
  layoutW = layout::fittedWidth(W, game.stageH, 0.5058);
  const double G = 0.5058 * layoutW;
  back = std::make_shared<engine::Image>(backTexture);
  back->resize(W, G);
  back->setTouchable(false);
  addChild(back);
  // Fills what the picture leaves free below it: with G at 505.8 a stage 600 high leaves 94.2. The
  // max keeps the quad at least 1 high when nothing is left.
  ground = std::make_shared<engine::Quad>(W, std::max(1.0, game.stageH - G), 0x81B943);
  ground->setY(G);
  ground->setTouchable(false);
  addChild(ground);
  game.utils->loadAtlas("GeneralAssets/series/", "atlas", life.bind([this](std::shared_ptr<engine::TextureAtlas> atlas) {
    atlasArrived(std::move(atlas));
  }));
}

void Seires::atlasArrived(std::shared_ptr<engine::TextureAtlas> atlas) {
  ta = std::move(atlas);
  train = std::make_shared<SeriesTrain>(*this);
  addChild(train);
  nameBoardPiece(train->locomotive);
  for (auto& car : train->seriesCarS) nameBoardPiece(car);
  seriesAnswersOption = std::make_shared<seriesAnswersOprions>(*this);
  addChild(seriesAnswersOption);
  for (auto& option : seriesAnswersOption->optionsBack) nameBoardPiece(option);
  // Comes last because it fills both the cars and the answer buttons.
  getReadyNewTrain();
}

void Seires::setCarPicture(int car, const std::string& name, double degrees) {
  auto& pattern = *train->seriesCarS[static_cast<std::size_t>(car)]->pattern;
  // A name the atlas lacks leaves the former picture in place. The rotation is written on every
  // call, so the angle from an earlier rotation puzzle does not linger.
  if (auto t = ta->getTexture(name)) pattern.setTexture(t);
  pattern.setRotation(degrees * kDegree);
}

void Seires::setOption(int button, const std::string& picture, const std::string& name, double degrees) {
  auto& image = *seriesAnswersOption->options[static_cast<std::size_t>(button)];
  if (auto t = ta->getTexture(picture)) image.setTexture(t);
  image.setRotation(degrees * kDegree);
  // The name carries the answer, separately from the picture, so buttons with the same shape can
  // still be told apart.
  image.setName(name);
  seriesAnswersOption->optionsBack[static_cast<std::size_t>(button)]->setName(name);
}

void Seires::getReadyNewTrain() {
  if (!train) return;
  train->setX(game.stageW);
  seriesAnswersOption->setX(game.stageW);
  seriesAnswersOption->setVisible(false);
  whichTypeNow = pick(3);
  // Must be cleared before the puzzle is dealt, since shapePatternTrain may set it again.
  hideFirstOption = false;
  seriesAnswersOption->reset();
  train->showCars(SeriesTrain::kCars);
  if (whichTypeNow == 0) numberSeriesTrain();
  else if (whichTypeNow == 1) rotationSeriesTrain();
  else shapePatternTrain();
  movingNow = true;
}

void Seires::numberSeriesTrain() {
  carsShown = 4;
  train->showCars(carsShown);
  // difficulty runs from 1 to 3 and the table from 0, hence the subtraction.
  const SeriesRow& row = seriesNumbers[static_cast<std::size_t>(difficulty - 1)][static_cast<std::size_t>(pick(8))];
  for (int i = 0; i < 3; ++i) setCarPicture(i, std::to_string(row.shown[static_cast<std::size_t>(i)]));
  std::vector<int> choices(row.choices.begin(), row.choices.end());
  const auto dealt = game.utils->scrumbleArray(choices);
  for (int i = 0; i < 3; ++i) {
    const std::string text = std::to_string(dealt[static_cast<std::size_t>(i)]);
    setOption(i, text, text);
  }
  // Taken from the row and not from the shuffled copy, whose first entry can be a wrong number.
  correctAnswer = std::to_string(row.choices[0]);
}

void Seires::rotationSeriesTrain() {
  carsShown = 4;
  train->showCars(carsShown);
  // The hardest level draws a step from 45 to 144 degrees.
  rotationStep = difficulty == 1 ? 90 : difficulty == 2 ? 45 : 45 + pick(100);
  const std::string shape = "shape" + std::to_string(1 + pick(9));
  for (int i = 0; i < 3; ++i) setCarPicture(i, shape, i * rotationStep);
  const int right = pick(3);
  for (int j = 0; j < 3; ++j) {
    // The right button continues the turn by three steps. With a step of 90 the cars stand at 0,
    // 90 and 180 and the answer at 270, while a wrong button shows 45, 90 or 135 depending on its
    // place. The right one is named by its index, 0 to 2, which cannot match the 99 of the others.
    if (j == right) setOption(j, shape, std::to_string(j), 3.0 * rotationStep);
    else setOption(j, shape, "99", 45 + 0.5 * rotationStep * j);
  }
  correctAnswer = std::to_string(right);
}

void Seires::shapePatternTrain() {
  carsShown = 6;
  train->showCars(carsShown);
  const int a = 1 + pick(9);
  // Starting b and c equal to a forces at least one draw. Both are drawn again until the three
  // shapes differ, as a repeated shape would blur the pattern.
  int b = a, c = a;
  while (b == a || c == a || b == c) {
    b = 1 + pick(9);
    c = 1 + pick(9);
  }
  // cars spells the five shapes shown, right is the sixth, and other and first are wrong choices.
  // With a = 3 and b = 7, ABABA shows 3, 7, 3, 7, 3 and the right answer is 7.
  struct Variant {
    const char* cars;
    char right, other, first;  // '-' hides button 0
  };
  static const Variant level1[] = {{"ABABA", 'B', 'A', '-'}, {"AABBA", 'A', 'B', '-'}, {"AAABB", 'B', 'A', '-'}};
  static const Variant level2[] = {{"ABCAB", 'C', 'A', 'B'}, {"AABAA", 'B', 'A', 'C'}, {"ABBAB", 'B', 'A', 'C'}};
  static const Variant level3[] = {{"ABCCB", 'A', 'C', 'B'}};
  const Variant& v = difficulty == 1 ? level1[pick(3)] : difficulty == 2 ? level2[pick(3)] : level3[0];
  auto shapeOf = [&](char letter) { return letter == 'A' ? a : letter == 'B' ? b : c; };
  auto picture = [&](char letter) { return "shape" + std::to_string(shapeOf(letter)); };
  for (int i = 0; i < 5; ++i) setCarPicture(i, picture(v.cars[i]));
  // The right shape goes on button 1 or 2 and the wrong one on the other, since 3 minus 1 is 2 and
  // 3 minus 2 is 1. Button 0 is never right, so it can be hidden.
  const int rightButton = random01() < 0.5 ? 1 : 2;
  setOption(rightButton, picture(v.right), std::to_string(shapeOf(v.right)));
  setOption(3 - rightButton, picture(v.other), "99");
  if (v.first != '-') setOption(0, picture(v.first), "99");
  hideFirstOption = v.first == '-';
  correctAnswer = std::to_string(shapeOf(v.right));
}

// Also needs at least one visible button, so a column whose buttons are all hidden takes no
// answer.
bool Seires::answersOpen() const {
  if (!seriesAnswersOption || !seriesAnswersOption->visible() || movingNow || movingAfterSuccess) return false;
  for (auto& b : seriesAnswersOption->optionsBack)
    if (b->visible()) return true;
  return false;
}

void Seires::checkTheAnswer(const std::string& name) {
  if (!answersOpen()) return;
  auto& column = *seriesAnswersOption;
  if (name == correctAnswer) {
    std::shared_ptr<engine::Image> right;
    for (auto& picture : column.options) {
      if (picture->name() != name) picture->setVisible(false);
      else right = picture;
    }
    for (auto& b : column.optionsBack) b->setVisible(false);
    if (right) {
      const auto& g = train->geometry;
      auto& clock = engine::Engine::current()->clock();
      // Drops any tween still acting on the picture, so that nothing else moves it during its
      // flight to the last car.
      clock.removeTweens(right);
      clock.tween(right, 1.0, "easeOutBounce")
          ->moveTo(g.carX(carsShown - 1) + 0.6 * g.Cw, g.carTop - 0.45 * g.Cw);
    }
    game.playSound->commentGood();
    counterStartTheSuccessMoving = 0;
    ++counterToSHowAds;
    movingAfterSuccess = true;
    // The fifth success raises the level and restarts the count. A mistake takes one success and
    // one whole level, but neither falls below its minimum: at level 2 with 3 successes it leaves
    // level 1 with 2.
    if (++success > 4) {
      success = 0;
      difficulty = std::min(3, difficulty + 1);
    }
  } else {
    // The buttons stay open, so the child can try the same train again. The new level shows from
    // the next train on.
    success = std::max(0, success - 1);
    difficulty = std::max(1, difficulty - 1);
  }
}

void Seires::update() {
  if (!train) return;
  const double W = game.stageW;
  if (movingNow) {
    train->update();
    // The train covers 0.003 of the stage width per call, so rolling in from the right edge takes
    // about 333 calls.
    train->setX(train->x() - 0.003 * W);
    if (train->x() < 1) {
      movingNow = false;
      // The column takes the train's final x, which may lie slightly below 0, so the two line up
      // and later leave together.
      seriesAnswersOption->setX(train->x());
      seriesAnswersOption->comeOut(carsShown, hideFirstOption);
    }
  }
  if (movingAfterSuccess) {
    // Waits 100 calls, leaving time for the answer to land, and then moves train and answers
    // together, so the picture rides along on its car.
    if (++counterStartTheSuccessMoving > 100) {
      train->update();
      train->setX(train->x() - 0.0045 * W);
      seriesAnswersOption->setX(train->x());
      if (train->x() < -W) trainLeft();
    }
  }
}

void Seires::trainLeft() {
  movingAfterSuccess = false;
  seriesAnswersOption->setVisible(false);
  // Counts right answers since the last break. After the eighth the next train waits for
  // levelBreak, and the count is cleared first so that a new run of eight begins.
  if (counterToSHowAds < 8) {
    getReadyNewTrain();
    return;
  }
  counterToSHowAds = 0;
  levelBreak([this] { getReadyNewTrain(); }, true);
}

void Seires::destroy() {
  endLife();
  // The tweens of the buttons and pictures are removed while the column can still be reached. The
  // column is null if the screen closes before the atlas arrives.
  if (auto* engine = engine::Engine::current(); engine && seriesAnswersOption) {
    for (auto& b : seriesAnswersOption->optionsBack) engine->clock().removeTweens(b);
    for (auto& p : seriesAnswersOption->options) engine->clock().removeTweens(p);
  }
  seriesAnswersOption.reset();
  train.reset();
  ta.reset();
  backTexture.reset();
  back.reset();
  ground.reset();
  removeChildren();
  game.showAdBannr();
}
