#pragma once
#include <memory>
#include <string>

#include "Objects/OwnLoaders.h"
#include "engine/DisplayObjectContainer.h"
#include "platform/Lifetime.h"

namespace engine {
class Image;
class Texture;
}  // namespace engine
class LogicStory;

// One card of a picture story. Its own name is the slot it belongs in; its picture's name is
// the slot label, the slot it stands in now. Dragged left and right by the child.
class OneImageStory : public engine::Sprite {
 public:
  explicit OneImageStory(LogicStory& story);

  // Sets both names to the number and loads the card's picture (base + ".png"), replacing the
  // one before; when it has arrived the card takes drags and tells the screen.
  void startTheShow(int number, const std::string& base);
  // Drops the picture and any load under way; nothing the card started acts afterwards.
  void release();

  int number() const;
  int slotLabel() const;
  void setSlotLabel(int label);

  std::shared_ptr<engine::Image> img;

 private:
  void touched(engine::Event& e);

  LogicStory& story_;
  OwnPictureLoader loader_;
  std::shared_ptr<engine::Texture> texture_;
  double homeX_ = 0;
  platform::LifeToken life_;
};
