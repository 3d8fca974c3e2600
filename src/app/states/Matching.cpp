/*
 * Fills in the parts of DragToPartner that differ for a game of joining two picture halves: layout
 * sizes, the match test, picture frames and background colour. Entering loads one random frame
 * picture, then reads the finished sets and starts the first set. Half pictures on the board and
 * on the stack share one size, so a matched piece fits beside its partner without scaling.
 */
#include "states/Matching.h"

#include <cmath>

#include "MainP/Game.h"
#include "Objects/Utils.h"
#include "engine/Filters.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Texture.h"

const std::array<std::uint32_t, 9> Matching::colorOptions = {0x72CAEE, 0x5BB09D, 0xE8C4DE, 0xD774AB, 0xF9E755,
                                                             0xED6347, 0x34ADC8, 0x38CDB0, 0xB76082};

const std::vector<int>& Matching::puzzleNumbersPossibleForThisGame() {
  static const std::vector<int> numbers = {50, 68, 69, 67, 64, 65, 66, 57, 58, 59, 60, 61, 62, 63,
                                           56, 54, 55, 52, 53, 49, 51, 2,  3,  4,  5,  6,  7,  8,
                                           9,  10, 11, 12, 13, 14, 15, 16, 17, 22, 25, 26};
  return numbers;
}

Matching::Matching(Game& game)
    : DragToPartner(game, Values{41, "GeneralAssets/Matching/halfImages/", "Ematch", puzzleNumbersPossibleForThisGame(),
                                 0.2, 0.79, "saveGameMatching", "donePuzzles", 37, "MatchGame",
                                 "finisehdAllEasyPuzzles", "MatchGameGotOutFromGameEASYModePuzzleNumber",
                                 "MatchStartWithAtlasNumberHowManyLevels"}) {}

// Accepts a point about one piece width from the target or nearly on top of it, at almost the same
// height and on the side draggingLeft selects. With d = 100 and h = 200, an offset of 100 across
// and 5 down gives 100.1, inside 93 to 107, and 5 is under 14, so it matches when the side is
// right.
bool Matching::matchTest(double px, double py, double tx, double ty, double d, double h, bool draggingLeft) {
  const double distance = std::hypot(px - tx, py - ty);
  const bool near = (distance > 0.93 * d && distance < 1.07 * d) || distance < 0.22 * d;
  const bool level = std::abs(py - ty) < 0.07 * h;
  const bool farSide = draggingLeft ? px < tx : px > tx;
  return near && level && farSide;
}

void Matching::recolour() {
  // The remainder keeps the index in the table even if the random value reached 1: 9 becomes 0.
  backgroundLayer->setColor(colorOptions[static_cast<std::size_t>(std::floor(random01() * 9)) % 9]);
}

void Matching::enter() {
  backgroundLayer = std::make_shared<engine::Quad>(game.stageW, game.stageH);
  addChild(backgroundLayer);
  recolour();
  // Picks 1, 2 or 3; a random value of 0.5 gives 2.
  frameNumber = static_cast<int>(std::floor(random01() * 3)) + 1;
  game.utils->loadImage("GeneralAssets/Matching/frames/" + std::to_string(frameNumber) + ".png",
                        life.bind([this](std::shared_ptr<engine::Texture> texture) {
                          // The set is loaded only after the frame has arrived, because
                          // placeTarget makes an image from this texture for each cell.
                          frameTexture = std::move(texture);
                          doneSets = game.rt->readObjectArray(values().doneKey);
                          loadSet();
                        }));
}

double Matching::cellRatio() const {
  const auto& half = *currentAtlasTexures.front().second;
  // Two halves lie side by side in a cell, so the width counts twice: halves of 100 by 200 give 1.
  // Needs at least one loaded texture.
  return half.height() / (2 * half.width());
}

void Matching::placeTarget(engine::Image& piece, const std::array<double, 4>& cell) {
  // The half fills the left of the cell and leaves a 2% margin. In a cell of 200 by 100 it is 96
  // by 96 at offset 4, 2, and its partner fits from 100 to 196.
  piece.resize(0.48 * cell[2], 0.96 * cell[3]);
  piece.setPosition(cell[0] + 0.02 * cell[2], cell[1] + 0.02 * cell[3]);
  auto frame = std::make_shared<engine::Image>(frameTexture);
  frame->setTouchable(false);
  frame->resize(cell[2], cell[3]);
  frame->setPosition(cell[0], cell[1]);
  addChild(frame);
  backFrames.push_back(frame);
}

void Matching::placeOnStack(engine::Image& piece, const std::array<double, 4>& firstCell, bool bottom) {
  const double w = 0.48 * firstCell[2], h = 0.96 * firstCell[3];
  piece.resize(w, h);
  // Centred in the left fifth of the stage. The shadow below goes only to the bottom card, so
  // shadows don't pile up through the stack.
  piece.setPosition((0.2 * game.stageW - w) / 2, (game.stageH - h) / 2);
  if (bottom) piece.setFilter(std::make_shared<engine::DropShadowFilter>(8, 0.6, 0x000000, 0.5));
}

void Matching::afterLayOut() { recolour(); }

bool Matching::matches(double px, double py, const engine::Image& piece, const engine::Image& partner,
                       bool draggingLeft) const {
  return matchTest(px, py, partner.x() + partner.width() / 2, partner.y() + partner.height() / 2, piece.width(),
                   piece.height(), draggingLeft);
}

void Matching::placeMatched(engine::Image& piece, const engine::Image& partner) {
  // Placed just above the background and so beneath the frames, whose borders stay visible over
  // the joined picture.
  addChildAt(piece.shared_from_this(), getChildIndex(backgroundLayer.get()) + 1);
  piece.setPosition(partner.x() + partner.width(), partner.y());
}

void Matching::beforeNextSet() {
  // Frames belong to one set and are taken off the stage before the list forgets them; releaseOwn
  // uses the same path before dropping the texture.
  for (auto& frame : backFrames) frame->removeFromParent();
  backFrames.clear();
}

void Matching::releaseOwn() {
  beforeNextSet();
  frameTexture.reset();
}
