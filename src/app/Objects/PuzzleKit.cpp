/*
 * Gives screens shared helpers for adverts, instructions, stage pictures and presses. They keep no
 * state of their own: the builders return objects that the caller must add to the display, and the
 * advert helper picks one of two ways to continue.
 */
#include "Objects/PuzzleKit.h"

#include "MainP/Game.h"
#include "Objects/AtlasPicture.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Texture.h"
#include "engine/Touch.h"

namespace kit {

void tryToShowAd(Game& game, const std::function<void()>& resume) {
  if (game.interIsReady()) {
    game.showTheInter();
    // On this path resume is not called, so the screen must be able to continue from the shell's
    // call when the advert closes.
    return;
  }
  if (resume) resume();
}

void showHowToPlay(Game& game, const std::string& text, const std::string& button) {
  game.showSimpleAlert("כיצד לשחק...", text, button);
}

std::shared_ptr<engine::Texture> picture(const engine::TextureAtlas& atlas, const std::string& name) {
  return atlasPicture(atlas, name);
}

std::shared_ptr<engine::Image> decoration(std::shared_ptr<engine::Texture> texture, double x, double y, double w,
                                          double h) {
  auto image = std::make_shared<engine::Image>(std::move(texture));
  image->setTouchable(false);
  image->setWidth(w);
  image->setHeight(h);
  image->setPosition(x, y);
  return image;
}

std::shared_ptr<engine::Button> button(std::shared_ptr<engine::Texture> texture, double x, double y, double w,
                                       double h) {
  auto b = std::make_shared<engine::Button>(std::move(texture));
  b->setWidth(w);
  b->setHeight(h);
  b->setPosition(x, y);
  return b;
}

void onPress(engine::DisplayObject& object, std::function<void()> fn) {
  // The listener sits on the object it refers to, so the captured reference fits its lifetime.
  // Moves and releases carry other phases and do not call fn.
  object.addEventListener(engine::EventType::Touch, [&object, fn = std::move(fn)](engine::Event& e) {
    if (static_cast<engine::TouchEvent&>(e).getTouch(&object, engine::TouchPhase::Began)) fn();
  });
}

}  // namespace kit
