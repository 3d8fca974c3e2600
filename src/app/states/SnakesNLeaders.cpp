/*
 * Runs a board game for two players on one device, partly by frames and partly by tweens. When the
 * atlas arrives the board and a row of characters are built; two picks then put the pieces on the
 * stage, add the die and start the game. From there each turn loops: the waiting piece bobs, a tap
 * starts the roll, `update` counts the roll out, and a chain of tweens walks the piece and hands
 * the turn over. The players' `shake` flags open a roll, while `PlayerTurnNow` tells whose walk
 * follows it.
 */
#include "states/SnakesNLeaders.h"

#include "MainP/Game.h"
#include "Objects/AtlasPicture.h"
#include "Objects/Layout.h"
#include "Objects/Utils.h"
#include "Objects/Wobble.h"
#include "Objects/snakesNLeaders/SnakesRules.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/TextureAtlas.h"
#include "engine/Tween.h"
#include "managers/PlayGenericSound.h"
#include "managers/particleManagerGeneral.h"
#include "platform/Random.h"

namespace {
engine::AnimationClock& animationClock() { return engine::Engine::current()->clock(); }
constexpr int kRollFrames = 200;
}  // namespace

SnakesNLeaders::SnakesNLeaders(Game& game) : Screen(game) {
  whenAdded([this] {
    this->game.whichScreenMI = Game::SNAKENLEADERS;
    this->game.utils->loadAtlas("GeneralAssets/", "snakesNLeaders", life.bind([this](std::shared_ptr<engine::TextureAtlas> a) {
      setAtlas(std::move(a));
    }));
  });
}

SnakesNLeaders::~SnakesNLeaders() = default;

// Scales a road point from the board picture's own pixels to the stage, then shifts it so that the
// middle of the piece's bottom edge stands on the point. A point halfway across the picture gives
// x = startXBack + backW / 2 - playerW / 2. The index is not checked here, so callers must pass
// one that is on the road.
std::array<double, 2> SnakesNLeaders::pointPosition(int i) const {
  const auto& p = snakesboard::road[static_cast<std::size_t>(i)];
  return {startXBack + p.x / snakesboard::pictureW * backW - playerW / 2.0,
          startYBack + p.y / snakesboard::pictureH * backH - playerH};
}

void SnakesNLeaders::setAtlas(std::shared_ptr<engine::TextureAtlas> atlas) {
  ta = std::move(atlas);
  const double W = game.stageW, H = game.stageH;
  auto back = std::make_shared<engine::Image>(atlasPicture(*ta, "backColor"));
  back->resize(W, H);
  back->setTouchable(false);
  addChild(back);

  const auto board = game.utils->calcProportion(W, 0.8 * H, 2.0055679287);
  backW = board[0];
  backH = board[1];
  startXBack = (W - backW) / 2;
  startYBack = 0.1 * H;
  auto picture = std::make_shared<engine::Image>(atlasPicture(*ta, "backGround"));
  picture->resize(backW, backH);
  picture->setPosition(startXBack, startYBack);
  picture->setTouchable(false);
  addChild(picture);

  const double areaW = 0.32315 * backW, areaH = 0.383759 * backH;
  const auto piece = game.utils->calcProportion(areaW / 5, areaH, 0.4970414201183432);
  playerW = piece[0];
  playerH = piece[1];
  // Start positions are fractions of the drawn board, so they follow its size. They hold a left
  // edge and a bottom edge; `placeAtStart` takes the piece's height off.
  players[0].startX = startXBack + 0.38367 * backW;
  players[0].startBottom = startYBack + 0.83407 * backH;
  players[1].startX = startXBack + 0.478622 * backW;
  players[1].startBottom = startYBack + 0.87305 * backH;

  // The characters' row stands in the board's bottom-right corner, however wide the stage.
  const double labW = 1.1875 * playerH;
  const double rowTop = startYBack + backH - playerH;
  const layout::Fit fit = layout::fitBox({W - areaW - labW, rowTop, areaW + labW, static_cast<double>(playerH)},
                                         {startXBack, startYBack, static_cast<double>(backW), static_cast<double>(backH)});
  const double rowX = W - areaW + fit.dx, bottom = startYBack + backH - playerH;
  for (int i = 0; i < howManyCharacters; ++i) {
    auto option = std::make_shared<engine::Button>(atlasPicture(*ta, "p" + std::to_string(i + 1)));
    option->setName(std::to_string(i + 1));
    option->setWidth(playerW);
    option->setHeight(playerH);
    option->setPosition(rowX + i * playerW, bottom);
    option->addEventListener(engine::EventType::Triggered, life.bind([this, i](engine::Event&) { playerSelected(i); }));
    addChild(option);
    playersOptions[static_cast<std::size_t>(i)] = option;
  }
  labChoose = std::make_shared<engine::Image>(atlasPicture(*ta, "kidSelectPlayer"));
  labChoose->resize(labW, playerH);
  labChoose->setPosition(rowX - labW, bottom);
  labChoose->setTouchable(false);
  addChild(labChoose);
  shake = true;
}

