/*
 * Draws the two-player air hockey table and turns touches and goals into what the players see.
 * Loading is a chain: the table picture brings the touch halves, then the atlas brings goals,
 * puck, handles and settings, and only then does `update` start stepping the physics. `physics`
 * owns positions, goal sizes and scores, and the pictures copy them after each step or drag. A
 * goal comes back through `onGoal`, which refreshes the score and starts either the turning sign
 * or, at match point, the win picture and a new match.
 */
#include "states/AirHocky.h"

#include <cmath>

#include "MainP/Game.h"
#include "MainP/General.h"
#include "Objects/PuzzleKit.h"
#include "Objects/SaveRetriveLocalStorage.h"
#include "Objects/Utils.h"
#include "Objects/Wobble.h"
#include "Objects/airHocky/AirHocky_Handle.h"
#include "Runtime.h"
#include "engine/BitmapFont.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/TextField.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "engine/Touch.h"
#include "engine/Tween.h"
#include "managers/particleManagerGeneral.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
// Width over height of a goal picture: a goal 270 high is drawn 125 wide.
constexpr double kGoalAspect = 25.0 / 54;

// A picture with its pivot at its centre, standing at (cx, cy).
std::shared_ptr<engine::Image> centred(std::shared_ptr<engine::Texture> texture, double cx, double cy, double w,
                                       double h) {
  // The central pivot lets the puck take the physics position directly and the sign turn about its
  // own middle. These pictures lie over the touch halves, so they must not be touchable, or a
  // finger on them would not reach the half below.
  auto image = std::make_shared<engine::Image>(std::move(texture));
  image->alignPivotToCenter();
  image->setWidth(w);
  image->setHeight(h);
  image->setPosition(cx, cy);
  image->setTouchable(false);
  return image;
}
}  // namespace

AirHocky::AirHocky(Game& game) : Screen(game), physics(game.stageW, game.stageH) {
  // Both players drag at once, so the engine must report more than one finger. The setting belongs
  // to the engine, which is why `destroy` turns it off again.
  game.runtime().engine->setMultitouch(true);
  whenAdded([this] { setUp(); });
  game.whichScreenMI = Game::AIRHOCKY;
  // The plain `this` is sound here because `physics` is a member and cannot outlive the screen.
  // The score text is refreshed first, so the deciding goal is already shown when the win picture
  // appears.
  physics.onGoal = [this](PuckPhysics::Scorer scorer) {
    showScore();
    afterGoal(scorer == PuckPhysics::Scorer::Left ? "left" : "right");
  };
}

// Defined here, where `particleManagerGeneral` is a complete type; the header only declares it,
// and the `unique_ptr` needs the full type to delete it.
AirHocky::~AirHocky() = default;

void AirHocky::setUp() {
  game.utils->loadImage("GeneralAssets/airHocky/back.png",
                        life.bind([this](std::shared_ptr<engine::Texture> t) { setTable(std::move(t)); }));
}

void AirHocky::setTable(std::shared_ptr<engine::Texture> texture) {
  const double W = game.stageW, H = game.stageH;
  tableTexture = std::move(texture);
  table = kit::decoration(tableTexture, 0, 0, W, H);
  // Hidden until the atlas arrives, so the bare table is not seen without its goals and markings.
  table->setVisible(false);
  addChild(table);
  // The halves only take touches: drawn at alpha 0 they cost nothing to draw.
  for (bool left : {true, false}) {
    auto& half = left ? leftTable : rightTable;
    half = std::make_shared<engine::Image>(General::emptyTexture());
    half->setAlpha(0);
    half->setWidth(0.5 * W);
    half->setHeight(H);
    half->setX(left ? 0 : 0.5 * W);
    half->addEventListener(engine::EventType::Touch, life.bind([this, left](engine::Event& e) {
      onTouchTable(static_cast<engine::TouchEvent&>(e), left);
    }));
    addChild(half);
  }
  game.utils->loadAtlas("GeneralAssets/airHocky/", "atlas",
                        life.bind([this](std::shared_ptr<engine::TextureAtlas> a) { setAtlas(std::move(a)); }));
}

