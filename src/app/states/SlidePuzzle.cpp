/*
 * Builds one of four boards in solved order, shuffles it on the first tap and then slides tiles
 * until the order is back. SlideBoard holds the cells and rules, while this screen turns cells
 * into pixels and guards input. changeLevel leads to setBoard, touched starts scrublePieces or
 * makes a move, and a finished board goes through successLevel to nextLevel. firstScrumble,
 * scrumnleNow and allowTouch tell the phases apart.
 */
#include "states/SlidePuzzle.h"

#include <algorithm>

#include "MainP/Game.h"
#include "Objects/PuzzleKit.h"
#include "Objects/SaveRetriveLocalStorage.h"
#include "Objects/Utils.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/TextureAtlas.h"
#include "engine/Touch.h"

namespace {
struct Level {
  int columns, rows;
  const char *title, *text, *button;
};
// Indexed by levelPlayer, in the same order as the level buttons.
const Level kLevels[4] = {
    {3, 2, "יפה מאוד (:", "הצלחתם לסיים את אתגר הברונזה", "המשיכו לרמה הבאה"},
    {4, 3, "מעולה :)", "הצלחתם לסיים את אתגר הכסף", "המשיכו לרמה הבאה"},
    {5, 3, "מדהים: -)", "הצלחתם לסיים את אתגר הזהב", "המשיכו לרמה הבאה"},
    {5, 4, "עבודה מעולה!!!! :)", "הצלחתם לסיים את אתגר הפלטיניום", "שחקו שוב"},
};

}  // namespace

SlidePuzzle::SlidePuzzle(Game& game) : Screen(game) {
  game.whichScreenMI = Game::SLIDEPUZZLE;
  whenAdded([this] { init(); });
}

void SlidePuzzle::init() {
  maxW_ = static_cast<int>(0.8 * game.stageW);
  maxH_ = static_cast<int>(0.78 * game.stageH);
  game.utils->loadAtlas("GeneralAssets/", "slidePuzzle",
                        life.bind([this](std::shared_ptr<engine::TextureAtlas> ta) { setAtlas(std::move(ta)); }));
}

void SlidePuzzle::setAtlas(std::shared_ptr<engine::TextureAtlas> ta) {
  atlas = std::move(ta);
  const double W = game.stageW, H = game.stageH;
  background = std::make_shared<engine::Quad>(W, H, 0xD81B60);
  background->setTouchable(false);
  addChild(background);
  // Needs atlas and background in place, as setBoard cuts tiles from the one and stacks the frame
  // above the other.
  changeLevel(0);
  const double b = 0.07 * H;
  for (int i = 0; i < 4; ++i) {
    const std::string name = std::to_string(optionsLevels[static_cast<std::size_t>(i)]);
    auto button = std::make_shared<engine::Image>(kit::picture(*atlas, "level" + name));
    button->setName(name);
    button->setWidth(b);
    button->setHeight(b);
    // Lines the buttons up to the right edge: with W = 600 and b = 70 they start at 264, 348, 432
    // and 516.
    button->setPosition(W - 4 * 1.2 * b + i * 1.2 * b, 0.001 * H);
    kit::onPress(*button, life.bind([this, i] { changeLevel(i); }));
    addChild(button);
    levelButtons[static_cast<std::size_t>(i)] = button;
  }
  // successLevel stores 99 under this key, so the instructions stop appearing once a level has
  // been solved.
  if (game.rt->readObject("slidePuzzlePlayes") == 0)
    kit::showHowToPlay(game,
                       "מטרת האתגר היא לסדר את המספרים לפי הסדר. \n\nלחצו על אחד המספרים בכדי להתחיל את המשחק!",
                       "התחילו לשחק!");
}

void SlidePuzzle::changeLevel(int level) {
  levelPlayer = std::clamp(level, 0, 3);
  howManyInRow = kLevels[levelPlayer].columns;
  howManyInCol = kLevels[levelPlayer].rows;
  setBoard();
}

