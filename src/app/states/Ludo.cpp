/*
 * Runs a Ludo match as a chain of named steps passed through gameManager: seat and cube, roll,
 * list of movable pawns, walk, captures, next seat. Loading leads in: init fetches the board,
 * setBoard the atlas, setAtlas settles the number of players, and then pawns and cube are built.
 * Work that takes time is armed by a flag or a tween and finished later, by update for the roll,
 * the shaking and the walk back, or by the tween's callback for steps forward. Pawns are held as
 * location codes, which stagePoint turns into stage coordinates.
 */
#include "states/Ludo.h"

#include <algorithm>
#include <cmath>

#include "MainP/Game.h"
#include "Objects/AtlasPicture.h"
#include "Objects/Dialogs.h"
#include "Objects/Utils.h"
#include "Objects/Wobble.h"
#include "Objects/ludo/LudoGrid.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Filters.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "engine/Tween.h"
#include "managers/PlayGenericSound.h"
#include "managers/particleManagerGeneral.h"
#include "platform/Random.h"

namespace {
constexpr double kDegree = 3.14159265358979323846 / 180;
std::size_t at(int i) { return static_cast<std::size_t>(i); }
engine::AnimationClock& animationClock() { return engine::Engine::current()->clock(); }

// Base slot rows are kept red, green, yellow, blue (the order of their codes from 200).
constexpr int kSlotColours[4] = {ludogrid::Red, ludogrid::Green, ludogrid::Yellow, ludogrid::Blue};

// Blue, red and yellow are tested by name; green gets its easing by falling through, as would an
// unknown name.
const char* easingOf(const std::string& colour) {
  if (colour == "blue") return "easeIn";
  if (colour == "red") return "easeOut";
  if (colour == "yellow") return "easeOutBack";
  return "easeInBack";
}
}  // namespace

Ludo::Ludo(Game& game) : Screen(game) {
  game.whichScreenMI = Game::LUDO;
  whenAdded([this] { init(); });
}

// Defined here, where particleManagerGeneral is a complete type: the header only forward-declares
// it, and the unique_ptr needs the full type to delete it.
Ludo::~Ludo() = default;

void Ludo::init() {
  game.playSound->PlaySoundNow("ludoInstructions");
  // The tables have to be filled before a pawn is placed, because stagePoint indexes them without
  // a size check.
  setLocations();
  // The board is a square that leaves the ad strip free below it and is centred across the stage.
  // A 1024 by 768 stage with a 68 high strip gives a side of 700, a left edge of 162 and pawns
  // 46.9 wide.
  boardWH = game.stageH - game.admobHeight;
  boardStartY = 0;
  boardStartX = (game.stageW - boardWH) * 0.5;
  pawnW = 0.067 * boardWH;
  pawnH = pawnW * 1.575645756457565;
  cubeWh = 0.12 * boardWH;
  cubeGapFromBoard = 0.02 * boardWH;

  quBack = std::make_shared<engine::Quad>(game.stageW, game.stageH, 0x9FD6F7);
  quBack->setTouchable(false);
  addChild(quBack);
  game.utils->loadImage("GeneralAssets/ludo/board.png",
                        life.bind([this](std::shared_ptr<engine::Texture> t) { setBoard(std::move(t)); }));
}

// Copies the grid's points into tables whose order matches the location codes: 0 to 51 index the
// common track, 100 to 105 a colour's last march, 200 to 215 the base slots. Each table is cleared
// first, so a second call would not double it.
void Ludo::setLocations() {
  using namespace ludogrid;
  auto point = [](ludogrid::Point p) { return Ludo::Point{p.x, p.y}; };
  commonTrack.clear();
  for (int s = 0; s < 52; ++s) commonTrack.push_back(point(trackPoint(s)));
  InitialLocations.clear();
  // Slot k of row r gets code 200 + 4r + k, so 200 to 203 are red and 209 is yellow's second slot.
  // Reordering kSlotColours would put pawns in another colour's base.
  for (int colour : kSlotColours)
    for (int k = 0; k < 4; ++k) InitialLocations.push_back(point(baseSlot(colour, k)));
  finalLocation.clear();
  for (const auto& group : kFinish)
    for (const ludogrid::Point& p : group) finalLocation.push_back(point(p));
  // This order has to agree with the colour numbers marchPoint takes: 0 blue, 1 red, 2 green, 3
  // yellow.
  std::vector<Point>* marches[4] = {&blueLastMarch, &redLastMarch, &greenLastMarch, &yellowLastMarch};
  for (int colour = 0; colour < 4; ++colour) {
    marches[colour]->clear();
    for (int row = 0; row < 6; ++row) marches[colour]->push_back(point(marchPoint(colour, row)));
  }
}

