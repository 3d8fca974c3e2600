/*
 * Turns a tree of display objects into batched draw calls and, when recording, notes the stage
 * pixels each object covers. renderObject() composes an object's transform, alpha and blend mode
 * onto the inherited state, lets it append vertices in target space, then restores the state.
 * Consecutive geometry with the same texture and blend mode shares one batch, which flush() hands
 * to the renderer. The recorded areas let beginArea() skip objects outside a redrawn rectangle,
 * and measure() reports old and new areas without drawing. Both rest on settle(), which has to run
 * before the current object changes or the vertex buffer is emptied.
 */
#include "engine/RenderSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/DisplayObjectContainer.h"
#include "engine/Filters.h"
#include "engine/Texture.h"

namespace engine {

// Room for 1024 quads up front (4 vertices and 6 indices each); larger batches still grow the
// vectors.
RenderSupport::RenderSupport(Renderer& renderer) : renderer_(renderer) {
  vertices_.reserve(4096);
  indices_.reserve(6144);
}

BlendMode RenderSupport::effectiveBlend(bool opaque) const {
  if (state_.blend != BlendMode::Auto) return state_.blend;
  // The inherited alpha counts too: an opaque quad under a parent with alpha 0.5 blends as Normal.
  return opaque && state_.alpha >= 1.0f ? BlendMode::None : BlendMode::Normal;
}

namespace {
// Whole pixels touched by geometry spanning [l, r] x [t, b], with a margin for the rasterisers'
// rounding and filtering.
PixelRect pixelsAround(double l, double t, double r, double b) {
  // Clamping before the cast keeps huge values within int range. A span from 10.3 to 20.1 becomes
  // pixels 8 to 23: floor 10 minus 2, ceil 21 plus 2.
  auto lo = [](double v) { return static_cast<int>(std::floor(std::clamp(v, -1e7, 1e7))) - 2; };
  auto hi = [](double v) { return static_cast<int>(std::ceil(std::clamp(v, -1e7, 1e7))) + 2; };
  return {lo(l), lo(t), hi(r), hi(b)};
}
}  // namespace

void RenderSupport::renderObject(DisplayObject& obj) {
  if (!obj.visible_ || obj.alpha_ <= 0 || obj.scaleX_ == 0 || obj.scaleY_ == 0) {
    // A hidden object covers nothing, so its old area must not linger for later culling. A probe
    // leaves the stage's record untouched.
    if (recording_ && !probing_) obj.drawn_ = {};
    return;
  }
  // Outside the area being redrawn the object's pixels are already right.
  if (culling_ && !obj.drawn_.intersects(area_)) {
    // The skipped object still counts towards its parent's area; otherwise the parent's drawn_
    // would shrink to just the children redrawn in this pass.
    covered_ = covered_.united(obj.drawn_);
    return;
  }
  State saved = state_;
  state_.matrix = saved.matrix * obj.transformationMatrix();
  state_.alpha = saved.alpha * static_cast<float>(obj.alpha_);
  if (obj.blendMode_ != BlendMode::Auto) state_.blend = obj.blendMode_;
  if (!recording_) {
    if (obj.filter_)
      obj.filter_->draw(*this, obj, obj.filterCache_, obj.contentVersion_);
    else
      obj.render(*this);
    state_ = saved;
    return;
  }
  // Vertices the parent has already appended are credited to the parent here, before covered_ is
  // emptied for this object.
  settle();
  const PixelRect outer = covered_;
  covered_ = {};
  // While measuring, the filter is asked for its reach instead of being drawn. The content is
  // still rendered so that the children's own areas are updated.
  if (obj.filter_ && measuring_) {
    Rectangle r = obj.filter_->reach(state_.matrix, obj);
    if (!r.isEmpty()) covered_ = pixelsAround(r.x, r.y, r.right(), r.bottom());
    obj.render(*this);
  } else if (obj.filter_) {
    obj.filter_->draw(*this, obj, obj.filterCache_, obj.contentVersion_);
  } else {
    obj.render(*this);
  }
  // The object's last vertices may still be unsettled, so they are folded in before covered_ is
  // read.
  settle();
  if (!probing_) obj.drawn_ = covered_;
  covered_ = outer.united(covered_);
  state_ = saved;
}

void RenderSupport::settle() {
  const std::size_t n = vertices_.size();
  if (recording_ && n > settled_) {
    // The bounds start inverted, so if every new vertex is non-finite the check after the loop
    // fails and nothing is added.
    float l = std::numeric_limits<float>::max(), t = l, r = -l, b = -l;
    for (std::size_t i = settled_; i < n; ++i) {
      const Vertex& v = vertices_[i];
      if (!std::isfinite(v.x) || !std::isfinite(v.y)) continue;
      l = std::min(l, v.x);
      r = std::max(r, v.x);
      t = std::min(t, v.y);
      b = std::max(b, v.y);
    }
    if (l <= r && t <= b) covered_ = covered_.united(pixelsAround(l, t, r, b));
  }
  settled_ = n;
}

void RenderSupport::measure(DisplayObject& obj, std::vector<PixelRect>& areas) {
  // Filters above the object change their effects around its old and new places.
  const int spread = obj.parent_ ? obj.parent_->effectSpread() : 0;
  areas.push_back(obj.drawn_.inflated(spread));
  std::vector<DisplayObject*> chain;
  for (DisplayObject* p = obj.parent_; p; p = p->parent_) chain.push_back(p);
  State s;
  // The chain was collected from the parent upwards; walking it backwards multiplies the matrices
  // from the root down.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    DisplayObject& p = **it;
    if (!p.visible_ || p.alpha_ <= 0 || p.scaleX_ == 0 || p.scaleY_ == 0) {
      // Under a hidden ancestor there is no new area; the old one is already in the list, so its
      // pixels still get redrawn.
      obj.drawn_ = {};
      return;
    }
    s.matrix = s.matrix * p.transformationMatrix();
    s.alpha *= static_cast<float>(p.alpha_);
    if (p.blendMode_ != BlendMode::Auto) s.blend = p.blendMode_;
  }
  flush();
  state_ = s;
  recording_ = measuring_ = true;
  // Culling would judge the object by its old drawn_ and could skip the very measurement wanted
  // here.
  culling_ = false;
  covered_ = {};
  renderObject(obj);
  vertices_.clear();
  indices_.clear();
  settled_ = 0;
  // Flags and state return to their defaults, not to earlier values, so this belongs between
  // drawing passes.
  recording_ = measuring_ = false;
  state_ = State{};
  const PixelRect now = obj.drawn_.inflated(spread);
  areas.push_back(now);
  // Containers keep covering their children's new place until they are drawn again.
  for (DisplayObject* p = obj.parent_; p; p = p->parent_) p->drawn_ = p->drawn_.united(now);
  // An effect the object has outgrown is made whole again: all of it is redrawn.
  for (DisplayObject* p = obj.parent_; p; p = p->parent_)
    if (p->filter_ && p->filter_->spread() >= 0 && !p->filter_->keepsPicture(*p)) {
      // The nested call looks after filters further up, hence the break.
      measure(*p, areas);
      break;
    }
}

