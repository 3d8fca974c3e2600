/*
 * Runs one puzzle after another from a shared list of numbers and a table of piece places. Loading
 * an atlas clears the old pieces, and putTheCardsOnTheScreen sizes the board, gives the space left
 * of it to the tray and scatters the new pieces there. Touch events only record the pointer and
 * the held piece; update moves that piece and tests it against its destination. The last match
 * leads through nowInter to comeBackFromInter, which loads the next atlas.
 */
#include "states/ComplicatedPuzzle.h"

#include <cmath>

#include "MainP/Game.h"
#include "Objects/Celebration.h"
#include "Objects/Utils.h"
#include "engine/Filters.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "engine/Touch.h"
#include "managers/PlayGenericSound.h"
#include "managers/particleManagerGeneral.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace {
double random01() { return platform::Random::shared().next(); }
}  // namespace

ComplicatedPuzzle::ComplicatedPuzzle(Game& game) : Screen(game) {
  whenAdded([this] { init(); });
}

// Defined here because prt is a unique_ptr to a class the header only declares; destroying it
// needs the full type included above.
ComplicatedPuzzle::~ComplicatedPuzzle() = default;

void ComplicatedPuzzle::init() {
  game.whichScreenMI = Game::COMPLICATEDPUZZLES;
  screenW = 0.79 * game.stageW;
  screenH = 0.96 * game.stageH - game.admobHeight;
  screenStartX = 0.2 * game.stageW;
  screenStartY = 0.02 * game.stageH;
  // Numbers 1 to 31 sit at indices 0 to 30, so atlasNumber is an index and puzzleNumber() is one
  // higher.
  for (int n = 1; n <= puzzleplaces::kPuzzles; ++n) puzzlePossibleForThisGame.push_back(n);
  // The last puzzle never opens a visit; it follows the one before it in the cycle.
  atlasNumber = static_cast<int>(std::floor(random01() * 30));
  loadAllAtlasesPlaces();
  setAndLoadAtlasFromLocalOrFireBase();
}

void ComplicatedPuzzle::loadAllAtlasesPlaces() { allAtlasesPlaces = puzzleplaces::loadAll(); }

void ComplicatedPuzzle::setAndLoadAtlasFromLocalOrFireBase() {
  game.utils->loadAtlas("GeneralAssets/complicatedPuzzle/", "Cpuzzle" + std::to_string(puzzleNumber()),
                        life.bind([this](std::shared_ptr<engine::TextureAtlas> atlas) {
                          setAtlasAndRetriveTexturesAndCalculatePlaces(std::move(atlas));
                        }));
}

void ComplicatedPuzzle::setAtlasAndRetriveTexturesAndCalculatePlaces(std::shared_ptr<engine::TextureAtlas> atlas) {
  // The finished puzzle stays on screen until its successor is here.
  for (auto& part : parts) part->removeFromParent();
  parts.clear();
  // The held piece belongs to the old puzzle; letting it go here keeps update from moving it after
  // the change.
  partMovingNow.reset();
  touchedToMove = false;
  partsOnPlaceCount = 0;
  ta = std::move(atlas);
  putTheCardsOnTheScreen();
}

void ComplicatedPuzzle::putTheCardsOnTheScreen() {
  const auto textures = game.utils->getTExtureAndNamesFromAtlasTextures(*ta);
  std::shared_ptr<engine::Texture> board;
  for (const auto& [name, texture] : textures)
    if (name == "thePuzzle") board = texture;
  if (!board) {
    platform::logLine("complicatedPuzzle: puzzle " + std::to_string(puzzleNumber()) + " has no board picture");
    return;
  }
  const auto size = game.utils->calcProportion(screenW, screenH, board->width() / board->height());
  theImageW = size[0];
  theImageH = size[1];
  // The board touches the right edge and the tray gets the rest: a stage of 1000 and a board of
  // 700 leave a tray 300 wide.
  theImageX = game.stageW - theImageW;
  theImageY = std::round((screenH - theImageH) / 2 + screenStartY);
  placeOfPartsW = theImageX;
  // Board and pieces share one scale so that they fit together. A board texture 1400 wide shown at
  // 700 gives 0.5, and a piece of 200 becomes 100.
  const double s = theImageW / board->width();

  if (!placeOfParts) {
    placeOfParts = std::make_shared<engine::Quad>(placeOfPartsW, game.stageH, 0);
    placeOfParts->setTouchable(false);
    // Index 0 puts the tray behind everything else on this screen.
    addChildAt(placeOfParts, 0);
  }
  placeOfParts->resize(placeOfPartsW, game.stageH);
  placeOfParts->setColor(colorOptions[static_cast<std::size_t>(atlasNumber)]);
  if (!theImage) {
    theImage = std::make_shared<engine::Image>(board);
    theImage->setTouchable(false);
    addChild(theImage);
  } else {
    // The same image serves each later puzzle, so its size is set again below for the new board's
    // proportions.
    theImage->setTexture(board);
  }
  theImage->resize(theImageW, theImageH);
  theImage->setPosition(theImageX, theImageY);

  std::vector<std::array<double, 2>> sizes;
  for (const auto& [name, texture] : textures) {
    if (name == "thePuzzle") continue;
    auto part = std::make_shared<engine::Image>(texture);
    part->setName(name);
    part->resize(texture->width() * s, texture->height() * s);
    part->setFilter(std::make_shared<engine::DropShadowFilter>(8, 0.6, 0x000000, 0.5, 1));
    // The weak pointer keeps the piece's own listener from holding the piece alive.
    part->addEventListener(engine::EventType::Touch, life.bind([this, weak = std::weak_ptr<engine::Image>(part)](
                                                                   engine::Event& e) {
                             if (auto p = weak.lock()) partTouched(p, e);
                           }));
    // Sizes are collected in the order of parts, because the position at index i is later given to
    // the piece at index i.
    sizes.push_back({part->width(), part->height()});
    parts.push_back(std::move(part));
  }
  const puzzleplaces::Tray tray{static_cast<double>(game.stageW), placeOfPartsW, screenStartY, screenH};
  const auto at = puzzleplaces::layPieces(tray, sizes, random01);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    parts[i]->setPosition(at[i][0], at[i][1]);
    addChild(parts[i]);
  }
}

