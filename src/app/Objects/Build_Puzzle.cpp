/*
 * Loads a cut-up picture and flies its pieces home one by one as answers come in. Puzzle::init
 * fetches the atlas and then calls back startPuzzle, which builds the pieces, or afterCollapse,
 * which re-dresses the existing ones. puzzleImages, setImages, the two place lists and sent share
 * one index per piece and must stay in step. Calls to movePartToItsPlace made before the pieces
 * exist are counted in owed and paid by startPuzzle.
 */
#include "Objects/Build_Puzzle.h"

#include <algorithm>
#include <cmath>

#include "MainP/Game.h"
#include "Runtime.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "engine/Tween.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "states/Play.h"

std::shared_ptr<engine::TextureAtlas> Puzzle::ta_Puzzle;
double Puzzle::puzzleNumber = 0;
std::string Puzzle::st;
OwnAtlasLoader Puzzle::loader_;

// The atlas, number and step are static, so they belong to whichever puzzle asked last. The raw
// pointer to bp is used only after the life watch shows that it still exists.
void Puzzle::init(double number, Build_Puzzle& bp, const std::string& step) {
  puzzleNumber = number;
  st = step;
  std::weak_ptr<char> alive = bp.lifeWatch();
  Build_Puzzle* puzzle = &bp;
  const std::string base = "GeneralAssets/Puzzles/Puzzle" + std::to_string(static_cast<long long>(number));
  loader_.load(bp.play.game.runtime(), base, [alive, puzzle, step](std::shared_ptr<engine::TextureAtlas> atlas) {
    if (alive.expired()) return;  // the puzzle that asked is gone: keep nothing of it
    ta_Puzzle = std::move(atlas);
    if (step == "startPuzzle") puzzle->startPuzzle();
    else puzzle->afterCollapse();
  });
}

Build_Puzzle::Build_Puzzle(Play& play, int widt, int heigh, double puzzleNumber)
    : wid(widt), hei(heigh), play(play) {
  setTouchable(false);
  Puzzle::init(puzzleNumber, *this, "startPuzzle");
}

Build_Puzzle::~Build_Puzzle() { release(); }

// Runs once, whether the quiz or the destructor calls first. Ending the life token expires the
// watch held by a pending load; the tweens are then removed piece by piece.
void Build_Puzzle::release() {
  if (!life_.alive()) return;
  life_.end();
  if (auto* engine = engine::Engine::current())
    for (auto& piece : puzzleImages) engine->clock().removeTweens(piece.get());
}

int Build_Puzzle::piecesSent() const {
  int n = 0;
  for (bool s : sent) n += s ? 1 : 0;
  return n;
}

void Build_Puzzle::waitAbove(engine::Image& piece) {
  piece.setX(std::round(platform::Random::shared().next() * 4 * PartWidth));
  // Two heights up puts the whole piece above the area's top edge, with one height to spare.
  piece.setY(-2 * piece.height());
  piece.setAlpha(0);
}

void Build_Puzzle::startPuzzle() {
  if (!Puzzle::ta_Puzzle) return;
  // Whole-number division: a width of 1023 gives pieces of 255. Places are multiples of that size,
  // so the pieces still meet and the remainder stays free at the right and bottom edges.
  PartWidth = wid / 4;
  partHeight = hei / 4;
  puzzleImages.clear();
  setImages.clear();
  rightImagesPlaceX.clear();
  rightImagesPlaceY.clear();
  removeChildren();
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      // Names run row by row from 1, so row 2, column 3 is "12".
      const std::string name = std::to_string(row * 4 + col + 1);
      auto texture = Puzzle::ta_Puzzle->getTexture(name);
      if (!texture) {
        platform::logLine("puzzle: picture " + name + " is missing from puzzle " +
                          std::to_string(static_cast<long long>(Puzzle::puzzleNumber)));
        texture = engine::Texture::empty(std::max(1, PartWidth), std::max(1, partHeight));
      }
      auto piece = std::make_shared<engine::Image>(texture);
      piece->setWidth(PartWidth);
      piece->setHeight(partHeight);
      piece->setName(name);
      piece->setTouchable(false);
      waitAbove(*piece);
      addChild(piece);
      puzzleImages.push_back(piece);
      setImages.push_back(name);
      rightImagesPlaceX.push_back(col * PartWidth);
      rightImagesPlaceY.push_back(row * partHeight);
    }
  // Comes before the owed moves, because sendHome writes into sent. The 16 pieces must exist by
  // then too: otherwise movePartToItsPlace would put back each debt and the loop would not end.
  sent.assign(kPieces, false);
  for (; owed > 0; --owed) movePartToItsPlace();
}

void Build_Puzzle::sendHome(std::size_t i) {
  sent[i] = true;
  auto* engine = engine::Engine::current();
  auto& piece = puzzleImages[i];
  if (!engine) {
    piece->setPosition(rightImagesPlaceX[i], rightImagesPlaceY[i]);
    piece->setAlpha(1);
    return;
  }
  // An earlier tween on this piece would pull against the new flight.
  engine->clock().removeTweens(piece.get());
  engine->clock()
      .tween(piece, 1.5, "easeInOutBounce")
      ->moveTo(rightImagesPlaceX[i], rightImagesPlaceY[i])
      .fadeTo(1);
}

void Build_Puzzle::movePartToItsPlace() {
  if (!piecesReady()) {
    ++owed;
    return;
  }
  // With 16 pieces sent, the loop below would search for a free one forever.
  if (piecesSent() >= kPieces) return;
  for (;;) {
    // Pieces 1 and 16 come half as often as the others.
    const auto i = static_cast<std::size_t>(std::round(platform::Random::shared().next() * 15));
    if (!sent[i]) {
      sendHome(i);
      return;
    }
  }
}

// Rounding the draw times 10 and adding 1 gives 1 to 11: 0.04 gives 1 and 0.97 gives 11. The draw
// repeats until it differs from the present puzzle.
void Build_Puzzle::collapsePuzzle() {
  double number = play.puzzleNumber;
  while (number == play.puzzleNumber) number = std::round(platform::Random::shared().next() * 10) + 1;
  play.puzzleNumber = number;
  // Answers still owed to the old picture must not place pieces of the new one.
  owed = 0;
  // The pieces keep their own hold on the finished picture until the new one replaces it.
  Puzzle::ta_Puzzle.reset();
  Puzzle::init(number, *this, "afterCollapse");
}

void Build_Puzzle::afterCollapse() {
  if (!piecesReady()) {
    // The first picture never arrived: build this one from the start.
    startPuzzle();
  } else {
    auto* engine = engine::Engine::current();
    for (std::size_t i = 0; i < puzzleImages.size(); ++i) {
      auto& piece = puzzleImages[i];
      if (engine) engine->clock().removeTweens(piece.get());
      // Looked up by the piece's own name, so the order from startPuzzle still holds; a missing
      // picture leaves the old one on the piece.
      if (auto texture = Puzzle::ta_Puzzle->getTexture(setImages[i])) piece->setTexture(texture);
      else platform::logLine("puzzle: picture " + setImages[i] + " is missing from the next puzzle");
      waitAbove(*piece);
    }
    sent.assign(kPieces, false);
  }
  play.playTheGame();
}
