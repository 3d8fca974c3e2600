/*
 * Deals the cards of a picture story into framed slots and lets the child swap them into order.
 * startTheShow sizes the row, then loadCard and imageLoaded take turns, one card at a time, until
 * mixPeaces shuffles the cards and opens the board. dragTo swaps slot labels as a card passes
 * others, checkOrder compares those labels with the card numbers, and finishOneStep moves on to
 * the next story. Cards and frames are made once and reused, and allowTouch guards the check
 * button while no board is ready.
 */
#include "states/LogicStory.h"

#include <algorithm>

#include "MainP/Game.h"
#include "Objects/Layout.h"
#include "Objects/Utils.h"
#include "Objects/logicStory/OneImageStory.h"
#include "Runtime.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Texture.h"
#include "managers/PlayGenericSound.h"

namespace {
const char* const kFolder = "GeneralAssets/orderTheStory/";
// In units of the card's side: the frame is larger by the inset on both sides, 1 + 2 * 0.065957 =
// 1.1319, so the card sits centred in it.
constexpr double kFrameInset = 0.065957, kFrameSide = 1.1319;
}  // namespace

LogicStory::LogicStory(Game& game) : Screen(game) {
  game.whichScreenMI = Game::LOGICSTORY;
  whenAdded([this] { setUp(); });
}

void LogicStory::setUp() {
  story = 1;
  game.playSound->PlaySoundNow("logicStory");
  frameLoader_.load(game.runtime(), std::string(kFolder) + "storyFrame.png",
                    life.bind([this](std::shared_ptr<engine::Texture> t) { frameArrived(std::move(t)); }));
  checkLoader_.load(game.runtime(), std::string(kFolder) + "checkOrder.png",
                    life.bind([this](std::shared_ptr<engine::Texture> t) {
                      checkTexture = std::move(t);
                      check = std::make_shared<engine::Button>(checkTexture);
                      check->setWidth(0.3 * game.stageH);
                      check->setHeight(0.15 * game.stageH);
                      check->setPosition((game.stageW - check->width()) / 2, 0.7 * game.stageH);
                      check->addEventListener(engine::EventType::Triggered,
                                              life.bind([this](engine::Event&) { checkOrder(); }));
                      addChild(check);
                      nameBoardPiece(check);
                    }));
}

void LogicStory::frameArrived(std::shared_ptr<engine::Texture> t) {
  texture = std::move(t);
  // Five is the largest count in arraySizes, so these serve all stories. Frames go in at the
  // bottom of the child list, to stay behind the cards.
  for (int i = 0; i < 5; ++i) {
    auto frame = std::make_shared<engine::Image>(texture);
    frame->setTouchable(false);
    frame->setVisible(false);
    addChildAt(frame, 0);
    frames.push_back(frame);
    auto card = std::make_shared<OneImageStory>(*this);
    card->setVisible(false);
    peaces.push_back(card);
    nameBoardPiece(frame);
    nameBoardPiece(card);
  }
  startTheShow();
}

// Slots count from 1 and a gap precedes each: with rowLeft 0, theGap 30 and partWidth 212, slot 1
// is at 30 and slot 2 at 272.
double LogicStory::slotX(int k) const { return rowLeft + k * theGap + (k - 1) * partWidth; }

double LogicStory::cardY() const {
  // The check button begins at 0.7 H, and the card must end above it. With H = 1000, a side of 300
  // is centred at y = 300; a side of 600 would end at 750, so it moves up to y = 90; a side of 620
  // would still end at 704, so it is set to leave room for the frame's border above the button.
  const double H = game.stageH, side = partWidth, top = 0.7 * H;
  double y = (0.9 * H - side) / 2;
  if (y + side > top) y = 0.3 * (0.9 * H - side);
  if (y + side > top) y = top - side - kFrameInset * side;
  return y;
}

void LogicStory::startTheShow() {
  // The last entry of arraySizes is never dealt: on reaching 14, story wraps to 1.
  if (story == static_cast<int>(arraySizes.size())) {
    story = 1;
    game.GAEvent("logicStory", "Finish");
  }
  howManyP = arraySizes[static_cast<std::size_t>(story - 1)];
  // The row of frames fits between the home button and the check button; a narrower row stands
  // in the middle.
  const double homeBottom = game.home ? game.home->y() + game.home->height() : 0;
  // The last argument is the frame's height per unit of row width: with three cards, 1.1319 * 0.85
  // / 3 is about 0.32.
  const double W = layout::fittedWidth(game.stageW, 0.7 * game.stageH - homeBottom, kFrameSide * 0.85 / howManyP);
  rowLeft = (game.stageW - W) / 2;
  partWidth = static_cast<int>(0.85 * W / howManyP);
  theGap = static_cast<int>(0.15 * W / (howManyP + 1));
  counter = 1;
  loadCard();
}

