#pragma once
#include <memory>

#include "interfaces/Screen.h"

namespace engine {
class Button;
class Image;
class Quad;
class TextureAtlas;
}  // namespace engine

// State 11: the screen for parents, with a button that shares the app.
class ScreeParents : public Screen {
 public:
  explicit ScreeParents(Game& game);
  void update() override {}
  void destroy() override;

  std::shared_ptr<engine::TextureAtlas> ta;
  std::shared_ptr<engine::Image> backImg, title;
  std::shared_ptr<engine::Button> shareButton;
  std::shared_ptr<engine::Quad> string;

 private:
  void atlasArrived(std::shared_ptr<engine::TextureAtlas> atlas);
};