void AirHocky::readGoalSize() {
  const double H = game.stageH;
  const int v = game.rt->readObject("GoalSizeSegment");
  // `v` keeps the 0 it read, so a first visit stores 6 and also takes the unequal branch below.
  // Only 5 means equal goals; any other value gives the left player's goal 0.5 of the height
  // against 0.3.
  if (v == 0) game.rt->writeObject(6, "GoalSizeSegment");
  if (v == 5) {
    game.GAEvent("airHocky", "SameSize");
    physics.setGoalSizes(0.3 * H, 0.3 * H);
  } else {
    game.GAEvent("airHocky", "DifferentSize");
    physics.setGoalSizes(0.5 * H, 0.3 * H);
  }
}

void AirHocky::layMarkings() {
  const double W = game.stageW, H = game.stageH;
  auto mark = [&](const char* name, double x, double y, double w, double h) {
    auto image = kit::decoration(kit::picture(*ta, name), x, y, w, h);
    image->setAlpha(0.8);
    addChild(image);
  };
  const double midW = physics.midImageW;
  mark("midLine", (W - midW) / 2, 0.02 * H, midW, 0.96 * H);
  const double lineX = 0.3776740567872423 * W, lineW = 0.96 * H * 0.0078125;
  mark("line_blue", lineX, 0.02 * H, lineW, 0.96 * H);
  // The right-hand line mirrors the left one, so its own width is subtracted too. With W = 1000
  // and H = 600 the line is 4.5 wide, the left one starts at 377.67 and the right one at 617.83.
  mark("line_blue", W - lineX - lineW, 0.02 * H, lineW, 0.96 * H);
  const double c = 0.13 * H, top = 0.15359897172236503 * H;
  // Two x values and two y values give the four corners. At 1000 x 600 a circle is 78 wide, with
  // left edges at 190 and 732 and top edges at about 92.2 and 429.8.
  for (double x : {0.19 * W, W - 0.19 * W - c})
    for (double y : {top, H - top - c}) mark("red_circle", x, y, c, c);
}

void AirHocky::setAtlas(std::shared_ptr<engine::TextureAtlas> atlas) {
  ta = std::move(atlas);
  const double W = game.stageW, H = game.stageH;
  // Must come before the goals are built, because their heights and y positions are read from
  // `physics`.
  readGoalSize();
  table->setVisible(true);
  layMarkings();

  goalLeft = kit::decoration(kit::picture(*ta, "goalLeft"), 0, physics.goalLeftY,
                             physics.goalSizeLeft * kGoalAspect, physics.goalSizeLeft);
  addChild(goalLeft);
  const double rightW = physics.goalSizeRight * kGoalAspect;
  goalRight = kit::decoration(kit::picture(*ta, "goalRight"), W - rightW, physics.goalRightY, rightW,
                              physics.goalSizeRight);
  addChild(goalRight);

  const double boardW = 0.07 * W, boardH = 0.07 * W * 0.34333;
  scoreBack = kit::decoration(kit::picture(*ta, "scoreBack"), (W - boardW) / 2, 0, boardW, boardH);
  scoreBack->setAlpha(0.95);
  addChild(scoreBack);
  scoreField = std::make_shared<engine::TextField>(0.81 * boardW, 0.81 * boardH, "", Utils::kFontName,
                                                   engine::BitmapFont::NativeSize, 0xFFFFFF);
  scoreField->setAutoScale(true);
  scoreField->setTouchable(false);
  scoreField->setPosition((W - 0.81 * boardW) / 2, 0.28 * boardH);
  addChild(scoreField);
  showScore();

  goalSign = centred(kit::picture(*ta, "goal"), 0.7 * W, 0.5 * H, 0.3 * H * 0.29166, 0.3 * H);
  goalSign->setVisible(false);
  addChild(goalSign);

  const double puckSide = 0.68 * handleSize * W;
  puck = centred(kit::picture(*ta, "puck"), physics.puckX, physics.puckY, puckSide, puckSide);
  addChild(puck);
  handle1 = std::make_shared<AirHocky_Handle>(*this);
  addChild(handle1);
  handle2 = std::make_shared<AirHocky_Handle>(*this);
  addChild(handle2);
  placePuckAndHandles();

  const double s = 0.05 * W;
  settings = std::make_shared<engine::Image>(kit::picture(*ta, "settings"));
  settings->setWidth(s);
  settings->setHeight(s);
  settings->setPosition(W - 1.1 * s, 0.1 * s);
  kit::onPress(*settings, life.bind([this] { openSettings(); }));
  addChild(settings);
  // A stored 0 means the settings have not been opened yet; the button then wobbles to draw
  // attention.
  if (game.rt->readObject("airHockyFirstTime") == 0) shake = true;

  // Opens the gate in `update`, and so comes after the puck and both handles exist.
  physics.allowCheckCollision = true;
  raiseToTop(goalSign.get());
}

