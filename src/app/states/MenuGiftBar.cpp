// The menu's gift bar: it fills while the child plays away from the menu, and a full bar makes
// the gift icon slide until the album is opened and its box emptied.
#include <cmath>

#include "MainP/Game.h"
#include "MainP/General.h"
#include "Objects/SaveRetriveLocalStorage.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/TextureAtlas.h"
#include "engine/Tween.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "states/Menu.h"

namespace {
// Also the floor of the bar: a new, a reset or a damaged bar starts here, never empty.
constexpr double kStartValue = 0.35;
// The bar's full length and placement within the album button's box.
constexpr double kBarLength = 0.8092485549132948;
// Fractions of the album button's box. The full bar runs from about 0.07 to 0.88 of its width, and
// from about 0.70 to 0.97 of its height.
constexpr double kBarLeft = 0.07225433526011561;
constexpr double kBarTop = 0.7034482758620689;
constexpr double kBarHeight = 0.2689655172413793;
// Added at each update while the menu is hidden, together with barRandomProgress. Alone it takes
// about 29,500 updates from 0.35 to 1; with the largest extra of 0.00004, about 10,500.
constexpr double kGrowthPerFrame = 0.000022;
// The gain must pass this step to show; the margin keeps a gain of exactly the step (which
// floating point may put a hair above it) from counting.
constexpr double kShownStep = 0.15 + 1e-9;
}  // namespace

double Menu::barValueInRange(double stored) {
  if (stored == 0) return kStartValue;
  // Must come before the range check: NaN fails both comparisons there and would be returned as it
  // is. Infinity also lands here and gives 0.35, not 1.
  if (!std::isfinite(stored)) {
    platform::logLine("gift bar: stored value is not a number; starting at 0.35");
    return kStartValue;
  }
  if (stored < kStartValue || stored > 1) {
    platform::logLine("gift bar: stored value " + std::to_string(stored) + " is out of range");
    return stored < kStartValue ? kStartValue : 1.0;
  }
  return stored;
}

void Menu::setUpGiftBarValues() {
  barRandomProgress = platform::Random::shared().next() * 0.00004;
  const double read = game.rt->readObjectNumber("barWidth");
  // Zero is kept apart from the range check, which would turn it into 0.35, so that
  // storedBarValue_ == 0 goes on meaning that nothing was stored.
  storedBarValue_ = read == 0 ? 0 : barValueInRange(read);
  if (storedBarValue_ == 0) {
    game.giftBarProgress = kStartValue;
  } else {
    game.giftBarProgress = storedBarValue_;
    game.giftBarProgressContinue = storedBarValue_;
  }
  // Tests whether there is a value, not how large it is. With nothing stored, progress already
  // gathered in this run is kept; a stored value has replaced it above.
  if (!game.giftBarProgressContinue) game.giftBarProgressContinue = game.giftBarProgress;
}

void Menu::addAlbumAndGiftBar(double agesRight, double agesTop) {
  const double space = game.stageW - agesRight;
  // The album takes the stretch from 0.335 to 0.9 of the space right of the age buttons.
  albumW = 0.565 * space;
  albumH = 0.838150289017341 * albumW;
  albumX = agesRight + 0.335 * space;
  albumY = 0.7 * agesTop;
  barFullW = kBarLength * albumW;
  slideDistance = 0.63 * albumW;
  // The gift icon covers its way in about 45 updates in each direction.
  slideStep = slideDistance / 45;
  slideMoved = 0;

  stickerBookButton = std::make_shared<engine::Button>(General::ta->getTexture("stickerBook"));
  // The pictures over it do not shrink with a press, so neither does the button.
  stickerBookButton->setScaleWhenDown(1.0);
  stickerBookButton->setWidth(albumW);
  stickerBookButton->setHeight(albumH);
  stickerBookButton->setPosition(albumX, albumY);
  stickerBookButton->addEventListener(engine::EventType::Triggered,
                                      life.bind([this](engine::Event&) { openStickerBook(); }));
  addChild(stickerBookButton);

  // These pictures cover the same box as the button and take no touches, so a tap on them still
  // reaches the album.
  auto boxPicture = [&](const char* name) {
    auto image = std::make_shared<engine::Image>(General::ta->getTexture(name));
    image->setTouchable(false);
    image->setWidth(albumW);
    image->setHeight(albumH);
    image->setPosition(albumX, albumY);
    addChild(image);
    return image;
  };
  barBack = boxPicture("barBack");
  bar = std::make_shared<engine::Image>(General::ta->getTexture("bar"));
  bar->setTouchable(false);
  bar->setHeight(kBarHeight * albumH);
  bar->setPosition(albumX + kBarLeft * albumW, albumY + kBarTop * albumH);
  addChild(bar);
  // Starts from the value last shown, not the one reached since; moveProgressBarAndCheck animates
  // the difference.
  setBarWidth(game.giftBarProgress);
  barBackLines = boxPicture("barBackLines");
  barBackLines->setAlpha(0.7);
  giftIcon = boxPicture("giftBox");

  if (game.rt->readObject("albumFinished") == 999) game.albumFinished = true;
  // A bar stored as full means the gift was still waiting, so the icon slides again from the
  // start.
  if (storedBarValue_ > 0.99) swipeTheGift = true;
}

