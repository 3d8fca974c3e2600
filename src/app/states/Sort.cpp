/*
 * Runs a sorting game: four corner boxes each show a sample candy, and the child drags loose
 * candies from the centre box into the box of their kind. Everything is sized from `P`, the side
 * of a box, which rests on a width settled once. A candy counts as soon as its centre enters the
 * right zone; `takeCandy` then starts a spin that `update` plays out. After the last candy the
 * spin covers them all, and its end raises the difficulty, clears the stage and deals again after
 * the break.
 */
#include "states/Sort.h"

#include <algorithm>
#include <cmath>

#include "MainP/Game.h"
#include "Objects/AtlasPicture.h"
#include "Objects/Layout.h"
#include "Objects/Utils.h"
#include "engine/Image.h"
#include "engine/TextureAtlas.h"
#include "engine/Touch.h"
#include "managers/PlayGenericSound.h"
#include "platform/Random.h"

namespace {
double random01() { return platform::Random::shared().next(); }
char randomDigit() { return Sort::numbers[static_cast<int>(random01() * 6)]; }
// Draws again until the digit differs from `n`.
char otherDigit(char n) {
  char m = n;
  while (m == n) m = randomDigit();
  return m;
}
constexpr double kDegree = 3.14159265358979323846 / 180;
}  // namespace

Sort::Sort(Game& game) : Screen(game) {
  whenAdded([this] {
    this->game.whichScreenMI = Game::SORT;
    this->game.utils->loadAtlas("GeneralAssets/sort/", "atlas", life.bind([this](std::shared_ptr<engine::TextureAtlas> a) {
      atlasArrived(std::move(a));
    }));
  });
}

// Taken once, as the boxes are laid out: the lower boxes end above the advert strip, and
// narrower boxes keep to the middle.
double Sort::fitW() const {
  // The two rows of boxes are 2.1 P high and P is 0.22 of the width, hence the ratio. A width of
  // 1000 gives P = 220 and boxes that end 462 below Y. `Y` must not depend on this width, or the
  // two would call each other without end.
  if (layoutW_ <= 0) layoutW_ = layout::fittedWidth(game.stageW, game.stageH - game.admobHeight - Y(), 2.1 * 0.22);
  return layoutW_;
}
double Sort::P() const { return 0.22 * fitW(); }
double Sort::X() const { return 0.07 * fitW() + (game.stageW - fitW()) / 2; }
double Sort::Y() const { return 0.01 * game.stageH; }

// Boxes 0 and 1 are top left and bottom right, 2 and 3 top right and bottom left. `inZone` uses
// the same numbering, so the two must change together.
std::array<double, 2> Sort::boxCorner(int box) const {
  const double p = P(), x = X(), y = Y();
  switch (box) {
    case 0: return {x, y};
    case 1: return {x + 2.88 * p, y + 1.1 * p};
    case 2: return {x + 2.88 * p, y};
    default: return {x, y + 1.1 * p};
  }
}

std::array<double, 2> Sort::centreCorner() const {
  const double side = 1.3 * P();
  return {(game.stageW - side) / 2, (game.stageH - side) / 2};
}

// Tests the candy's centre, since its pivot is there. Zones are not the exact boxes: with P = 220
// and X = 70, box 2 is drawn from about x = 704, but its zone runs from 664 to 862, so a candy
// from the centre is taken a little early.
bool Sort::inZone(int box, double x, double y) const {
  const double p = P(), X0 = X(), Y0 = Y();
  switch (box) {
    case 0: return game.utils->inRange(x, y, X0, X0 + 0.9 * p, Y0, Y0 + 0.9 * p);
    case 1: return game.utils->inRange(x, y, X0 + 2.7 * p, X0 + 3.6 * p, Y0 + 1.1 * p, Y0 + 2.2 * p);
    case 2: return game.utils->inRange(x, y, X0 + 2.7 * p, X0 + 3.6 * p, Y0, Y0 + 0.9 * p);
    default: return game.utils->inRange(x, y, X0, X0 + 0.9 * p, Y0 + 1.2 * p, Y0 + 2.2 * p);
  }
}

