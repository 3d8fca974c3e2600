/*
 * Sizes the handle's picture from the stage width and shifts it by half its side to centre it on
 * the sprite.
 */
#include "Objects/airHocky/AirHocky_Handle.h"

#include "MainP/Game.h"
#include "Objects/PuzzleKit.h"
#include "engine/Image.h"
#include "states/AirHocky.h"

AirHocky_Handle::AirHocky_Handle(AirHocky& screen) {
  const double side = screen.handleSize * screen.game.stageW;
  auto picture = kit::decoration(kit::picture(*screen.ta, "handle"), -side / 2, -side / 2, side, side);
  addChild(picture);
  setTouchable(false);
}
