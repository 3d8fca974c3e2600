/*
 * Two players take turns on one board, and a single moving disk, diskNow, serves both.
 * buildTheBoard works out the geometry and setAtlas adds the disk and the cell faces. diskTouch
 * records the finger, update keeps the disk over the nearest column, and letGo starts the fall.
 * diskLanded leaves a copy on the board, enters the move in model and passes the turn before
 * checkIfTheGameHasFinished looks for a win or a full board. allowTouch and the board's touchable
 * flag block input from the release until the next turn or game.
 */
#include "states/Connect4.h"

#include <cmath>

#include "MainP/Game.h"
#include "Objects/AtlasPicture.h"
#include "Objects/PuzzleKit.h"
#include "Objects/Utils.h"
#include "Objects/Wobble.h"
#include "engine/Engine.h"
#include "engine/Filters.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/TextureAtlas.h"
#include "engine/Touch.h"
#include "engine/Tween.h"
#include "managers/PlayGenericSound.h"

using connect4::howManyCommons;
using connect4::howManyRows;

Connect4::Connect4(Game& game) : Screen(game) {
  game.whichScreenMI = Game::CONNECTFOUR;
  whenAdded([this] { buildTheBoard(); });
}

void Connect4::buildTheBoard() {
  const double W = game.stageW, H = game.stageH, admob = game.admobHeight;
  auto tint = std::make_shared<engine::Quad>(W, H, 0xD96B0C);
  tint->setAlpha(0.3);
  tint->setTouchable(false);
  addChild(tint);

  const double boardMaxPossibleW = std::floor(W - 0.06 * W);
  // Adding 0.5 before the floor rounds to the nearest whole: a stage 1280 wide gives lines of 1,
  // one 1600 wide gives 2.
  linethickness = static_cast<int>(std::floor(0.001 * W + 0.5));
  boardH = H - 0.1 * H - admob;
  auto measure = [&] {
    // Six cells and seven lines fill the height. With boardH = 607 and lines of 1, a cell is 100
    // and the board is 7 * 101 + 1 = 708 wide.
    spaceSize = (boardH - 7 * linethickness) / 6;
    boardW = std::floor(7 * (spaceSize + linethickness) + linethickness);
  };
  measure();
  // Cells are square, so a board that is too wide is narrowed by lowering its height one unit at a
  // time and measuring again.
  while (boardW > boardMaxPossibleW) {
    boardH -= 1;
    measure();
  }
  // The left 6% of the stage stays free and the board is centred in the rest: with W = 1000 and a
  // board of 708 it starts at 60 + 116 = 176.
  boardStartX = std::floor(0.06 * W + (boardMaxPossibleW - boardW) / 2);
  boardStartY = H - (admob + boardH);

  board = std::make_shared<engine::Quad>(boardW, boardH, 0xBF9064);
  board->setPosition(boardStartX, boardStartY);
  board->setFilter(std::make_shared<engine::DropShadowFilter>(10, 2.2, 0x000000, 0.5, 1, 1, true));
  // Touches stay off until setAtlas has made the disk they move.
  board->setTouchable(false);
  board->addEventListener(engine::EventType::Touch, life.bind([this](engine::Event& e) { diskTouch(e); }));
  addChild(board);

  const double step = linethickness + spaceSize;
  // The loop includes the last index because a grid needs one more line than it has rows; the
  // columns below work the same way.
  for (int i = 0; i <= howManyRows; ++i) {
    auto line = std::make_shared<engine::Quad>(boardW, linethickness, 0xA4978E);
    line->setPosition(boardStartX, boardStartY + i * step);
    line->setTouchable(false);
    addChild(line);
  }
  for (int i = 0; i <= howManyCommons; ++i) {
    auto line = std::make_shared<engine::Quad>(linethickness, boardH, 0xA4978E);
    line->setPosition(boardStartX + i * step, boardStartY);
    line->setTouchable(false);
    addChild(line);
  }
  // X values are column centres while Y values are the tops of rows, so code that places a disk
  // subtracts half a cell from x but not from y. In the example above, column 0 has its centre at
  // 176 + 1 + 50 = 227.
  for (int c = 0; c < howManyCommons; ++c)
    placesLocationsCommonsX[static_cast<std::size_t>(c)] = boardStartX + c * step + linethickness + spaceSize / 2;
  for (int r = 0; r < howManyRows; ++r)
    placesLocationsRowsY[static_cast<std::size_t>(r)] = boardStartY + r * step + linethickness;

  game.utils->loadAtlas("GeneralAssets/", "connect4", life.bind([this](std::shared_ptr<engine::TextureAtlas> a) {
    setAtlas(std::move(a));
  }));
}

