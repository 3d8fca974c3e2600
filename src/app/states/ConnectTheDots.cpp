/*
 * Runs a dot-joining game, one picture after another. Each dot becomes a record named by chain
 * digit and index; touches look dots up by that name, and a dot is renamed once a line has left
 * it. counterArr holds the index of the last dot reached in each chain, while the last canvas in
 * lines carries the segment that follows the finger. When enough segments are joined, the finished
 * picture is loaded, update slides it away, and startOver clears the shared state before the next
 * load leads back to setImage.
 */
#include "states/ConnectTheDots.h"

#include <algorithm>
#include <cmath>

#include "MainP/Game.h"
#include "MainP/General.h"
#include "Objects/AtlasPicture.h"
#include "Objects/PuzzleKit.h"
#include "Objects/Utils.h"
#include "Objects/connectTheDots/DotTable.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "engine/Touch.h"

namespace {
std::string picturePath(int n, bool after) {
  return "GeneralAssets/connectTheDots/" + std::to_string(n) + (after ? "After.png" : ".png");
}
}  // namespace

ConnectTheDots::ConnectTheDots(Game& game) : Screen(game) {
  setArrayOfDots();
  game.whichScreenMI = Game::CONNECTTHEDOTS;
  whenAdded([this] {
    this->game.utils->loadImage(picturePath(1, false),
                                life.bind([this](std::shared_ptr<engine::Texture> t) { setImage(std::move(t)); }));
  });
}

// Cuts the flat dot table into chains. The position at runs on across chains, so dots must lie in
// the same order as their chains. Picture numbers start at 1: chains of picture 4 go to slot 3,
// and their order there becomes the chain digit.
void ConnectTheDots::setArrayOfDots() {
  allImagesDots.clear();
  std::size_t at = 0;
  for (std::size_t c = 0; c < dots::kChainCount; ++c) {
    const dots::Chain& chain = dots::kChains[c];
    if (static_cast<int>(allImagesDots.size()) < chain.picture) allImagesDots.resize(static_cast<std::size_t>(chain.picture));
    std::vector<DotXY> run;
    for (std::size_t k = 0; k < chain.count && at < dots::kDotCount; ++k, ++at) run.push_back({dots::kDots[at].x, dots::kDots[at].y});
    allImagesDots[static_cast<std::size_t>(chain.picture - 1)].push_back(std::move(run));
  }
}

void ConnectTheDots::setImage(std::shared_ptr<engine::Texture> texture) {
  const double W = game.stageW, H = game.stageH;
  if (!theImageDots) {
    theImageDots = std::make_shared<engine::Sprite>();
    addChild(theImageDots);
    next = std::make_shared<engine::Button>(atlasPicture(*General::ta, "right"));
    const double w = 0.03 * W, h = 0.03 * W * 2.608433734939759;
    next->setWidth(w);
    next->setHeight(h);
    next->setPosition(W - 1.02 * w, 0.9 * H - h);
    next->addEventListener(engine::EventType::Triggered, life.bind([this](engine::Event&) { nextImage(); }));
    addChild(next);
    backQuadWhite = std::make_shared<engine::Quad>(W, H, 0xFFFFFF);
    theImageDots->addChildAt(backQuadWhite, 0);
  }
  const auto size = game.utils->calcProportion(static_cast<int>(0.95 * W), static_cast<int>(0.85 * H),
                                               static_cast<double>(texture->width()) / texture->height());
  imageW = size[0];
  imageH = size[1];
  if (!backImage) {
    backImage = std::make_shared<engine::Image>(texture);
    theImageDots->addChild(backImage);
    backImage->addEventListener(engine::EventType::Touch, life.bind([this](engine::Event& e) {
      touchTheDot(static_cast<engine::TouchEvent&>(e));
    }));
  } else {
    backImage->setTexture(texture);
  }
  backImage->resize(imageW, imageH);
  dotWH = 0.05 * imageW;
  startX = 0.025 * W + (static_cast<int>(0.95 * W) - imageW) / 2.0;
  startY = 0.025 * H + (0.85 * H - imageH) / 2;
  backImage->setPosition(startX, startY);
  putDots();
  addLine();
  allowTouch = true;
}

