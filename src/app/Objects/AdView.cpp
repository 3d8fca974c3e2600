/*
 * Shows adverts as sprites on one layer, which is created on first use and put back on the stage
 * if it has left it. Strip pictures come from a cache by path, filled ahead on a worker or,
 * failing that, decoded during the show, and are then scaled and centred in their rectangle. The
 * banner sprite is built once and then hidden or shown, while the native one is rebuilt for each
 * show. The full-screen advert bypasses the cache, loads its picture after it appears, and reports
 * its end through a stored callback.
 */
#include "Objects/AdView.h"

#include <algorithm>
#include <cmath>

#include "MainP/Game.h"
#include "Objects/AssetReads.h"
#include "Runtime.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "engine/Texture.h"
#include "platform/Log.h"

AdView::AdView(Runtime& runtime) : runtime_(runtime) {}

// The stage holds the layer as a child too, so dropping layer_ alone would leave the adverts on
// display.
AdView::~AdView() {
  if (layer_) layer_->removeFromParent();
}

std::shared_ptr<engine::Sprite> AdView::layer() {
  engine::Stage& stage = *runtime_.engine->stage();
  if (!layer_) layer_ = std::make_shared<engine::Sprite>();
  if (layer_->parent() != &stage) {
    // Right above the app's root (its screens, bursts and floating buttons) and so below every
    // dialog, also one that was open before the first advert came.
    const Game* game = runtime_.game();
    // With the root at 0 and a dialog at 1, the layer goes in at 1 and the dialog moves to 2.
    // Without a game on the stage the index is -1 and the layer goes on top.
    const int root = game ? stage.getChildIndex(game) : -1;
    if (root >= 0) stage.addChildAt(layer_, root + 1);
    else stage.addChild(layer_);
  }
  return layer_;
}

void AdView::prepare(const std::string& path) {
  if (pictures_.count(path)) return;
  // The null entry marks a decode under way: a second prepare stops at the count above, while
  // prepared() still answers false.
  pictures_[path] = nullptr;
  assetreads::picture(runtime_, path, life_.bind([this, path](std::shared_ptr<engine::Texture> texture) {
    auto it = pictures_.find(path);
    if (it == pictures_.end() || it->second) return;  // released (or shown) meanwhile
    if (texture) it->second = std::move(texture);
    else pictures_.erase(it);  // logged; a show tries once more
  }));
}

// A decode under way is not stopped; its result finds no entry and is dropped, unless a new
// prepare has added one by then.
void AdView::release(const std::string& path) { pictures_.erase(path); }

bool AdView::prepared(const std::string& path) const {
  auto it = pictures_.find(path);
  return it != pictures_.end() && it->second;
}

std::shared_ptr<engine::Sprite> AdView::picture(const std::string& path, platform::AdRect rect) {
  // Asks prepared() first because indexing an unknown path would insert a null entry, which later
  // prepare calls would take for a decode under way.
  std::shared_ptr<engine::Texture> texture = prepared(path) ? pictures_[path] : nullptr;
  if (!texture) {
    // Not prepared (or not yet): decoded here, once.
    auto bytes = runtime_.assets.readBytes(path);
    std::string error;
    texture = bytes ? engine::Texture::fromBytes(*bytes, &error) : nullptr;
    if (!texture) {
      platform::logLine("adverts: picture " + path + " cannot be shown " + error);
      return nullptr;
    }
    // Also fills the null entry of a prepare still under way, whose late result is then ignored. A
    // failed decode is not stored, so the next show tries again.
    pictures_[path] = texture;
  }
  return placed(texture, rect);
}

