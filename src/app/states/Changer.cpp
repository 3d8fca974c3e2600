/*
 * Runs a matching game with three windows, each stepping through its own shuffled list of the same
 * pictures. `startSet` deals the lists, the arrows and the windows themselves step them through
 * `changeTheChanger`, and a picture showing in all three is erased from every list. Touches then
 * stay closed while `update` counts down to the next mix. When one picture is left the set is
 * over, and the screen waits in `setOver` until a new set is dealt.
 */
#include "states/Changer.h"

#include "MainP/Game.h"
#include "Objects/AtlasPicture.h"
#include "Objects/Layout.h"
#include "Objects/Utils.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "managers/PlayGenericSound.h"

namespace {
// Indexed by window: each window shows its own variant of a picture, so window 1 adds "b" to the
// name.
const char* const kStripSuffix[3] = {"a", "b", "c"};
}

Changer::Changer(Game& game) : Screen(game) {
  game.whichScreenMI = Game::CHANGER;
  whenAdded([this] {
    background = std::make_shared<engine::Quad>(this->game.stageW, this->game.stageH, 0x8DC63F);
    background->setTouchable(false);
    addChild(background);
    this->game.utils->loadImage("GeneralAssets/Changer/wood.png", life.bind([this](std::shared_ptr<engine::Texture> t) {
                                  setWood(std::move(t));
                                }));
  });
}

void Changer::setWood(std::shared_ptr<engine::Texture> texture) {
  const double W = game.stageW, H = game.stageH;
  woodTexture = std::move(texture);
  // The frame ends above the advert strip; a smaller one keeps its middle.
  fitW = layout::fittedWidth(W, H - game.admobHeight - kWoodY * H, kWoodW * kWoodRatio);
  woodW = kWoodW * fitW;
  // Centres a reduced frame within the width the full one would take. When `fitW` equals the stage
  // width the second term is 0 and the frame starts at `kWoodX * W`.
  woodX = kWoodX * W + (kWoodW * W - woodW) / 2;
  woodY = kWoodY * H;
  woodH = kWoodRatio * woodW;
  wood = std::make_shared<engine::Image>(woodTexture);
  wood->resize(woodW, woodH);
  wood->setPosition(woodX, woodY);
  wood->setTouchable(false);
  addChild(wood);
  nameBoardPiece(wood);
  game.utils->loadAtlas("GeneralAssets/Changer/", "atlas1",
                        life.bind([this](std::shared_ptr<engine::TextureAtlas> atlas) { setAtlas(std::move(atlas)); }));
}

// `at` is a fraction of the wooden frame, so controls keep their place on it at any size. The
// listener keeps the window and step, not the picture, and so stays right when the button's
// texture changes.
std::shared_ptr<engine::Button> Changer::control(const std::string& picture, double w, double h, Place at, int window,
                                                 int step) {
  auto button = std::make_shared<engine::Button>(atlasPicture(*ta, picture));
  button->setWidth(w);
  button->setHeight(h);
  button->setPosition(woodX + at.x * woodW, woodY + at.y * woodH);
  button->addEventListener(engine::EventType::Triggered,
                           life.bind([this, window, step](engine::Event&) { changeTheChanger(window, step); }));
  addChild(button);
  return button;
}

void Changer::setAtlas(std::shared_ptr<engine::TextureAtlas> atlas) {
  const double W = game.stageW, H = game.stageH;
  ta = std::move(atlas);
  lion = std::make_shared<engine::Image>(atlasPicture(*ta, "lion"));
  lion->resize(0.184082031 * fitW, 0.184082031 * fitW * 1.50397878);
  lion->setPosition(0.022066406 * W, 0.43452691 * H);
  lion->setTouchable(false);
  addChild(lion);
  const double lw = 0.073571429 * woodW, rw = 0.071428571 * woodW;
  for (int i = 0; i < 3; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // Left arrows go forward through the list and right arrows go back.
    leftArrows[k] = control("left", lw, lw * 1.27184466, kLeftArrows[k], i, +1);
    rightArrows[k] = control("right", rw, rw * 1.41, kRightArrows[k], i, -1);
  }
  // Needs `ta` in place: without it `setTheImages` returns before making the windows or opening
  // touches.
  startSet();
  game.playSound->PlaySoundNow("Changer/changerInstructions");
}

