#pragma once
#include <array>
#include <memory>
#include <string>

#include "Objects/snakesNLeaders/SnakesRules.h"
#include "interfaces/Screen.h"
#include "interfaces/ScreenHooks.h"

namespace engine {
class Button;
class Image;
class TextureAtlas;
}  // namespace engine
class particleManagerGeneral;

// State 28: snakes and ladders for a kid and a parent on one device. Each picks a character,
// then they take turns throwing the die and walking the road; ladders lift, snakes drop.
class SnakesNLeaders : public Screen, public Resumable {
 public:
  static constexpr int howManyCharacters = 5;

  // The kid's and the parent's fields are twins: players[0] is the kid, players[1] the parent.
  struct Player {
    std::shared_ptr<engine::Button> piece;  // `kid`, `parentN`
    int place = 0;                          // `kidsPlace`, `ParentPlace`: the walk's target
    int placeNow = 0;                       // `kidsPlaceNow`, `parentPlaceNow`: the point reached
    bool shake = false;                     // `shakeKid`, `shakeParent`
    int counterShake = 0;
    double startX = 0, startBottom = 0;     // the start position, beside the road
  };

  explicit SnakesNLeaders(Game& game);
  ~SnakesNLeaders() override;
  void destroy() override;
  void update() override;
  void resumeAfterInter() override { startNewGame(); }

  void startNewGame();
  void playerSelected(int option);
  void rollTheDiceNowClicked();
  // The walk of the player `who` (0 the kid, 1 the parent) by the face shown.
  void moveThePlayer(int who);
  // Where a piece's top-left corner stands on point i of the road.
  std::array<double, 2> pointPosition(int i) const;

  std::array<Player, 2> players{};
  std::string PlayerTurnNow = "kid";
  int diceNumberNow = 4;
  bool rollTheDiceNow = false;
  int rollTheDiceNowCounter = 0;
  int counterRollTheDice = 0;
  std::array<std::shared_ptr<engine::Button>, howManyCharacters> playersOptions{};
  std::shared_ptr<engine::Image> labChoose;
  bool shake = false;
  int counterShake = 0;
  std::shared_ptr<engine::Button> dice;
  std::shared_ptr<engine::Image> diceBase;
  double backW = 0, backH = 0, startXBack = 0, startYBack = 0;
  int playerW = 0, playerH = 0;
  double diceRestY = 0;

 private:
  void setAtlas(std::shared_ptr<engine::TextureAtlas> atlas);
  void setDice();
  void placeAtStart(int who);
  void startTurn(int who);
  int turnIndex() const { return PlayerTurnNow == "kid" ? 0 : PlayerTurnNow == "parent" ? 1 : -1; }
  void stepByStep(int who);
  void jumpTo(int who, int to);
  void win(int who);
  void bob(engine::DisplayObject& object, int& counter, bool raise);

  std::shared_ptr<engine::TextureAtlas> ta;
  std::unique_ptr<particleManagerGeneral> prt;
  snakesrules::Walk walkNow;  // the walk under way
};
