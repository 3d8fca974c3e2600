/*
 * Plays rounds of picking out the one picture without a twin. setImagesToPlayWith draws and loads
 * the pictures, setTheImagesOnTheScreen lays them out, and checkAnswer judges each tap and starts
 * the next round; the first round waits for the label picture to arrive. The flag decided shuts
 * out taps from a win until the next board stands. success counts towards the next break, while
 * stageNow is stored between visits.
 */
#include "states/FindImageNoCopy.h"

#include <algorithm>
#include <cmath>

#include "MainP/Game.h"
#include "Objects/SaveRetriveLocalStorage.h"
#include "Objects/Utils.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/TextField.h"
#include "engine/Texture.h"
#include "managers/PlayGenericSound.h"

FindImageNoCopy::FindImageNoCopy(Game& game) : Screen(game) {
  boards.onTap = [this](engine::Button& b) { checkAnswer(b); };
  whenAdded([this] { setUp(); });
}

bool FindImageNoCopy::emptyCell(int row, int column) {
  // The 5 by 6 grid has 30 cells; without these five, 25 remain, one for each picture of a round
  // (12 * 2 + 1).
  return (row == 0 && column == 0) || ((row == 2 || row == 3) && (column == 2 || column == 3));
}

void FindImageNoCopy::setUp() {
  game.whichScreenMI = Game::FINDIMAGENOCOPY;
  stageNow = game.rt->readObjectInRange("findOneImageNoCopyStage", 0, kLargestStage);
  // A stored 0 counts as stage 1, and the spoken instruction plays at stages 1 and 2 only.
  if (stageNow == 0) stageNow = 1;
  if (stageNow < 3) game.playSound->PlaySoundNow("findImageNoCopy");
  imageMaxW = game.stageW / 6.0;
  imageMaxH = 0.85 * game.stageH / 5.0;
  game.utils->loadImage("GeneralAssets/findImagesCopy/characters/label.png",
                        life.bind([this](std::shared_ptr<engine::Texture> t) { labelArrived(std::move(t)); }));
}

void FindImageNoCopy::labelArrived(std::shared_ptr<engine::Texture> texture) {
  labelTexture = std::move(texture);
  // The label takes at most 1.7 cell heights and the stage text under it 0.3, together no more
  // than the two rows kept free.
  const auto size = game.utils->calcProportion(2 * imageMaxW, 1.7 * imageMaxH, 1.333333333333);
  lab = std::make_shared<engine::Image>(labelTexture);
  lab->setTouchable(false);
  lab->resize(size[0], size[1]);
  lab->setPosition((game.stageW - size[0]) / 2.0, (game.stageH - size[1]) / 2.0);
  addChild(lab);
  stageTxt = std::make_shared<engine::TextField>(size[0], 0.3 * imageMaxH, "", Utils::kFontName, 0.3 * imageMaxH,
                                                 0x000000);
  stageTxt->setAutoScale(true);
  stageTxt->setTouchable(false);
  stageTxt->setPosition(lab->x(), lab->y() + size[1]);
  stageTxt->setText("Stage " + std::to_string(stageNow));
  addChild(stageTxt);
  showStage(false);
  setImagesToPlayWith();
}

void FindImageNoCopy::showStage(bool visible) {
  if (lab) lab->setVisible(visible);
  if (stageTxt) stageTxt->setVisible(visible);
}

void FindImageNoCopy::setImagesToPlayWith() {
  decided = true;
  showStage(false);
  boards.draw(25, 12);
  // Indexes below 12 get two copies and the rest one, so the last number drawn has no twin and is
  // the answer.
  boards.load([](int i) { return i < 12 ? 2 : 1; }, [this] {
    theRightImage = std::to_string(boards.imagesToPlayWith.back());
    setTheImagesOnTheScreen();
  });
}

void FindImageNoCopy::setTheImagesOnTheScreen() {
  const double W = game.stageW;
  boards.place(*this, 0, 0, kRows, kColumns, imageMaxW, imageMaxH,
               [this, W](CharacterBoards::Cell c) -> std::optional<double> {
                 // An ordinary cell returns no value. For the label's gap in columns 2 and 3 the
                 // value is 4 * imageMaxW, the left edge of column 4.
                 if (!emptyCell(c.row, c.column)) return std::nullopt;
                 return c.row == 0 ? std::floor(0.1 * W) : std::floor(4 * imageMaxW);
               },
               nullptr);
  // The label stays above the pictures next to it.
  if (lab) addChild(lab);
  if (stageTxt) addChild(stageTxt);
  showStage(true);
  decided = false;
}

void FindImageNoCopy::checkAnswer(engine::Button& button) {
  if (decided) return;
  if (button.name() != theRightImage) {
    game.playSound->PlaySoundNow("Tryagain");
    return;
  }
  decided = true;
  ++success;
  stageNow = std::min(stageNow + 1, kLargestStage);
  // Written at each find, before any break, so leaving in the middle of a level keeps the stage;
  // success is not stored.
  game.rt->writeObject(stageNow, "findOneImageNoCopyStage");
  if (stageTxt) stageTxt->setText("Stage " + std::to_string(stageNow));
  ++totalSuccess;
  if (success >= 4) {
    game.GAEvent("Find One Image Without copy end Level", std::to_string(totalSuccess));
    success = 0;
    levelBreak([this] { setImagesToPlayWith(); }, true);
    return;
  }
  game.playSound->commentGood();
  setImagesToPlayWith();
}

void FindImageNoCopy::destroy() {
  endLife();
  labelTexture.reset();
  game.GAEvent("Find Image No Copy HowMany Success before exit", std::to_string(totalSuccess));
  game.GAEvent("Find Image No Copy Stage", std::to_string(stageNow));
  boards.release();
  removeChildren();
  lab.reset();
  stageTxt.reset();
}
