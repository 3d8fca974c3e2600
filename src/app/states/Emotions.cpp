/*
 * Runs a race between parent and kid over whether the sign between two faces tells the truth. Each
 * round draws the faces and the sign, loads the two pictures one after the other and opens the
 * buttons only when both are there. The first press closes the buttons, gives one side a point and
 * leads to the next round or to the win. race holds the layout, scores and effects, while a
 * firstTimePlay of 0 selects an opening round with a known answer.
 */
#include "states/Emotions.h"

#include <cmath>

#include "MainP/Game.h"
#include "Objects/AtlasPicture.h"
#include "Objects/SaveRetriveLocalStorage.h"
#include "Objects/Utils.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "managers/PlayGenericSound.h"
#include "platform/Random.h"

namespace {
double random01() { return platform::Random::shared().next(); }
// The cap matters only for a draw of exactly 1: with n = 6 it turns 6 into 5.
int drawBelow(int n) { return std::min(n - 1, static_cast<int>(std::floor(random01() * n))); }
}  // namespace

Emotions::Emotions(Game& game)
    : Screen(game), race(game, life, {0.35, 0.6, 0.13, 0.06, 0.59, 1, 0, 0.256454388, 0.2375215146299,
                                      "Emotions finish", false}) {
  race.beforeFinish = [this] {
    // Written once: after 99 is set, further calls stop here.
    if (firstTimePlay != 0) return;
    firstTimePlay = 99;
    this->game.rt->writeObject(99, "Emotions");
  };
  whenAdded([this] { setUp(); });
}

Emotions::~Emotions() = default;

// A right press scores for the side that pressed, a wrong one for the other. Example: the sign
// says equal but the faces differ, so the statement is false; the kid's tick is wrong, false ==
// false gives true, and the parent gets the point.
bool Emotions::parentScores(bool equalSign, bool sameEmotions, bool tick, bool parentPressed) {
  const bool statement = equalSign == sameEmotions;
  const bool right = tick == statement;
  return right == parentPressed;
}

void Emotions::setUp() {
  game.whichScreenMI = Game::EMOTIONS;
  firstTimePlay = game.rt->readObject("Emotions");
  if (firstTimePlay == 0) race.showHelp(kHelpText);
  race.addBack(*this);
  game.utils->loadAtlas("GeneralAssets/emotions/", "atlas", life.bind([this](std::shared_ptr<engine::TextureAtlas> a) {
    atlasArrived(std::move(a));
  }));
}

void Emotions::atlasArrived(std::shared_ptr<engine::TextureAtlas> atlas) {
  ta = std::move(atlas);
  race.layOut(*this, *ta);
  const double H = game.stageH;
  const double bh = 0.15 * H, bw = 1.1525423728 * bh, by = race.startY + 1.02 * race.openSpaceH;
  auto button = [&](const char* name, double x) {
    auto b = std::make_shared<engine::Button>(atlasPicture(*ta, name));
    b->setWidth(bw);
    b->setHeight(bh);
    b->setPosition(x, by);
    b->setName(name);
    // raw is a plain pointer, so the listener does not keep its own button alive. checkTheAnswer
    // compares addresses because both sides use the same button names.
    b->addEventListener(engine::EventType::Triggered, life.bind([this, raw = b.get()](engine::Event&) {
      checkTheAnswer(*raw);
    }));
    addChild(b);
    return b;
  };
  parentFalse = button("false", race.startXLeft);
  parentTrue = button("true", race.startXLeft + race.openSpaceW - bw);
  kidFalse = button("false", race.startXRight);
  kidTrue = button("true", race.startXRight + race.openSpaceW - bw);
  openButtons(false);
  const double sw = race.startXRight - (race.startXLeft + race.openSpaceW), sh = 1.01418 * sw;
  equalOrNot = std::make_shared<engine::Image>(atlasPicture(*ta, "equal"));
  equalOrNot->setTouchable(false);
  equalOrNot->resize(sw, sh);
  equalOrNot->setPosition(race.startXLeft + race.openSpaceW, race.startY + (race.openSpaceH - sh) / 2);
  addChild(equalOrNot);
  emotionWH = std::min(race.openSpaceW, race.openSpaceH) - 0.7 * 0.255681 * race.openSpaceW;
  if (firstTimePlay == 0) setFirstTimePlay();
  else setTwoEmotions();
}

void Emotions::openButtons(bool open) {
  allowTouch = open;
  for (auto* b : {&parentFalse, &parentTrue, &kidFalse, &kidTrue})
    if (*b) (*b)->setTouchable(open);
}

