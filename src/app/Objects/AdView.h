#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/Lifetime.h"
#include "platform/services/Adverts.h"

namespace engine {
class Image;
class Sprite;
class Texture;
}  // namespace engine
class Runtime;

// Draws the house adverts on a layer above the game (below dialogs): the banner strip, the
// native advert in its place, and the full-screen advert with its close button.
class AdView : public platform::AdPresenter {
 public:
  explicit AdView(Runtime& runtime);
  ~AdView() override;

  void showBanner(const std::string& path, platform::AdRect rect) override;
  void hideBanner() override;
  void showNative(const std::string& path, platform::AdRect rect) override;
  void hideNative() override;
  void showInterstitial(const std::string& path, std::function<void()> onClose) override;
  // Decodes on a worker and keeps the picture, so its advert strip shows without a pause.
  void prepare(const std::string& path) override;
  // Drops the prepared picture (one still shown stays until its advert goes).
  void release(const std::string& path) override;
  bool prepared(const std::string& path) const;

  bool interstitialShowing() const { return static_cast<bool>(interstitial_); }
  // Closes a full-screen advert (the close button or the back key); false when none shows.
  bool closeInterstitial();
  bool backKey() { return closeInterstitial(); }
  bool bannerVisible() const;
  bool nativeVisible() const;

 private:
  std::shared_ptr<engine::Sprite> picture(const std::string& path, platform::AdRect rect);
  static std::shared_ptr<engine::Sprite> placed(const std::shared_ptr<engine::Texture>& texture, platform::AdRect rect);
  std::shared_ptr<engine::Sprite> layer();

  Runtime& runtime_;
  std::shared_ptr<engine::Sprite> layer_;
  std::shared_ptr<engine::Sprite> banner_, native_;
  std::shared_ptr<engine::Sprite> interstitial_;
  std::function<void()> onClose_;
  // Decoded pictures by path; null while the decode is under way.
  std::map<std::string, std::shared_ptr<engine::Texture>> pictures_;
  platform::LifeToken life_;
};
