/*
 * Draws engine batches, textures and frames through an SDL_Renderer. Each texture shares a
 * registry with the renderer that made it, so either may be destroyed first. A frame selects a
 * target, sets a clip, clears and draws triangles, then is copied to the screen and presented.
 * Selecting a target resets the clip, so the clip must be set afterwards. With the software
 * renderer, textured triangles are cut small before drawing; when a window surface is also given,
 * opaque pictures get an alpha-free format and presents can send single rectangles.
 */
#include "engine/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <unordered_set>

#include "engine/Texture.h"
#include "platform/Log.h"

namespace engine {

// drawTriangles casts Vertex arrays to SDL_Vertex, which holds only while both structs agree:
// position in bytes 0 to 7, colour at 8, texture coordinates at 12, 20 bytes in all.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color), "Vertex must match SDL_Vertex");
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord), "Vertex must match SDL_Vertex");

namespace {

class SdlTexture;

}  // namespace

// Textures made by one SDL renderer. When the renderer goes, it destroys those still alive, so a
// texture released later never touches a dead SDL_Renderer.
struct SdlRenderer::Registry {
  // Cleared by the renderer's destructor and read by textures that outlive it.
  bool alive = true;
  // Plain pointers that own nothing: a texture adds itself when made and takes itself out when
  // destroyed.
  std::unordered_set<NativeTexture*> live;
};

namespace {

// Owns one SDL_Texture. The shared registry pointer keeps the registry in memory after the
// renderer is gone, so the destructor can still ask whether there is anything to free.
class SdlTexture final : public NativeTexture {
 public:
  SdlTexture(SDL_Texture* t, int w, int h, std::shared_ptr<SdlRenderer::Registry> reg)
      : texture(t), w_(w), h_(h), registry(std::move(reg)) {
    registry->live.insert(this);
  }
  ~SdlTexture() override {
    // Once the renderer is gone it has already destroyed the SDL_Texture and emptied the set, so
    // nothing is left to do here.
    if (registry->alive) {
      registry->live.erase(this);
      if (texture) SDL_DestroyTexture(texture);
    }
  }
  int width() const override { return w_; }
  int height() const override { return h_; }
  bool valid() const override { return registry->alive && texture; }

  SDL_Texture* texture;
  int w_, h_;
  std::shared_ptr<SdlRenderer::Registry> registry;
};

// Auto is drawn as Normal: inheriting from a parent must be settled before a batch arrives, since
// no parent is known here.
SDL_BlendMode toSdl(BlendMode m) {
  switch (m) {
    case BlendMode::Add:
      return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply:
      return SDL_BLENDMODE_MUL;
    case BlendMode::None:
      return SDL_BLENDMODE_NONE;
    case BlendMode::Auto:
    case BlendMode::Normal:
      break;
  }
  return SDL_BLENDMODE_BLEND;
}

}  // namespace

// With a null renderer or a failed info query software_ stays false, and then surfaceWindow is
// ignored too.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Window* surfaceWindow)
    : renderer_(renderer), registry_(std::make_shared<Registry>()) {
  SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::strcmp(info.name, "software") == 0;
    const int w = info.max_texture_width, h = info.max_texture_height;
    // SDL reports 0 for a side without a known limit. 16384 by 8192 gives 8192; 0 by 4096 gives
    // 4096, because the smaller value would be the unknown one; 0 by 0 passes on 0.
    Texture::setRendererLargestSide(w > 0 && h > 0 ? std::min(w, h) : std::max(w, h));
  }
  // Only SDL's software renderer draws into the window's own surface.
  if (software_ && surfaceWindow) window_ = surfaceWindow;
}

// Destroys the SDL textures but not the SDL_Renderer, which must still exist at this point.
// Nulling each pointer makes the surviving SdlTexture objects report themselves invalid.
SdlRenderer::~SdlRenderer() {
  registry_->alive = false;
  for (NativeTexture* t : registry_->live) {
    auto* st = static_cast<SdlTexture*>(t);
    if (st->texture) SDL_DestroyTexture(st->texture);
    st->texture = nullptr;
  }
  registry_->live.clear();
}