void Sort::atlasArrived(std::shared_ptr<engine::TextureAtlas> atlas) {
  ta = std::move(atlas);
  auto boxTexture = atlasPicture(ta.get(), "placHoldr", "sort");
  auto startTexture = atlasPicture(ta.get(), "placHoldrStart", "sort");
  for (int i = 0; i < 4; ++i) {
    auto box = std::make_shared<engine::Image>(boxTexture);
    box->resize(P(), P());
    const auto corner = boxCorner(i);
    box->setPosition(corner[0], corner[1]);
    box->setTouchable(false);
    addChild(box);
    nameBoardPiece(box);
    boxes[static_cast<std::size_t>(i)] = box;
  }
  centreBox = std::make_shared<engine::Image>(startTexture);
  centreBox->resize(1.3 * P(), 1.3 * P());
  const auto c = centreCorner();
  centreBox->setPosition(c[0], c[1]);
  centreBox->setTouchable(false);
  addChild(centreBox);
  nameBoardPiece(centreBox);
  setCandiesToSort();
  game.playSound->PlaySoundNow("sort");
}

std::array<std::string, 4> Sort::drawKinds(int difficulty) {
  std::array<std::string, 4> kinds;
  if (difficulty <= 0) {
    // The easiest level uses one letter and strikes two of the six digits, so the four kinds
    // differ by digit alone.
    const char letter = options[static_cast<int>(random01() * 4)];
    std::vector<char> digits(numbers, numbers + 6);
    for (int struck = 0; struck < 2; ++struck)
      digits.erase(digits.begin() + static_cast<std::ptrdiff_t>(random01() * static_cast<double>(digits.size())));
    for (std::size_t i = 0; i < 4; ++i) kinds[i] = std::string(1, letter) + digits[i];
    return kinds;
  }
  const char n = randomDigit();
  for (std::size_t i = 0; i < 4; ++i) {
    // Kinds from `sameUpTo` on take a digit M drawn afresh for each, never N.
    const std::size_t sameUpTo = difficulty == 1 ? 2 : difficulty == 2 ? 3 : 4;
    kinds[i] = std::string(1, options[i]) + (i < sameUpTo ? n : otherDigit(n));
  }
  return kinds;
}

std::shared_ptr<engine::Image> Sort::makeCandy(const std::string& kind) const {
  auto texture = atlasPicture(ta.get(), kind, "sort");
  auto image = std::make_shared<engine::Image>(texture);
  const double h = 0.45 * P();
  const double w = texture->height() > 0 ? h * texture->width() / texture->height() : h;
  image->resize(w, h);
  // The pivot in the middle makes the position the candy's centre and lets it spin in place. Other
  // methods also read the size back as twice the pivot.
  image->setPivotX(w / 2);
  image->setPivotY(h / 2);
  return image;
}

void Sort::dropIntoBox(engine::Image& image, int box) const {
  const auto corner = boxCorner(box);
  const double p = P(), w = image.pivotX() * 2, h = image.pivotY() * 2;
  // Keeps a margin of 0.1 P inside the box. With P = 220 and a candy 99 wide, the centre lands
  // 71.5 to 148.5 from the box's left edge. A candy too big for the space gets no random shift.
  image.setPosition(corner[0] + 0.1 * p + w / 2 + random01() * std::max(0.0, 0.8 * p - w),
                    corner[1] + 0.1 * p + h / 2 + random01() * std::max(0.0, 0.8 * p - h));
}

void Sort::setCandiesToSort() {
  // Candies still on the stage mean a level is under way, so a second call deals nothing.
  if (!ta || !candiesTosort.empty()) return;
  numbersNow = drawKinds(difficulty);
  for (int i = 0; i < 4; ++i) {
    auto sample = makeCandy(numbersNow[static_cast<std::size_t>(i)]);
    sample->setTouchable(false);
    dropIntoBox(*sample, i);
    addChild(sample);
    candy[static_cast<std::size_t>(i)] = sample;
  }
  // The boxes go over their samples, which then show behind the box picture; the loose candies are
  // added later and so lie above the boxes.
  for (auto& box : boxes) raiseToTop(box.get());

  const auto c = centreCorner();
  const double side = 1.3 * P();
  for (int n = 0; n < HowManyToSort; ++n) {
    Candy piece;
    // The limit keeps the index within the four kinds even if the draw were to reach 1.
    piece.kind = std::min(3, static_cast<int>(random01() * 4));
    piece.image = makeCandy(numbersNow[static_cast<std::size_t>(piece.kind)]);
    const double w = piece.image->pivotX() * 2, h = piece.image->pivotY() * 2;
    piece.image->setPosition(c[0] + w / 2 + random01() * std::max(0.0, side - w),
                             c[1] + h / 2 + random01() * std::max(0.0, side - h));
    // The listener keeps an index, not a reference, because the vector may move its elements as it
    // grows.
    const std::size_t index = candiesTosort.size();
    piece.image->addEventListener(engine::EventType::Touch,
                                  life.bind([this, index](engine::Event& e) { touched(index, e); }));
    addChild(piece.image);
    candiesTosort.push_back(std::move(piece));
  }
  raiseToTop(centreBox.get());
}