Vertex* RenderSupport::appendQuads(NativeTexture* texture, BlendMode mode, int count) {
  if (mode == BlendMode::Auto) mode = BlendMode::Normal;
  if ((texture != batchTexture_ || mode != batchBlend_) && !vertices_.empty()) flush();
  batchTexture_ = texture;
  batchBlend_ = mode;
  size_t base = vertices_.size();
  vertices_.resize(base + 4 * static_cast<size_t>(count));
  size_t ib = indices_.size();
  indices_.resize(ib + 6 * static_cast<size_t>(count));
  int* idx = indices_.data() + ib;
  for (int q = 0; q < count; ++q) {
    // Two triangles per quad sharing the diagonal between corners 1 and 2. The second quad of an
    // empty batch gets 4, 5, 6 and 5, 7, 6.
    int v = static_cast<int>(base) + 4 * q;
    idx[0] = v;
    idx[1] = v + 1;
    idx[2] = v + 2;
    idx[3] = v + 1;
    idx[4] = v + 3;
    idx[5] = v + 2;
    idx += 6;
  }
  return vertices_.data() + base;
}

void RenderSupport::addTriangles(NativeTexture* texture, BlendMode mode, const Vertex* vertices, int numVertices,
                                 const int* indices, int numIndices) {
  if (numVertices <= 0 || numIndices <= 0) return;
  if (mode == BlendMode::Auto) mode = BlendMode::Normal;
  if ((texture != batchTexture_ || mode != batchBlend_) && !vertices_.empty()) flush();
  batchTexture_ = texture;
  batchBlend_ = mode;
  // Taken after the possible flush, which empties the buffer. With 8 vertices pending, the
  // caller's index 2 becomes 10.
  int base = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices, vertices + numVertices);
  indices_.reserve(indices_.size() + static_cast<size_t>(numIndices));
  for (int i = 0; i < numIndices; ++i) indices_.push_back(base + indices[i]);
}

