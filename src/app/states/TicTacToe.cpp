/*
 * Runs a two-player board whose state lives in the names of nine buttons: "empty", "x" or
 * "circle". The atlas callback builds the scene; after that a tap renames a cell, passes the turn
 * and asks the tictactoe rules for an outcome. A win or a draw leads to a delayed clearing of the
 * board, while a third win brings out the trophies, plays a sound and goes through the advert step
 * before the scores are reset. Until the atlas has arrived, taps and the match reset return early.
 */
#include "states/TicTacToe.h"

#include <algorithm>

#include "MainP/Game.h"
#include "Objects/AtlasPicture.h"
#include "Objects/PuzzleKit.h"
#include "Objects/Utils.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/TextureAtlas.h"
#include "engine/Tween.h"
#include "managers/PlayGenericSound.h"
#include "platform/Random.h"

namespace {
engine::AnimationClock& animationClock() { return engine::Engine::current()->clock(); }
double faintAlpha(const std::string& mark) { return mark == "x" ? 0.1 : 0.2; }
}  // namespace

TicTacToe::TicTacToe(Game& game) : Screen(game) {
  whenAdded([this] {
    this->game.whichScreenMI = Game::TICTACTOE;
    this->game.utils->loadAtlas("GeneralAssets/", "tictactoe", life.bind([this](std::shared_ptr<engine::TextureAtlas> a) {
      setAtlas(std::move(a));
    }));
  });
}

// The score row scales with the stage width: at 1000 a mark is about 24.6 high, and marksX gives
// 60 + 104 = 164, just right of the 100-wide label that starts at 60.
double TicTacToe::markH() const { return 0.1 * game.stageW * 0.2463343108504398; }
double TicTacToe::marksX() const { return 0.06 * game.stageW + 1.04 * 0.1 * game.stageW; }

// Each picture goes on top of the earlier children, so call order is drawing order. Touch is off
// so that frames and the win line lying over the cells don't swallow taps.
std::shared_ptr<engine::Image> TicTacToe::picture(const std::string& name, double x, double y, double w, double h) {
  auto image = std::make_shared<engine::Image>(atlasPicture(*ta, name));
  image->resize(w, h);
  image->setPosition(x, y);
  image->setTouchable(false);
  addChild(image);
  return image;
}

void TicTacToe::setAtlas(std::shared_ptr<engine::TextureAtlas> atlas) {
  ta = std::move(atlas);
  const double W = game.stageW, H = game.stageH;
  // On a 1000 by 600 stage the board is 480 wide, with its left edge at 260 and its top at 60, and
  // a cell is about 160. Cell 5 is column 2, row 1, so it lands near (580, 220).
  tableWH = 0.8 * std::min(W, H);
  placeWH = 0.33333333 * tableWH;
  tableX = (W - tableWH) / 2;
  tableY = 0.1 * H;
  for (int i = 0; i < 9; ++i) {
    auto cell = std::make_shared<engine::Button>(atlasPicture(*ta, "place"));
    cell->setName("empty");
    cell->setScaleWhenDown(1);
    cell->setPosition(tableX + (i % 3) * placeWH, tableY + (i / 3) * placeWH);
    cell->setWidth(placeWH);
    cell->setHeight(placeWH);
    cell->addEventListener(engine::EventType::Triggered, life.bind([this, i](engine::Event&) { clickOnPlace(i); }));
    addChild(cell);
    places[static_cast<std::size_t>(i)] = cell;
  }
  const double barW = 0.017921146953405 * tableWH, barH = 0.016100178890876 * tableWH;
  for (double at : {0.3333, 0.6666}) picture("frameVertical", tableX + at * tableWH - barW / 2, tableY, barW, tableWH);
  for (double at : {0.3333, 0.6666}) picture("frameHorizontal", tableX, tableY + at * tableWH - barW / 2, tableWH, barH);

  const double m = markH(), labelW = 0.1 * W, labelH = 0.1 * W * 0.22702702702702704;
  const double rowY[2] = {0.001 * W, 0.007 * W + m};
  picture("xWins", 0.06 * W, rowY[0], labelW, labelH);
  picture("circleWins", 0.06 * W, rowY[1], labelW, labelH);
  for (int k = 0; k < 3; ++k) {
    const auto i = static_cast<std::size_t>(k);
    xSuccess[i] = picture("x1", marksX() + k * markW(), rowY[0], markW(), m);
    circleSuccess[i] = picture("circle1", marksX() + k * markW(), rowY[1], markW(), m);
    xSuccess[i]->setAlpha(faintAlpha("x"));
    circleSuccess[i]->setAlpha(faintAlpha("circle"));
  }
  const double turnW = 0.15 * W;
  turnNow = picture("turn" + whosTurn, (W - turnW) / 2, 0.001 * W, turnW, turnW * 0.22702702702702704);
}

tictactoe::Board TicTacToe::board() const {
  tictactoe::Board b;
  for (std::size_t i = 0; i < 9; ++i) b[i] = places[i] ? places[i]->name() : "empty";
  return b;
}

void TicTacToe::clickOnPlace(int index) {
  // gameWonNow keeps the remaining empty cells dead while the win line is shown, until
  // startNewGame clears it.
  if (gameWonNow || !ta) return;
  auto& cell = places[static_cast<std::size_t>(index)];
  if (cell->name() != "empty") return;
  // Picks one of three drawings: a random 0.5 gives 1 + 1 = 2, and min keeps a value of exactly
  // 1.0 from asking for a fourth.
  const int drawing = 1 + std::min(2, static_cast<int>(platform::Random::shared().next() * 3));
  cell->setName(whosTurn);
  cell->setUpState(atlasPicture(*ta, whosTurn + std::to_string(drawing)));
  // The turn passes before the outcome is checked, so later steps must take the winner from the
  // outcome, not from whosTurn.
  whosTurn = whosTurn == "x" ? "circle" : "x";
  turnNow->setTexture(atlasPicture(*ta, "turn" + whosTurn));
  checkIfTheGameEnd();
}