std::vector<Ludo::Point> Ludo::giveMeLastMarchByColor(const std::string& whatColor) const {
  if (whatColor == "red") return redLastMarch;
  if (whatColor == "green") return greenLastMarch;
  if (whatColor == "yellow") return yellowLastMarch;
  return blueLastMarch;
}

// The colour matters only for codes 100 to 105, since the four marches share those codes. A code
// outside the three ranges gives the middle of the board.
Ludo::Point Ludo::stagePoint(const std::string& colour, int code) const {
  Point p{0.5, 0.5};
  if (code >= 0 && code <= 51) {
    p = commonTrack[at(code)];
  } else if (code >= 100 && code <= 105) {
    p = giveMeLastMarchByColor(colour)[at(code - 100)];
  } else if (code >= 200 && code <= 215) {
    p = InitialLocations[at(code - 200)];
  }
  // Fractions scale by the board's side: with a left edge of 162 and a side of 700, 0.5 becomes x
  // = 512.
  return {boardStartX + p[0] * boardWH, boardStartY + p[1] * boardWH};
}

void Ludo::setBoard(std::shared_ptr<engine::Texture> texture) {
  boardTexture = std::move(texture);
  board = std::make_shared<engine::Image>(boardTexture);
  board->resize(boardWH, boardWH);
  board->setPosition(boardStartX, boardStartY);
  board->setTouchable(false);
  boardShadow = std::make_shared<engine::DropShadowFilter>(8, 0.6, 0x000000, 0.5, 1);
  board->setFilter(boardShadow);
  addChild(board);
  // The atlas is requested only once the board is a child, so pawns and cube are added later and
  // drawn above it.
  game.utils->loadAtlas("GeneralAssets/ludo/", "ludo",
                        life.bind([this](std::shared_ptr<engine::TextureAtlas> a) { setAtlas(std::move(a)); }));
}

void Ludo::setAtlas(std::shared_ptr<engine::TextureAtlas> atlas) {
  ta = std::move(atlas);
  // On the emulator the question is skipped and the match starts at once with one human.
  if (game.runingOnEmulator) {
    howManyHumanPlayers = 1;
    startTheGameAfterNumbrOfPlayersCoosen();
    return;
  }
  actionSheet = game.dialogs().showActionSheet("כמה שחקנים מעוניינים לשחק?",
                                               {"1 👤", "2 👤👤", "3 👤👤👤", "4 👤👤👤👤"},
                                               life.bind([this](int chosen) { actionSheet_closedHandler(chosen); }));
  actionSheetIsShowing = true;
}

// Closing the sheet without a choice still starts a match, with one human: -1 becomes action 0,
// which fails the range test.
void Ludo::actionSheet_closedHandler(int chosen) {
  // The dialog layer counts its choices from 0; a close without a choice is -1.
  const int action = chosen + 1;
  if (action >= 1 && action <= 4) {
    howManyHumanPlayers = action;
    game.GAEvent("Ludo", "Human P " + std::to_string(action));
  } else {
    howManyHumanPlayers = 1;
    game.GAEvent("Ludo", "not selected");
  }
  // Cleared before the match starts, so that destroy does not release a sheet that has already
  // closed.
  actionSheetIsShowing = false;
  actionSheet = 0;
  startTheGameAfterNumbrOfPlayersCoosen();
}

