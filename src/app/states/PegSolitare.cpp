/*
 * Keeps a grid of peg cells in step with a PegBoard, which judges the taps and counts the pegs. A
 * tap enters through clickedOnPeg, the board decides what it meant, showBoard redraws the cells,
 * and a jump goes on to the score, the stored record and the test for the end of the game. setUp
 * fixes the sizes before it asks for the atlas, because setAtlas places the cells from them. The
 * cells and score fields stay null until setAtlas has run, hence the null checks around them.
 */
#include "states/PegSolitare.h"

#include <algorithm>

#include "MainP/Game.h"
#include "Objects/PuzzleKit.h"
#include "Objects/SaveRetriveLocalStorage.h"
#include "Objects/Utils.h"
#include "Objects/pegSolitare/PegSolitareOnePeg.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/TextField.h"
#include "engine/TextureAtlas.h"

namespace {
std::shared_ptr<engine::TextField> numberField(double x, double y, double w, double h, const std::string& text) {
  auto field = std::make_shared<engine::TextField>(w, h, text, "Verdana", 280, 0xFFFFFF);
  field->setAutoScale(true);
  field->setTouchable(false);
  field->setPosition(x, y);
  return field;
}
}  // namespace

PegSolitare::PegSolitare(Game& game) : Screen(game) {
  whenAdded([this] { setUp(); });
}

void PegSolitare::setUp() {
  game.whichScreenMI = Game::PEGSOLITARE;
  const double W = game.stageW, H = game.stageH;
  boardWH = std::min(0.8 * W, 0.88 * H);
  // Seven cells and six gaps fill the board's side exactly: a side of 480 gives cells of 60 and
  // gaps of (480 - 420) / 6 = 10.
  pegWH = boardWH / 8;
  gap = (boardWH - 7 * pegWH) / 6;
  boardX = (W - boardWH) / 2;
  boardY = 0.01 * H;
  background = std::make_shared<engine::Quad>(W, H, 0x7CB342);
  background->setTouchable(false);
  addChild(background);
  board.createArrayCleanBoard();
  game.utils->loadAtlas("GeneralAssets/", "pegSolitare",
                        life.bind([this](std::shared_ptr<engine::TextureAtlas> ta) { setAtlas(std::move(ta)); }));
}

void PegSolitare::setAtlas(std::shared_ptr<engine::TextureAtlas> ta) {
  atlas = std::move(ta);
  for (int r = 0; r < PegBoard::kSize; ++r)
    for (int c = 0; c < PegBoard::kSize; ++c) {
      auto cell = std::make_shared<PegSolitareOnePeg>(*this, std::string(1, board.at(r, c)), r, c);
      // Columns run across and rows run down, so c goes into x and r into y.
      cell->setPosition(boardX + c * (pegWH + gap), boardY + r * (pegWH + gap));
      addChild(cell);
      boxs[r][c] = cell;
    }

  const double labelH = 0.3 * pegWH;
  const double scoreY = game.home->y() + 1.7 * game.home->height();
  scoreLabel = kit::decoration(kit::picture(*atlas, "Score"), 0, scoreY, labelH * 170 / 61, labelH);
  topScoreLabel = kit::decoration(kit::picture(*atlas, "topScore"), 0, scoreY + 2 * labelH, labelH * 280 / 61, labelH);
  addChild(scoreLabel);
  addChild(topScoreLabel);
  const double fieldX = 1.1 * topScoreLabel->width();
  scoreNow = numberField(fieldX, scoreY, scoreLabel->width(), labelH, std::to_string(board.pegLeft));
  topScoreNow = numberField(fieldX, topScoreLabel->y(), scoreLabel->width(), labelH, "32");
  addChild(scoreNow);
  addChild(topScoreNow);

  // Zero is read as no record yet. The player then gets the instructions and a starting record of
  // 32, which the first jump beats with 31.
  const int stored = game.rt->readObjectInRange(kRecordKey, 0, kPegs);
  if (stored != 0) {
    topScoreNumber = stored;
    topScoreNow->setText(std::to_string(stored));
  } else {
    topScoreNumber = 32;
    kit::showHowToPlay(game,
                       "מטרת המשחק היא לרוקן את כל הלוח, פרט לכדור אחד. \n\nהעבירו כדור מעל כדור לעבר מקום פנוי "
                       "והכדור שקפצתם מעליו יעלם.",
                       "התחילו לשחק!");
  }
}

void PegSolitare::showBoard() {
  for (int r = 0; r < PegBoard::kSize; ++r)
    for (int c = 0; c < PegBoard::kSize; ++c)
      if (boxs[r][c]) boxs[r][c]->show(std::string(1, board.at(r, c)));
}

void PegSolitare::clickedOnPeg(int xx, int yy) {
  const PegBoard::Tap tap = board.clickedOnPeg(xx, yy);
  if (tap == PegBoard::Tap::Nothing) return;
  showBoard();
  // A tap that was no jump gets its redraw but leaves the score, the record and the end test
  // alone.
  if (tap != PegBoard::Tap::Jumped) return;
  if (scoreNow) scoreNow->setText(std::to_string(board.pegLeft));
  if (board.pegLeft < topScoreNumber) {
    topScoreNumber = board.pegLeft;
    // Stays set until startNewGame, so the closing alert can still report a record that was beaten
    // several jumps earlier.
    breakRecord = true;
    if (topScoreNow) topScoreNow->setText(std::to_string(topScoreNumber));
    game.rt->writeObject(topScoreNumber, kRecordKey);
  }
  checkIfGameOver();
}

void PegSolitare::checkIfGameOver() {
  auto end = life.bind([this] { kit::tryToShowAd(game, [this] { startNewGame(); }); });
  // A single peg has nothing to jump over, so it must be caught before the jumpLeft test, which
  // would lead to the alerts for a stuck board.
  if (board.pegLeft == 1) {
    game.GAEvent("PegSolitaire", "finish the game");
    game.showSimpleAlert("מדהים", "כרגע ניצחתם את המשחק!!!!! :) \n\n ונכנסתם למועדון מסיימי אתגר פג סוליטר",
                         "שחקו שוב", end);
    return;
  }
  if (board.jumpLeft()) return;
  const std::string left = std::to_string(board.pegLeft);
  game.GAEvent("PegSolitaire", "pegs left " + left);
  if (breakRecord)
    game.showSimpleAlert("מזל טוב!", " נכנסתם למועדון- " + left, "שחקו שוב", end);
  else
    game.showSimpleAlert("המשחק נגמר", " אתם יכולים להצליח טוב יותר :) מספר הכדורים שנשארו הוא- " + left, "שחקו שוב",
                         end);
}

// Resets the board and the record flag but keeps topScoreNumber. It also works while the cells and
// fields are null, since both it and showBoard check them.
void PegSolitare::startNewGame() {
  breakRecord = false;
  board.createArrayCleanBoard();
  if (scoreNow) scoreNow->setText("32");
  showBoard();
}

void PegSolitare::destroy() {
  endLife();
  atlas.reset();
  scoreNow.reset();
  topScoreNow.reset();
  for (auto& row : boxs)
    for (auto& cell : row) cell.reset();
  removeChildren();
}
