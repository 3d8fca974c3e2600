/*
 * Runs the 2048 screen from the atlas load to the restart after a lost game. A drag seen by the
 * stage listener becomes one `move`; when the board reports a change, a new cube is added, the
 * sixteen cells are redrawn and the end of the game is tested. `board` holds the truth and the
 * pictures are repainted from it. The atlas pointer doubles as the ready flag: moves and restarts
 * do nothing before it arrives or after `destroy` drops it.
 */
#include "states/A2048.h"

#include <algorithm>

#include "MainP/Game.h"
#include "Objects/PuzzleKit.h"
#include "Objects/SaveRetriveLocalStorage.h"
#include "Objects/Utils.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "engine/TextureAtlas.h"
#include "engine/Touch.h"

A2048::A2048(Game& game) : Screen(game) {
  whenAdded([this] { init(); });
}

void A2048::init() {
  game.whichScreenMI = Game::AA2048;
  // The height limit of 0.88 leaves room above and below, as the board is centred in the top 0.9
  // of the screen. On a 1024 x 768 stage the side is min(819.2, 675.84) = 675.84 and the top edge
  // lies at (691.2 - 675.84) / 2 = 7.68.
  boardWH = std::min(0.8 * game.stageW, 0.88 * game.stageH);
  board.createArrayCleanBoard();
  game.utils->loadAtlas("GeneralAssets/", "2048",
                        life.bind([this](std::shared_ptr<engine::TextureAtlas> ta) { setAtlas(std::move(ta)); }));
}

void A2048::setAtlas(std::shared_ptr<engine::TextureAtlas> ta) {
  atlas = std::move(ta);
  const double W = game.stageW, H = game.stageH;
  background = std::make_shared<engine::Quad>(W, H, 0x295BA7);
  background->setTouchable(false);
  addChild(background);
  const double boardX = (W - boardWH) / 2, boardY = (0.9 * H - boardWH) / 2;
  addChild(kit::decoration(kit::picture(*atlas, "back"), boardX, boardY, boardWH, boardWH));
  gap = 0.02376 * boardWH;
  // Four boxes and five gaps fill the side exactly: for a side of 1000 the gap is 23.76 and a box
  // is (1000 - 118.8) / 4 = 220.3.
  boxWH = (boardWH - 5 * gap) / 4;
  moveDelta = boxWH;
  // All sixteen cell backs go in before the first tile picture, so every tile lies over the backs.
  // Only the second pass is kept in `boxs`, since the backs never change.
  for (int pass = 0; pass < 2; ++pass)
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) {
        auto cell = kit::decoration(kit::picture(*atlas, pass == 0 ? "boxBack" : "99"),
                                    boardX + gap + c * (gap + boxWH), boardY + gap + r * (gap + boxWH), boxWH, boxWH);
        addChild(cell);
        if (pass == 1) boxs[r][c] = cell;
      }
  // Listening on the stage lets a swipe start anywhere, not just over the board.
  if (auto* s = stage())
    stageListener_ = s->addEventListener(engine::EventType::Touch, life.bind([this](engine::Event& e) {
      onTouch(static_cast<engine::TouchEvent&>(e));
    }));

  const double labelH = 0.15 * boxWH, tile = boxWH / 2;
  const double scoreY = game.home->y() + 1.3 * game.home->height();
  addChild(kit::decoration(kit::picture(*atlas, "Score"), 0, scoreY, labelH * 170 / 61, labelH));
  scorePicture = kit::decoration(kit::picture(*atlas, "2"), 0, scoreY + labelH, tile, tile);
  addChild(scorePicture);
  const double bestLabelY = scorePicture->y() + 1.1 * tile;
  addChild(kit::decoration(kit::picture(*atlas, "topScore"), 0, bestLabelY, labelH * 280 / 61, labelH));
  topScoreNumber = game.rt->readObjectInRange(kBestKey, 0, kLargestTile);
  bestPicture = kit::decoration(kit::picture(*atlas, bestPictureName(topScoreNumber)), 0, bestLabelY + labelH, tile,
                                tile);
  addChild(bestPicture);
  // The best stays 0 until a first merge is stored, so the explanation comes back on each visit
  // until then.
  if (topScoreNumber == 0)
    kit::showHowToPlay(game,
                       "מטרת המשחק היא להגיע למספר 2048. \n\nהזיזו את האצבע שמאלה, ימינה, למעלה ולמטה כל המספרים "
                       "יזוזו לאותו כיוון. \n\nכששני מספרים זהים נוגעים אחד בשני הם מתחברים.");
  addRandomCube();
  addRandomCube();
}

