/*
 * Draws one cell as a button and passes its taps to the screen with the cell's coordinates; no
 * rule of the game is decided here.
 */
#include "Objects/pegSolitare/PegSolitareOnePeg.h"

#include "Objects/PuzzleKit.h"
#include "engine/Button.h"
#include "states/PegSolitare.h"

PegSolitareOnePeg::PegSolitareOnePeg(PegSolitare& pegSol, const std::string& whichPeg, int xx, int yy)
    : pegSol(pegSol), xx(xx), yy(yy) {
  peg = kit::button(kit::picture(*pegSol.atlas, whichPeg), 0, 0, pegSol.pegWH, pegSol.pegWH);
  peg->setName(whichPeg);
  peg->addEventListener(engine::EventType::Triggered, pegSol.bound([this](engine::Event&) { clickedOnPeg(); }));
  addChild(peg);
}

void PegSolitareOnePeg::show(const std::string& code) {
  // The button's name doubles as the code now shown, so an unchanged cell skips the picture
  // change.
  if (peg->name() == code) return;
  peg->setName(code);
  peg->setUpState(kit::picture(*pegSol.atlas, code));
}

void PegSolitareOnePeg::clickedOnPeg() { pegSol.clickedOnPeg(xx, yy); }
