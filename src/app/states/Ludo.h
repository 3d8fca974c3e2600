/*
 * Holds the state of one Ludo match and the steps that change it. Rules work on pawns and location
 * codes, while buttons, cube and board only show the result, tied to the pawns by index. A turn
 * passes through gameManager, and the flags and counters under turn flow tell update which
 * animation is running. Lists filled in one step are read in a later one, so they must stay
 * unchanged in between.
 */
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Objects/ludo/LudoRules.h"
#include "interfaces/Screen.h"
#include "interfaces/ScreenHooks.h"

namespace engine {
class Button;
class DropShadowFilter;
class Image;
class Quad;
class Texture;
class TextureAtlas;
class Tween;
}  // namespace engine
class particleManagerGeneral;

// State 45: Ludo for one to four people on one device; with one, three computer colours play
// too. Pawns leave their base on a 6, run once around the track and up their own last march.
class Ludo : public Screen, public Resumable {
 public:
  using Point = std::array<double, 2>;

  explicit Ludo(Game& game);
  // Declared so that its body can stand where particleManagerGeneral is complete.
  ~Ludo() override;
  void update() override;
  void destroy() override;
  void resumeAfterInter() override { comeBackFromInter(); }
  void comeBackFromInter();

  // ---- layout ----
  double boardWH = 0, boardStartX = 0, boardStartY = 0, pawnW = 0, pawnH = 0, cubeWh = 0, cubeGapFromBoard = 0;
  // Tilt in degrees, picked by pawn index modulo 16, so pawns don't stand in identical poses. A
  // finished pawn is turned by the same angle the other way.
  static constexpr std::array<int, 16> howMuchToRotate{1, 5, 10, 15, 2, 7, 12, 19, 3, 6, 11, 13, 4, 8, 14, 17};

  // ---- tables, in fractions of the board's side ----
  std::vector<Point> commonTrack, InitialLocations, finalLocation;
  // Six points per colour, for codes 100 to 105.
  std::vector<Point> blueLastMarch, redLastMarch, greenLastMarch, yellowLastMarch;
  // Returns a copy; a name other than red, green or yellow gets blue's march.
  std::vector<Point> giveMeLastMarchByColor(const std::string& whatColor) const;
  // The stage point of a location code of a pawn of this colour.
  Point stagePoint(const std::string& colour, int code) const;

  // ---- players and pawns ----
  int howManyHumanPlayers = 1;
  int howManyPlayers = 0;
  // Indexed by seat like turns, holding "computer" for seats that play by themselves.
  std::vector<std::string> playersHumanOrComputer;
  std::vector<std::string> turns{"blue", "red", "green", "yellow"};
  // A seat number, not a colour: colourNow looks it up in turns.
  int playerNowForTurnsArray = 0;
  std::vector<ludo::Pawn> pawns;
  // Button i shows pawn i, and its tap handler carries that index.
  std::vector<std::shared_ptr<engine::Button>> pawnsVisualOnScreen;
  std::shared_ptr<engine::Button> cube;

  // ---- move state ----
  int diceNumberNow = 4;
  // Indices into pawns; saveLocationsBeforeShake follows the same order while a choice is open.
  std::vector<int> possibleForMovingNow;
  int pawnToActualMove = 0;
  int destinationLocationCode = 0;
  std::vector<Point> stepsOnTheWay;
  std::vector<int> pawnsTosendBackTostartPoint;
  // Entry k is the remaining way of pawn pawnsTosendBackTostartPoint[k], shortened from the front
  // as it walks.
  std::vector<std::vector<int>> stepsToGobackForAllPawnsGoingBackNow;
  bool GotTofinalDestination = false;
  // Together with GotTofinalDestination it can earn another roll; both are cleared when the turn
  // ends.
  bool stepOnOtherPlayerAndSentHimToBase = false;

  // ---- turn flow ----
  bool PlayerIsMoving = false;
  bool rollTheDiceNow = false;
  // The first counts the whole roll to 41, the second the 20 face changes that also move the cube.
  int rollTheDiceNowCounter = 0, counterRollTheDice = 0;
  bool shakeTheDice = false;
  int shakeDiceCounter = 0;
  bool shakePawnsToChooseFrom = false;
  int counterShakePossible = 0;
  std::vector<double> saveLocationsBeforeShake;
  std::size_t countMoving = 0;
  // The step being walked, kept so that destroy can take it off the clock; empty between steps.
  std::shared_ptr<engine::Tween> tweenA;
  bool pawnsAreGoingBackNow = false;
  int counterSendPawnBack = 0;
  // Count the spoken hints given, each up to five; a new game does not reset them.
  int clickingOndiceCounter = 0, touchPlayerCounter = 0;
  // Created when the first pawn gets home, so it may be null.
  std::unique_ptr<particleManagerGeneral> prt;

  // ---- the player-count sheet ----
  bool actionSheetIsShowing = false;
  // Handle of the open sheet, meaningful only while actionSheetIsShowing is true.
  int actionSheet = 0;
  void actionSheet_closedHandler(int chosen);

  std::shared_ptr<engine::TextureAtlas> ta;
  std::shared_ptr<engine::Texture> boardTexture;
  std::shared_ptr<engine::Quad> quBack;
  std::shared_ptr<engine::Image> board;

  void gameManager(const std::string& whichAction);
  void clickOnTheDice();
  void pawnToMoveHasChosen(int index);
  void startNewGame();
  void setCubleForPlayer(const std::string& whichPlayer);
  void arangePawnsByLocationForSeChildIndex();

 private:
  void init();
  void setLocations();
  void setBoard(std::shared_ptr<engine::Texture> texture);
  void setAtlas(std::shared_ptr<engine::TextureAtlas> atlas);
  void startTheGameAfterNumbrOfPlayersCoosen();
  void putPawnsOnBoard();
  void putCubeOnScreen();
  void placePawnAtBase(int index);
  void checkPlayersToPossibleMove();
  void checkPlayerPawnsToShowHimWhichPawnHeWantsToMoveOrMoveItForHim();
  void NoAutomaticMovementLetTheUserChooseWhichToMove();
  void calculatePawnToDestination(int pawn);
  void movePawnFromPlaceToDestination();
  void pawnWalked();
  void reactToPawnGotToDestination();
  void sendPawnsBackToStartPoint();
  void stopChoosing();
  std::shared_ptr<engine::Texture> picture(const std::string& name) const;
  std::string colourNow() const;

  // Kept apart from the cube because its colour changes with the player.
  std::shared_ptr<engine::DropShadowFilter> dropShadowFilterCube;
  std::shared_ptr<engine::DropShadowFilter> boardShadow;
};