void RenderSupport::addQuad(const Texture* texture, const Point corners[4], std::uint32_t rgb, float alpha,
                            BlendMode mode) {
  Point pos[4] = {corners[0], corners[1], corners[2], corners[3]};
  if (texture && texture->frame()) {
    // The corners span the frame; the trimmed pixels cover only part of it.
    Rectangle f = texture->contentInFrame();
    // Bilinear mix of the four corners, so rotated or skewed quads work too: s = 0.5, t = 0 gives
    // the midpoint of the top edge.
    auto at = [&](double s, double t) {
      return Point{(1 - s) * (1 - t) * corners[0].x + s * (1 - t) * corners[1].x + (1 - s) * t * corners[2].x +
                       s * t * corners[3].x,
                   (1 - s) * (1 - t) * corners[0].y + s * (1 - t) * corners[1].y + (1 - s) * t * corners[2].y +
                       s * t * corners[3].y};
    };
    pos[0] = at(f.x, f.y);
    pos[1] = at(f.right(), f.y);
    pos[2] = at(f.x, f.bottom());
    pos[3] = at(f.right(), f.bottom());
  }
  static const Point fullUv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  addQuad(texture, pos, fullUv, rgb, alpha, mode);
}

void RenderSupport::addQuad(const Texture* texture, const Point corners[4], const Point uv[4], std::uint32_t rgb,
                            float alpha, BlendMode mode) {
  NativeTexture* native = nullptr;
  if (texture) {
    native = texture->native(renderer_);
    if (!native) return;
  }
  float a = alpha * state_.alpha;
  if (a <= 0) return;
  // Only the quad's own alpha is tested here, since effectiveBlend() checks the inherited one. The
  // early returns come before appendQuads(), which would otherwise leave unfilled vertices in the
  // batch.
  if (mode == BlendMode::Auto) mode = effectiveBlend((!texture || texture->isOpaque()) && alpha >= 1.0f);
  Vertex* v = appendQuads(native, mode, 1);
  const Matrix& m = state_.matrix;
  for (int i = 0; i < 4; ++i) {
    Point p = m.transform(corners[i]);
    v[i].x = static_cast<float>(p.x);
    v[i].y = static_cast<float>(p.y);
    setVertexColor(v[i], rgb, a);
    if (texture) {
      Point t = texture->rootUV(uv[i].x, uv[i].y);
      v[i].u = static_cast<float>(t.x);
      v[i].v = static_cast<float>(t.y);
    } else {
      v[i].u = v[i].v = 0;
    }
  }
}

void RenderSupport::flush() {
  if (vertices_.empty()) return;
  // Areas must be taken before the buffer is emptied; settled_ then restarts at 0 to match it.
  settle();
  settled_ = 0;
  if (measuring_) {
    vertices_.clear();
    indices_.clear();
    return;
  }
  // A NaN or infinite position (a property set to one) would reach the rasterizer's float to
  // int conversions; such vertices collapse to the origin instead.
  for (Vertex& v : vertices_)
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || std::abs(v.x) > 1e7f || std::abs(v.y) > 1e7f) v.x = v.y = 0;
  renderer_.drawTriangles(batchTexture_, batchBlend_, vertices_.data(), static_cast<int>(vertices_.size()),
                          indices_.data(), static_cast<int>(indices_.size()));
  ++batches_;
  vertices_.clear();
  indices_.clear();
}