// The first pick becomes the kid's piece and the second the parent's; whether a piece exists is
// the record of who has picked. Further picks are ignored.
void SnakesNLeaders::playerSelected(int option) {
  const int who = players[0].piece ? 1 : 0;
  if (players[1].piece) return;
  auto& chosen = playersOptions[static_cast<std::size_t>(option)];
  auto piece = std::make_shared<engine::Button>(chosen->upState());
  piece->setWidth(playerW);
  piece->setHeight(playerH);
  piece->addEventListener(engine::EventType::Triggered, life.bind([this, who](engine::Event&) {
    // After the first pick the turn already reads "kid", but no `shake` flag is set yet, so a tap
    // on the piece gets no further than the check in `rollTheDiceNowClicked`.
    if (turnIndex() == who) rollTheDiceNowClicked();
  }));
  addChild(piece);
  players[static_cast<std::size_t>(who)].piece = piece;
  placeAtStart(who);
  // Hiding the picked button keeps the parent from choosing the same character.
  chosen->setVisible(false);
  if (who == 0) {
    labChoose->setTexture(atlasPicture(*ta, "parentSelectPlayer"));
    return;
  }
  shake = false;
  for (auto& o : playersOptions) o->setVisible(false);
  labChoose->setVisible(false);
  // The die must exist before the game starts, because `startNewGame` returns at once without one.
  setDice();
  startNewGame();
}

void SnakesNLeaders::setDice() {
  const double baseH = 0.03 * game.stageH, baseW = 4.913793103 * baseH;
  diceBase = std::make_shared<engine::Image>(atlasPicture(*ta, "diceBase"));
  diceBase->resize(baseW, baseH);
  diceBase->setPosition(startXBack + backW - baseW, startYBack + backH - baseH);
  diceBase->setTouchable(false);
  addChild(diceBase);
  dice = std::make_shared<engine::Button>(atlasPicture(*ta, "dice" + std::to_string(diceNumberNow)));
  dice->setWidth(baseW);
  dice->setHeight(baseW);
  // The die is a square as wide as its base and stands on it: on a stage 1000 high the base is 30
  // high and about 147 wide, so the die starts about 147 above it. The height is kept because the
  // roll moves the die.
  diceRestY = diceBase->y() - baseW;
  dice->setPosition(diceBase->x(), diceRestY);
  dice->addEventListener(engine::EventType::Triggered, life.bind([this](engine::Event&) { rollTheDiceNowClicked(); }));
  addChild(dice);
}

void SnakesNLeaders::placeAtStart(int who) {
  auto& p = players[static_cast<std::size_t>(who)];
  p.piece->setPosition(p.startX, p.startBottom - playerH);
}

void SnakesNLeaders::startNewGame() {
  if (!dice) return;
  for (int who = 0; who < 2; ++who) {
    auto& p = players[static_cast<std::size_t>(who)];
    // A tween left from the last game would pull the piece off its start, and its completion would
    // carry on the old walk.
    animationClock().removeTweens(p.piece);
    p.place = p.placeNow = 0;
    p.shake = false;
    placeAtStart(who);
    p.piece->setVisible(true);
  }
  startTurn(0);
}

void SnakesNLeaders::startTurn(int who) {
  PlayerTurnNow = who == 0 ? "kid" : "parent";
  players[static_cast<std::size_t>(who)].shake = true;
}

void SnakesNLeaders::rollTheDiceNowClicked() {
  // A roll starts only while a turn waits for it.
  if (!players[0].shake && !players[1].shake) return;
  // Clearing both flags stops the bobbing and makes further taps do nothing until `startTurn` sets
  // one again.
  players[0].shake = players[1].shake = false;
  rollTheDiceNow = true;
  rollTheDiceNowCounter = 0;
  counterRollTheDice = 0;
}

void SnakesNLeaders::bob(engine::DisplayObject& object, int& counter, bool raise) {
  // Upwards first: a piece at rest on the board's bottom edge never dips under the advert strip.
  object.setY(object.y() - wobbleStep(counter, 20, 0.0005 * game.stageH));
  if (raise) raiseToTop(&object);
}

