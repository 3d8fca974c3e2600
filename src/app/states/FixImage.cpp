/*
 * Shows a numbered scene in its "Wrong" picture, tests taps against that scene's row, and swaps in
 * the "Right" picture on a hit. The completed scene stays for a countdown run by update, then
 * slides off, and nextBack chooses the following number. allowTouch is dropped on each accepted
 * tap: a miss gives it back after the shake, a hit only when the next scene is requested. One
 * image object serves all scenes, and plC resizes it and puts it back in place for each texture.
 */
#include "states/FixImage.h"

#include <nlohmann/json.hpp>

#include "MainP/Game.h"
#include "Runtime.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Texture.h"
#include "engine/Touch.h"
#include "engine/Tween.h"
#include "managers/PlayGenericSound.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace {
const char* const kTable =
#include "tables/fixImage.inc"
    ;

// Scene numbers 6, 12 and so on up to 66 are announced by a jingle, eleven in one run through the
// scenes.
bool groupEnd(int n) { return n % 6 == 0 && n <= 66; }
}  // namespace

// Parses the table once and hands out the same rows afterwards. Reading stops at the first
// malformed row, which leaves the list short; any length but 68, the unused row 0 plus 67 scenes,
// swaps the whole list for placeholders. Indexing by imgNum thus stays in range.
const std::vector<ImageCordinate>& FixImage::sceneTable() {
  static const std::vector<ImageCordinate> rows = [] {
    std::vector<ImageCordinate> out;
    // With exceptions turned off, broken text gives a value that is not an array, so it ends in
    // the same fallback.
    const auto json = nlohmann::json::parse(kTable, nullptr, false);
    if (json.is_array())
      for (const auto& r : json) {
        if (!r.is_array() || r.size() != 5 || !r[0].is_number() || !r[1].is_number() || !r[2].is_number() ||
            !r[3].is_number() || !r[4].is_string())
          break;
        out.emplace_back(r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>(),
                         r[4].get<std::string>());
      }
    if (out.size() != kScenes + 1) {
      platform::logLine("FixImage: the scenes' table is damaged");
      out.assign(kScenes + 1, ImageCordinate(0, 0, 0, 0, "Down"));
    }
    return out;
  }();
  return rows;
}

void FixImage::prepareImages() { imageCor = sceneTable(); }

FixImage::FixImage(Game& game) : Screen(game) {
  prepareImages();
  // The constructor's parameter hides the member of the same name, and the lambda captures only
  // this, hence this->game.
  whenAdded([this] {
    this->game.playSound->PlaySoundNow("fixImage");
    this->game.whichScreenMI = Game::FixImages;
    imgNum = 1;
    allowTouch = true;
    loadNewImage("Wrong");
  });
}

void FixImage::loadNewImage(const std::string& kind) {
  loader_.load(game.runtime(), "GeneralAssets/fixImage/" + std::to_string(imgNum) + kind + ".png",
               life.bind([this](std::shared_ptr<engine::Texture> t) { plC(std::move(t)); }));
}

void FixImage::plC(std::shared_ptr<engine::Texture> arrived) {
  texture = std::move(arrived);
  const double W = game.stageW, boxH = 0.9 * game.stageH;
  // A texture without height is treated as square to avoid dividing by zero.
  const double ratio = texture->height() > 0 ? texture->width() / texture->height() : 1;
  const auto size = proportion_.calcProportion(W, boxH, ratio);
  const auto at = proportion_.calcXY(0, 0, W, boxH, size[0], size[1]);
  if (!back) {
    back = std::make_shared<engine::Image>(texture);
    back->addEventListener(engine::EventType::Touch, life.bind([this](engine::Event& e) {
      auto* touch = static_cast<engine::TouchEvent&>(e).getTouch(back.get(), engine::TouchPhase::Began);
      if (touch && allowTouch) addn(touch->globalX, touch->globalY);
    }));
    addChild(back);
  } else {
    back->setTexture(texture);
  }
  back->resize(size[0], size[1]);
  back->setPosition(at[0], at[1]);
}