// Table positions are fractions of the picture and mark dot centres, while records keep the
// square's corner: with startX 100, imageW 800 and dotWH 40, x 0.5 gives 100 + 400 - 20 = 480.
void ConnectTheDots::putDots() {
  const auto n = static_cast<std::size_t>(imageNumNow - 1);
  if (n >= allImagesDots.size()) return;
  const Picture& picture = allImagesDots[n];
  for (std::size_t c = 0; c < picture.size() && c < 6; ++c)
    for (std::size_t k = 0; k < picture[c].size(); ++k)
      dotsImages.push_back({startX + picture[c][k].x * imageW - dotWH / 2, startY + picture[c][k].y * imageH - dotWH / 2,
                            dotWH, dotWH, lettersArray[c] + std::to_string(k)});
}

void ConnectTheDots::addLine() {
  // Each segment has its own canvas, because drawBand clears the one it draws on. It takes no
  // touches, so they still reach backImage, whose listener drives the game.
  auto line = std::make_shared<engine::Canvas>();
  line->setTouchable(false);
  theImageDots->addChild(line);
  lines.push_back(line);
}

// Used dots no longer match, since their name has changed. The pointer leads into dotsImages and
// holds only until that vector grows or is cleared.
const ConnectTheDots::DotRecord* ConnectTheDots::findDot(int chain, int index) const {
  const std::string name = lettersArray[chain] + std::to_string(index);
  for (const DotRecord& r : dotsImages)
    if (r.name == name) return &r;
  return nullptr;
}

bool ConnectTheDots::chainComplete(int chain) const {
  const Picture& picture = allImagesDots[static_cast<std::size_t>(imageNumNow - 1)];
  const auto count = static_cast<int>(picture[static_cast<std::size_t>(chain)].size());
  // A chain of 5 dots needs 4 segments, so it is complete at counter 4. The count is signed, so an
  // empty chain gives -1 and counts as complete.
  return counterArr[static_cast<std::size_t>(chain)] >= count - 1;
}

void ConnectTheDots::aimAtNext(int chain, const DotRecord& from) {
  const DotRecord* target = findDot(chain, counterArr[static_cast<std::size_t>(chain)] + 1);
  if (!target) return;
  touchingRight = target->name;
  beginX = from.x + dotWH / 2;
  beginY = from.y + dotWH / 2;
  destinationPoint = {target->x, target->y};
}

void ConnectTheDots::touchTheDot(const engine::TouchEvent& event) {
  if (!allowTouch) return;
  const engine::Touch* touch = event.getTouch(backImage.get());
  if (!touch) return;
  const double fx = touch->globalX, fy = touch->globalY;

  if (touch->phase == engine::TouchPhase::Began) {
    // With no dot near enough, chosen keeps its earlier value, so a touch on an empty spot can
    // carry on from the last dot reached.
    std::vector<const DotRecord*> candidates;
    for (const DotRecord& r : dotsImages)
      if (std::hypot(fx - r.x, fy - r.y) < 3 * dotWH) candidates.push_back(&r);
    if (candidates.size() == 1) {
      chosen = *candidates.front();
    } else if (candidates.size() > 1) {
      const DotRecord* best = nullptr;
      // The lowest index wins. The name is tested first because indexOf would make std::stoi throw
      // on a used dot.
      for (const DotRecord* r : candidates)
        if (r->name != "zzz" && (!best || indexOf(*r) < indexOf(*best))) best = r;
      // All used: a used dot is chosen, so that nothing takes the line up from an older dot.
      chosen = best ? *best : *candidates.front();
    }
    if (chosen && chosen->name != "zzz") {
      const int chain = chainOf(*chosen);
      // The chosen copy may be stale: it counts only while its record is still unused.
      const DotRecord* live = findDot(chain, indexOf(*chosen));
      // Only the current end of a chain may start a line: with counter 2, dot 2 passes and dot 4
      // is refused.
      if (live && indexOf(*live) == counterArr[static_cast<std::size_t>(chain)] && !chainComplete(chain))
        aimAtNext(chain, *live);
    }
  }

  if (touchingRight != "zz" && !lines.empty()) {
    engine::Canvas& band = *lines.back();
    auto drawBand = [&](double toX, double toY) {
      band.clear();
      band.lineStyle(0.004 * game.stageW, 0x000000, 1);
      band.moveTo(beginX, beginY);
      band.lineTo(toX, toY);
    };
    drawBand(fx, fy);
    if (std::hypot(fx - destinationPoint.x, fy - destinationPoint.y) < dotWH) {
      const auto found = std::find_if(dotsImages.begin(), dotsImages.end(),
                                      [&](const DotRecord& r) { return r.name == touchingRight; });
      // Cleared at once, so that a finger lifted in this same event does not wipe the segment just
      // fixed.
      touchingRight = "zz";
      if (found == dotsImages.end()) return;
      const DotRecord reached = *found;
      drawBand(reached.x + dotWH / 2, reached.y + dotWH / 2);
      const int chain = chainOf(reached);
      // Taken before the counter moves on: at counter 2 this names dot 2, where the segment began,
      // and the counter then becomes 3.
      const std::string from = lettersArray[chain] + std::to_string(counterArr[static_cast<std::size_t>(chain)]);
      ++counterArr[static_cast<std::size_t>(chain)];
      ++linesCounter;
      if (!chainComplete(chain)) {
        addLine();
        for (DotRecord& r : dotsImages)
          if (r.name == from) r.name = "zzz";
        chosen = reached;
        aimAtNext(chain, reached);
        theImageDots->setChildIndex(backImage.get(), theImageDots->numChildren() - 1);
      } else {
        std::size_t dotsInPicture = 0;
        const Picture& picture = allImagesDots[static_cast<std::size_t>(imageNumNow - 1)];
        for (const auto& c : picture) dotsInPicture += c.size();
        // Each chain has one segment fewer than it has dots: chains of 10, 8 and 5 dots need 23 -
        // 3 = 20.
        if (linesCounter == static_cast<int>(dotsInPicture - picture.size())) {
          allowTouch = false;
          game.utils->loadImage(picturePath(imageNumNow, true),
                                life.bind([this](std::shared_ptr<engine::Texture> t) { setImageAfter(std::move(t)); }));
        } else {
          // Another chain is still open. Without a fresh canvas its band would clear the last
          // segment; touchingRight stays "zz", so a new touch has to begin it.
          addLine();
        }
      }
    }
  }

  // Only an unfinished rubber band goes when the finger lifts; fixed segments stay.
  if (touch->phase == engine::TouchPhase::Ended && touchingRight != "zz") {
    if (!lines.empty()) lines.back()->clear();
    touchingRight = "zz";
  }
}