void A2048::showOn(engine::Image& image, const std::string& name) { image.setTexture(kit::picture(*atlas, name)); }

void A2048::onTouch(const engine::TouchEvent& e) {
  const engine::Touch* touch = e.getTouch(stage());
  if (!touch) return;
  const double x = touch->globalX, y = touch->globalY;
  using D = Board2048::Direction;
  switch (touch->phase) {
    case engine::TouchPhase::Began:
      allowTouch = true;
      startXX = x;
      startYY = y;
      break;
    case engine::TouchPhase::Moved:
      // One drag gives one move: the flag drops at the first push and rises again only with a new
      // touch. The horizontal tests come first, so a jump past `moveDelta` on both axes counts as
      // left or right.
      if (!allowTouch) return;
      if (startXX - x > moveDelta) {
        allowTouch = false;
        move(D::Left);
      } else if (x - startXX > moveDelta) {
        allowTouch = false;
        move(D::Right);
      } else if (y - startYY > moveDelta) {
        allowTouch = false;
        move(D::Down);
      } else if (startYY - y > moveDelta) {
        allowTouch = false;
        move(D::Up);
      }
      break;
    case engine::TouchPhase::Ended:
      allowTouch = false;
      break;
    default:
      break;
  }
}

void A2048::move(Board2048::Direction direction) {
  if (!atlas) return;
  if (board.move(direction, [this](int v) { scoreMerge(v); })) addRandomCube();
}

// The score is the largest merged tile, not a sum: with 8 showing, a merge into 16 raises it and a
// later merge into 4 changes nothing. Storage is written only when the best grows.
void A2048::scoreMerge(int value) {
  if (value > scoreNowNumber) {
    scoreNowNumber = value;
    showOn(*scorePicture, tilePictureName(value));
  }
  if (value > topScoreNumber) {
    topScoreNumber = value;
    game.rt->writeObject(value, kBestKey);
    showOn(*bestPicture, bestPictureName(value));
  }
}

void A2048::addRandomCube() {
  board.addRandomCube();
  setBoardVizual();
  if (board.over()) gameOver();
}

void A2048::setBoardVizual() {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      const int value = board.boardLogic[r][c];
      showOn(*boxs[r][c], tilePictureName(value));
      // An empty cell's picture is clear; not drawing it saves a blend over the cell.
      boxs[r][c]->setAlpha(value == Board2048::kEmpty ? 0 : 1);
    }
}

void A2048::gameOver() {
  // The alert names the stored best, which may come from an earlier game.
  const std::string best = std::to_string(topScoreNumber);
  game.GAEvent("2048", best);
  game.showSimpleAlert("המשחק נגמר", " אתם במועדון- " + best, "ניסיון נוסף",
                       life.bind([this] { kit::tryToShowAd(game, [this] { playAgain(); }); }));
}

void A2048::playAgain() {
  if (!atlas) return;
  scoreNowNumber = 2;
  showOn(*scorePicture, "2");
  // The old tiles stay on screen until the first new cube repaints the board; the best is left
  // alone.
  board.createArrayCleanBoard();
  addRandomCube();
  addRandomCube();
}

void A2048::destroy() {
  // The stage outlives this screen and `removeChildren` does not reach its listeners, so the touch
  // listener is taken off by its id.
  endLife();
  if (stageListener_) {
    if (auto* s = game.stage()) s->removeEventListener(stageListener_);
    stageListener_ = 0;
  }
  atlas.reset();
  background.reset();
  removeChildren();
}