// The target is widened by 2% of the picture on each side. For Ix = 0.5, Iwidth = 0.1 and a
// picture 1000 wide at X = 0, taps between 480 and 620 count. The bounds follow the image's
// current place and size, so they hold for any stage.
void FixImage::addn(double x, double y) {
  const ImageCordinate& row = imageCor[static_cast<std::size_t>(imgNum)];
  const double X = back->x(), Y = back->y(), Wd = back->width(), Ht = back->height();
  const double left = (row.Ix - 0.02) * Wd + X, right = left + (row.Iwidth + 0.04) * Wd;
  const double top = (row.Iy - 0.02) * Ht + Y, bottom = top + (row.Iheight + 0.04) * Ht;
  if (x > left && x < right && y > top && y < bottom) toggleRightWrong();
  else shakeImage();
}

void FixImage::toggleRightWrong() {
  allowTouch = false;
  game.playSound->commentGood();
  loadNewImage("Right");
  // Updates bring this from 50 down to 1, so the slide starts on the 49th update.
  counter = 50;
}

// A miss moves the picture left by 2% of the stage width and back, half a second each way. The
// start x is captured before the first tween, so the picture returns exactly there.
void FixImage::shakeImage() {
  allowTouch = false;
  if (platform::Random::shared().next() < 0.25) game.playSound->PlaySoundNow("Tryagain");
  auto& clock = engine::Engine::current()->clock();
  const double step = 0.02 * game.stageW, startX = back->x();
  auto there = clock.tween(back, 0.5, "easeInOutBounce");
  there->animate("x", startX - step);
  there->onComplete = life.bind([this, startX] {
    auto home = engine::Engine::current()->clock().tween(back, 0.5, "easeInOutBounce");
    home->animate("x", startX);
    home->onComplete = life.bind([this] {
      tweens_.clear();
      allowTouch = true;
    });
    tweens_.push_back(home);
  });
  tweens_.push_back(there);
}

void FixImage::update() {
  if (counter <= 0) return;
  --counter;
  if (counter == 1) moveImageRight();
}

// Despite the name, the row decides the way out: down, right, or left for any other word.
void FixImage::moveImageRight() {
  if (!back) return;
  const std::string& where = imageCor[static_cast<std::size_t>(imgNum)].where;
  auto slide = engine::Engine::current()->clock().tween(back, 2.0, "linear");
  if (where == "Down") slide->animate("y", game.stageH);
  else if (where == "Right") slide->animate("x", game.stageW);
  else slide->animate("x", -back->width());
  slide->onComplete = life.bind([this] {
    tweens_.clear();
    nextBack();
  });
  tweens_.push_back(slide);
}

// Past the last scene the count wraps to 1, since row 0 is unused. At a group's number the load
// waits for the jingle to end, and nowInter does it instead.
void FixImage::nextBack() {
  if (imgNum < kScenes) {
    ++imgNum;
  } else {
    game.GAEvent("fixImage", "Finish");
    imgNum = 1;
  }
  if (groupEnd(imgNum)) {
    game.GAEvent("fixImage", std::to_string(imgNum));
    game.playSound->PlaySoundNowWithFuncBack("endLevel", life.bind([this] { nowInter(); }));
    return;
  }
  loadNewImage("Wrong");
  allowTouch = true;
}

void FixImage::nowInter() {
  game.playSound->ResetSound();
  if (game.interIsReady()) game.showTheInter();
  loadNewImage("Wrong");
  allowTouch = true;
}

// Takes running tweens off the clock so that none keeps moving the image after the screen goes;
// without an engine only the references are dropped.
void FixImage::dropTweens() {
  if (auto* engine = engine::Engine::current())
    for (auto& t : tweens_) engine->clock().remove(t);
  tweens_.clear();
}

void FixImage::destroy() {
  endLife();
  loader_.cancel();
  dropTweens();
  removeChildren();
  back.reset();
  texture.reset();
}
