#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "interfaces/Screen.h"
#include "interfaces/ScreenHooks.h"

namespace engine {
class Button;
class Image;
class Texture;
class TextureAtlas;
}  // namespace engine

// State 25: nine thumbnails beside a picture of instructions; a tap fetches that hidden-picture
// stereogram from the web and shows it over the whole stage until the home button or the back
// key hides it again.
class Stereogram : public Screen, public EnlargedPictureHooks {
 public:
  // Opacity taken off the grid each frame while a picture is fetched.
  static constexpr double kFadeStep = 0.005;

  explicit Stereogram(Game& game);
  void update() override;
  void destroy() override;

  void showButtons() override;
  bool stereoImageVisible() const override;
  void hideStereoImage() override;

  void LoadTheImage(const std::string& number);
  void setTheImage(std::shared_ptr<engine::Texture> texture);

  std::vector<std::shared_ptr<engine::Image>> backs;
  std::shared_ptr<engine::TextureAtlas> ta;
  std::shared_ptr<engine::Image> lab;
  std::vector<std::shared_ptr<engine::Button>> buttons;
  std::shared_ptr<engine::Image> stereoImage;
  std::shared_ptr<engine::Texture> imgTxture;
  bool hideButtons = false;
  double interval = 0;

 private:
  void setUp();
  void backgroundArrived(std::shared_ptr<engine::Texture> texture);
  void atlasArrived(std::shared_ptr<engine::TextureAtlas> atlas);
  void downloadFailed();
  void setGridAlpha(double alpha);
};