void Connect4::setAtlas(std::shared_ptr<engine::TextureAtlas> atlas) {
  ta = std::move(atlas);
  diskNow = std::make_shared<engine::Image>(atlasPicture(*ta, "player1-i"));
  diskNow->setName("player1-i");
  diskNow->resize(spaceSize, spaceSize);
  diskNow->setPosition(placesLocationsCommonsX[3] - spaceSize / 2, boardStartY - spaceSize);
  diskNow->setVisible(false);
  diskNow->setTouchable(false);
  // Right above the board rectangle, under the face, so a falling disk shows through the holes.
  addChildAt(diskNow, getChildIndex(board.get()) + 1);
  if (playerNow == "player2") {
    diskNow->setName("player2-i");
    diskNow->setTexture(atlasPicture(*ta, "player2-i"));
  }
  auto face = atlasPicture(*ta, "back1");
  for (int r = 0; r < howManyRows; ++r)
    for (int c = 0; c < howManyCommons; ++c) {
      auto cell = std::make_shared<engine::Image>(face);
      cell->resize(spaceSize, spaceSize);
      cell->setPosition(placesLocationsCommonsX[static_cast<std::size_t>(c)] - spaceSize / 2,
                        placesLocationsRowsY[static_cast<std::size_t>(r)]);
      cell->setTouchable(false);
      // The faces are added after the moving disk and so cover it as it falls.
      addChild(cell);
    }
  board->setTouchable(true);
}

void Connect4::diskTouch(engine::Event& e) {
  const engine::Touch* touch = static_cast<engine::TouchEvent&>(e).getTouch(board.get());
  if (!touch || !allowTouch || !diskNow) return;
  // Only the finger's x matters; the disk itself is moved in update.
  fingerX = std::floor(touch->globalX);
  if (touch->phase == engine::TouchPhase::Began) {
    diskNow->setVisible(true);
    moving = true;
  } else if (touch->phase == engine::TouchPhase::Ended && moving) {
    letGo();
  }
}

void Connect4::update() {
  if (moving && allowTouch && diskNow) {
    // The disk jumps from column to column instead of following the finger, and letGo drops it in
    // the column chosen here.
    theClosest = connect4::closestColumn(fingerX, placesLocationsCommonsX);
    diskNow->setX(placesLocationsCommonsX[static_cast<std::size_t>(theClosest)] - spaceSize / 2);
  }
  if (!enjoyWinAnimate) return;
  // The winning disks change opacity for 240 updates; the one after that resets the counters and
  // moves on to the advert step.
  if (counter < 240) {
    const double change = wobbleStep(counterShake, 40, -0.01);
    if (change != 0)
      for (const auto& cell : theWinnersDisksToReplaceFinal) {
        auto& disk = gameDataGridForStoringWinnersDisks[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.column)];
        disk->setAlpha(disk->alpha() + change);
      }
    ++counter;
    return;
  }
  counter = counterShake = 0;
  enjoyWinAnimate = false;
  nowInter();
}

void Connect4::letGo() {
  // Clearing both flags stops update from moving the disk sideways during the fall.
  allowTouch = moving = false;
  const auto column = static_cast<std::size_t>(theClosest);
  const int row = model.emptyPlaceY[column];
  // A negative row means the column is full: the disk is hidden and the same player may choose
  // again.
  if (row < 0) {
    diskNow->setVisible(false);
    allowTouch = true;
    return;
  }
  diskNow->setX(placesLocationsCommonsX[column] - spaceSize / 2);
  board->setTouchable(false);
  auto fall = engine::Engine::current()->clock().tween(diskNow, 1.0, "easeOutBounce");
  fall->animate("y", placesLocationsRowsY[static_cast<std::size_t>(row)]);
  // Row and column are captured by value, so the landing uses the cell chosen at release.
  fall->onComplete = life.bind([this, row, c = theClosest] { diskLanded(row, c); });
}

void Connect4::dropGlow() {
  // The index points at the disk that glows; a value beyond the list means that none does.
  if (removeFilterFromNumber < disksOnBoard.size()) disksOnBoard[removeFilterFromNumber]->setFilter(nullptr);
}

