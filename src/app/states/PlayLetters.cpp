/*
 * Runs a game in which letters travel through pipes and the child taps copies of one target. Once
 * the atlas is in, startLetters reads the stored progress, picks a target and builds the stream,
 * the sample and the coin. letterTapped then drives the round through two shared values:
 * sampleTenths_ fades to 0 first, and countSuccess rises after that until masterTheLetter pays out
 * and picks the next target. The stream can be dropped and rebuilt by dropLetterStream and
 * comeBack without touching that progress.
 */
#include "states/PlayLetters.h"

#include <algorithm>
#include <cmath>

#include "MainP/Game.h"
#include "Objects/AtlasPicture.h"
#include "Objects/Calculate_proportion.h"
#include "Objects/EnglishLetters.h"
#include "Objects/Utils.h"
#include "Objects/letters/LayCoins.h"
#include "Objects/letters/LayPipeLine.h"
#include "Objects/letters/MoveLetter.h"
#include "Runtime.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/TextureAtlas.h"
#include "engine/Touch.h"
#include "managers/PlayGenericSound.h"
#include "platform/Random.h"

namespace {
double random01() { return platform::Random::shared().next(); }

// Accepts null, because destroy can run before the atlas has arrived and the pieces exist.
void drop(std::shared_ptr<engine::DisplayObject> object) {
  if (object) object->removeFromParent();
}
}  // namespace

PlayLetters::PlayLetters(Game& game)
    : Screen(game), prt(std::make_unique<particleManager>()), putGetLettrLevel(game.runtime().storage) {
  whenAdded([this] { setUp(); });
}

PlayLetters::~PlayLetters() = default;

void PlayLetters::setUp() {
  game.whichScreenMI = Game::PLAY_LETTERS;
  game.utils->loadAtlas("GeneralAssets/", "letters", life.bind([this](std::shared_ptr<engine::TextureAtlas> atlas) {
    atlasArrived(std::move(atlas));
  }));
}

void PlayLetters::atlasArrived(std::shared_ptr<engine::TextureAtlas> atlas) {
  ta = std::move(atlas);
  game.totalCounter = 0;
  const auto area = Calculate_proportion().calcProportion(game.stageW, 0.9 * game.stageH, 2);
  areaW = area[0];
  areaH = area[1];
  areaX = game.stageW - areaW;
  // The pipes go in before the connectors, so the connectors are drawn over them; startLetters
  // later slips the letter stream in between.
  pipes = std::make_shared<LayPipeLine>(*this, areaW, areaH);
  pipes->setX(areaX);
  addChild(pipes);
  connectors = std::make_shared<LayConnectors>(*this, areaW, areaH);
  connectors->setX(areaX);
  addChild(connectors);
  startLetters();
}

int PlayLetters::progressFrom(int stored) { return std::clamp(stored, 0, englishletters::kLetters); }

int PlayLetters::chooseTarget(int progress) {
  const int p = progressFrom(progress);
  if (p >= englishletters::kLetters) return englishletters::anyLetter();
  // The next new letter: always for the first four, and one time in six afterwards; else a
  // review of one learnt so far, or the next one.
  if (p < 4 || std::round(random01() * 3) == 0) return p + 1;
  // Rounding makes both ends half as likely as the rest. With p = 10 the result runs from 1 to 11:
  // 1 and 11 come one time in twenty each, 2 to 10 one time in ten each.
  return static_cast<int>(std::round(random01() * p + 1));
}

void PlayLetters::giveMeRightLetter() {
  theRightLetter = chooseTarget(theLetterThekidGotInto);
  game.playSound->PlayTwoSounds("catchTheLetter", englishletters::nameOf(theRightLetter));
  ++game.totalCounter;
}

std::shared_ptr<MoveLetter> PlayLetters::makeStream() {
  auto stream = std::make_shared<MoveLetter>(*this, areaW, areaH);
  stream->setX(areaX);
  return stream;
}

void PlayLetters::startLetters() {
  theLetterThekidGotInto = putGetLettrLevel.readObjectInRange(kProgressKey, 0, englishletters::kLetters);
  // The target must be chosen before the sample picture is made from theRightLetter further down.
  giveMeRightLetter();
  doAnim = makeStream();
  addChildAt(doAnim, getChildIndex(connectors.get()));

  const double w = areaW, h = areaH;
  rightLetterFrame = std::make_shared<engine::Image>(atlasPicture(ta.get(), "rightletter", "letter machine"));
  rightLetterFrame->setTouchable(false);
  rightLetterFrame->setWidth(0.12109 * w);
  rightLetterFrame->setHeight(0.12109 * w);
  rightLetterFrame->setPosition(areaX + 0.34179 * w, 0.21777 * h);
  addChild(rightLetterFrame);

  coinGrouth = std::make_shared<engine::Image>(atlasPicture(ta.get(), "coin", "letter machine"));
  coinGrouth->setTouchable(false);
  coinGrouth->setPosition(areaX + 0.36181 * w, 0.256835 * h);
  // The coin starts with no size and shares the sample's position, so it can grow where the sample
  // has faded.
  coinGrouth->setWidth(0);
  coinGrouth->setHeight(0);
  addChild(coinGrouth);

  rightLetter = std::make_shared<engine::Image>(
      atlasPicture(ta.get(), englishletters::nameOf(theRightLetter), "letter machine"));
  showTarget();
  rightLetter->setWidth(0.081 * w);
  rightLetter->setHeight(0.081 * w);
  rightLetter->setPosition(areaX + 0.36181 * w, 0.256835 * h);
  rightLetter->addEventListener(engine::EventType::Touch, life.bind([this](engine::Event& e) {
    if (static_cast<engine::TouchEvent&>(e).getTouch(rightLetter.get(), engine::TouchPhase::Began)) showTheLetter();
  }));
  addChild(rightLetter);
  coinSize = 0.083 * w;

  laycoin = std::make_shared<LayCoins>(*this, areaW, areaH);
  laycoin->setX(areaX);
  addChild(laycoin);
  doAnim->ManageLetters();
}

