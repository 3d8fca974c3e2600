/*
 * Shows one draggable story card and passes its events to the LogicStory screen. The card stays
 * untouchable until its picture has loaded; from then on a drag takes its home position from the
 * slot label, lets the screen move the card, and puts it at homeX_ when the finger lifts.
 */
#include "Objects/logicStory/OneImageStory.h"

#include "MainP/Game.h"
#include "engine/Image.h"
#include "engine/Texture.h"
#include "engine/Touch.h"
#include "states/LogicStory.h"

OneImageStory::OneImageStory(LogicStory& story) : story_(story) {
  img = std::make_shared<engine::Image>(engine::Texture::empty(4, 4));
  addChild(img);
  setTouchable(false);
  addEventListener(engine::EventType::Touch, life_.bind([this](engine::Event& e) { touched(e); }));
}

void OneImageStory::startTheShow(int number, const std::string& base) {
  setName(std::to_string(number));
  img->setName(std::to_string(number));
  setTouchable(false);
  loader_.load(story_.game.runtime(), base + ".png", life_.bind([this](std::shared_ptr<engine::Texture> texture) {
    texture_ = std::move(texture);
    img->setTexture(texture_);
    setTouchable(true);
    story_.imageLoaded(*this);
  }));
}

void OneImageStory::release() {
  // Ended first, so a load that finishes late can no longer set a texture or call the screen.
  life_.end();
  loader_.cancel();
  texture_.reset();
  if (img) img->setTexture(nullptr);
}

// std::stoi throws on a name that is not a number, so startTheShow must have set the names first.
int OneImageStory::number() const { return std::stoi(name()); }
int OneImageStory::slotLabel() const { return std::stoi(img->name()); }
void OneImageStory::setSlotLabel(int label) { img->setName(std::to_string(label)); }

void OneImageStory::touched(engine::Event& e) {
  if (!story_.allowTouch) return;
  auto& touchEvent = static_cast<engine::TouchEvent&>(e);
  const engine::Touch* touch = touchEvent.getTouch(this);
  if (!touch) return;
  switch (touch->phase) {
    case engine::TouchPhase::Began:
      homeX_ = story_.slotX(slotLabel());
      break;
    case engine::TouchPhase::Moved:
      story_.dragTo(*this, touch->getMovement(parent()).x, homeX_);
      break;
    case engine::TouchPhase::Ended:
      setX(homeX_);
      break;
    default:
      break;
  }
}