void Connect4::diskLanded(int row, int column) {
  // The falling disk is used again for the next turn, so a still copy takes its place on the
  // board.
  auto disk = std::make_shared<engine::Image>(diskNow->texture());
  disk->setName(diskNow->name());
  disk->resize(spaceSize, spaceSize);
  disk->setPosition(diskNow->x(), diskNow->y());
  disk->setTouchable(false);
  // The old glow must go before the index is overwritten, or the earlier disk would keep its
  // filter.
  dropGlow();
  disk->setFilter(std::make_shared<engine::GlowFilter>(0xFBF600, 1, 2, 1, 1));
  // Taken before the push, the size is the index the new disk is about to get.
  removeFilterFromNumber = disksOnBoard.size();
  addChild(disk);
  gameDataGridForStoringWinnersDisks[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = disk;
  disksOnBoard.push_back(disk);

  const bool first = playerNow == "player1";
  whichPlayerCheckingForWin = first ? 1 : 2;
  // The move must be in the model before the check below asks it for winning cells.
  model.drop(column, whichPlayerCheckingForWin);
  // The turn passes before the result is known, so the win check relies on
  // whichPlayerCheckingForWin, not on playerNow.
  playerNow = first ? "player2" : "player1";
  diskNow->setName(playerNow + "-i");
  diskNow->setTexture(atlasPicture(*ta, playerNow + "-i"));
  diskNow->setPosition(placesLocationsCommonsX[3] - spaceSize / 2, boardStartY - spaceSize);
  diskNow->setVisible(false);
  checkIfTheGameHasFinished(row, column);
}

void Connect4::checkIfTheGameHasFinished(int row, int column) {
  theWinnersDisksToReplaceFinal = model.winningCells(row, column);
  // The win is tested before the full board, so a last disk that completes a line counts as a win
  // and not as a tie.
  if (!theWinnersDisksToReplaceFinal.empty()) {
    ++collectForAnAlyticsWiningGames;
    allowTouch = false;
    board->setTouchable(false);
    dropGlow();
    const auto win = atlasPicture(*ta, "player" + std::to_string(whichPlayerCheckingForWin) + "-win");
    for (const auto& cell : theWinnersDisksToReplaceFinal)
      gameDataGridForStoringWinnersDisks[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.column)]->setTexture(win);
    // This starts the animation in update, which calls nowInter when it ends; a tie has no
    // animation and goes there directly.
    enjoyWinAnimate = true;
    game.playSound->commentGood();
  } else if (model.full()) {
    ++collectForAnAlyticsTaiGames;
    // Input is still off from letGo and stays so until comeBackFromInter turns it on.
    nowInter();
  } else {
    allowTouch = true;
    board->setTouchable(true);
  }
}

void Connect4::nowInter() {
  kit::tryToShowAd(game, [this] { comeBackFromInter(); });
}

void Connect4::comeBackFromInter() {
  // Before the atlas arrives there is nothing to clear, and the board must not accept touches yet.
  if (!ta) return;
  for (auto& disk : disksOnBoard) disk->removeFromParent();
  disksOnBoard.clear();
  // playerNow is left as it is, so the next game opens with the player who did not make the last
  // move.
  model = {};
  gameDataGridForStoringWinnersDisks = {};
  theWinnersDisksToReplaceFinal.clear();
  // A board of 42 cells never reaches index 999, so dropGlow finds nothing to clear until a disk
  // lands.
  removeFilterFromNumber = 999;
  enjoyWinAnimate = false;
  counter = counterShake = 0;
  board->setTouchable(true);
  allowTouch = true;
}

void Connect4::destroy() {
  game.GAEvent("Count4winingGames", std::to_string(collectForAnAlyticsWiningGames));
  game.GAEvent("Count4TaiGames", std::to_string(collectForAnAlyticsTaiGames));
  endLife();
  // A disk may still be falling when the screen closes; its tween is removed before diskNow is
  // released.
  if (auto* engine = engine::Engine::current(); engine && diskNow) engine->clock().removeTweens(diskNow);
  if (board) board->setFilter(nullptr);
  for (auto& disk : disksOnBoard) disk->setFilter(nullptr);
  disksOnBoard.clear();
  gameDataGridForStoringWinnersDisks = {};
  diskNow.reset();
  board.reset();
  ta.reset();
  removeChildren();
}