void Emotions::drawFaces(bool same) {
  sameEmotions = same;
  // The digits are 1 and 2 in either order, so two faces of the same emotion still come from
  // different files.
  const int leftDigit = random01() > 0.5 ? 2 : 1, rightDigit = 3 - leftDigit;
  const int first = drawBelow(6);
  int second = first;
  if (!same) {
    second = drawBelow(5);
    // Steps over first, so the two emotions differ: with first at 2, draws 0 to 4 become 0, 1, 3,
    // 4 and 5.
    if (second >= first) ++second;
  }
  emotionsToLoad = {std::string(1, kLetters[first]) + std::to_string(leftDigit),
                    std::string(1, kLetters[second]) + std::to_string(rightDigit)};
}

void Emotions::setFirstTimePlay() {
  drawFaces(true);
  equalSign = true;
  // Same faces under an equal sign make the tick the right answer, so the two true buttons shake.
  race.imagesToHake = {kidTrue, parentTrue};
  race.counterShake = 0;
  race.shake = true;
  load2Emotions();
}

void Emotions::setTwoEmotions() {
  drawFaces(random01() > 0.5);
  equalSign = random01() > 0.1;
  load2Emotions();
}

void Emotions::load2Emotions() {
  openButtons(false);
  if (equalOrNot && ta) equalOrNot->setTexture(atlasPicture(*ta, equalSign ? "equal" : "notEqual"));
  emotionLoadedCounter = 0;
  game.utils->loadImage("GeneralAssets/emotions/" + emotionsToLoad[0] + ".png",
                        life.bind([this](std::shared_ptr<engine::Texture> t) { setEmotionLeft(std::move(t)); }));
}

// Serves both faces: the counter is 0 for the left picture, whose arrival starts the load of the
// right one. The left face stays hidden until then, so both appear together, just before the
// buttons open.
void Emotions::setEmotionLeft(std::shared_ptr<engine::Texture> texture) {
  const bool left = emotionLoadedCounter == 0;
  auto& face = left ? emotionLeft : emotionRight;
  (left ? leftTexture : rightTexture) = texture;
  const double panelX = left ? race.startXLeft : race.startXRight;
  if (!face) {
    face = std::make_shared<engine::Image>(texture);
    face->setTouchable(false);
    addChild(face);
  } else {
    face->setTexture(texture);
  }
  face->resize(emotionWH, emotionWH);
  face->setPosition(panelX + (race.openSpaceW - emotionWH) / 2, race.startY + (race.openSpaceH - emotionWH) / 2);
  face->setVisible(false);
  if (left) {
    emotionLoadedCounter = 1;
    game.utils->loadImage("GeneralAssets/emotions/" + emotionsToLoad[1] + ".png",
                          life.bind([this](std::shared_ptr<engine::Texture> t) { setEmotionLeft(std::move(t)); }));
    return;
  }
  emotionLeft->setVisible(true);
  emotionRight->setVisible(true);
  race.whiten();
  openButtons(true);
}

void Emotions::checkTheAnswer(engine::Button& button) {
  if (!allowTouch) return;
  // Closed before scoring, so a round gives one point even if both players press.
  openButtons(false);
  if (firstTimePlay == 0) race.shake = false;
  const bool parentPressed = &button == parentFalse.get() || &button == parentTrue.get();
  const bool tick = &button == parentTrue.get() || &button == kidTrue.get();
  const bool parent = parentScores(equalSign, sameEmotions, tick, parentPressed);
  race.point(parent);
  game.playSound->PlaySoundNow(parent ? "successParent" : "successKid");
  const double panelX = parent ? race.startXLeft : race.startXRight;
  race.burst(panelX + race.openSpaceW / 2, race.startY + race.openSpaceH + 0.07 * game.stageH);
  race.writeScores();
  if (!race.over()) {
    after(1000, [this] { setTwoEmotions(); });
    return;
  }
  hideEmotions();
  // The parent's score alone names the winner: once the race is over, a score below kWinning means
  // that the kid has won.
  race.win(race.parentScoreNow >= RaceBoard::kWinning, race.startXLeft, [this] { setTwoEmotions(); });
}

// The images are only hidden, because setEmotionLeft reuses them with new textures in the next
// round.
void Emotions::hideEmotions() {
  if (emotionLeft) emotionLeft->setVisible(false);
  if (emotionRight) emotionRight->setVisible(false);
}

void Emotions::destroy() {
  endLife();
  race.release();
  ta.reset();
  leftTexture.reset();
  rightTexture.reset();
  game.playSound->ResetSound();
  removeChildren();
  parentFalse = parentTrue = kidFalse = kidTrue = nullptr;
  equalOrNot = emotionLeft = emotionRight = nullptr;
}
