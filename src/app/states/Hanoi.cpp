/*
 * Plays the Towers of Hanoi on three poles by dragging. The disks vectors hold each pole from
 * bottom to top and are the state of the game; poles() turns them into numbers for the rule
 * functions in the hanoi namespace. setAtlas() computes the sizes that setTower() and the drag
 * depend on, so nothing can be played before the atlas arrives. A finished drag updates the
 * vectors and then tests for a solution, which leads through an alert and a possible advert to a
 * taller tower.
 */
#include "states/Hanoi.h"

#include "MainP/Game.h"
#include "Objects/PuzzleKit.h"
#include "Objects/SaveRetriveLocalStorage.h"
#include "Objects/Utils.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/TextField.h"
#include "engine/TextureAtlas.h"
#include "engine/Touch.h"

Hanoi::Hanoi(Game& game) : Screen(game) {
  whenAdded([this] { setBack(); });
}

void Hanoi::setBack() {
  game.whichScreenMI = Game::HANOI;
  background = std::make_shared<engine::Quad>(game.stageW, game.stageH, 0xF7931E);
  // Touches are read from this full-screen quad, and the pole is worked out from the x position
  // rather than from the picture touched.
  background->addEventListener(engine::EventType::Touch, life.bind([this](engine::Event& e) {
    touchTheScreen(static_cast<engine::TouchEvent&>(e));
  }));
  addChild(background);
  game.utils->loadAtlas("GeneralAssets/hanoi/", "hanoi",
                        life.bind([this](std::shared_ptr<engine::TextureAtlas> ta) { setAtlas(std::move(ta)); }));
  // The rules are shown on each visit until a tower has been solved, when checkIfGameOver() stores
  // 99.
  if (game.rt->readObject("playedHanoi") == 0)
    kit::showHowToPlay(game,
                       "מטרת המשחק היא להעביר את כל הדיסקיות לעמוד אחר. \n\nישנו רק חוק אחד- לא ניתן להניח דיסקית "
                       "גדולה על דיסקית קטנה.",
                       "התחילו לשחק!");
}

void Hanoi::setAtlas(std::shared_ptr<engine::TextureAtlas> ta) {
  atlas = std::move(ta);
  const double W = game.stageW, H = game.stageH;
  const double s = 0.08 * H, top = 0.02 * H;
  plus = kit::button(kit::picture(*atlas, "plus"), W - 1.1 * s, top, s, s);
  plus->addEventListener(engine::EventType::Triggered, life.bind([this](engine::Event&) { setHowManyDisks(1); }));
  addChild(plus);
  howManyDisksTex = std::make_shared<engine::TextField>(s, s, std::to_string(howManyDisks), "Verdana", 200, 0xFFFFFF);
  howManyDisksTex->setAutoScale(true);
  howManyDisksTex->setTouchable(false);
  howManyDisksTex->setPosition(W - 2.6 * s, top);
  addChild(howManyDisksTex);
  minus = kit::button(kit::picture(*atlas, "minus"), W - 3.9 * s, top, s, s);
  minus->addEventListener(engine::EventType::Triggered, life.bind([this](engine::Event&) { setHowManyDisks(-1); }));
  addChild(minus);

  baseW = 0.3 * W;
  baseH = baseW * 62 / 595;
  for (int p = 0; p < 3; ++p) {
    const double x = p * 0.35 * W;
    addChild(kit::decoration(kit::picture(*atlas, "base"), x, 0.9 * H - baseH, baseW, baseH));
    // The upright is the base picture squeezed to 2% of the base's width. The offset of 0.49 puts
    // its middle at 0.5, and its foot ends halfway down the base.
    mots[p] = kit::decoration(kit::picture(*atlas, "base"), x + 0.49 * baseW, 0.9 * H - baseH / 2 - 0.5 * H,
                              0.02 * baseW, 0.5 * H);
    mots[p]->setAlpha(0.2);
    addChild(mots[p]);
  }
  // The height passed is a ninth of the space above the base, since a tower can have nine disks.
  const auto size = game.utils->calcProportion(static_cast<int>(baseW), static_cast<int>((0.8 * H - baseH) / 9),
                                               5.2307692307);
  disckW = size[0];
  disckH = size[1];
  for (int p = 0; p < 3; ++p) diskPositionsx[p] = p * 0.35 * W + (baseW - disckW) / 2;
  startYDisck = 0.9 * H - baseH - disckH;
  topY = 0.13 * H;
  // Must come last: setTower() needs the disk size, the pole positions and startYDisck.
  setTower(howManyDisks);
}

// Also drops a drag under way, so a later move or release cannot act on a disk of the old tower.
void Hanoi::setTower(int n) {
  for (auto& pole : disks) {
    for (auto& disk : pole) disk->removeFromParent();
    pole.clear();
  }
  diskMovingNow.reset();
  allowMove = false;
  diskNow = diskNowXPosition = kNone;
  for (int k = 0; k < n; ++k) {
    const std::string name = std::to_string(k + 1);
    // Disk 1 lies at the bottom and disk n on top, so a higher number means a disk higher in the
    // starting tower. Each step up is 0.88 of a disk's height, so neighbours overlap by 12%.
    auto disk = kit::decoration(kit::picture(*atlas, name), diskPositionsx[0], diskTopAt(k), disckW, disckH);
    disk->setName(name);
    addChild(disk);
    disks[0].push_back(disk);
  }
}