void PlayLetters::showTarget() { englishletters::show(*rightLetter, ta.get(), theRightLetter, "letter machine"); }

// Clamping lets callers overshoot: a fade of 4 from 2 tenths lands on 0, the value that lets
// letterTapped start counting.
void PlayLetters::setSampleTenths(int tenths) {
  sampleTenths_ = std::clamp(tenths, 0, 10);
  if (rightLetter) rightLetter->setAlpha(sampleTenths_ / 10.0);
}

void PlayLetters::handleGrowCoin() {
  if (!coinGrouth || !rightLetter) return;
  // The side goes up in fifths of the sample's width: 0.2 at a count of 0 and full width at 4. The
  // alpha is set again because a wrong tap hides the coin.
  const double side = rightLetter->width() * (countSuccess + 1) * 0.2;
  coinGrouth->setAlpha(1);
  coinGrouth->setWidth(side);
  coinGrouth->setHeight(side);
}

void PlayLetters::letterTapped(OneLetter& letter) {
  if (!rightLetter) return;
  if (letter.name() == rightLetter->name()) {
    // The copy travels on unseen until it is recycled.
    letter.setVisible(false);
    // The letter's origin is converted to global coordinates, since its own position is relative
    // to the stream that carries it.
    const auto at = letter.localToGlobal({0, 0});
    prt->spawn(at.x, at.y);
    if (sampleTenths_ > 0) {
      // Takes off 2 or 4 tenths with equal chance, so a full sample needs three to five right taps
      // to vanish. The tap that brings it to 0 shows the first small coin but does not count
      // towards mastery.
      setSampleTenths(sampleTenths_ - 2 * (static_cast<int>(std::round(random01())) + 1));
      if (sampleTenths_ == 0) handleGrowCoin();
    } else {
      ++countSuccess;
      handleGrowCoin();
      if (countSuccess >= kCountedTaps) masterTheLetter();
    }
    return;
  }
  game.playSound->PlaySoundNow(letter.name());
  // A wrong tap on a faded sample brings back one tenth and takes one counted success away. From 0
  // tenths and a count of 3 it leaves 1 and 2, so the next right tap has to fade the sample again
  // before counting resumes. A full sample costs nothing.
  if (sampleTenths_ < 10) {
    if (coinGrouth) coinGrouth->setAlpha(0);
    setSampleTenths(sampleTenths_ + 1);
    if (countSuccess > 0) --countSuccess;
  }
}

void PlayLetters::masterTheLetter() {
  coinGrouth->setWidth(0);
  laycoin->layOneCoin();
  // The second and third coins each come one time in four, as the rounding gives 0 just for draws
  // below a quarter.
  if (std::round(random01() * 2) == 0) after(200, [this] { laycoin->layOneCoin(); });
  if (std::round(random01() * 2) == 0) after(400, [this] { laycoin->layOneCoin(); });
  countSuccess = 0;
  setSampleTenths(10);
  if (theLetterThekidGotInto < englishletters::kLetters) {
    // Progress grows for a review letter too: at 10, mastering letter 3 gives 11. It has to grow
    // before giveMeRightLetter, which draws the next target from it.
    ++theLetterThekidGotInto;
    putGetLettrLevel.writeObject(theLetterThekidGotInto, kProgressKey);
  }
  giveMeRightLetter();
  showTarget();
}

void PlayLetters::showTheLetter() {
  if (!rightLetter) return;
  // At 0 tenths the coin sits where the sample is about to reappear, so it is hidden until the
  // fade is restored.
  if (sampleTenths_ == 0 && coinGrouth) coinGrouth->setAlpha(0);
  game.playSound->PlaySoundNow(rightLetter->name());
  const int before = sampleTenths_;
  setSampleTenths(10);
  // A further tap while the sample is shown keeps the fade it goes back to.
  if (restorePending_) return;
  restorePending_ = true;
  after(kSampleRestoreMs, [this, before] {
    restorePending_ = false;
    setSampleTenths(before);
    if (before == 0 && coinGrouth) coinGrouth->setAlpha(1);
  });
}

void PlayLetters::dropStream() {
  doAnim->release();
  doAnim->removeFromParent();
  doAnim.reset();
}

bool PlayLetters::dropLetterStream() {
  if (!doAnim) return false;
  dropStream();
  return true;
}

void PlayLetters::comeBack() {
  // ta is set in the same step that builds the connectors, so testing it also covers their use
  // below. An existing stream is kept, so a second call does not start another.
  if (!ta || doAnim || !life.alive()) return;
  doAnim = makeStream();
  addChild(doAnim);
  doAnim->ManageLetters();
  // addChild puts the new stream on top of everything, so the connectors are raised over it again.
  raiseToTop(connectors.get());
}

void PlayLetters::destroy() {
  endLife();
  // The stream is released while the pieces and the atlas still exist.
  if (doAnim) dropStream();
  if (auto* engine = engine::Engine::current()) engine->clock().clear();
  drop(pipes);
  drop(connectors);
  drop(laycoin);
  drop(rightLetter);
  drop(rightLetterFrame);
  drop(coinGrouth);
  pipes.reset();
  connectors.reset();
  laycoin.reset();
  rightLetter.reset();
  rightLetterFrame.reset();
  coinGrouth.reset();
  ta.reset();
  if (prt) {
    prt->destroy();
    prt.reset();
  }
}