void RenderSupport::beginFrame(NativeTexture* target, std::uint32_t clearArgb) {
  beginArea(target, nullptr, clearArgb);
  // beginArea() switches recording on; a plain frame leaves the drawn areas as they were.
  recording_ = false;
}

void RenderSupport::endFrame() {
  // The last batch goes out while the clip is still set.
  flush();
  if (clipped_) renderer_.setClip(nullptr);
  recording_ = culling_ = clipped_ = false;
}

void RenderSupport::beginArea(NativeTexture* target, const PixelRect* area, std::uint32_t clearArgb) {
  vertices_.clear();
  indices_.clear();
  settled_ = 0;
  batches_ = 0;
  state_ = State{};
  target_ = target;
  measuring_ = false;
  recording_ = true;
  covered_ = {};
  renderer_.setRenderTarget(target);
  culling_ = clipped_ = area != nullptr;
  if (area) {
    area_ = *area;
    renderer_.setClip(&area_);
  }
  // Comes after setClip() so that only the given rectangle is cleared.
  renderer_.clear(clearArgb);
}

PixelRect RenderSupport::coverage(DisplayObject& obj, const Matrix& matrix) {
  // Pending stage vertices are drawn and settled first, so the covered_ saved below includes them
  // and the clearing afterwards loses none.
  flush();
  const State saved = state_;
  const bool recording = recording_, measuring = measuring_, culling = culling_, probing = probing_;
  const PixelRect covered = covered_;
  recording_ = measuring_ = probing_ = true;
  culling_ = false;
  state_ = State{matrix, 1.0f, BlendMode::Auto};
  covered_ = {};
  renderObject(obj);
  const PixelRect result = covered_;
  vertices_.clear();
  indices_.clear();
  settled_ = 0;
  recording_ = recording;
  measuring_ = measuring;
  culling_ = culling;
  probing_ = probing;
  covered_ = covered;
  state_ = saved;
  return result;
}

void RenderSupport::renderToTarget(DisplayObject& obj, const Matrix& matrix, NativeTexture* target,
                                   std::vector<std::uint32_t>* readBack, const PixelRect* area) {
  // Pending vertices belong to the previous target and must be sent before it is switched.
  flush();
  State saved = state_;
  NativeTexture* savedTarget = target_;
  // Off-screen drawing is in the target's own space: nothing to record, nothing to skip.
  const bool recording = recording_, culling = culling_, clipped = clipped_;
  const PixelRect covered = covered_;
  recording_ = culling_ = clipped_ = false;
  target_ = target;
  renderer_.setRenderTarget(target);
  if (area) renderer_.setClip(area);
  renderer_.clear(0x00000000);
  state_ = State{matrix, 1.0f, BlendMode::Auto};
  obj.render(*this);
  // Sent while the off-screen target and its clip are still in force.
  flush();
  if (area) renderer_.setClip(nullptr);
  recording_ = recording;
  culling_ = culling;
  clipped_ = clipped;
  covered_ = covered;
  if (readBack && target) {
    const PixelRect r = area ? *area : PixelRect{0, 0, target->width(), target->height()};
    // The buffer gets its full size even if reading fails; it then holds zeros.
    readBack->resize(static_cast<size_t>(r.area()));
    if (r.isEmpty() || !renderer_.readPixels(r.x0, r.y0, r.width(), r.height(), readBack->data()))
      std::fill(readBack->begin(), readBack->end(), 0u);
  }
  target_ = savedTarget;
  renderer_.setRenderTarget(savedTarget);
  // An area draw has removed the clip, so the stage's rectangle is set again; otherwise later
  // drawing would spill outside area_.
  if (clipped_) renderer_.setClip(&area_);
  state_ = saved;
}

}  // namespace engine