// The order matters: putPawnsOnBoard reads the pawns just set up, and the first gameManager step
// needs the cube to exist and the seat to be 0.
void Ludo::startTheGameAfterNumbrOfPlayersCoosen() {
  ludo::SetUp s = ludo::setArrayOfPawnsToPlayWith(howManyHumanPlayers);
  pawns = std::move(s.pawns);
  howManyPlayers = s.howManyPlayers;
  playersHumanOrComputer = std::move(s.playersHumanOrComputer);
  turns = std::move(s.turns);
  playerNowForTurnsArray = 0;
  putPawnsOnBoard();
  putCubeOnScreen();
  gameManager("setCubleForPlayer");
}

std::shared_ptr<engine::Texture> Ludo::picture(const std::string& name) const { return atlasPicture(ta.get(), name, "ludo"); }

std::string Ludo::colourNow() const { return turns[at(playerNowForTurnsArray)]; }

// Gives a pawn its full size, tilt and base position. It also undoes the half size and shifted
// pivot that pawnWalked leaves on a finished pawn, which is why startNewGame calls it too.
void Ludo::placePawnAtBase(int index) {
  engine::Button& b = *pawnsVisualOnScreen[at(index)];
  b.setRotation(0);
  b.setScale(1);
  // Read after rotation and scale are reset, so these are the picture's own measures, in which the
  // pivot is set. The pivot sits at mid width and 70% of the height, near the pawn's foot.
  const double w = b.width(), h = b.height();
  b.setWidth(pawnW);
  b.setHeight(pawnH);
  b.setPivotX(0.5 * w);
  b.setPivotY(0.7 * h);
  b.setRotation(howMuchToRotate[at(index % 16)] * kDegree);
  const ludo::Pawn& p = pawns[at(index)];
  const Point to = stagePoint(p.whichColor, p.baseLocationCode);
  b.setPosition(to[0], to[1]);
}

// Builds one button per pawn, at the same index in both vectors; the rest of the class relies on
// that pairing.
void Ludo::putPawnsOnBoard() {
  for (auto& b : pawnsVisualOnScreen) b->removeFromParent();
  pawnsVisualOnScreen.clear();
  for (std::size_t i = 0; i < pawns.size(); ++i) {
    auto button = std::make_shared<engine::Button>(picture(pawns[i].whichColor));
    button->setName(std::to_string(i));
    button->setScaleWhenDown(1);
    const int index = static_cast<int>(i);
    button->addEventListener(engine::EventType::Triggered,
                             life.bind([this, index](engine::Event&) { pawnToMoveHasChosen(index); }));
    // Stored before placing, because placePawnAtBase finds the button by index.
    pawnsVisualOnScreen.push_back(button);
    placePawnAtBase(index);
    addChild(button);
  }
}

void Ludo::putCubeOnScreen() {
  if (cube) cube->removeFromParent();
  cube = std::make_shared<engine::Button>(picture("diceClickSign"));
  cube->setWidth(cubeWh);
  cube->setHeight(cubeWh);
  dropShadowFilterCube = std::make_shared<engine::DropShadowFilter>(6, 0.6, 0x21409A, 0.6, 2);
  cube->setFilter(dropShadowFilterCube);
  cube->addEventListener(engine::EventType::Triggered, life.bind([this](engine::Event&) { clickOnTheDice(); }));
  addChild(cube);
}

// Puts the cube beside the player's own corner and tints its shadow in that colour. With a side of
// 700 the cube is 84 wide and the gap 14, so red's cube starts 98 left of the board, its centre
// 140 below the top.
void Ludo::setCubleForPlayer(const std::string& whichPlayer) {
  if (!cube) return;
  const bool left = whichPlayer == "blue" || whichPlayer == "red";
  const bool upper = whichPlayer == "red" || whichPlayer == "green";
  const double x = left ? boardStartX - (cubeWh + cubeGapFromBoard) : boardStartX + boardWH + cubeGapFromBoard;
  const double centre = boardStartY + (upper ? 0.2 : 0.8) * boardWH;
  cube->setPosition(x, centre - 0.5 * cubeWh);
  // A negative index is raised to 0, which keeps the colour lookup inside its table.
  const int colour = std::max(0, ludo::colourIndex(whichPlayer));
  dropShadowFilterCube->setColor(ludogrid::kColourRgb[at(colour)]);
  // With two humans the second seat goes to green, diagonally opposite blue. Repeating the
  // assignment each turn changes nothing.
  if (howManyHumanPlayers == 2) turns = {"blue", "green", "red", "yellow"};
  shakeTheDice = true;
}