void Menu::setBarWidth(double value) {
  if (bar) bar->setWidth(barFullW * value);
}

// Does one of two jobs. While the menu is hidden the progress grows, stopping at 1 or when the
// album is finished; the bar itself is left alone. While it is shown, the gift icon slides if a
// gift is waiting.
void Menu::update() {
  if (!visible()) {
    auto& value = game.giftBarProgressContinue;
    if (value && *value < 1 && !game.albumFinished) *value += kGrowthPerFrame + barRandomProgress;
    return;
  }
  if (!swipeTheGift || !giftIcon) return;
  // slideMoved adds up the whole way, out and back, so it is not the icon's offset. Up to one
  // slideDistance the icon goes right, up to two it comes back, then x is set to albumX, which
  // also clears any leftover step or rounding.
  if (slideMoved <= slideDistance) {
    slideMoved += slideStep;
    giftIcon->setX(giftIcon->x() + slideStep);
  } else if (slideMoved <= 2 * slideDistance) {
    slideMoved += slideStep;
    giftIcon->setX(giftIcon->x() - slideStep);
  } else {
    slideMoved = 0;
    giftIcon->setX(albumX);
  }
}

void Menu::moveProgressBarAndCheck() {
  if (!bar || !game.giftBarProgressContinue) return;
  const double value = *game.giftBarProgressContinue;
  auto& clock = engine::Engine::current()->clock();
  // Checked before the step, so a bar that goes from 0.9 to 1 still fills although its gain is
  // under 0.15.
  if (value > 0.99) {
    // A return during the fill would start a second one and report the gift twice.
    if (filling_) return;
    filling_ = true;
    auto tween = clock.tween(bar, 2.0, "linear");
    tween->animate("width", barFullW * value);
    tween->onComplete = life.bind([this, value] {
      filling_ = false;
      game.rt->writeObjectNumber(value, "barWidth");
      swipeTheGift = true;
      game.GAEvent("sticker Book Box " + game.analyticsRandomNumber, "swipeTheGift");
    });
  } else if (value - game.giftBarProgress > kShownStep) {
    // Set at once, so a call during the animation measures its gain from the new value. Storage is
    // written when the animation ends, with the captured value.
    game.giftBarProgress = value;
    auto tween = clock.tween(bar, 2.0, "linear");
    tween->animate("width", barFullW * value);
    tween->onComplete = life.bind([this, value] { game.rt->writeObjectNumber(value, "barWidth"); });
  }
}

void Menu::openStickerBook() {
  game.GAScreen("stickerBook");
  // Must be set before the state changes, so that the next screen can tell a waiting gift from a
  // plain visit.
  if (swipeTheGift) game.gotPresent = true;
  game.changeState(Game::STICKERSBOOK);
}

void Menu::resetBarAndGiftBox() {
  // A quarter of the range used at start-up, so the bar tends to refill more slowly within the
  // same run.
  barRandomProgress = platform::Random::shared().next() * 0.00001;
  swipeTheGift = false;
  game.gotPresent = false;
  game.giftBarProgress = kStartValue;
  game.giftBarProgressContinue = kStartValue;
  game.rt->writeObjectNumber(kStartValue, "barWidth");
  slideMoved = 0;
  if (giftIcon) giftIcon->setX(albumX);
  if (bar) {
    // A fill still running would widen the bar again and, at its end, store the full value and
    // restart the slide. filling_ is cleared by hand because that end step is what normally clears
    // it.
    engine::Engine::current()->clock().removeTweens(bar);
    filling_ = false;
    setBarWidth(kStartValue);
  }
  // Cycles through 0 to 7: 6 becomes 7, 7 becomes 0, and a negative index also becomes 0.
  game.giftsIndex = game.giftsIndex + 1 > 7 || game.giftsIndex < 0 ? 0 : game.giftsIndex + 1;
  game.rt->writeObjectNumber(game.giftsIndex, "giftsIndex");
}
