/*
 * Runs the board of a parent and child race: two panels with labels, score plates and the first
 * and second place badges. layOut builds the pieces and remembers the parent container; point then
 * raises a score, and win grows the badges over the panels. When they are grown, and after a
 * pause, tryToShowAd reports the result, clears the scores and continues by advert or by the
 * stored resume function. release undoes it all, and another layOut is needed before win works
 * again.
 */
#include "Objects/RaceBoard.h"

#include <cmath>

#include "MainP/Game.h"
#include "Objects/AtlasPicture.h"
#include "Objects/PuzzleKit.h"
#include "Objects/Utils.h"
#include "Objects/Wobble.h"
#include "Runtime.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/TextField.h"
#include "engine/TextureAtlas.h"
#include "engine/Tween.h"
#include "managers/PlayGenericSound.h"
#include "managers/particleManagerGeneral.h"

namespace {
std::shared_ptr<engine::Image> piece(const engine::TextureAtlas& atlas, const std::string& name, double w, double h,
                                     double x, double y) {
  auto image = std::make_shared<engine::Image>(atlasPicture(atlas, name));
  image->setTouchable(false);
  image->resize(w, h);
  image->setPosition(x, y);
  return image;
}
}  // namespace

RaceBoard::RaceBoard(Game& game, const platform::LifeToken& life, Values values)
    : game_(game), life_(life), values_(std::move(values)) {
  const double W = game.stageW, H = game.stageH;
  // With wholePixels the panel width and the right panel's x lose their fractions, so 460.35
  // becomes 460; the left x and the vertical measures keep theirs.
  openSpaceW = values_.wholePixels ? std::floor(values_.panelW * W) : values_.panelW * W;
  openSpaceH = values_.panelH * H;
  startY = values_.startY * H;
  startXLeft = values_.leftX * W;
  startXRight = values_.wholePixels ? std::floor(values_.rightX * W) : values_.rightX * W;
  // Serves only to place the labels; their drawn heights come from parentLabelH and kidLabelH.
  labelH = 0.255681 * values_.labelW * openSpaceW;
}

RaceBoard::~RaceBoard() = default;

std::string RaceBoard::scoreText(int points) const { return std::to_string(points) + " : " + std::to_string(kWinning); }

void RaceBoard::addBack(engine::DisplayObjectContainer& parent) {
  back = std::make_shared<engine::Quad>(game_.stageW, game_.stageH, 0x1D7480);
  back->setTouchable(false);
  // Index 0 puts the backdrop beneath everything the parent already holds.
  parent.addChildAt(back, 0);
}

void RaceBoard::layOut(engine::DisplayObjectContainer& parent, const engine::TextureAtlas& atlas) {
  // A bare pointer that win uses later, so the container must stay alive until release.
  parent_ = &parent;
  const double H = game_.stageH;
  leftPanel = piece(atlas, "whiteSquare", openSpaceW, openSpaceH, startXLeft, startY);
  rightPanel = piece(atlas, "whiteSquare", openSpaceW, openSpaceH, startXRight, startY);
  parent.addChild(leftPanel);
  parent.addChild(rightPanel);
  // Lifts the labels so that 0.6 of labelH stands above the panels' top edge.
  const double labelW = values_.labelW * openSpaceW, labelTop = startY - 0.6 * labelH;
  parentLabel = piece(atlas, "parent", labelW, values_.parentLabelH * openSpaceW,
                      startXLeft + values_.labelX * openSpaceW, labelTop);
  kidLabel = piece(atlas, "kid", labelW, values_.kidLabelH * openSpaceW, startXRight + values_.labelX * openSpaceW,
                   labelTop);
  parent.addChild(parentLabel);
  parent.addChild(kidLabel);
  // Plate and text sizes follow the stage height, not the panel: at height 1000 the plate is about
  // 166 x 50 and the text field about 99 x 65.
  const double plateH = 0.05 * H, plateW = 3.311594 * plateH, textW = 3.311594 * 0.03 * H, textH = 0.065 * H;
  const double bottom = startY + openSpaceH;
  // Centres a score field under its panel. Each plate is added to the parent before its text, so
  // the text is drawn on top.
  auto scoreField = [&](double panelX) {
    auto text = std::make_shared<engine::TextField>(textW, textH, scoreText(0), Utils::kFontName, textH, 0xFFFFFF);
    text->setAutoScale(true);
    text->setTouchable(false);
    text->setPosition(panelX + (openSpaceW - textW) / 2, bottom);
    return text;
  };
  parentPlate = piece(atlas, "backScore", plateW, plateH, startXLeft + (openSpaceW - plateW) / 2, bottom);
  parentTxt = scoreField(startXLeft);
  kidPlate = piece(atlas, "backScore", plateW, plateH, startXRight + (openSpaceW - plateW) / 2, bottom);
  kidTxt = scoreField(startXRight);
  parent.addChild(parentPlate);
  parent.addChild(parentTxt);
  parent.addChild(kidPlate);
  parent.addChild(kidTxt);
  // The badges start hidden, without size and outside the display; win sizes, places and adds
  // them.
  number1 = piece(atlas, "firstPlace", 0, 0, 0, 0);
  number2 = piece(atlas, "secondPlace", 0, 0, 0, 0);
  number1->setVisible(false);
  number2->setVisible(false);
}