// Carries out one named step, often calling itself for the next. The chain pauses where a flag, a
// tween or a tap has to finish first, so a run of computer turns doesn't nest ever deeper. An
// unknown name does nothing.
void Ludo::gameManager(const std::string& whichAction) {
  if (whichAction == "setCubleForPlayer") {
    setCubleForPlayer(colourNow());
    // Has to be cleared before the computer's clickOnTheDice below, which returns at once while a
    // move is in progress.
    PlayerIsMoving = false;
    if (playersHumanOrComputer[at(playerNowForTurnsArray)] == "computer") {
      clickOnTheDice();
    } else {
      // The spoken hint is given for the first five human turns, then stays silent.
      if (clickingOndiceCounter < 5) {
        ++clickingOndiceCounter;
        game.playSound->PlaySoundNow("clickTheDice");
      }
      cube->setTexture(picture("diceClickSign"));
    }
  } else if (whichAction == "checkPlayersToPossibleMove") {
    checkPlayersToPossibleMove();
  } else if (whichAction == "gotPossibleForMoving") {
    // Without a legal move the turn ends here, and rollsAgain still decides whether the same seat
    // continues.
    if (possibleForMovingNow.empty()) gameManager("afterPlayerTurn");
    else checkPlayerPawnsToShowHimWhichPawnHeWantsToMoveOrMoveItForHim();
  } else if (whichAction == "GotDestinationAndStepsToMove") {
    countMoving = 0;
    movePawnFromPlaceToDestination();
  } else if (whichAction == "reactToPawnGotTODestination") {
    reactToPawnGotToDestination();
  } else if (whichAction == "afterPlayerTurn") {
    // The seat moves on unless the roll, a pawn reaching home or a capture earns another go. With
    // four players, seat 3 wraps to 0.
    if (!ludo::rollsAgain(diceNumberNow, GotTofinalDestination, stepOnOtherPlayerAndSentHimToBase))
      playerNowForTurnsArray = howManyPlayers > 0 ? (playerNowForTurnsArray + 1) % howManyPlayers : 0;
    // Both flags belong to the finished turn and are cleared only after rollsAgain has read them;
    // left set, they would carry over into the next turn.
    GotTofinalDestination = false;
    stepOnOtherPlayerAndSentHimToBase = false;
    gameManager("setCubleForPlayer");
  } else if (whichAction == "gameEnded") {
    // PlayerIsMoving is still true here, so taps on the cube are ignored until startNewGame
    // reaches the cube step again.
    levelBreak([this] { startNewGame(); }, true, "winGame");
    game.GAEvent("ludo", "game Win " + std::to_string(howManyHumanPlayers));
  }
}

// Only arms the roll; update plays it out. PlayerIsMoving then stays true through roll, choice and
// walk, which blocks a second roll in the same turn.
void Ludo::clickOnTheDice() {
  if (rollTheDiceNow || PlayerIsMoving || !cube) return;
  shakeTheDice = false;
  rollTheDiceNowCounter = 0;
  counterRollTheDice = 0;
  PlayerIsMoving = true;
  rollTheDiceNow = true;
}

void Ludo::checkPlayersToPossibleMove() {
  possibleForMovingNow = ludo::possibleForMoving(pawns, colourNow(), diceNumberNow);
  gameManager("gotPossibleForMoving");
}

void Ludo::checkPlayerPawnsToShowHimWhichPawnHeWantsToMoveOrMoveItForHim() {
  // A negative result means the rules leave the choice open; otherwise it is the index of the pawn
  // to move.
  const int chosen = ludo::automaticMove(pawns, possibleForMovingNow, diceNumberNow);
  if (chosen >= 0) calculatePawnToDestination(chosen);
  else NoAutomaticMovementLetTheUserChooseWhichToMove();
}

