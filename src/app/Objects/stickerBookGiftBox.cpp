/*
 * Runs the album's gift box: it chooses the kind, loads that kind's atlas, builds the box from
 * layered pictures and hands out stickers on taps. The first tap opens the lid and asks the album
 * for stickers once the lid's tween ends; later taps ask at once. loadMonsterPart() then lifts one
 * sticker out of the box and passes it to the album. The flag `listening` lets a single tap
 * through, until addListenersToButtomAndTop() raises it again.
 */
#include "Objects/stickerBookGiftBox.h"

#include <algorithm>
#include <numbers>

#include "MainP/Game.h"
#include "MainP/General.h"
#include "Objects/SaveRetriveLocalStorage.h"
#include "Objects/Utils.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "engine/Touch.h"
#include "engine/Tween.h"
#include "platform/Log.h"
#include "states/StickersBook.h"

namespace {
// The kind of box this visit offers; a stored index outside the cycle starts it again.
const GiftBoxKind& kindOfThisVisit(Game& game) {
  int index = game.rt->readObject("giftsIndex");
  if (index < 0 || index >= static_cast<int>(game.gifts.size())) {
    platform::logLine("gift box: stored index " + std::to_string(index) + " is out of range; using 0");
    index = 0;
  }
  // The corrected index is stored in the game too, so both agree on the kind. The gifts list needs
  // at least one name, because index 0 is used without a further check.
  game.giftsIndex = index;
  return giftBoxKind(game.gifts[static_cast<std::size_t>(index)]);
}

std::shared_ptr<engine::Image> piece(const engine::TextureAtlas& atlas, const char* name, double w, double h, double x,
                                     double y) {
  auto texture = atlas.getTexture(name);
  // A missing picture is only logged; the image is still made, from a null texture, with its size
  // and place.
  if (!texture) platform::logLine(std::string("gift box: the atlas has no picture '") + name + "'");
  auto image = std::make_shared<engine::Image>(texture);
  image->resize(w, h);
  image->setPosition(x, y);
  return image;
}
}  // namespace

stickerBookGiftBox::stickerBookGiftBox(StickersBook& album)
    : kind(kindOfThisVisit(album.game)), params(kind.layout), album_(album) {
  // The box offers no more stickers than the album still has to give: a blue box holds 6, but with
  // 4 possible stickers the number is 4.
  album.howManyStickersInBox =
      std::min(kind.stickers, static_cast<int>(album.stickerBookPossibleStickers.size()));
  // The box's size must be known before the atlas is requested, because build() works from it.
  // With backW 1000 a green box is 150 wide and about 103.6 high.
  album.boxTotalW = 0.15 * album.backW;
  album.boxTotalH = album.boxTotalW * kind.heightRatio;
  album.game.utils->loadAtlas("GeneralAssets/stickerBook/", kind.atlas,
                              life_.bind([this](std::shared_ptr<engine::TextureAtlas> a) {
                                atlas = std::move(a);
                                build();
                              }));
}

// build() and loadMonsterPart() share these three values, so each sticker starts from the same
// spot inside the box.
double stickerBookGiftBox::slotStartX() const { return 0.65 * params.backW * album_.boxTotalW; }
double stickerBookGiftBox::slotStartY() const { return 1.7 * params.backY * album_.boxTotalH; }
double stickerBookGiftBox::slotStartSide() const { return 0.4 * params.backW * album_.boxTotalW; }

void stickerBookGiftBox::build() {
  const double W = album_.boxTotalW, H = album_.boxTotalH;
  const auto& p = params;
  shadow = piece(*atlas, "boxShadow", p.shadowW * W, p.shadowH * W, p.shadowX * W, p.shadowY * H);
  shadow->setTouchable(false);
  addChild(shadow);
  backBox = piece(*atlas, "backBox", p.backW * W, p.backH * H, p.backX * W, p.backY * H);
  backBox->setTouchable(false);
  addChild(backBox);
  slot = std::make_shared<engine::Image>(General::ta ? General::ta->getTexture("emtyTexture") : nullptr);
  slot->resize(slotStartSide(), slotStartSide());
  slot->setPosition(slotStartX(), slotStartY());
  slot->setVisible(false);
  slot->setTouchable(false);
  // Added after the back and before the front, so a sticker in the slot appears to come from
  // inside the box.
  addChild(slot);
  frontBox = piece(*atlas, "frontBox", p.buttomW * W, p.buttomH * H, p.buttomX * W, p.buttomY * H);
  addChild(frontBox);
  topBox = piece(*atlas, "topBox", p.topW * W, p.topH * H, p.topX * W, p.topY * H);
  addChild(topBox);

  for (auto* part : {frontBox.get(), topBox.get(), backBox.get()}) {
    part->addEventListener(engine::EventType::Touch, life_.bind([this, part](engine::Event& e) {
      if (static_cast<engine::TouchEvent&>(e).getTouch(part, engine::TouchPhase::Began)) touched();
    }));
  }
  // Taps count only from here on, when the pictures that open() and loadMonsterPart() use exist.
  listening = true;
  album_.shakeBox = true;
}

