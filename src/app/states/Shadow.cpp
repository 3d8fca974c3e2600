/*
 * Supplies the layout, the match rule and the colours of the shadow game to the DragToPartner
 * base. One picture of the stack shows at a time: placeOnStack hides each, and showTop reveals the
 * top one after the layout and after each match. Shadows and pictures are fitted to the same share
 * of a cell, and a matched picture takes its shadow's position.
 */
#include "states/Shadow.h"

#include <cmath>

#include "MainP/Game.h"
#include "Objects/Utils.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Texture.h"

const std::array<std::uint32_t, 9> Shadow::colorOptions = {0xD6A2AB, 0x9D5C30, 0xF4EFE2, 0xAFA9A3, 0x309A75,
                                                           0xF9EE00, 0xBE2927, 0xBCABDC, 0xBE7DE5};

const std::vector<int>& Shadow::shadowPossibleForThisGame() {
  static const std::vector<int> numbers = [] {
    std::vector<int> n;
    for (int i = 1; i <= 54; ++i) n.push_back(i);
    return n;
  }();
  return numbers;
}

Shadow::Shadow(Game& game)
    : DragToPartner(game, Values{42, "GeneralAssets/shadow/", "shadow", shadowPossibleForThisGame(), 0.25, 0.73,
                                 "saveGameShadows", "doneShadows", 51, "ShadowGame", "finisehdAllShadows",
                                 "ShadowGameGotOutFromGame", "shadowStartWithAtlasNumberHowManyLevels"}) {}

bool Shadow::matchTest(double pieceX, double pieceY, double partnerX, double partnerY, double stageW) {
  return std::hypot(pieceX - partnerX, pieceY - partnerY) < 0.03 * stageW;
}

void Shadow::enter() {
  const double W = game.stageW, H = game.stageH;
  backgroundLayer = std::make_shared<engine::Quad>(W, H, 0xFFFFFF);
  addChild(backgroundLayer);
  attachTouch();
  colorLayer = std::make_shared<engine::Quad>(W, H);
  colorLayer->setTouchable(false);
  // The field starts right of the stack column, which is 0.2 stageW wide, and being a full stage
  // wide it runs past the right edge.
  colorLayer->setX(0.248 * W);
  addChild(colorLayer);
  // Gives the first set its colour; the layer has to exist by now.
  beforeNextSet();
  doneSets = game.rt->readObjectArray(values().doneKey);
  loadSet();
}

// The mean height-to-width ratio, each texture counting equally: 1.0 and 1.5 give 1.25. At least
// one texture must be loaded, as the sum is divided by their number.
double Shadow::cellRatio() const {
  double sum = 0;
  for (const auto& [name, texture] : currentAtlasTexures) sum += texture->height() / texture->width();
  return sum / static_cast<double>(currentAtlasTexures.size());
}

// A cell holds x, y, width and height. The picture keeps its own proportions inside it.
void Shadow::placeTarget(engine::Image& piece, const std::array<double, 4>& cell) {
  const auto& t = *piece.texture();
  const auto size = game.utils->calcProportion(cell[2], cell[3], t.width() / t.height());
  piece.resize(size[0], size[1]);
  piece.setPosition(cell[0] + 0.02 * cell[2], cell[1] + 0.02 * cell[3]);
}

void Shadow::placeOnStack(engine::Image& piece, const std::array<double, 4>& firstCell, bool) {
  const auto& t = *piece.texture();
  const auto size = game.utils->calcProportion(0.96 * firstCell[2], 0.96 * firstCell[3], t.width() / t.height());
  piece.resize(size[0], size[1]);
  // Centres the picture in the left 0.2 of the stage: at stageW 1000 a picture 120 wide gets x =
  // 40.
  piece.setPosition((0.2 * game.stageW - size[0]) / 2, (game.stageH - size[1]) / 2);
  piece.setVisible(false);
}

void Shadow::showTop() {
  if (top() >= 0) cards[static_cast<std::size_t>(top())]->setVisible(true);
}

bool Shadow::matches(double px, double py, const engine::Image& piece, const engine::Image& partner, bool) const {
  // px and py are the piece's centre, while the partner's position is its corner, so half the size
  // is taken off first.
  return matchTest(px - piece.width() / 2, py - piece.height() / 2, partner.x(), partner.y(), game.stageW);
}

void Shadow::placeMatched(engine::Image& piece, const engine::Image& partner) {
  piece.setPosition(partner.x(), partner.y());
}

void Shadow::beforeNextSet() {
  // The remainder keeps the index within the nine colours even for a draw of 1.
  if (colorLayer) colorLayer->setColor(colorOptions[static_cast<std::size_t>(std::floor(random01() * 9)) % 9]);
}

void Shadow::releaseOwn() {
  if (colorLayer) colorLayer->removeFromParent();
  colorLayer.reset();
}