void ConnectTheDots::setImageAfter(std::shared_ptr<engine::Texture> texture) {
  if (imageNumNow > 8)
    for (auto& line : lines) line->setVisible(false);
  // The finished picture takes the size worked out for the dotted one, so the lines still fit it.
  backImage->setTexture(std::move(texture));
  backImage->resize(imageW, imageH);
  flashTHeImage = true;
}

// direction is a share of the stage width per update: the sprite drifts right by 0.002 for about
// 125 updates, then left by 0.01 for about 75.
void ConnectTheDots::update() {
  if (!flashTHeImage) return;
  const double W = game.stageW;
  backQuadWhite->setVisible(false);
  theImageDots->setX(theImageDots->x() + W * direction);
  if (theImageDots->x() > 0.25 * W) direction = -0.01;
  if (theImageDots->x() < -0.5 * W) {
    flashTHeImage = false;
    kit::tryToShowAd(game, [this] { startOver(); });
  }
}

void ConnectTheDots::startOver() {
  if (!theImageDots) return;
  theImageDots->setX(0);
  backQuadWhite->setVisible(true);
  dotsImages.clear();
  linesCounter = 0;
  counterArr.fill(0);
  // The slide leaves this at -0.01; without the reset the next one would go left from the start.
  direction = 0.002;
  for (auto& line : lines) line->removeFromParent();
  lines.clear();
  chosen.reset();
  touchingRight = "zz";
  // Wraps after the last entry: counter 2 (picture 4) goes to 3 (picture 18), and 25 goes back to
  // 0.
  imageCounter = (imageCounter + 1) % static_cast<int>(imagesNumber.size());
  imageNumNow = imagesNumber[static_cast<std::size_t>(imageCounter)];
  game.utils->loadImage(picturePath(imageNumNow, false),
                        life.bind([this](std::shared_ptr<engine::Texture> t) { setImage(std::move(t)); }));
}

void ConnectTheDots::nextImage() {
  // Ignored during the slide, which ends in startOver anyway; a second call would skip a picture.
  if (!flashTHeImage) startOver();
}

void ConnectTheDots::destroy() {
  endLife();
  flashTHeImage = false;
  removeChildren();
  lines.clear();
  dotsImages.clear();
  backImage.reset();
  backQuadWhite.reset();
  // startOver checks this pointer, so a late call after destroy does nothing.
  theImageDots.reset();
  next.reset();
}