void LogicStory::loadCard() {
  auto& card = *peaces[static_cast<std::size_t>(counter - 1)];
  card.startTheShow(counter, std::string(kFolder) + std::to_string(story) + ".00" + std::to_string(counter));
}

void LogicStory::imageLoaded(OneImageStory& card) {
  const double side = partWidth, y = cardY();
  card.img->resize(side, side);
  card.setPosition(slotX(counter), y);
  // Hidden until mixPeaces, so the right order is not given away while the cards load.
  card.setVisible(false);
  if (!card.parent()) addChild(peaces[static_cast<std::size_t>(counter - 1)]);
  auto& frame = *frames[static_cast<std::size_t>(counter - 1)];
  frame.resize(kFrameSide * side, kFrameSide * side);
  frame.setPosition(slotX(counter) - kFrameInset * side, y - kFrameInset * side);
  frame.setVisible(true);
  if (++counter <= howManyP) loadCard();
  else mixPeaces();
}

void LogicStory::mixPeaces() {
  std::vector<int> order;
  bool fixedPoint = true;
  // Shuffles again until no card lies in its own slot; for three cards only 2, 3, 1 and 3, 1, 2
  // pass. A story needs at least two cards, or this loop would never end.
  while (fixedPoint) {
    std::vector<int> labels;
    for (int k = 1; k <= howManyP; ++k) labels.push_back(k);
    order = game.utils->scrumbleArray(labels);
    fixedPoint = false;
    for (int k = 0; k < howManyP; ++k) fixedPoint = fixedPoint || order[static_cast<std::size_t>(k)] == k + 1;
  }
  for (int k = 0; k < howManyP; ++k) {
    auto& card = *peaces[static_cast<std::size_t>(k)];
    card.setSlotLabel(order[static_cast<std::size_t>(k)]);
    card.setX(slotX(card.slotLabel()));
    card.setVisible(true);
    frames[static_cast<std::size_t>(k)]->setVisible(true);
  }
  allowTouch = true;
}

void LogicStory::dragTo(OneImageStory& card, double dx, double& homeX) {
  raiseToTop(&card);
  const double side = partWidth, right = game.stageW - side;
  const bool free = card.x() > 0 && card.x() < right;
  // A card at or past an edge moves only back inwards.
  if (free || (card.x() <= 0 && dx > 0) || (card.x() >= right && dx < 0)) card.setX(card.x() + dx);
  for (int k = 0; k < howManyP; ++k) {
    auto& other = *peaces[static_cast<std::size_t>(k)];
    if (&other == &card) continue;
    // Read afresh for each card, since an earlier swap in this same move may have changed the
    // label. Swapping keeps the labels a permutation of 1 to howManyP.
    const int mine = card.slotLabel(), theirs = other.slotLabel();
    // The swap comes half a card before the other's left edge: with a side of 200 and a neighbour
    // at 260, once x exceeds 160.
    const bool passedRight = theirs > mine && card.x() > other.x() - side / 2;
    const bool passedLeft = theirs < mine && card.x() < other.x() + side / 2;
    if (!passedRight && !passedLeft) continue;
    card.setSlotLabel(theirs);
    other.setSlotLabel(mine);
    homeX = slotX(theirs);
    // To the slot of its new label: a swipe past two cards in one move must not stack two
    // cards in one slot, as a fixed one-slot step would.
    other.setX(slotX(mine));
  }
}

bool LogicStory::inOrder() const {
  for (int k = 0; k < howManyP; ++k) {
    const auto& card = *peaces[static_cast<std::size_t>(k)];
    if (card.slotLabel() != card.number()) return false;
  }
  // Before the first story is dealt there are no cards to compare, and that must not count as
  // solved.
  return howManyP > 0;
}

void LogicStory::checkOrder() {
  if (!allowTouch) return;
  if (inOrder()) {
    // Closed at once, so a second press during the 1.5 second wait cannot advance the story twice.
    allowTouch = false;
    game.playSound->commentGood();
    after(1500, [this] { finishOneStep(); });
  } else {
    game.playSound->PlaySoundNow("Tryagain");
  }
}

void LogicStory::finishOneStep() {
  // Hides all five, as the next story may use fewer: story 6 has five cards and story 7 four.
  for (auto& card : peaces) card->setVisible(false);
  for (auto& frame : frames) frame->setVisible(false);
  ++story;
  // story is already the next one here, so the breaks follow stories 4, 8 and 11.
  if (story == 5 || story == 9 || story == 12) {
    game.GAEvent("logicStory", std::to_string(story));
    game.playSound->ResetSound();
    levelBreak(
        [this] {
          game.playSound->ResetSound();
          startTheShow();
        },
        false);
  } else {
    startTheShow();
  }
}

void LogicStory::destroy() {
  endLife();
  frameLoader_.cancel();
  checkLoader_.cancel();
  for (auto& card : peaces) card->release();
  peaces.clear();
  frames.clear();
  texture.reset();
  checkTexture.reset();
  check.reset();
  removeChildren();
}