void SnakesNLeaders::update() {
  if (!ta) return;
  if (shake) {
    const int at = counterShake;
    for (auto& o : playersOptions) {
      // Each button works on its own copy of the counter, so the whole row moves in step and the
      // shared counter advances once per frame, not once per button.
      int c = at;
      bob(*o, c, false);
      counterShake = c;
    }
  }
  for (auto& p : players)
    if (p.shake && p.piece) bob(*p.piece, p.counterShake, true);
  if (!rollTheDiceNow) return;
  const int frame = ++rollTheDiceNowCounter;
  if (frame <= kRollFrames) {
    // A cycle lasts 21 frames: ten down, ten up and one still, with a new face on the 10th and
    // 19th. The 200 frames hold nine full cycles and 11 frames more, which makes 19 face changes;
    // the last face shown is the throw.
    const int inCycle = counterRollTheDice % 21 + 1;
    const double step = 0.0004 * game.stageH;
    if (inCycle <= 10) dice->setY(dice->y() + step);
    else if (inCycle <= 20) dice->setY(dice->y() - step);
    if (inCycle == 10 || inCycle == 19) {
      diceNumberNow = snakesrules::otherFace(diceNumberNow, platform::Random::shared().next());
      dice->setUpState(atlasPicture(*ta, "dice" + std::to_string(diceNumberNow)));
    }
    ++counterRollTheDice;
    return;
  }
  // The roll stops 11 frames into a cycle, after ten steps down and one up, so the die is nine
  // steps too low. Without this reset it would sink further with every throw.
  dice->setY(diceRestY);
  rollTheDiceNow = false;
  moveThePlayer(turnIndex());
}

void SnakesNLeaders::moveThePlayer(int who) {
  auto& p = players[static_cast<std::size_t>(who)];
  // The walk is worked out from the old place, so this has to come before the throw is added.
  // `place` becomes the target at once, while `placeNow` follows it point by point.
  walkNow = snakesrules::walk(p.place, diceNumberNow);
  p.placeNow = p.place;
  p.place += diceNumberNow;
  stepByStep(who);
}

// Moves one point and lets the tween's completion call the next step. From place 3 with a throw of
// 4 the target is 7, reached in four tweens of 0.7 seconds. Reaching the finish wins even if the
// throw would go beyond it, and that test comes before the road is indexed.
void SnakesNLeaders::stepByStep(int who) {
  auto& p = players[static_cast<std::size_t>(who)];
  ++p.placeNow;
  if (p.placeNow >= snakesrules::finish) {
    win(who);
    return;
  }
  const auto to = pointPosition(p.placeNow);
  auto tween = animationClock().tween(p.piece, 0.7, "easeOut");
  tween->moveTo(to[0], to[1]);
  tween->onComplete = life.bind([this, who] {
    auto& q = players[static_cast<std::size_t>(who)];
    if (q.placeNow < q.place) stepByStep(who);
    else if (walkNow.jumpTo >= 0) jumpTo(who, walkNow.jumpTo);
    else startTurn(1 - who);
  });
}

void SnakesNLeaders::jumpTo(int who, int to) {
  auto& p = players[static_cast<std::size_t>(who)];
  // The sound depends on where the jump starts and ends, so it is chosen before `place` is
  // overwritten. `placeNow` may stay behind, as the next walk sets it from `place`.
  game.playSound->PlaySoundNow(snakesrules::jumpSound(p.place, to));
  p.place = to;
  const auto at = pointPosition(to);
  auto tween = animationClock().tween(p.piece, 3.0, "easeOut");
  tween->moveTo(at[0], at[1]);
  tween->onComplete = life.bind([this, who] { startTurn(1 - who); });
}

void SnakesNLeaders::win(int who) {
  // With this value `turnIndex` gives -1, so a tap on either piece matches no player until a new
  // game starts.
  PlayerTurnNow = "noOne";
  players[static_cast<std::size_t>(1 - who)].piece->setVisible(false);
  levelBreak([this] { startNewGame(); }, true, "winGame");
  if (!prt) prt = std::make_unique<particleManagerGeneral>(game);
  // The finishing step has no tween, so the burst comes from where the winner's piece last
  // stopped.
  const auto& piece = *players[static_cast<std::size_t>(who)].piece;
  for (const auto& d : {std::array<double, 2>{-3, -3}, {-6, -6}, {10, 20}, {7, 9}})
    prt->spawn(piece.x() + d[0], piece.y() + d[1]);
}

void SnakesNLeaders::destroy() {
  endLife();
  // The clock belongs to the engine, not to this screen, so a walk under way is taken off it while
  // the pieces are still held.
  if (auto* engine = engine::Engine::current())
    for (auto& p : players)
      if (p.piece) engine->clock().removeTweens(p.piece);
  if (prt) prt->destroy();
  prt.reset();
  players = {};
  playersOptions = {};
  labChoose.reset();
  dice.reset();
  diceBase.reset();
  ta.reset();
  removeChildren();
}