// A computer seat picks at random and moves at once. A human seat gets its movable pawns raised
// and shaken, and the turn waits for pawnToMoveHasChosen.
void Ludo::NoAutomaticMovementLetTheUserChooseWhichToMove() {
  if (playersHumanOrComputer[at(playerNowForTurnsArray)] == "computer") {
    const double r = platform::Random::shared().next();
    const std::size_t n = possibleForMovingNow.size();
    // With three candidates, 0.7 gives 2.1 and so the last one; the min keeps a value rounding up
    // to n inside the list. The list is not empty here, as gameManager checks first, so n - 1
    // cannot wrap.
    calculatePawnToDestination(possibleForMovingNow[std::min(n - 1, static_cast<std::size_t>(r * static_cast<double>(n)))]);
    return;
  }
  shakePawnsToChooseFrom = true;
  // Heights are saved in the order of possibleForMovingNow, which has to stay unchanged until
  // stopChoosing pairs the two lists again.
  saveLocationsBeforeShake.clear();
  for (int i : possibleForMovingNow) {
    saveLocationsBeforeShake.push_back(pawnsVisualOnScreen[at(i)]->y());
    raiseToTop(pawnsVisualOnScreen[at(i)].get());
  }
  counterShakePossible = 0;
  if (touchPlayerCounter < 5) {
    ++touchPlayerCounter;
    game.playSound->PlaySoundNow("touchPlayer");
  }
}

// Puts the pawns back at their exact saved heights, since the shaking may stop in mid-swing.
void Ludo::stopChoosing() {
  shakePawnsToChooseFrom = false;
  counterShakePossible = 0;
  for (std::size_t k = 0; k < possibleForMovingNow.size() && k < saveLocationsBeforeShake.size(); ++k)
    pawnsVisualOnScreen[at(possibleForMovingNow[k])]->setY(saveLocationsBeforeShake[k]);
}

// Pawn buttons can be tapped at other times too, so a tap counts only while a choice is open and
// only for a listed pawn.
void Ludo::pawnToMoveHasChosen(int index) {
  if (!shakePawnsToChooseFrom) return;
  if (std::find(possibleForMovingNow.begin(), possibleForMovingNow.end(), index) == possibleForMovingNow.end()) return;
  stopChoosing();
  calculatePawnToDestination(index);
}

void Ludo::calculatePawnToDestination(int pawn) {
  const ludo::Move move = ludo::calculatePawnToDestination(pawns[at(pawn)], diceNumberNow);
  pawnToActualMove = pawn;
  destinationLocationCode = move.destination;
  stepsOnTheWay.clear();
  // Codes become stage points here, using the pawn's colour, so the walk itself needs no rules.
  for (int code : move.steps) stepsOnTheWay.push_back(stagePoint(pawns[at(pawn)].whichColor, code));
  gameManager("GotDestinationAndStepsToMove");
}

void Ludo::movePawnFromPlaceToDestination() {
  // A move without steps goes straight to its landing; otherwise the first tween would read past
  // the list.
  if (countMoving >= stepsOnTheWay.size()) {
    pawnWalked();
    return;
  }
  auto& button = pawnsVisualOnScreen[at(pawnToActualMove)];
  const Point to = stepsOnTheWay[countMoving];
  tweenA = animationClock().tween(button, 0.3, easingOf(pawns[at(pawnToActualMove)].whichColor));
  tweenA->moveTo(to[0], to[1]);
  tweenA->onComplete = life.bind([this] {
    // The finished tween is let go before the next step starts. Doing it afterwards would drop the
    // handle of the new tween, which destroy needs to cancel it.
    tweenA.reset();
    ++countMoving;
    if (countMoving < stepsOnTheWay.size()) movePawnFromPlaceToDestination();
    else pawnWalked();
  });
}