void TicTacToe::checkIfTheGameEnd() {
  const auto outcome = tictactoe::checkIfTheGameEnd(board());
  if (outcome.kind == tictactoe::Outcome::Won) gameWon(outcome.winner, outcome.line);
  else if (outcome.kind == tictactoe::Outcome::Drawn) after(1000, [this] { startNewGame(); });
}

void TicTacToe::gameWon(const std::string& mark, int lineIndex) {
  gameWonNow = true;
  const auto& line = tictactoe::lines[static_cast<std::size_t>(lineIndex)];
  lineType = line.picture;
  // line.from is a cell index: 3 means column 0, row 1, so a horizontal line is centred 1.5 cells
  // below the board's top. Line types other than these two keep the full board square.
  const double fromX = tableX + (line.from % 3) * placeWH, fromY = tableY + (line.from / 3) * placeWH;
  double x = tableX, y = tableY, w = tableWH, h = tableWH;
  if (lineType == "successHorizontal") {
    h = 0.106086956521739 * tableWH;
    y = fromY + placeWH / 2 - h / 2;
  } else if (lineType == "successVertical") {
    w = 0.14685314685314685 * tableWH;
    x = fromX + placeWH / 2 - w / 2;
  }
  // Created on the first win and reused afterwards, so texture, size and position are all set
  // again: the next line may run another way. An unfinished fade is dropped before the new one
  // starts.
  if (!lineSuccess) lineSuccess = picture(lineType, x, y, w, h);
  lineSuccess->setTexture(atlasPicture(*ta, lineType));
  lineSuccess->resize(w, h);
  lineSuccess->setPosition(x, y);
  lineSuccess->setVisible(true);
  lineSuccess->setAlpha(0);
  animationClock().removeTweens(lineSuccess);
  animationClock().tween(lineSuccess, 1.0, "linear")->fadeTo(1);

  int& count = mark == "x" ? xSuccessCount : circleSuccessCount;
  auto& marks = mark == "x" ? xSuccess : circleSuccess;
  // count still holds the wins before this one, so 0 lights the first mark; min keeps the index
  // within the three marks.
  marks[static_cast<std::size_t>(std::min(count, 2))]->setAlpha(1);
  ++count;
  // The third win schedules no new game, so the board stays locked until comeBackFromInter.
  if (count >= 3) gameFinishedSuccessfully(mark);
  else after(3000, [this] { startNewGame(); });
}

// whosTurn is left alone, so the player who did not make the last move opens the next game: after
// a win by x, circle starts.
void TicTacToe::startNewGame() {
  gameWonNow = false;
  if (lineSuccess) lineSuccess->setVisible(false);
  for (auto& cell : places) {
    cell->setName("empty");
    cell->setUpState(atlasPicture(*ta, "place"));
  }
}

void TicTacToe::gameFinishedSuccessfully(const std::string& winner) {
  const double m = markH(), w = 0.7032967032967032 * m, W = game.stageW;
  const double rowY[2] = {0.001 * W, 0.007 * W + m};
  if (!trophy1) {
    trophy1 = picture("firstPlace", 0.8 * W, 0, w, m);
    trophy2 = picture("secondPlace", 0.8 * W, 0, w, m);
  }
  const bool xWon = winner == "x";
  trophy1->setPosition(0.8 * W, rowY[xWon ? 0 : 1]);
  trophy2->setPosition(0.8 * W, rowY[xWon ? 1 : 0]);
  trophy1->setVisible(true);
  trophy2->setVisible(true);
  // Both trophies slide left to the spot after the third mark, from 800 to about 233 on a
  // 1000-wide stage. The second takes 0.3 longer and so arrives after the winner's.
  const double end = marksX() + 3 * markW();
  animationClock().tween(trophy1, 2.0, "easeIn")->animate("x", end);
  animationClock().tween(trophy2, 2.3, "easeIn")->animate("x", end);
  game.playSound->PlaySoundNowWithFuncBack("winGame", life.bind([this] { tryToShowAd(); }));
}

void TicTacToe::tryToShowAd() {
  game.GAEvent("ticTacToe", "finish ");
  // The screen may be leaving (the shell stops the sound first); a new match only on a live one.
  kit::tryToShowAd(game, [this] { later([this] { comeBackFromInter(); }); });
}

void TicTacToe::comeBackFromInter() {
  // resumeAfterInter leads here too, and the score marks used below exist only once setAtlas has
  // run.
  if (!ta) return;
  xSuccessCount = circleSuccessCount = 0;
  if (trophy1) {
    animationClock().removeTweens(trophy1);
    animationClock().removeTweens(trophy2);
    trophy1->setVisible(false);
    trophy2->setVisible(false);
  }
  for (auto& mark : xSuccess) mark->setAlpha(faintAlpha("x"));
  for (auto& mark : circleSuccess) mark->setAlpha(faintAlpha("circle"));
  startNewGame();
}

void TicTacToe::destroy() {
  endLife();
  // The engine is tested here instead of going through animationClock(), which would dereference a
  // null one. Tweens go while the images are still held, before the pointers are cleared.
  if (auto* engine = engine::Engine::current())
    for (auto* o : {lineSuccess.get(), trophy1.get(), trophy2.get()})
      if (o) engine->clock().removeTweens(o);
  places = {};
  xSuccess = circleSuccess = {};
  lineSuccess = trophy1 = trophy2 = turnNow = nullptr;
  ta.reset();
  removeChildren();
}
