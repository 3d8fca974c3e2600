/*
 * Turns touches into a pressed look and a triggered event. The picture and the text sit in one
 * inner sprite, so the press scale and the disabled alpha act on both and leave the button's own
 * scale and alpha alone. handleEvent decides when a press starts and ends, and setDown applies the
 * change.
 */
#include "engine/Button.h"

#include "engine/Touch.h"

namespace engine {

// background_ and scaleWhenDown_ read upState_ and downState_, so those two must stay declared
// ahead of them in the class.
Button::Button(std::shared_ptr<Texture> upState, std::string text, std::shared_ptr<Texture> downState)
    : upState_(std::move(upState)),
      downState_(std::move(downState)),
      contents_(std::make_shared<Sprite>()),
      background_(std::make_shared<Image>(upState_)),
      scaleWhenDown_(downState_ ? 1.0 : 0.9) {
  contents_->addChild(background_);
  addChild(contents_);
  if (!text.empty()) setText(std::move(text));
}

void Button::setUpState(std::shared_ptr<Texture> texture) {
  if (texture == upState_) return;
  upState_ = std::move(texture);
  // A pressed button without a down picture is showing the up picture, so it changes too.
  if (!isDown_ || !downState_) background_->setTexture(upState_);
}

void Button::setDownState(std::shared_ptr<Texture> texture) {
  if (texture == downState_) return;
  downState_ = std::move(texture);
  if (isDown_) background_->setTexture(downState_ ? downState_ : upState_);
}

void Button::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // Drops a press in progress, because handleEvent ignores touches once the button is disabled and
  // could not release it.
  setDown(false);
  contents_->setAlpha(enabled ? 1.0 : alphaWhenDisabled_);
}

void Button::setAlphaWhenDisabled(double a) {
  alphaWhenDisabled_ = a;
  if (!enabled_) contents_->setAlpha(a);
}

const std::string& Button::text() const { return textField_ ? textField_->text() : emptyText_; }
void Button::setText(std::string text) { textField()->setText(std::move(text)); }
void Button::setFontName(std::string name) { textField()->setFontName(std::move(name)); }
void Button::setFontSize(double size) { textField()->setFontSize(size); }
void Button::setFontColor(std::uint32_t rgb) { textField()->setColor(rgb); }
void Button::setFontBold(bool bold) { textField()->setBold(bold); }
void Button::setTextHAlign(HAlign a) { textField()->setHAlign(a); }
void Button::setTextVAlign(VAlign a) { textField()->setVAlign(a); }

void Button::setTextBounds(Rectangle r) {
  auto& tf = textField();
  tf->setPosition(r.x, r.y);
  tf->setWidth(r.width);
  tf->setHeight(r.height);
}

const std::shared_ptr<TextField>& Button::textField() {
  if (!textField_) {
    textField_ = std::make_shared<TextField>(background_->localWidth(), background_->localHeight());
    textField_->setTouchable(false);
    contents_->addChild(textField_);
  }
  return textField_;
}

void Button::setDown(bool down) {
  if (down == isDown_) return;
  isDown_ = down;
  if (down) {
    if (downState_) background_->setTexture(downState_);
    double s = scaleWhenDown_;
    if (s != 1.0) {
      contents_->setScale(s);
      // Keeps the centre fixed: at scale 0.9 a 100 x 40 picture moves by (5, 2), so its centre
      // stays at (50, 20).
      contents_->setPosition((1.0 - s) / 2.0 * background_->localWidth(), (1.0 - s) / 2.0 * background_->localHeight());
    }
  } else {
    background_->setTexture(upState_);
    contents_->setScale(1.0);
    contents_->setPosition(0, 0);
  }
}

// Measured in the button's own space, so shrinking the contents does not shrink the touch area.
bool Button::isOver(double globalX, double globalY) const {
  Point p = globalToLocal({globalX, globalY});
  double m = dragMargin_;
  return p.x >= -m && p.y >= -m && p.x <= background_->localWidth() + m && p.y <= background_->localHeight() + m;
}

void Button::handleEvent(Event& event) {
  if (event.type() != EventType::Touch || !enabled_) return;
  auto* te = dynamic_cast<TouchEvent*>(&event);
  if (!te) return;
  const Touch* t = te->getTouch(this);
  if (!t) return;
  if (t->phase == TouchPhase::Began && !isDown_) {
    setDown(true);
  } else if (t->phase == TouchPhase::Moved && isDown_) {
    // Coming back over the button does not press it again; that takes a new Began.
    if (!isOver(t->globalX, t->globalY)) setDown(false);
  } else if (t->phase == TouchPhase::Ended && isDown_) {
    // Released first, so triggered listeners already find the button up.
    setDown(false);
    if (!t->cancelled && isOver(t->globalX, t->globalY)) dispatchEventWith(EventType::Triggered, true);
  }
}

}  // namespace engine