void Sort::touched(std::size_t index, engine::Event& e) {
  if (index >= candiesTosort.size()) return;
  Candy& piece = candiesTosort[index];
  const engine::Touch* touch = static_cast<engine::TouchEvent&>(e).getTouch(piece.image.get());
  if (!touch) return;
  // The end of a touch is handled before the `taken` test, so that a candy taken in mid-drag still
  // clears `dragging`.
  if (touch->phase == engine::TouchPhase::Ended) {
    dragging = false;
    return;
  }
  if (piece.taken) return;
  if (touch->phase == engine::TouchPhase::Began) {
    dragging = true;
    raiseToTop(piece.image.get());
  }
  if (!dragging) return;
  const auto at = touch->getLocation(this);
  const double W = game.stageW, H = game.stageH;
  // Outside the band the candy keeps that coordinate, so it never hides under the edges.
  if (at.x > 0.1 * W && at.x < 0.9 * W) piece.image->setX(at.x);
  if (at.y > 0.1 * H && at.y < 0.8 * H) piece.image->setY(at.y);
  // The candy is taken during the drag, without waiting for the finger to lift. Over a wrong box
  // nothing happens.
  if (inZone(piece.kind, piece.image->x(), piece.image->y())) takeCandy(static_cast<int>(index));
}

void Sort::takeCandy(int index) {
  Candy& piece = candiesTosort[static_cast<std::size_t>(index)];
  if (piece.taken) return;
  piece.taken = true;
  piece.image->setTouchable(false);
  dropIntoBox(*piece.image, piece.kind);
  raiseToTop(boxes[static_cast<std::size_t>(piece.kind)].get());
  whichToRotate = piece.kind;
  // A candy taken during an earlier spin restarts the count, and the spin passes to the new kind.
  rotationCount = 0;
  rotateNow = true;
  ++success;
  game.playSound->commentGood();
  if (success >= HowManyToSort) {
    rotateAll = true;
    rotationCount = 0;
  }
}

void Sort::update() {
  if (!rotateNow) return;
  if (rotationCount < MaxRotation) {
    for (std::size_t i = 0; i < candiesTosort.size(); ++i) {
      Candy& piece = candiesTosort[i];
      if (!rotateAll && !(piece.taken && piece.kind == whichToRotate)) continue;
      // Neighbours in the list turn opposite ways, 6 degrees a frame.
      piece.image->setRotation(piece.image->rotation() + (i % 2 == 0 ? 6 : -6) * kDegree);
    }
    if (auto& sample = candy[static_cast<std::size_t>(whichToRotate)]) sample->setRotation(sample->rotation() + 6 * kDegree);
    ++rotationCount;
  }
  // Tested after the step, so the spin ends in the same frame as its last turn.
  if (rotationCount >= MaxRotation) {
    rotateNow = false;
    if (rotateAll) endLevel();
  }
}

void Sort::clearCandies() {
  for (auto& sample : candy)
    if (sample) sample->removeFromParent();
  candy = {};
  for (auto& piece : candiesTosort) piece.image->removeFromParent();
  candiesTosort.clear();
}

void Sort::endLevel() {
  rotateAll = false;
  success = 0;
  difficulty = std::min(3, difficulty + 1);
  // Emptying the list is what allows `setCandiesToSort` to deal again after the break.
  clearCandies();
  levelBreak([this] { setCandiesToSort(); }, true);
}

void Sort::destroy() {
  endLife();
  clearCandies();
  boxes = {};
  centreBox.reset();
  ta.reset();
  removeChildren();
}
