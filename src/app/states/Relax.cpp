/*
 * Shows a calm scene of pipes and bubbles whose measures are fractions of the stage. setUp builds
 * the background, the border and the bubble layer, and atlasArrived adds the pipes and the panda
 * on top. After that addBubble fills the list that update moves once a frame, while
 * addSmallBubbles adds short-lived pieces that update moves and counts down itself. A bubble knows
 * its place in the list through indexOnArray, so the list and those indices must change together.
 */
#include "states/Relax.h"

#include <algorithm>
#include <cmath>

#include "MainP/Game.h"
#include "Objects/AtlasPicture.h"
#include "Objects/Layout.h"
#include "Objects/Utils.h"
#include "Objects/relax/RelaxPieces.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/TextureAtlas.h"
#include "engine/Tween.h"
#include "platform/Random.h"

namespace {
std::shared_ptr<engine::Quad> plainQuad(double w, double h, std::uint32_t colour, double x, double y) {
  auto quad = std::make_shared<engine::Quad>(w, h, colour);
  quad->setPosition(x, y);
  quad->setTouchable(false);
  return quad;
}
}  // namespace

// Width is a share of the fitted width and heightRatio multiplies it: at a fitted width of 1000
// the green pipe is about 51 wide and 145 high. The positions are shares of the stage, with x and
// restingY for the pipe and startX and startY for its bubbles. The row number is the index that
// addBubble and shakeCHimney use.
const std::array<Relax::Pipe, 7>& Relax::pipes() {
  static const std::array<Pipe, 7> table = {{
      {"Green", 0.051062, 2.847619, 0.07099, 0.7207387, 0.07, 0.7207387},
      {"Purple", 0.076, 1.898, 0.158864, 0.72537, 0.188864, 0.72537},
      {"Blue", 0.0439, 2.967, 0.326745, 0.74867, 0.316745, 0.74867},
      {"Yellow", 0.0502827, 2.288, 0.450319, 0.772569, 0.420319, 0.772569},
      {"Orange", 0.060689, 1.992, 0.52181, 0.7751736, 0.54181, 0.7751736},
      {"Red", 0.039225, 2.987, 0.6697, 0.7551293, 0.665, 0.7551293},
      {"Pink", 0.039225, 2.987, 0.7698569, 0.7221736, 0.757, 0.7221736},
  }};
  return table;
}

Relax::Relax(Game& game) : Screen(game) {
  game.whichScreenMI = Game::RELAX;
  whenAdded([this] { setUp(); });
}

void Relax::setUp() {
  const double W = game.stageW, H = game.stageH;
  lineWidth = 0.003 * W;
  lineX = lineY = 0.013 * W;
  downY = 0.13 * H;
  bubbleMinSize = 0.0855 * W;
  // This is the random part added to bubbleMinSize, not an upper limit. On a stage 1000 wide a
  // bubble measures from 85.5 to 124.5.
  bubbleMaxSize = 0.0395 * W;
  maxSpeedX = 0.001 * W;
  maxSpeedY = 0.001 * H;

  quadBack = plainQuad(W, H, 0x0071BC, 0, 0);
  addChild(quadBack);
  quadLeft = plainQuad(lineWidth, H, 0xFFFFFF, lineX, lineY);
  quadTop = plainQuad(W - 2 * lineX, lineWidth, 0xFFFFFF, lineX, lineY);
  quadRight = plainQuad(lineWidth, H, 0xFFFFFF, W - lineX - lineWidth, lineY);
  addChild(quadLeft);
  addChild(quadTop);
  addChild(quadRight);
  bubbleLayer = std::make_shared<engine::Sprite>();
  addChild(bubbleLayer);

  // The right limit leaves room for the widest bubble, the bottom one for the smallest.
  collisionPointsX = {std::floor(lineX), std::floor(W - lineX - lineWidth - bubbleMinSize - bubbleMaxSize)};
  collisionPointsY = {std::floor(lineY), std::floor(H - downY - bubbleMinSize)};

  game.utils->loadAtlas("GeneralAssets/relax/", "atlas",
                        life.bind([this](std::shared_ptr<engine::TextureAtlas> atlas) { atlasArrived(std::move(atlas)); }));
}

void Relax::atlasArrived(std::shared_ptr<engine::TextureAtlas> atlas) {
  const double W = game.stageW, H = game.stageH;
  ta = std::move(atlas);
  // The pipes end on the stage, however wide it is; the panda keeps their scale.
  double fitW = W;
  for (const Pipe& p : pipes()) fitW = std::min(fitW, layout::fittedWidth(W, H - p.restingY * H, p.width * p.heightRatio));
  for (std::size_t i = 0; i < pipes().size(); ++i) {
    const Pipe& p = pipes()[i];
    const double w = p.width * fitW;
    auto pipe = std::make_shared<RelaxChimney>(*this, p.colour, w, w * p.heightRatio, static_cast<int>(i));
    pipe->setPosition(p.x * W, p.restingY * H);
    addChild(pipe);
    // chims keeps the order of pipes(), because shakeCHimney uses one index for both.
    chims.push_back(pipe);
  }
  pandaHead = std::make_shared<engine::Image>(atlasPicture(*ta, "pnadaHead "));
  pandaHead->setTouchable(false);
  pandaHead->resize(0.1280996 * fitW, 0.1280996 * fitW * 0.836501);
  pandaHead->setPosition(0.857 * W, 0.69069 * H);
  addChild(pandaHead);
  // Added after the pipes and the head so that the strip covers their lower ends; the hand
  // follows, so it lies over the strip.
  quadDown = plainQuad(W, downY, 0x0D7FBF, 0, H - downY);
  addChild(quadDown);
  pandaHand = std::make_shared<engine::Image>(atlasPicture(*ta, "pandaHand"));
  pandaHand->setTouchable(false);
  pandaHand->resize(0.1274277 * fitW, 0.1274277 * fitW * 0.12977);
  pandaHand->setPosition(0.857 * W, 0.86024 * H);
  addChild(pandaHand);
}