void AirHocky::placePuckAndHandles() {
  if (puck) puck->setPosition(physics.puckX, physics.puckY);
  if (handle1) handle1->setPosition(physics.handle1.x, physics.handle1.y);
  if (handle2) handle2->setPosition(physics.handle2.x, physics.handle2.y);
}

void AirHocky::onTouchTable(const engine::TouchEvent& e, bool left) {
  // Touches that come before the atlas has made the handles are ignored.
  if (!(left ? handle1 : handle2)) return;
  auto moved = e.getTouches((left ? leftTable : rightTable).get(), engine::TouchPhase::Moved);
  // Only the first moving finger on a half counts, and a touch that does not move leaves the
  // handle where it is.
  if (moved.empty()) return;
  const double x = moved.front()->globalX, y = moved.front()->globalY;
  if (left) physics.moveHandle1(x, y);
  else physics.moveHandle2(x, y);
  placePuckAndHandles();
}

void AirHocky::update() {
  if (!physics.allowCheckCollision) return;
  physics.step(static_cast<long>(std::floor(game.runtime().clock().nowMs())));
  placePuckAndHandles();
  // The wobble is added to the current x, a small step per frame, and ends when `openSettings`
  // clears `shake`.
  if (!shake || !settings) return;
  settings->setX(settings->x() + wobbleStep(counterShake, 20, 0.0002 * game.stageW));
}

std::string AirHocky::scoreText() const {
  return " " + std::to_string(physics.playerLefttScore) + " : " + std::to_string(physics.playerRightScore) + " ";
}

void AirHocky::showScore() {
  if (scoreField) scoreField->setText(scoreText());
}

void AirHocky::burst(double x, double y, bool underTheSign) {
  // Made at the first goal and reused for later ones.
  if (!prt) prt = std::make_unique<particleManagerGeneral>(game);
  prt->spawn(std::trunc(x), std::trunc(y));
  // The burst goes over the whole game; a goal's burst goes just under the turning sign instead,
  // so the sign is read in front of it.
  if (const auto& sparks = prt->system(); underTheSign && sparks && goalSign)
    addChildAt(sparks, getChildIndex(goalSign.get()));
}