std::shared_ptr<engine::Sprite> AdView::placed(const std::shared_ptr<engine::Texture>& texture, platform::AdRect rect) {
  // Keep the picture's shape inside the strip, centred.
  const double tw = texture->width(), th = texture->height();
  // The smaller ratio wins, so nothing is cropped: a 640x50 picture in a 320x50 strip gets scale
  // 0.5, is drawn 320x25 and sits 12.5 down.
  const double scale = std::min(rect.width / tw, rect.height / th);
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->setPosition(rect.x + (rect.width - tw * scale) / 2, rect.y + (rect.height - th * scale) / 2);
  auto image = std::make_shared<engine::Image>(texture);
  image->setScale(scale);
  sprite->addChild(image);
  return sprite;
}

void AdView::showBanner(const std::string& path, platform::AdRect rect) {
  // While banner_ exists, path and rect are not read and the call just makes it visible again.
  // After a failed picture banner_ stays null, so the next call starts over.
  if (!banner_) {
    banner_ = picture(path, rect);
    if (!banner_) return;
    layer()->addChild(banner_);
  }
  banner_->setVisible(true);
}

void AdView::hideBanner() {
  if (banner_) banner_->setVisible(false);
}

void AdView::showNative(const std::string& path, platform::AdRect rect) {
  if (native_) native_->removeFromParent();
  native_ = picture(path, rect);
  if (native_) layer()->addChild(native_);
}

void AdView::hideNative() {
  if (native_) {
    native_->removeFromParent();
    native_.reset();
  }
}

void AdView::showInterstitial(const std::string& path, std::function<void()> onClose) {
  engine::Stage& stage = *runtime_.engine->stage();
  const int W = stage.stageWidth(), H = stage.stageHeight();
  // Must come before onClose_ is replaced: closing the earlier advert runs its own callback, not
  // the new one.
  if (interstitial_) closeInterstitial();
  onClose_ = std::move(onClose);
  interstitial_ = std::make_shared<engine::Sprite>();
  // Letterboxed on black, as full-screen adverts are.
  interstitial_->addChild(std::make_shared<engine::Quad>(W, H, 0x000000));
  const double side = std::min(W, H) * 0.09;
  auto close = std::make_shared<engine::Button>(engine::Texture::fromColor(static_cast<int>(side), static_cast<int>(side),
                                                                           0xE6FFFFFFu),
                                                "X");
  close->setFontName("DejaVu Sans");
  close->setFontSize(side * 0.55);
  close->setFontColor(0x333333);
  close->setFontBold(true);
  // Leaves a gap of 0.3 side at the top and right: on a 1000x600 stage side is 54, x is 929.8 and
  // y is 16.2.
  close->setPosition(W - side * 1.3, side * 0.3);
  close->addEventListener(engine::EventType::Triggered, [this](engine::Event&) { closeInterstitial(); });
  interstitial_->addChild(close);
  layer()->addChild(interstitial_);
  // A full-screen picture is 12 MiB decoded: read on a worker as it shows (the backdrop and the
  // close button show at once) and let go with the advert.
  std::weak_ptr<engine::Sprite> shown = interstitial_;
  assetreads::picture(runtime_, path, life_.bind([this, shown, path, W, H](std::shared_ptr<engine::Texture> texture) {
    auto sprite = shown.lock();
    // A picture that arrives after its advert was closed or replaced by another is dropped.
    if (!sprite || sprite != interstitial_) return;
    // The backdrop and close button stay, so onClose still runs when the user closes the advert.
    if (!texture) {
      platform::logLine("adverts: picture " + path + " cannot be shown");
      return;
    }
    sprite->addChildAt(placed(texture, {0, 0, W, H}), 1);  // over the backdrop, under the close button
  }));
}

bool AdView::closeInterstitial() {
  if (!interstitial_) return false;
  interstitial_->removeFromParent();
  interstitial_.reset();
  // The state is cleared and the callback moved out before it runs, so a callback that opens
  // another full-screen advert does not have its new state wiped here.
  auto fn = std::move(onClose_);
  onClose_ = nullptr;
  if (fn) fn();
  return true;
}

bool AdView::bannerVisible() const { return banner_ && banner_->visible(); }
bool AdView::nativeVisible() const { return native_ && native_->visible(); }