// index must be a row of pipes(), 0 to 6, as it is used unchecked. The bubble is given the current
// list size as its index, so it has to be appended before another one is made.
void Relax::addBubble(const std::string& bubbleColor, int index) {
  const double W = game.stageW, H = game.stageH;
  const double size = std::floor(platform::Random::shared().next() * bubbleMaxSize) + bubbleMinSize;
  auto bubble = std::make_shared<Bubble>(*this, bubbleColor, static_cast<int>(bubbles.size()), size);
  const Pipe& pipe = pipes()[static_cast<std::size_t>(index)];
  // Its bottom edge at the pipe's resting top, so it rises out from behind the pipe.
  bubble->xNow = pipe.startX * W - 0.2 * size;
  bubble->yNow = pipe.startY * H - size;
  bubble->setPosition(bubble->xNow, bubble->yNow);
  bubbles.push_back(bubble);
  bubbleLayer->addChild(bubble);
  moveBubbles = true;
}

void Relax::addSmallBubbles(const std::string& bubbleColor, double xx, double yy) {
  auto small = std::make_shared<BubbleSmall>(*this, bubbleColor);
  auto& random = platform::Random::shared();
  // x is drawn in a statement of its own, which fixes the order of the two random draws; as two
  // arguments of one call they could be evaluated either way round.
  const double x = xx + random.next() * bubbleMinSize;
  small->setPosition(x, yy + random.next() * bubbleMinSize);
  bubblesSmall.push_back(small);
  // Goes onto the screen itself and not into bubbleLayer, so it appears in front of the pipes and
  // the strip.
  addChild(small);
}

void Relax::removeBubble(Bubble& bubble) {
  const auto at = static_cast<std::size_t>(bubble.indexOnArray);
  // Checks that the list really holds this bubble at its index, so a second call for a bubble
  // already taken out does nothing.
  if (at >= bubbles.size() || bubbles[at].get() != &bubble) return;
  bubble.removeFromParent();
  bubbles.erase(bubbles.begin() + static_cast<std::ptrdiff_t>(at));
  // The later bubbles have moved down one place: after 1 is removed from 0 to 3, the old 2 and 3
  // become 1 and 2.
  for (std::size_t i = at; i < bubbles.size(); ++i) bubbles[i]->indexOnArray = static_cast<int>(i);
}

// Called every frame, but allowShake holds it back while a shake runs. The pipe at firstTimePlay
// shakes again and again until that count moves on, and from 3 upwards none does. Before the atlas
// arrives chims is empty, so the size test ends the call.
void Relax::shakeCHimney() {
  if (firstTimePlay >= 3 || !allowShake || chims.size() != pipes().size()) return;
  allowShake = false;
  const auto index = static_cast<std::size_t>(firstTimePlay);
  auto pipe = chims[index];
  tweenB = engine::Engine::current()->clock().tween(pipe, 0.3, "easeInOutBounce");
  tweenB->animate("y", 0.7 * game.stageH);
  // The index is captured with the pipe, so a change of firstTimePlay during the shake cannot send
  // the pipe to another one's resting place.
  tweenB->onComplete = life.bind([this, pipe, index] {
    pipe->setY(pipes()[index].restingY * game.stageH);
    tweenB.reset();
    allowShake = true;
  });
}

void Relax::update() {
  shakeCHimney();
  if (moveBubbles) {
    // A bubble that bursts this frame leaves the list; the others still move once each.
    const auto live = bubbles;
    for (const auto& bubble : live)
      if (bubble->parent()) bubble->move();
  }
  // Going backwards means an erase shifts just the entries already handled. The move comes before
  // the countdown, so a piece with 1 left moves once more and goes in the same frame.
  for (std::size_t i = bubblesSmall.size(); i-- > 0;) {
    BubbleSmall& small = *bubblesSmall[i];
    small.setPosition(small.x() + small.directonX, small.y() + small.directonY);
    if (--small.timeToDisapear < 1) {
      small.removeFromParent();
      bubblesSmall.erase(bubblesSmall.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

void Relax::destroy() {
  endLife();
  moveBubbles = false;
  // The running shake is taken off the clock explicitly, as its completion handler holds a pipe
  // and works on this screen.
  if (tweenB) {
    if (auto* engine = engine::Engine::current()) engine->clock().remove(tweenB);
    tweenB.reset();
  }
  removeChildren();
  quadBack.reset();
  quadLeft.reset();
  quadTop.reset();
  quadRight.reset();
  quadDown.reset();
  chims.clear();
  bubbles.clear();
  bubblesSmall.clear();
  bubbleLayer.reset();
  pandaHead.reset();
  pandaHand.reset();
  ta.reset();
  if (game.interIsReady()) game.showTheInter();
  game.showAdBannr();
}