void AirHocky::afterGoal(const std::string& leftOrRight) {
  const double W = game.stageW, H = game.stageH;
  if (puck) puck->setVisible(false);
  // Above 6 means the seventh goal ends the match. The sign is skipped then, and the puck stays
  // hidden until `comeBackFromInter`.
  if (physics.playerLefttScore > kWinAbove || physics.playerRightScore > kWinAbove) {
    if (!youWin) {
      const double w = 0.15 * W, h = w * 1.44378698;
      youWin = kit::decoration(kit::picture(*ta, "youWin"), 0, (H - h) / 2, w, h);
      addChild(youWin);
    }
    // The picture is 0.15 W wide, so these left edges put its middle at 0.25 W or 0.75 W, the
    // centre of the winner's half.
    youWin->setX(physics.playerLefttScore > kWinAbove ? 0.175 * W : 0.675 * W);
    youWin->setVisible(true);
    burst(youWin->x(), 0.5 * H);
    after(1000, [this] { startOver(); });
    return;
  }
  goalSign->setVisible(true);
  auto& clock = game.runtime().engine->clock();
  std::shared_ptr<engine::Tween> turn;
  if (leftOrRight == "left") {
    goalSign->setX(0.3 * W);
    burst(0.3 * W, 0.5 * H, true);
    // The start angle is set before the tween, which runs from the current value. The left
    // player's sign turns from 0 to pi and the right player's from pi back to 0, so each goal ends
    // with the sign facing the opposite way.
    goalSign->setRotation(0);
    turn = clock.tween(goalSign, 0.5, "easeInOutBounce");
    turn->rotateTo(kPi);
  } else {
    goalSign->setRotation(kPi);
    goalSign->setX(0.7 * W);
    burst(0.7 * W, 0.5 * H, true);
    turn = clock.tween(goalSign, 0.5, "easeInOutBounce");
    turn->rotateTo(0);
  }
  // The sign rests for a moment after its turn; only then does `finishGoal` hide it and bring the
  // puck back.
  turn->onComplete = life.bind([this] { after(500, [this] { finishGoal(); }); });
}

void AirHocky::finishGoal() {
  goalSign->setVisible(false);
  puck->setVisible(true);
}

void AirHocky::startOver() {
  kit::tryToShowAd(game, [this] { comeBackFromInter(); });
}

// Starts the next match by clearing the scores and the win picture. Goal sizes carry over from the
// last match.
void AirHocky::comeBackFromInter() {
  if (puck) puck->setVisible(true);
  physics.playerLefttScore = physics.playerRightScore = 0;
  if (youWin) youWin->setVisible(false);
  showScore();
}

void AirHocky::openSettings() {
  // Any value but 0 would do: it keeps the button from wobbling on later visits.
  game.rt->writeObject(99, "airHockyFirstTime");
  shake = false;
  game.GAEvent("AirHocky", "open Settings Menu");
  game.showAlertWithOptions("גודל השערים", "תוכלו לתת יתרון לילדכם בכך שתבחרו שער גדול יותר עבור ההורה.",
                            "שער גדול יותר להורה { >", life.bind([this] { kidAdvantage(); }),
                            "שערים זהים בגודלם { }", life.bind([this] { sameGoalSize(); }));
}

void AirHocky::leftGoalSize(double size) {
  // Comes before the picture is changed, because `goalLeftY` is read back below. The right goal is
  // passed its usual 0.3 of the height, so its picture needs no update.
  physics.setGoalSizes(size, 0.3 * game.stageH);
  if (!goalLeft) return;
  goalLeft->setHeight(size);
  goalLeft->setWidth(size * kGoalAspect);
  goalLeft->setY(physics.goalLeftY);
}

void AirHocky::kidAdvantage() {
  game.GAEvent("AirHocky", "goal parent bigger");
  leftGoalSize(0.5 * game.stageH);
  // Stored for `readGoalSize` on the next visit; the current match goes on with the new size and
  // the same score.
  game.rt->writeObject(6, "GoalSizeSegment");
}

void AirHocky::sameGoalSize() {
  game.GAEvent("AirHocky", "goal size same");
  leftGoalSize(0.3 * game.stageH);
  game.rt->writeObject(5, "GoalSizeSegment");
}

void AirHocky::destroy() {
  game.runtime().engine->setMultitouch(false);
  endLife();
  // The sign's tween runs on the engine's clock, not on this screen, so removing the children
  // would not end it.
  if (goalSign) game.runtime().engine->clock().removeTweens(goalSign.get());
  tableTexture.reset();
  ta.reset();
  if (prt) {
    prt->destroy();
    prt.reset();
  }
  handle1.reset();
  handle2.reset();
  removeChildren();
  game.showAdBannr();
}
