/*
 * Draws a texture as one quad, caching corner positions and texture coordinates until the size or
 * texture changes.
 */
#include "engine/Image.h"

#include "engine/RenderSupport.h"

namespace engine {

Image::Image(std::shared_ptr<Texture> texture)
    : Quad(texture ? texture->width() : 0, texture ? texture->height() : 0, 0xFFFFFF), texture_(std::move(texture)) {}

void Image::setTexture(std::shared_ptr<Texture> texture) {
  if (texture == texture_) return;
  texture_ = std::move(texture);
  // The size stays as it was until readjustSize is called, so the size comparison in
  // updateGeometry would not notice the new texture without this flag.
  geometryDirty_ = true;
  setRequiresRedraw();
}

void Image::readjustSize() {
  if (!texture_) return;
  resize(texture_->width(), texture_->height());
}

void Image::updateGeometry() const {
  if (!geometryDirty_ && cachedW_ == w_ && cachedH_ == h_) return;
  geometryDirty_ = false;
  cachedW_ = w_;
  cachedH_ = h_;
  // A trimmed texture covers only part of its frame; the frame spans the whole image.
  Rectangle f = texture_->contentInFrame();
  // The content rectangle is in fractions of the frame: with f.x = 0.25 and a width of 100, the
  // left edge lies at 25.
  double x0 = f.x * w_, y0 = f.y * h_, x1 = f.right() * w_, y1 = f.bottom() * h_;
  localPos_[0] = {x0, y0};
  localPos_[1] = {x1, y0};
  localPos_[2] = {x0, y1};
  localPos_[3] = {x1, y1};
  uv_[0] = texture_->rootUV(0, 0);
  uv_[1] = texture_->rootUV(1, 0);
  uv_[2] = texture_->rootUV(0, 1);
  uv_[3] = texture_->rootUV(1, 1);
}

void Image::render(RenderSupport& support) {
  if (!texture_) return;
  NativeTexture* native = texture_->native(support.renderer());
  if (!native) return;
  updateGeometry();
  // The quad counts as opaque only when both its texture and its vertex colours are.
  Vertex* v = support.appendQuads(native, support.effectiveBlend(texture_->isOpaque() && opaqueVertices()), 1);
  writeVertices(support, v, localPos_);
  for (int i = 0; i < 4; ++i) {
    v[i].u = static_cast<float>(uv_[i].x);
    v[i].v = static_cast<float>(uv_[i].y);
  }
}

}  // namespace engine