// A lifted disk still counts on its source pole, because it leaves that vector only when it is
// dropped. The names are the digits given in setTower(), which keeps stoi from failing.
hanoi::Poles Hanoi::poles() const {
  hanoi::Poles numbers;
  for (std::size_t p = 0; p < 3; ++p)
    for (const auto& disk : disks[p]) numbers[p].push_back(std::stoi(disk->name()));
  return numbers;
}

void Hanoi::setHowManyDisks(int change) {
  // At either limit the count stays the same, yet the tower is still rebuilt, so the press acts as
  // a restart.
  howManyDisks = hanoi::clampCount(howManyDisks + change);
  if (howManyDisksTex) howManyDisksTex->setText(std::to_string(howManyDisks));
  setTower(howManyDisks);
}

void Hanoi::touchTheScreen(const engine::TouchEvent& e) {
  if (!atlas) return;
  const engine::Touch* touch = e.getTouch(background.get());
  if (!touch) return;
  const double x = touch->globalX;
  switch (touch->phase) {
    case engine::TouchPhase::Began: {
      allowMove = false;
      startXX = x;
      diskNow = diskNowXPosition = hanoi::poleAt(x, game.stageW);
      auto& source = disks[static_cast<std::size_t>(diskNow)];
      // On an empty pole allowMove stays false, so the rest of this touch does nothing.
      if (source.empty()) return;
      // The disk is not popped here; the release code relies on it still being the last of its
      // source.
      diskMovingNow = source.back();
      diskMovingNow->setY(topY);
      allowMove = true;
      break;
    }
    case engine::TouchPhase::Moved: {
      if (!allowMove) return;
      diskMovingNow->setX(x);
      const int target = hanoi::nextTarget(diskNowXPosition, x, startXX, 0.8 * disckW);
      if (target != diskNowXPosition) {
        diskNowXPosition = target;
        turnOnMot(target);
        // Measures the next change from the new pole's disk position instead of from where the
        // finger first came down.
        startXX = diskPositionsx[static_cast<std::size_t>(target)];
      }
      break;
    }
    case engine::TouchPhase::Ended: {
      if (!allowMove) return;
      allowMove = false;
      const int lifted = std::stoi(diskMovingNow->name());
      // A forbidden drop is turned into a drop on the source pole, so one path below handles both.
      if (!hanoi::dropAllowed(poles(), diskNowXPosition, lifted)) diskNowXPosition = diskNow;
      auto& source = disks[static_cast<std::size_t>(diskNow)];
      auto& target = disks[static_cast<std::size_t>(diskNowXPosition)];
      diskMovingNow->setX(diskPositionsx[static_cast<std::size_t>(diskNowXPosition)]);
      if (diskNowXPosition == diskNow) {
        // The disk is still counted in source, hence the - 1: from a pole of three it returns to
        // height 2. On another pole it is not yet counted, so that pole's size is the height.
        diskMovingNow->setY(diskTopAt(static_cast<int>(source.size()) - 1));
      } else {
        diskMovingNow->setY(diskTopAt(static_cast<int>(target.size())));
        source.pop_back();
        target.push_back(diskMovingNow);
      }
      diskMovingNow.reset();
      diskNow = diskNowXPosition = kNone;
      for (auto& mot : mots) mot->setAlpha(0.5);
      // Must follow the change of the vectors, which poles() reads.
      checkIfGameOver();
      break;
    }
    default:
      break;
  }
}

void Hanoi::turnOnMot(int pole) {
  for (int p = 0; p < 3; ++p) mots[p]->setAlpha(p == pole ? 1 : 0.5);
}

void Hanoi::checkIfGameOver() {
  if (!hanoi::solved(poles(), howManyDisks)) return;
  // Kept because the count goes up before the message is built: solving 3 disks reports 3 while
  // the counter already shows 4. The solved tower stays in place until comeBackFromInter() builds
  // the next one.
  const int solvedCount = howManyDisks;
  game.GAEvent("hanoiFinish", std::to_string(solvedCount));
  howManyDisks = hanoi::clampCount(howManyDisks + 1);
  howManyDisksTex->setText(std::to_string(howManyDisks));
  game.rt->writeObject(99, "playedHanoi");
  game.showSimpleAlert("יפה מאוד!", " פתרתם את חידת הנוי ברמה- " + std::to_string(solvedCount), "המשיכו לרמה הבאה",
                       life.bind([this] { kit::tryToShowAd(game, [this] { comeBackFromInter(); }); }));
}

void Hanoi::comeBackFromInter() {
  // destroy() clears the atlas, and setTower() cannot draw disks without it.
  if (atlas) setTower(howManyDisks);
}

void Hanoi::destroy() {
  endLife();
  for (auto& pole : disks) pole.clear();
  diskMovingNow.reset();
  atlas.reset();
  background.reset();
  removeChildren();
}