void stickerBookGiftBox::touched() {
  if (!listening) return;
  // Lowered before anything starts, so a second tap during the lid's tween or a sticker's load is
  // ignored.
  listening = false;
  album_.shakeBox = false;
  backBox->setTouchable(false);
  if (closed) {
    open();
    return;
  }
  album_.setStickersFromBox();
}

void stickerBookGiftBox::open() {
  // Set at once rather than at the tween's end; from now on a tap that is let through goes
  // straight to the stickers.
  closed = false;
  auto& clock = engine::Engine::current()->clock();
  auto tween = clock.tween(topBox, 1.5, "easeOut");
  tween->moveTo(0, params.topH * album_.boxTotalH);
  tween->rotateTo(-std::numbers::pi);
  tween->fadeTo(0);
  tween->onComplete = life_.bind([this] {
    // The lid is gone; nothing of it is touched again.
    removeChild(topBox);
    album_.setStickersFromBox();
  });
}

void stickerBookGiftBox::loadMonsterPart(std::size_t index) {
  if (index >= album_.stickerBookPossibleStickers.size()) return;
  // A copy, because the callbacks run later, when the album's list may have changed.
  const std::string id = album_.stickerBookPossibleStickers[index];
  stickerId = id;
  album_.loadPicture("GeneralAssets/stickerBook/" + id + ".png",
                     life_.bind([this, id](std::shared_ptr<engine::Texture> picture) {
                       album_.monsterTex.push_back(picture);
                       // The slot is reused for each sticker, so the size and place left by the
                       // last tween are undone before the new picture shows.
                       slot->setScale(1);
                       slot->resize(slotStartSide(), slotStartSide());
                       slot->setPosition(slotStartX(), slotStartY());
                       slot->setTexture(picture);
                       slot->setVisible(true);
                       const double s = album_.stickerSide();
                       auto tween = engine::Engine::current()->clock().tween(slot, 0.5, "easeOut");
                       // At y -s with height s, the slot's bottom edge ends at the box's own y of
                       // 0, so the sticker finishes above it.
                       tween->animate("y", -s);
                       tween->animate("width", s);
                       tween->animate("height", s);
                       tween->onComplete = life_.bind([this, id, picture] {
                         // The last two characters are the quarter and the rest is the number: an
                         // id of the form 12xx gives 12 and "xx". An id without leading digits
                         // before those two makes std::stoi throw.
                         const int number = std::stoi(id.substr(0, id.size() - 2));
                         const std::string quarter = id.substr(id.size() - 2);
                         slot->setVisible(false);
                         album_.setImagePartBeforeGettingToPlace(picture, id, number, quarter,
                                                                 {slot->x(), slot->y()});
                       });
                     }),
                     // The sticker stays in the list to earn; the box can be tapped again.
                     life_.bind([this] {
                       stickerId.clear();
                       addListenersToButtomAndTop();
                       album_.shakeBox = true;
                     }));
}

void stickerBookGiftBox::addListenersToButtomAndTop() {
  // backBox is null before build() and after destroy(), and then there is nothing to tap.
  if (!backBox) return;
  backBox->setTouchable(true);
  listening = true;
}

void stickerBookGiftBox::destroy() {
  // The loads and tweens call back through this token, so it ends before the parts they use are
  // released.
  life_.end();
  // The lid and the slot are the two parts given tweens here; their tweens must go while the
  // pointers are still held.
  if (auto* e = engine::Engine::current())
    for (auto* part : {topBox.get(), slot.get()})
      if (part) e->clock().removeTweens(part);
  atlas.reset();
  removeChildren();
  shadow.reset();
  backBox.reset();
  slot.reset();
  frontBox.reset();
  topBox.reset();
}