std::size_t SdlRenderer::liveTextures() const { return registry_->live.size(); }

namespace {
// The pitch counts pixels, not bytes, so row y starts at y * pitch. Stops at the first pixel whose
// alpha is below 255; an empty area counts as opaque.
bool allOpaque(const std::uint32_t* argb, int width, int height, int pitch) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch) + static_cast<std::size_t>(x)] >> 24) != 0xFF)
        return false;
  return true;
}

// Asks SDL for the format instead of keeping a flag, so the answer stays right after updateTexture
// swaps the SDL_Texture. A failed query leaves 0 and counts as not opaque.
bool isOpaqueFormat(SDL_Texture* t) {
  Uint32 format = 0;
  SDL_QueryTexture(t, &format, nullptr, nullptr, nullptr);
  return format == SDL_PIXELFORMAT_RGB888;
}

// The window's surface has no alpha: SDL copies an opaque picture onto it quickly only when
// the picture's format is the surface's own, and blends every pixel one by one otherwise.
SDL_Texture* newTexture(SDL_Renderer* renderer, int width, int height, int access, bool opaque) {
  SDL_Texture* t = SDL_CreateTexture(renderer, opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888, access,
                                     width, height);
  if (!t) {
    platform::logLine(std::string("engine: SDL_CreateTexture failed: ") + SDL_GetError());
    return nullptr;
  }
  // Starting values only: drawTriangles sets the blend mode again for each textured batch, while
  // the linear scaling stays until copyToScreen changes it.
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}
}  // namespace

std::shared_ptr<NativeTexture> SdlRenderer::makeTexture(int width, int height, int access, bool opaque) {
  if (!renderer_ || width <= 0 || height <= 0) return nullptr;
  SDL_Texture* t = newTexture(renderer_, width, height, access, opaque);
  return t ? std::make_shared<SdlTexture>(t, width, height, registry_) : nullptr;
}

std::shared_ptr<NativeTexture> SdlRenderer::createTexture(int width, int height, const std::uint32_t* argb) {
  // The scan reads the whole picture, so it is made only when drawing into a window surface, where
  // the format matters for speed. A texture without pixels gets alpha, since its content is not
  // known yet.
  const bool opaque = window_ && argb && allOpaque(argb, width, height, width);
  auto t = makeTexture(width, height, SDL_TEXTUREACCESS_STATIC, opaque);
  if (t && argb) SDL_UpdateTexture(static_cast<SdlTexture*>(t.get())->texture, nullptr, argb, width * 4);
  return t;
}

// The texture must come from this backend, as the cast is unchecked. A texture can move from the
// opaque format to alpha here, but never back, even if later pixels are all opaque.
bool SdlRenderer::updateTexture(NativeTexture& texture, const std::uint32_t* argb) {
  auto& t = static_cast<SdlTexture&>(texture);
  if (!t.valid() || !argb) return false;
  if (isOpaqueFormat(t.texture) && !allOpaque(argb, t.width(), t.height(), t.width())) {
    // No longer opaque: the same texture, now with alpha.
    SDL_Texture* with = newTexture(renderer_, t.width(), t.height(), SDL_TEXTUREACCESS_STATIC, false);
    // The new texture is made before the old one is destroyed, so a failure leaves the old picture
    // usable.
    if (!with) return false;
    SDL_DestroyTexture(t.texture);
    t.texture = with;
  }
  return SDL_UpdateTexture(t.texture, nullptr, argb, t.width() * 4) == 0;
}

bool SdlRenderer::updateTextureRect(NativeTexture& texture, const PixelRect& rect, const std::uint32_t* argb,
                                    int pitch) {
  auto& t = static_cast<SdlTexture&>(texture);
  if (!t.valid() || !argb || !PixelRect{0, 0, t.width(), t.height()}.contains(rect) || rect.isEmpty()) return false;
  // See-through pixels need the texture made again with alpha: the caller replaces it whole.
  if (isOpaqueFormat(t.texture) && !allOpaque(argb, rect.width(), rect.height(), pitch)) return false;
  // SDL wants the pitch in bytes and ours is in pixels of 4 bytes: a source 100 pixels wide passes
  // 400, even when the rectangle itself is narrower.
  SDL_Rect r{rect.x0, rect.y0, rect.width(), rect.height()};
  return SDL_UpdateTexture(t.texture, &r, argb, pitch * 4) == 0;
}