// Records where the pawn landed and picks the next step: home leads to the end of the game or of
// the turn, another square to the check for captures.
void Ludo::pawnWalked() {
  ludo::Pawn& pawn = pawns[at(pawnToActualMove)];
  std::string next;
  if (destinationLocationCode == ludo::kHome) {
    // Set before finishingRow and checkIfTheGameEnd, so both are given a list in which this pawn
    // has finished.
    pawn.locationCode = ludo::kFinished;
    engine::Button& b = *pawnsVisualOnScreen[at(pawnToActualMove)];
    // Half size, the anchor kept where it was on the full-size picture, turned the other way.
    const double pivotX = b.pivotX() * 2, pivotY = b.pivotY() * 2;
    // A pivot of 0.5w by 0.7h becomes w by 1.4h, which at half size is the same distance on the
    // stage as before. It does not double twice, because a new game resets the pawn first.
    b.setRotation(0);
    b.setWidth(0.5 * pawnW);
    b.setHeight(0.5 * pawnH);
    b.setPivotX(pivotX);
    b.setPivotY(pivotY);
    b.setRotation(-howMuchToRotate[at(pawnToActualMove % 16)] * kDegree);
    const Point f = finalLocation[at(ludo::finishingRow(pawns, pawnToActualMove))];
    b.setPosition(boardStartX + f[0] * boardWH + 0.1 * pawnW, boardStartY + f[1] * boardWH + 0.35 * pawnH);
    game.playSound->PlaySoundNow("climbUp");
    if (!prt) prt = std::make_unique<particleManagerGeneral>(game);
    for (int i = 0; i < 6; ++i) prt->spawn(boardStartX + 0.5 * boardWH, boardStartY + 0.5 * boardWH);
    GotTofinalDestination = true;
    next = ludo::checkIfTheGameEnd(pawns, pawn.whichColor) ? "gameEnded" : "afterPlayerTurn";
  } else {
    pawn.locationCode = destinationLocationCode;
    next = "reactToPawnGotTODestination";
  }
  arangePawnsByLocationForSeChildIndex();
  gameManager(next);
}

// Restacks the pawn that moved against pawns one code before or after it, so that overlapping
// pictures look right.
void Ludo::arangePawnsByLocationForSeChildIndex() {
  const int c = pawns[at(pawnToActualMove)].locationCode;
  auto& moved = pawnsVisualOnScreen[at(pawnToActualMove)];
  if ((c >= 40 && c <= 44) || (c >= 6 && c <= 11)) raiseToTop(moved.get());
  for (std::size_t i = 0; i < pawns.size(); ++i) {
    if (pawns[i].locationCode != c - 1 && pawns[i].locationCode != c + 1) continue;
    auto& other = pawnsVisualOnScreen[i];
    // The pawn lower on the screen goes on top, as if it stood nearer. A pawn landing on 20 is
    // compared with those on 19 and 21.
    raiseToTop(moved->y() > other->y() ? moved.get() : other.get());
  }
}

void Ludo::reactToPawnGotToDestination() {
  stepOnOtherPlayerAndSentHimToBase = false;
  pawnsTosendBackTostartPoint = ludo::capturedBy(pawns, pawnToActualMove, destinationLocationCode);
  if (ludo::isSafeSquare(destinationLocationCode)) game.playSound->PlaySoundNow("paint/Pop_B");
  if (pawnsTosendBackTostartPoint.empty()) {
    gameManager("afterPlayerTurn");
    return;
  }
  // Set before the walk back begins and kept until it ends, when rollsAgain reads it.
  stepOnOtherPlayerAndSentHimToBase = true;
  sendPawnsBackToStartPoint();
}

// Builds a list of codes for each captured pawn, at the same index as the pawn itself, and leaves
// the walking to update.
void Ludo::sendPawnsBackToStartPoint() {
  stepsToGobackForAllPawnsGoingBackNow.clear();
  for (int i : pawnsTosendBackTostartPoint)
    stepsToGobackForAllPawnsGoingBackNow.push_back(ludo::buildArrayOfGettingBackToStartPoint(pawns[at(i)]));
  counterSendPawnBack = 0;
  pawnsAreGoingBackNow = true;
  game.playSound->PlaySoundNow("snakeDown");
}

