#pragma once
#include <memory>

#include "engine/Quad.h"
#include "engine/Texture.h"

namespace engine {

// A texture on a quad; the colour tints it (white shows the picture as it is).
class Image : public Quad {
 public:
  // Sized to the texture (its frame when trimmed). A null texture draws nothing.
  explicit Image(std::shared_ptr<Texture> texture);

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  // Swaps the picture, also while shown; the image keeps its size (see readjustSize).
  void setTexture(std::shared_ptr<Texture> texture);
  // Resizes the image to its texture's size.
  void readjustSize();

  void render(RenderSupport& support) override;

 private:
  void updateGeometry() const;
  std::shared_ptr<Texture> texture_;
  mutable bool geometryDirty_ = true;
  mutable double cachedW_ = -1, cachedH_ = -1;
  mutable Point localPos_[4];
  mutable Point uv_[4];
};

}  // namespace engine
