#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/DisplayObjectContainer.h"
#include "engine/Image.h"
#include "engine/TextField.h"

namespace engine {

// A picture (up state, optional down state) with an optional text. While pressed it shows the
// down state, or, without one, shrinks its contents to scaleWhenDown (0.9) around their centre.
// It dispatches "triggered" (bubbling) when a touch that began on it ends over it; a touch that
// wanders off cancels the press. Disabled buttons are drawn at alphaWhenDisabled and never
// trigger (they still take touches, so nothing below them gets them).
class Button : public DisplayObjectContainer {
 public:
  explicit Button(std::shared_ptr<Texture> upState, std::string text = "",
                  std::shared_ptr<Texture> downState = nullptr);

  const std::shared_ptr<Texture>& upState() const { return upState_; }
  // Exchanges the picture, also while shown; the button keeps its size.
  void setUpState(std::shared_ptr<Texture> texture);
  void setTexture(std::shared_ptr<Texture> texture) { setUpState(std::move(texture)); }
  const std::shared_ptr<Texture>& downState() const { return downState_; }
  void setDownState(std::shared_ptr<Texture> texture);

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  double scaleWhenDown() const { return scaleWhenDown_; }
  void setScaleWhenDown(double s) { scaleWhenDown_ = s; }
  double alphaWhenDisabled() const { return alphaWhenDisabled_; }
  void setAlphaWhenDisabled(double a);
  // How far (local units) beyond the button a touch may end and still trigger it.
  double dragMargin() const { return dragMargin_; }
  void setDragMargin(double m) { dragMargin_ = m; }
  bool isDown() const { return isDown_; }

  // The text (centred on the picture unless textBounds are set). Font defaults to the system
  // font "Verdana" at 12; a registered bitmap font name uses that font.
  const std::string& text() const;
  void setText(std::string text);
  void setFontName(std::string name);
  void setFontSize(double size);
  void setFontColor(std::uint32_t rgb);
  void setFontBold(bool bold);
  void setTextHAlign(HAlign a);
  void setTextVAlign(VAlign a);
  // The text's box inside the button (local coordinates).
  void setTextBounds(Rectangle r);
  // Made on first use.
  const std::shared_ptr<TextField>& textField();
  const std::shared_ptr<Image>& background() const { return background_; }

 protected:
  void handleEvent(Event& event) override;

 private:
  void setDown(bool down);
  bool isOver(double globalX, double globalY) const;

  std::shared_ptr<Texture> upState_, downState_;
  std::shared_ptr<Sprite> contents_;
  std::shared_ptr<Image> background_;
  std::shared_ptr<TextField> textField_;
  std::string emptyText_;
  double scaleWhenDown_;
  double alphaWhenDisabled_ = 0.5;
  double dragMargin_ = 0;
  bool enabled_ = true;
  bool isDown_ = false;
};

}  // namespace engine
