#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Objects/connect4/Connect4Rules.h"
#include "interfaces/Screen.h"
#include "interfaces/ScreenHooks.h"

namespace engine {
class Image;
class Quad;
class TextureAtlas;
}  // namespace engine

// State 38: four in a row for two on one device. A disk is dragged over the board and falls
// into the column it is let go over; games follow each other until the child leaves.
class Connect4 : public Screen, public Resumable {
 public:
  explicit Connect4(Game& game);
  void destroy() override;
  void update() override;
  void resumeAfterInter() override { comeBackFromInter(); }

  void comeBackFromInter();

  connect4::Board model;
  std::array<std::array<std::shared_ptr<engine::Image>, connect4::howManyCommons>, connect4::howManyRows>
      gameDataGridForStoringWinnersDisks{};
  std::vector<std::shared_ptr<engine::Image>> disksOnBoard;
  std::string playerNow = "player1";
  int whichPlayerCheckingForWin = 1;
  int theClosest = 0;
  std::size_t removeFilterFromNumber = 999;
  std::vector<connect4::Cell> theWinnersDisksToReplaceFinal;
  bool moving = false, allowTouch = true, enjoyWinAnimate = false;
  int counter = 0, counterShake = 0;
  int collectForAnAlyticsWiningGames = 0, collectForAnAlyticsTaiGames = 0;

  double boardH = 0, boardW = 0, spaceSize = 0, boardStartX = 0, boardStartY = 0;
  int linethickness = 1;
  std::array<double, connect4::howManyCommons> placesLocationsCommonsX{};
  std::array<double, connect4::howManyRows> placesLocationsRowsY{};
  std::shared_ptr<engine::Quad> board;
  std::shared_ptr<engine::Image> diskNow;

 private:
  void buildTheBoard();
  void setAtlas(std::shared_ptr<engine::TextureAtlas> atlas);
  void diskTouch(engine::Event& e);
  void letGo();
  void diskLanded(int row, int column);
  void checkIfTheGameHasFinished(int row, int column);
  void nowInter();
  void dropGlow();

  std::shared_ptr<engine::TextureAtlas> ta;
  double fingerX = 0;
};