void Changer::startSet() {
  // The helpers work on copies, so the full list and the chosen set stay intact whatever they do
  // to their argument.
  auto names = orginalNumbers;
  thisSetFive = game.utils->GiveMeXCellsFromTheArray(names, howManyImages);
  for (auto& list : lists) {
    auto copy = thisSetFive;
    list = game.utils->scrumbleArray(copy);
  }
  // Every window starts at its third picture, so a set needs at least three.
  counters = {2, 2, 2};
  unmix();
  setOver = false;
  setTheImages();
}

// `at` does not check its index, so the counters must be valid on entry. Moving the middle window
// one place is enough while the pictures in a list differ: 2, 2, 2 becomes 2, 3, 2, and the last
// place wraps to 0.
void Changer::unmix() {
  // A mix never starts solved.
  const auto at = [&](int w) { return lists[static_cast<std::size_t>(w)][static_cast<std::size_t>(counters[static_cast<std::size_t>(w)])]; };
  if (lists[1].size() > 1 && at(0) == at(1) && at(1) == at(2))
    counters[1] = (counters[1] + 1) % static_cast<int>(lists[1].size());
}

std::string Changer::showing(int window) const {
  const auto& list = lists[static_cast<std::size_t>(window)];
  const int at = counters[static_cast<std::size_t>(window)];
  // An index outside the list, or an empty list, gives an empty name instead of a read past the
  // end.
  if (list.empty() || at < 0 || at >= static_cast<int>(list.size())) return {};
  return list[static_cast<std::size_t>(at)];
}

void Changer::showWindow(int window, const std::string& picture) {
  auto& strip = strips[static_cast<std::size_t>(window)];
  auto texture = atlasPicture(*ta, picture + kStripSuffix[window]);
  // The button is made once; later calls only swap its texture, which keeps its listener and its
  // place among the children.
  if (strip) {
    strip->setUpState(texture);
    return;
  }
  const double w = kStripW * woodW;
  strip = control(picture + kStripSuffix[window], w, w * kStripRatio, kStrips[static_cast<std::size_t>(window)], window, +1);
}

void Changer::setTheImages() {
  if (!ta) return;
  for (int w = 0; w < 3; ++w) showWindow(w, showing(w));
  allowTouch = true;
  counterAfterSuccess = 0;
}

void Changer::changeTheChanger(int window, int step) {
  if (!allowTouch || !ta) return;
  const auto k = static_cast<std::size_t>(window);
  const int n = static_cast<int>(lists[k].size());
  if (n == 0) return;
  // The extra `+ n` keeps a backward step in range: from 0 in a list of five, (-1 % 5 + 5) % 5 =
  // 4.
  counters[k] = ((counters[k] + step) % n + n) % n;
  const std::string picture = showing(window);
  showWindow(window, picture);
  if (picture != showing((window + 1) % 3) || picture != showing((window + 2) % 3)) return;

  // The same picture may stand at a different index in each list, so each window erases at its own
  // counter. The three lists keep equal lengths and the same pictures.
  for (std::size_t w = 0; w < 3; ++w) lists[w].erase(lists[w].begin() + counters[w]);
  allowTouch = false;
  if (lists[0].size() > 1) {
    game.playSound->commentGood();
    // The old indexes may now lie past the end of the shorter lists. The windows are not redrawn
    // yet, so the matched picture stays in view for the 100 updates before `setTheImages`.
    counters = {0, 0, 0};
    unmix();
    counterAfterSuccess = 100;
    return;
  }
  // The set is over: the one picture left stays until the next set, whatever the jingle and
  // the advert take.
  setOver = true;
  // The lock and counters are set before `levelBreak`, so they cannot overwrite what its callback
  // sets up.
  counters = {0, 0, 0};
  counterAfterSuccess = 10000;
  levelBreak([this] { comeBackFromInter(); }, true);
}

void Changer::update() {
  if (allowTouch) return;
  if (counterAfterSuccess > 0) --counterAfterSuccess;
  if (setOver) {
    // 100 frames after the last match, and again when the lock runs out, the windows show the
    // one picture left; touches stay closed until the next set.
    if (counterAfterSuccess == 9900 || counterAfterSuccess == 0)
      for (int w = 0; w < 3; ++w) showWindow(w, showing(w));
    return;
  }
  // Opens touches again once the pause has run out; before the atlas arrives the call returns at
  // once.
  if (counterAfterSuccess <= 0) setTheImages();
}

void Changer::destroy() {
  // Comes first, so that a load or press bound through `life` is cut off before the pictures and
  // the atlas go.
  endLife();
  removeChildren();
  background.reset();
  wood.reset();
  lion.reset();
  woodTexture.reset();
  for (auto* set : {&strips, &leftArrows, &rightArrows})
    for (auto& b : *set) b.reset();
  ta.reset();
}
