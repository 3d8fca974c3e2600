#include "Objects/letters/LayCoins.h"

#include "Objects/AtlasPicture.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Tween.h"
#include "states/PlayLetters.h"

Onecoin::Onecoin(PlayLetters& plt, double side) {
  coin = std::make_shared<engine::Image>(atlasPicture(plt.ta.get(), "coin", "letter machine"));
  coin->setTouchable(false);
  coin->setWidth(side);
  coin->setHeight(side);
  setTouchable(false);
  addChild(coin);
}

LayCoins::LayCoins(PlayLetters& plt, int widthP, int heightP)
    : c(0.083 * widthP), startPointX(kBaseX * widthP), plt_(plt), w_(widthP), h_(heightP), pyramidX_(startPointX) {
  setTouchable(false);
}

void LayCoins::layOneCoin() {
  if (i >= kMaxCoins) return;
  auto coin = std::make_shared<Onecoin>(plt_, c);
  coin->setPosition(startPointX + count * c, -c);
  addChild(coin);
  coins.push_back(coin);
  if (auto* engine = engine::Engine::current())
    engine->clock().tween(coin, kFallSeconds, "easeOutElastic")->animate("y", h_ - c - ylevel);
  ++count;
  ++j;
  ++i;
  if (j == 5 || j == 9 || j == 12) {
    // Each row lies on the gaps of the row below.
    count = 0;
    ylevel += static_cast<int>(kRowLift * c);
    startPointX += 0.5 * c;
  } else if (j == 14) {
    j = 0;
    count = 0;
    ylevel = 0;
    startPointX = pyramidX_;
  }
  // The pyramids begin half a coin right, a coin right and half a coin left of the first. The
  // third one's start is taken only after the 29th coin, which therefore lies on the 15th's place.
  const double base = kBaseX * w_;
  if (i == 14) pyramidX_ = base + 0.5 * c;
  if (i == 29) {
    pyramidX_ = base + c;
    j = 0;
    count = 0;
    ylevel = 0;
  }
  if (i == 43) pyramidX_ = base - 0.5 * c;
  if (i == 14 || i == 29 || i == 43) startPointX = pyramidX_;
}