void SlidePuzzle::setBoard() {
  if (!atlas) return;
  // Raised first, so that a pending shuffle step of the old board no longer matches.
  ++boardGeneration_;
  const double W = game.stageW;
  const auto box = game.utils->calcProportion(maxW_, maxH_, static_cast<double>(howManyInRow) / howManyInCol);
  // Finds the side of a square cell. A box of 600 by 400 for 3 columns and 2 rows gives 400 / 2 =
  // 200, which also fills the width.
  pieaceWH = howManyInCol * box[1] <= howManyInRow * box[0] ? static_cast<double>(box[1]) / howManyInCol
                                                             : static_cast<double>(box[0]) / howManyInRow;
  startX = (W - howManyInRow * pieaceWH) / 2;
  startY = static_cast<int>(0.11 * game.stageH);
  if (!frame) {
    frame = std::make_shared<engine::Quad>(1, 1, 0xFFFFFF);
    frame->setAlpha(0.75);
    frame->setTouchable(false);
    addChildAt(frame, getChildIndex(background.get()) + 1);
  }
  frame->resize(howManyInRow * pieaceWH, howManyInCol * pieaceWH);
  frame->setPosition(startX, startY);
  // Tiles are kept between levels and added only when a board needs more. All are hidden first, or
  // a smaller board would show leftovers.
  for (auto& p : peaces) p->setVisible(false);
  board.setBoard(howManyInRow, howManyInCol);
  for (int n = 0; n < board.tiles(); ++n) {
    if (n >= static_cast<int>(peaces.size())) {
      auto tile = std::make_shared<engine::Image>(kit::picture(*atlas, std::to_string(n + 1)));
      tile->setName(std::to_string(n + 1));
      kit::onPress(*tile, life.bind([this, n] { touched(n); }));
      addChildAt(tile, getChildIndex(frame.get()) + 1);
      peaces.push_back(tile);
    }
    auto& tile = *peaces[static_cast<std::size_t>(n)];
    tile.setWidth(pieaceWH);
    tile.setHeight(pieaceWH);
    tile.setVisible(true);
    place(n);
  }
  // Leaves the board solved and waiting for the tap that starts the shuffle.
  scrumnleNow = true;
  allowTouch = true;
  firstScrumble = true;
}

// Column 2 and row 1 with cells of 200, startX 100 and startY 110 give the position 500, 310.
void SlidePuzzle::place(int tile) {
  const auto& at = board.now[static_cast<std::size_t>(tile)];
  peaces[static_cast<std::size_t>(tile)]->setPosition(startX + at.col * pieaceWH, startY + at.row * pieaceWH);
}

void SlidePuzzle::touched(int tile) {
  if (!allowTouch || tile >= board.tiles()) return;
  // The first tap on any tile only starts the shuffle; that tile is not slid. Touch stays shut
  // until the last step.
  if (firstScrumble) {
    firstScrumble = false;
    allowTouch = false;
    scrublePieces();
    return;
  }
  const int direction = board.checkNeighbours(tile);
  // A tile that is not beside the empty cell stays put.
  if (direction == SlideBoard::NONE) return;
  board.move(tile, direction);
  place(tile);
  if (board.checkIfFinish()) successLevel();
}

// Makes one step and schedules the next. The generation is captured with each, so choosing a level
// in mid-shuffle ends this chain and it cannot disturb the new board.
void SlidePuzzle::scrublePieces() {
  if (!scrumnleNow) return;
  place(board.scrumbleStep());
  if (board.moveCounter >= SlideBoard::kShuffleMoves) {
    scrumnleNow = false;
    allowTouch = true;
    return;
  }
  after(100, [this, generation = boardGeneration_] {
    if (generation == boardGeneration_) scrublePieces();
  });
}

void SlidePuzzle::successLevel() {
  // Stays shut through the alert and the ad; setBoard opens it again with the next board.
  allowTouch = false;
  game.GAEvent("SlidePuzzle", std::to_string(levelPlayer));
  const Level& level = kLevels[levelPlayer];
  game.showSimpleAlert(level.title, level.text, level.button, life.bind([this] {
    game.rt->writeObject(99, "slidePuzzlePlayes");
    kit::tryToShowAd(game, [this] { nextLevel(); });
  }));
}

void SlidePuzzle::nextLevel() {
  // After the last level the index stays at 3, so the same board is built afresh.
  const int next = std::min(levelPlayer + 1, 3);
  game.GAEvent("slidePuzzleSuccessLevel", std::to_string(next - 1));
  changeLevel(next);
}

void SlidePuzzle::destroy() {
  endLife();
  atlas.reset();
  frame.reset();
  background.reset();
  peaces.clear();
  removeChildren();
}