// Only counts and shows the point. It does not compare the score with kWinning, so the caller
// decides when to call win.
void RaceBoard::point(bool parent) {
  int& score = parent ? parentScoreNow : kidScoreNow;
  ++score;
  auto& text = parent ? parentTxt : kidTxt;
  // The score counts even when no text field has been laid out.
  if (!text) return;
  text->setText(scoreText(score));
  // The green stays until whiten is called, as writeScores changes the text alone.
  text->setColor(kGreen);
}

void RaceBoard::writeScores() {
  if (parentTxt) parentTxt->setText(scoreText(parentScoreNow));
  if (kidTxt) kidTxt->setText(scoreText(kidScoreNow));
}

void RaceBoard::whiten() {
  if (parentTxt) parentTxt->setColor(0xFFFFFF);
  if (kidTxt) kidTxt->setColor(0xFFFFFF);
}

void RaceBoard::win(bool parentWon, double leftBoxX, std::function<void()> resume) {
  // Before layOut or after release nothing happens, and resume is neither stored nor called.
  if (!parent_ || !number1) return;
  resume_ = std::move(resume);
  const double w = 0.5 * openSpaceW, h = 1.427450980392 * w, y = startY + (openSpaceH - h) / 2;
  // The left badge is centred on a box at leftBoxX, which the caller may choose apart from the
  // left panel's own x; the right one uses the panel. For a panel width of 200 the badge is 100
  // wide and starts 50 in.
  const double leftX = leftBoxX + (openSpaceW - w) / 2, rightX = startXRight + (openSpaceW - w) / 2;
  // number1 goes to the winner's side and number2 to the other.
  number1->setPosition(parentWon ? leftX : rightX, y);
  number2->setPosition(parentWon ? rightX : leftX, y);
  game_.playSound->commentGood();
  auto& clock = engine::Engine::current()->clock();
  for (auto* place : {&number1, &number2}) {
    auto& image = **place;
    // Takes the full size before the scale drops to 0, so the tween to scale 1 ends at w by h.
    image.resize(w, h);
    image.setScale(0);
    image.setVisible(true);
    // Added only now, so the badges lie above the pieces laid out earlier.
    parent_->addChild(*place);
    auto tween = clock.tween(*place, 2, "easeIn");
    tween->animate("scaleX", 1).animate("scaleY", 1);
    (place == &number1 ? growth_ : growthSecond_) = tween;
  }
  // Both tweens have the same length, so the first badge's end serves for the two. The callback
  // and the timer are bound to the life token, so neither runs once that has ended.
  growth_->onComplete = life_.bind([this] {
    growth_.reset();
    growthSecond_.reset();
    game_.runtime().timers.after(1000, life_.bind([this] { tryToShowAd(); }));
  });
}

void RaceBoard::tryToShowAd() {
  // Runs while the badges are visible and the scores still hold the result.
  if (beforeFinish) beforeFinish();
  // Must come before the reset below, or it would report zeros. A result of 3 to 5 is sent as
  // "kidScore 3 parent score 5".
  game_.GAEvent(values_.finishEvent, "kidScore " + std::to_string(kidScoreNow) + " " + "parent score " +
                                         std::to_string(parentScoreNow));
  number1->setVisible(false);
  number2->setVisible(false);
  parentScoreNow = kidScoreNow = 0;
  writeScores();
  // resume_ is kept afterwards, until the next win or release replaces or clears it.
  kit::tryToShowAd(game_, resume_);
}

void RaceBoard::showHelp(const char* text) { game_.showSimpleAlert("זמן איכות הורה ילד", text, "התחילו לשחק!"); }

void RaceBoard::update() {
  if (!shake) return;
  // One step is worked out per update and added to every listed image, so they move together;
  // empty slots are skipped.
  const double move = wobbleStep(counterShake, 20, 0.0002 * game_.stageW);
  for (auto& b : imagesToHake)
    if (b) b->setX(b->x() + move);
}

void RaceBoard::burst(double x, double y) {
  // The particle manager is made at the first burst and reused until release.
  if (!prt) prt = std::make_unique<particleManagerGeneral>(game_);
  prt->spawn(x, y);
}

// Can be called more than once or before layOut, since each part is checked before it is used. The
// scores are left as they are.
void RaceBoard::release() {
  shake = false;
  imagesToHake = {};
  if (prt) {
    prt->destroy();
    prt.reset();
  }
  // Takes running tweens off the shared clock before their badges go, so that neither keeps
  // growing nor reaches onComplete.
  if (auto* engine = engine::Engine::current()) {
    if (growth_) engine->clock().remove(growth_);
    if (growthSecond_) engine->clock().remove(growthSecond_);
  }
  growth_.reset();
  growthSecond_.reset();
  if (back) back->removeFromParent();
  back.reset();
  for (auto* p : {&leftPanel, &rightPanel, &parentLabel, &kidLabel, &parentPlate, &kidPlate, &number1, &number2})
    if (*p) {
      (*p)->removeFromParent();
      p->reset();
    }
  for (auto* t : {&parentTxt, &kidTxt})
    if (*t) {
      (*t)->removeFromParent();
      t->reset();
    }
  // Frees whatever the function captured; the cleared parent pointer below makes win return at
  // once.
  resume_ = nullptr;
  parent_ = nullptr;
}