void Ludo::update() {
  const double W = game.stageW, H = game.stageH;
  if (shakeTheDice && cube) {
    // Five updates go right (counter 0 to 8), five left (10 to 18) and one resets at 20, so a full
    // cycle ends where it began.
    if (shakeDiceCounter <= 8) {
      cube->setX(cube->x() + 0.0008 * W);
      shakeDiceCounter += 2;
    } else if (shakeDiceCounter <= 18) {
      cube->setX(cube->x() - 0.0008 * W);
      shakeDiceCounter += 2;
    } else {
      shakeDiceCounter = 0;
    }
  }

  if (pawnsAreGoingBackNow) {
    // Every third update each captured pawn takes one code off its list. Pawns with shorter lists
    // wait, and the turn ends at the first such update in which none moves.
    if (counterSendPawnBack % 3 == 0) {
      bool moved = false;
      for (std::size_t k = 0; k < pawnsTosendBackTostartPoint.size(); ++k) {
        auto& way = stepsToGobackForAllPawnsGoingBackNow[k];
        if (way.empty()) continue;
        const int index = pawnsTosendBackTostartPoint[k];
        pawns[at(index)].locationCode = way.front();
        way.erase(way.begin());
        const Point to = stagePoint(pawns[at(index)].whichColor, pawns[at(index)].locationCode);
        pawnsVisualOnScreen[at(index)]->setPosition(to[0], to[1]);
        moved = true;
      }
      if (!moved) {
        pawnsAreGoingBackNow = false;
        ++counterSendPawnBack;
        gameManager("afterPlayerTurn");
        // The next step may have just armed a computer's roll, so the rest of this update is left
        // out and the roll starts with the next one.
        return;
      }
    }
    ++counterSendPawnBack;
  }

  if (rollTheDiceNow && cube) {
    ++rollTheDiceNowCounter;
    // The face changes on updates 1 to 20, rests until 40 and is played at 41. The last face shown
    // is the number rolled.
    if (rollTheDiceNowCounter <= 20) {
      int face = diceNumberNow;
      // Draws until the face differs from the one shown, so each change is visible. A value of 0.5
      // gives 4, and the min keeps the top end at 6.
      while (face == diceNumberNow)
        face = std::min(6, 1 + static_cast<int>(platform::Random::shared().next() * 6));
      diceNumberNow = face;
      cube->setTexture(picture("dice" + std::to_string(face)));
      ++counterRollTheDice;
      // Ten small steps down and ten up bring the cube back to its height.
      cube->setY(cube->y() + (counterRollTheDice <= 10 ? 1 : -1) * 0.0002 * H);
    }
    if (rollTheDiceNowCounter >= 41) {
      // Has to come before the next step: with no legal move that step can reach a computer's
      // clickOnTheDice, which refuses while this flag is set.
      rollTheDiceNow = false;
      gameManager("checkPlayersToPossibleMove");
    }
  }

  if (shakePawnsToChooseFrom) {
    const double dy = wobbleStep(counterShakePossible, 20, 0.0005 * H);
    if (dy != 0)
      for (int i : possibleForMovingNow) pawnsVisualOnScreen[at(i)]->setY(pawnsVisualOnScreen[at(i)]->y() + dy);
  }
}

void Ludo::startNewGame() {
  // Coming back from an interruption can happen before the number of players is chosen, when there
  // are no pawns or cube yet.
  if (pawns.empty()) return;
  for (std::size_t i = 0; i < pawns.size(); ++i) {
    pawns[i].locationCode = pawns[i].baseLocationCode;
    placePawnAtBase(static_cast<int>(i));
  }
  GotTofinalDestination = false;
  stepOnOtherPlayerAndSentHimToBase = false;
  playerNowForTurnsArray = 0;
  gameManager("setCubleForPlayer");
}

void Ludo::comeBackFromInter() { startNewGame(); }

void Ludo::destroy() {
  // Ended first, so callbacks bound to this life are cut off before the objects they use are
  // released.
  endLife();
  if (actionSheetIsShowing) {
    game.dialogs().release(actionSheet);
    actionSheetIsShowing = false;
  }
  if (tweenA) {
    // The clock is told to drop the tween as well, because resetting the pointer alone gives up
    // only this class's share of it.
    animationClock().remove(tweenA);
    tweenA.reset();
  }
  if (board) board->setFilter(nullptr);
  boardShadow.reset();
  board.reset();
  boardTexture.reset();
  ta.reset();
  quBack.reset();
  if (cube) cube->setFilter(nullptr);
  dropShadowFilterCube.reset();
  if (prt) {
    prt->destroy();
    prt.reset();
  }
  removeChildren();
  pawnsVisualOnScreen.clear();
  cube.reset();
}