std::shared_ptr<NativeTexture> SdlRenderer::createRenderTarget(int width, int height) {
  return makeTexture(width, height, SDL_TEXTUREACCESS_TARGET);
}

void SdlRenderer::setRenderTarget(NativeTexture* target) {
  SDL_Texture* t = nullptr;
  if (target) {
    auto* st = static_cast<SdlTexture*>(target);
    if (!st->valid()) return;
    t = st->texture;
  }
  SDL_SetRenderTarget(renderer_, t);
  // SDL drops the clip with the target; keep the same rule here.
  SDL_RenderSetClipRect(renderer_, nullptr);
  clipped_ = false;
}

// Keeps a copy of the rectangle because clear needs it later; clip_ means something only while
// clipped_ is true. A negative width or height becomes 0.
void SdlRenderer::setClip(const PixelRect* rect) {
  clipped_ = rect != nullptr;
  if (!rect) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  clip_ = *rect;
  SDL_Rect r{rect->x0, rect->y0, std::max(0, rect->width()), std::max(0, rect->height())};
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::clear(std::uint32_t argb) {
  // Without this a clear to a see-through colour would be blended over the old pixels instead of
  // replacing them. For 0x80FF0000 the next line passes red 255, green 0, blue 0, alpha 128.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, (argb >> 24) & 0xFF);
  // SDL_RenderClear ignores the clip.
  if (clipped_) {
    SDL_Rect r{clip_.x0, clip_.y0, std::max(0, clip_.width()), std::max(0, clip_.height())};
    SDL_RenderFillRect(renderer_, &r);
  } else {
    SDL_RenderClear(renderer_);
  }
}

// Draws nothing for an empty batch or a dead texture, and neither counts as a draw call. The blend
// mode is set on the texture, or on the renderer for batches that have only vertex colours.
void SdlRenderer::drawTriangles(NativeTexture* texture, BlendMode mode, const Vertex* vertices, int numVertices,
                                const int* indices, int numIndices) {
  if (numVertices <= 0) return;
  SDL_Texture* t = nullptr;
  SDL_BlendMode blend = toSdl(mode);
  if (texture) {
    auto* st = static_cast<SdlTexture*>(texture);
    if (!st->valid()) return;
    t = st->texture;
    SDL_SetTextureBlendMode(t, blend);
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, blend);
  }
  // Counted before any cutting, so a batch split into hundreds of triangles is still one call.
  ++drawCalls_;
  if (software_ && texture) {
    // Scratch buffers kept as members so their memory is reused from batch to batch.
    tiledVertices_.clear();
    tiledIndices_.clear();
    const double texW = texture->width(), texH = texture->height();
    for (int i = 0; i + 2 < numIndices; i += 3) {
      const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
      // subdivide is handed the vertices directly, so an index outside the array must be caught
      // here; only that triangle is dropped.
      if (a < 0 || b < 0 || c < 0 || a >= numVertices || b >= numVertices || c >= numVertices) continue;
      subdivide(vertices[a], vertices[b], vertices[c], texW, texH, 0);
    }
    vertices = tiledVertices_.data();
    numVertices = static_cast<int>(tiledVertices_.size());
    indices = tiledIndices_.data();
    numIndices = static_cast<int>(tiledIndices_.size());
    if (numVertices == 0) return;
  }
  // Same layout (asserted above); SDL only reads the array.
  SDL_RenderGeometry(renderer_, t, reinterpret_cast<const SDL_Vertex*>(vertices), numVertices, indices, numIndices);
}