void ComplicatedPuzzle::partTouched(const std::shared_ptr<engine::Image>& part, engine::Event& e) {
  const engine::Touch* touch = static_cast<engine::TouchEvent&>(e).getTouch(part.get());
  if (!touch || !part->touchable()) return;
  const auto at = touch->getLocation(this);
  // Only the pointer is stored here; update does the dragging.
  pointer_ = {at.x, at.y};
  if (touch->phase == engine::TouchPhase::Began) {
    partMovingNow = part;
    raiseToTop(part.get());
    // The destination must be known before update next compares the piece with it.
    bringPartXYDestination(*part);
    partMovingNowinitialX = part->x();
    partMovingNowInitialY = part->y();
    // Half the size puts the centre of the piece under the finger while it is dragged.
    halfW = part->width() / 2;
    halfH = part->height() / 2;
    touchedToMove = true;
    return;
  }
  if (touch->phase != engine::TouchPhase::Ended || part != partMovingNow || !touchedToMove) return;
  touchedToMove = false;
  const double x = part->x(), y = part->y();
  // The test uses the piece's position, not the finger's. With halfW = 50 and the finger at x =
  // 30, the piece is at -20 and returns to where it was picked up; inside the limits it stays
  // where dropped.
  if (x < 0 || x > game.stageW || y < 0 || y > game.stageH - game.admobHeight)
    part->setPosition(partMovingNowinitialX, partMovingNowInitialY);
}

void ComplicatedPuzzle::bringPartXYDestination(const engine::Image& part) {
  const int k = puzzleplaces::pieceNumber(part.name());
  // Both lookups use the numbers directly, without subtracting one: puzzle 1 is entry 1 and piece
  // 1 is place 1.
  const auto& places = allAtlasesPlaces[static_cast<std::size_t>(puzzleNumber())].places;
  if (k < 1 || k >= static_cast<int>(places.size())) {
    // A piece the table does not know can be moved but has no place to snap to.
    platform::logLine("complicatedPuzzle: no place for " + part.name() + " of puzzle " + std::to_string(puzzleNumber()));
    // A point this far away can never come within the snapping distance.
    pointDest = {-1e9, -1e9};
    return;
  }
  const auto& p = places[static_cast<std::size_t>(k)];
  // Places are stored as fractions of the board, so they hold at any size: with theImageX = 300, a
  // width of 700 and fx = 0.5, x is 650.
  pointDest = {theImageX + p.fx * theImageW, theImageY + p.fy * theImageH};
}

void ComplicatedPuzzle::update() {
  if (!touchedToMove || !partMovingNow) return;
  pointMovingNow = {pointer_[0] - halfW, pointer_[1] - halfH};
  partMovingNow->setPosition(pointMovingNow[0], pointMovingNow[1]);
  // The piece snaps during the drag, without a release, once it is nearer than 1% of the stage
  // width, or 10 units at 1000.
  if (std::hypot(pointMovingNow[0] - pointDest[0], pointMovingNow[1] - pointDest[1]) < 0.01 * game.stageW)
    Matchedsuccessfuly();
}

void ComplicatedPuzzle::Matchedsuccessfuly() {
  // Ending the drag first makes the later release event do nothing, and the piece stays fixed
  // because it no longer takes touches.
  touchedToMove = false;
  partMovingNow->setPosition(pointDest[0], pointDest[1]);
  partMovingNow->setTouchable(false);
  partMovingNow.reset();
  // Each piece counts once, since a placed one cannot be picked up again.
  if (++partsOnPlaceCount == static_cast<int>(parts.size())) {
    partsOnPlaceCount = 0;
    celebrate(game, prt);
    game.GAEvent("complicatedPuzzle", "atlasNumber" + std::to_string(puzzleNumber()));
    nowInter();
  }
  game.playSound->commentGood();
}

void ComplicatedPuzzle::nowInter() {
  advertBreak([this] { comeBackFromInter(); });
}

void ComplicatedPuzzle::comeBackFromInter() {
  // Index 30 wraps to 0, so puzzle 31 is followed by puzzle 1.
  atlasNumber = (atlasNumber + 1) % puzzleplaces::kPuzzles;
  setAndLoadAtlasFromLocalOrFireBase();
}

void ComplicatedPuzzle::destroy() {
  endLife();
  ta.reset();
  // The particle manager may not exist if no puzzle was finished, hence the test.
  if (prt) prt->destroy();
  prt.reset();
  placeOfParts.reset();
  removeChildren();
  parts.clear();
  partMovingNow.reset();
  theImage.reset();
}
