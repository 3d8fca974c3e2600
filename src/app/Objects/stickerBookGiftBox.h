#pragma once
#include <memory>
#include <string>

#include "Objects/stickerBookBoxParameters.h"
#include "engine/DisplayObjectContainer.h"
#include "interfaces/Istate.h"
#include "platform/Lifetime.h"

namespace engine {
class Image;
class TextureAtlas;
}  // namespace engine
class StickersBook;

// A gift box of stickers on the album page: it breathes until touched, loses its lid on the
// first touch and lets one sticker rise out of it per touch; the album flies each one home.
class stickerBookGiftBox : public engine::Sprite, public Istate {
 public:
  explicit stickerBookGiftBox(StickersBook& album);
  void update() override {}
  // Ends the box's callbacks and releases its atlas; safe to call more than once.
  void destroy() override;

  // Loads the sticker at `index` of the album's stickers to earn and lets it rise.
  void loadMonsterPart(std::size_t index);
  // The front and the inside back answer the next touch.
  void addListenersToButtomAndTop();

  const GiftBoxKind& kind;
  const stickerBookBoxParameters& params;
  std::shared_ptr<engine::TextureAtlas> atlas;
  std::shared_ptr<engine::Image> shadow, backBox, slot, frontBox, topBox;
  std::string stickerId;
  // The box is closed and its first touch opens it.
  bool closed = true;
  // A touch now releases a sticker.
  bool listening = false;

 private:
  void build();
  void touched();
  void open();
  double slotStartX() const;
  double slotStartY() const;
  double slotStartSide() const;

  StickersBook& album_;
  platform::LifeToken life_;
};