namespace {
constexpr double kTile = 128;  // screen pixels or texels along one edge

// The sum is done in int, so it cannot overflow a byte, and halves round up: 10 and 11 give 11.
// Swapping p and q gives the same result, so two triangles sharing an edge split it at the same
// point.
Vertex midpoint(const Vertex& p, const Vertex& q) {
  auto mix = [](std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>((x + y + 1) / 2); };
  return {(p.x + q.x) / 2, (p.y + q.y) / 2, mix(p.r, q.r), mix(p.g, q.g), mix(p.b, q.b), mix(p.a, q.a),
          (p.u + q.u) / 2, (p.v + q.v) / 2};
}

// Measures an edge by its longer axis, on screen and in the texture, and returns the larger. An
// edge 100 pixels long that crosses a 512-texel texture spans 512.
double span(const Vertex& p, const Vertex& q, double texW, double texH) {
  const double screen = std::max(std::abs(p.x - q.x), std::abs(p.y - q.y));
  const double texels = std::max(std::abs(p.u - q.u) * texW, std::abs(p.v - q.v) * texH);
  return std::max(screen, texels);
}
}  // namespace

// Cuts a triangle at its edge midpoints into four of half the size, all with the winding of the
// original. A longest span of 512 needs two rounds, giving 16 triangles. The depth limit holds one
// triangle to 4^7 = 16384 pieces, so spans above 128 * 2^7 = 16384 stay longer than a tile.
void SdlRenderer::subdivide(const Vertex& a, const Vertex& b, const Vertex& c, double texW, double texH, int depth) {
  const double longest = std::max({span(a, b, texW, texH), span(b, c, texW, texH), span(c, a, texW, texH)});
  if (longest <= kTile || depth >= 7) {
    const int base = static_cast<int>(tiledVertices_.size());
    tiledVertices_.push_back(a);
    tiledVertices_.push_back(b);
    tiledVertices_.push_back(c);
    tiledIndices_.insert(tiledIndices_.end(), {base, base + 1, base + 2});
    return;
  }
  const Vertex ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
  subdivide(a, ab, ca, texW, texH, depth + 1);
  subdivide(ab, b, bc, texW, texH, depth + 1);
  subdivide(ca, bc, c, texW, texH, depth + 1);
  subdivide(ab, bc, ca, texW, texH, depth + 1);
}

// Reads whichever target is selected, so choose it first. Rows are written without gaps, width * 4
// bytes each.
bool SdlRenderer::readPixels(int x, int y, int width, int height, std::uint32_t* out) {
  if (width <= 0 || height <= 0 || !out) return false;
  SDL_Rect r{x, y, width, height};
  if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, out, width * 4) != 0) {
    platform::logLine(std::string("engine: SDL_RenderReadPixels failed: ") + SDL_GetError());
    return false;
  }
  return true;
}

// Leaves the screen selected with no clip, even when the frame is dead and nothing is copied. The
// blend and scale modes set here stay on the frame's texture.
void SdlRenderer::copyToScreen(NativeTexture& frame) {
  auto& t = static_cast<SdlTexture&>(frame);
  setRenderTarget(nullptr);
  if (!t.valid()) return;
  SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_NONE);
  // Pixel for pixel: filtering would only cost (a software GL filters every texel it copies).
  SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeNearest);
  SDL_RenderCopy(renderer_, t.texture, nullptr, nullptr);
}

void SdlRenderer::present() {
  ++presents_;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  pushed_ = {PixelRect{0, 0, w, h}};
  SDL_RenderPresent(renderer_);
}

// Counts as a present even when no area is left to send. Without a window surface it falls back to
// a full present.
void SdlRenderer::presentAreas(const std::vector<PixelRect>& areas) {
  if (!window_) {
    present();
    return;
  }
  ++presents_;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const PixelRect screen{0, 0, w, h};
  pushed_.clear();
  std::vector<SDL_Rect> rects;
  for (const PixelRect& a : areas) {
    // Areas may reach past the screen and are trimmed: one from -10 to 50 across is sent as 0 to
    // 50. pushed_ records the trimmed ones.
    const PixelRect c = a.intersected(screen);
    if (c.isEmpty()) continue;
    pushed_.push_back(c);
    rects.push_back({c.x0, c.y0, c.width(), c.height()});
  }
  // What SDL still holds in its command queue must be in the surface before it is sent.
  SDL_RenderFlush(renderer_);
  if (!rects.empty() && SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) != 0)
    platform::logLine(std::string("engine: SDL_UpdateWindowSurfaceRects failed: ") + SDL_GetError());
}

}  // namespace engine
