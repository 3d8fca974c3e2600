/*
 * Computes shadows and glows on the CPU and draws them as a cached texture beneath the object.
 * FragmentFilter::draw renders the object off-screen, reads its pixels back, has the subclass's
 * process turn them into an effect, uploads that and places it with one quad. The FilterCache
 * passed in keeps the result for as long as the filter version, the content version and the
 * matrix's linear part still match. Setters go through changed, which raises the version and asks
 * the living owners to redraw.
 */
#include "engine/Filters.h"

#include <algorithm>
#include <cmath>

#include "engine/RenderSupport.h"
#include "platform/Log.h"

namespace engine {

// The effect made for one object, with the inputs it was made from. The origin is the effect's top
// left corner in target pixels, and the two pixel buffers are reused when the effect is rebuilt.
struct FilterCache {
  std::uint64_t filterVersion = 0;
  std::uint64_t contentVersion = 0;
  Matrix matrix;  // the object's transform when the effect was made
  int originX = 0, originY = 0, width = 0, height = 0;
  std::shared_ptr<NativeTexture> target;
  std::shared_ptr<NativeTexture> output;
  std::vector<std::uint32_t> pixels;
  std::vector<std::uint32_t> effect;
};

// Defined here because FilterCache is a complete type only in this file, and delete needs that to
// release the textures and buffers.
void FilterCacheDeleter::operator()(FilterCache* cache) const { delete cache; }

namespace {

constexpr int kMaxSide = 4096;

struct BlurShape {
  int radius;  // per pass
  int passes;
};

// Spreads a reach of 4 pixels per unit of blur over the passes, rounding the radius up. Blur 1 at
// quality 0.5 gives 2 passes of radius 2; at quality 2 the pass count is capped at 4, with radius
// 1. A blur below 0.125 gives no passes at all.
BlurShape blurShape(double blur, double quality) {
  int passes = std::clamp(1 + static_cast<int>(std::lround(quality * 2)), 1, 4);
  double total = std::max(0.0, blur) * 4.0;
  if (total < 0.5) return {0, 0};
  return {std::max(1, static_cast<int>(std::ceil(total / passes))), passes};
}

// Running-sum box blur of one line (n values at stride); outside the line counts as zero.
void boxLine(float* data, int n, int stride, int r, std::vector<float>& tmp) {
  // The results overwrite data in place while the window still needs the original values, so it
  // reads them from this copy.
  tmp.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) tmp[static_cast<size_t>(i)] = data[static_cast<size_t>(i) * static_cast<size_t>(stride)];
  float sum = 0;
  for (int i = 0; i <= std::min(r, n - 1); ++i) sum += tmp[static_cast<size_t>(i)];
  // The divisor is the full window even near the ends, in keeping with zeros outside the line.
  // With r = 2, a lone 1 becomes 0.2 at each of five places.
  float inv = 1.0f / static_cast<float>(2 * r + 1);
  for (int i = 0; i < n; ++i) {
    data[static_cast<size_t>(i) * static_cast<size_t>(stride)] = sum * inv;
    // Slides the window from i to i + 1. With r = 1 and i = 2, value 4 enters and value 1 leaves,
    // so 2 to 4 remain, centred on 3.
    int add = i + r + 1, sub = i - r;
    if (add < n) sum += tmp[static_cast<size_t>(add)];
    if (sub >= 0) sum -= tmp[static_cast<size_t>(sub)];
  }
}

// Uses only the top byte of each pixel, since the effect brings its own colour. Blurring rows and
// then columns gives a square window at a cost that does not grow with the radius. With zero
// passes the alpha comes back unblurred.
std::vector<float> blurredAlpha(const std::uint32_t* src, int w, int h, BlurShape shape) {
  std::vector<float> a(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<float>(src[i] >> 24) / 255.0f;
  std::vector<float> tmp;
  for (int p = 0; p < shape.passes; ++p) {
    for (int y = 0; y < h; ++y)
      boxLine(a.data() + static_cast<size_t>(y) * static_cast<size_t>(w), w, 1, shape.radius, tmp);
    for (int x = 0; x < w; ++x) boxLine(a.data() + x, h, w, shape.radius, tmp);
  }
  return a;
}

// Adding 0.5 rounds to the nearest step: alpha 0.5 gives 128, not 127. The clamp keeps the value
// from overflowing the byte.
std::uint32_t argb(std::uint32_t rgb, float alpha) {
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  return (static_cast<std::uint32_t>(alpha * 255.0f + 0.5f) << 24) | (rgb & 0xFFFFFF);
}

}  // namespace

// --- FragmentFilter ---

void FragmentFilter::attach(std::weak_ptr<DisplayObject> owner) {
  // The raw address is kept beside the weak pointer so that detach can find the entry even once
  // the object can no longer be locked.
  if (auto o = owner.lock()) owners_.push_back({o.get(), owner});
}

void FragmentFilter::detach(const DisplayObject* owner) {
  owners_.erase(std::remove_if(owners_.begin(), owners_.end(),
                               [&](const Owner& o) { return o.raw == owner || o.weak.expired(); }),
                owners_.end());
}

// The new version makes each cached effect fail the match in draw. The loop runs over a copy, so a
// change to owners_ during a redraw request cannot break it.
void FragmentFilter::changed() {
  ++version_;
  auto owners = owners_;
  for (auto& o : owners)
    if (auto obj = o.weak.lock()) obj->setRequiresRedraw();
}

// Has to cover at least the quad that draw places. That one pads by padding() + 2 and rounding
// outward adds less than one pixel, so 4 is enough.
Rectangle FragmentFilter::reach(const Matrix& matrix, const DisplayObject& object) const {
  Rectangle local = object.getBounds(&object);
  if (local.isEmpty()) return {};
  // The effect's texture is placed on whole pixels around the bounds (see draw).
  const double pad = padding() + 4;
  return transformBounds(matrix, local).inflated(pad, pad);
}

void FragmentFilter::draw(RenderSupport& support, DisplayObject& object,
                          std::unique_ptr<FilterCache, FilterCacheDeleter>& cache, std::uint64_t contentVersion) {
  const Matrix& m = support.matrix();
  Rectangle local = object.getBounds(&object);
  if (local.isEmpty()) {
    if (!hidesObject()) object.render(support);
    return;
  }
  // Only the linear part of the matrix is compared, because a pure move is handled by shifting the
  // quad further down.
  bool valid = cache && cache->output && cache->output->valid() && cache->filterVersion == version_ &&
               cache->contentVersion == contentVersion && cache->matrix.sameLinearPart(m);
  if (!valid) {
    if (!cache) cache.reset(new FilterCache());
    Rectangle tb = transformBounds(m, local);
    int pad = padding() + 2;
    // Rounds outward to whole pixels. For bounds from 10.3 to 30.3 and a padding() of 4, pad is 6,
    // ox is 4 and w is 31 + 6 - 4 = 33.
    int ox = static_cast<int>(std::floor(tb.x)) - pad, oy = static_cast<int>(std::floor(tb.y)) - pad;
    int w = static_cast<int>(std::ceil(tb.right())) + pad - ox, h = static_cast<int>(std::ceil(tb.bottom())) + pad - oy;
    if (w > kMaxSide || h > kMaxSide || w <= 0 || h <= 0) {
      if (cache->width != -1) platform::logLine("engine: object too large for a filter; drawn without it");
      cache->width = -1;
      object.render(support);
      return;
    }
    Renderer& r = support.renderer();
    if (!cache->target || !cache->target->valid() || cache->target->width() != w || cache->target->height() != h)
      cache->target = r.createRenderTarget(w, h);
    if (!cache->target) {
      object.render(support);
      return;
    }
    // The translation moves pixel (ox, oy) to the target's corner, while scale and rotation stay,
    // so the effect is computed at the size it is shown.
    support.renderToTarget(object, Matrix::translation(-ox, -oy) * m, cache->target.get(), &cache->pixels);
    process(cache->pixels.data(), w, h, cache->effect);
    if (cache->output && cache->output->valid() && cache->output->width() == w && cache->output->height() == h)
      r.updateTexture(*cache->output, cache->effect.data());
    else
      cache->output = r.createTexture(w, h, cache->effect.data());
    cache->filterVersion = version_;
    cache->contentVersion = contentVersion;
    cache->matrix = m;
    cache->originX = ox;
    cache->originY = oy;
    cache->width = w;
    cache->height = h;
    // Without an output the validity test fails, so the next draw tries again although the
    // versions are already stored.
    if (!cache->output) {
      object.render(support);
      return;
    }
  }
  // The object may have moved since the effect was made: move the effect with it.
  float x0 = static_cast<float>(cache->originX + (m.tx - cache->matrix.tx));
  float y0 = static_cast<float>(cache->originY + (m.ty - cache->matrix.ty));
  float x1 = x0 + static_cast<float>(cache->width), y1 = y0 + static_cast<float>(cache->height);
  BlendMode mode = support.blendMode() == BlendMode::Auto ? BlendMode::Normal : support.blendMode();
  Vertex* v = support.appendQuads(cache->output.get(), mode, 1);
  const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1}, us[4] = {0, 1, 0, 1}, vs[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    v[i].x = xs[i];
    v[i].y = ys[i];
    v[i].u = us[i];
    v[i].v = vs[i];
    setVertexColor(v[i], 0xFFFFFF, support.alpha());
  }
  // Comes after the effect's quad so that the object lies on top of it.
  if (!hidesObject()) object.render(support);
}

// --- DropShadowFilter ---

DropShadowFilter::DropShadowFilter(double distance, double angle, std::uint32_t color, double alpha, double blur,
                                   double quality, bool knockout)
    : distance_(distance),
      angle_(angle),
      color_(color & 0xFFFFFF),
      alpha_(alpha),
      blur_(blur),
      quality_(quality),
      knockout_(knockout) {}

// An unchanged value returns early, as changed would make every owner rebuild its effect. The
// colour setters are written out because they mask the value before comparing.
#define NITZI_FILTER_SETTER(cls, fn, member, type) \
  void cls::fn(type v) {                           \
    if (member == v) return;                       \
    member = v;                                    \
    changed();                                     \
  }
NITZI_FILTER_SETTER(DropShadowFilter, setDistance, distance_, double)
NITZI_FILTER_SETTER(DropShadowFilter, setAngle, angle_, double)
NITZI_FILTER_SETTER(DropShadowFilter, setAlpha, alpha_, double)
NITZI_FILTER_SETTER(DropShadowFilter, setBlur, blur_, double)
NITZI_FILTER_SETTER(DropShadowFilter, setQuality, quality_, double)
NITZI_FILTER_SETTER(DropShadowFilter, setKnockout, knockout_, bool)
NITZI_FILTER_SETTER(GlowFilter, setAlpha, alpha_, double)
NITZI_FILTER_SETTER(GlowFilter, setBlur, blur_, double)
NITZI_FILTER_SETTER(GlowFilter, setStrength, strength_, double)
NITZI_FILTER_SETTER(GlowFilter, setQuality, quality_, double)
#undef NITZI_FILTER_SETTER

void DropShadowFilter::setColor(std::uint32_t rgb) {
  rgb &= 0xFFFFFF;
  if (rgb == color_) return;
  color_ = rgb;
  changed();
}

// Adds the full distance on all sides, whatever the angle. The defaults give 2 * 2 for the blur
// plus 4 for the distance, so 8 pixels.
int DropShadowFilter::padding() const {
  BlurShape b = blurShape(blur_, quality_);
  return b.radius * b.passes + static_cast<int>(std::ceil(std::abs(distance_)));
}

void DropShadowFilter::process(const std::uint32_t* src, int w, int h, std::vector<std::uint32_t>& out) const {
  std::vector<float> blurred = blurredAlpha(src, w, h, blurShape(blur_, quality_));
  // The offset is rounded to whole pixels: distance 4 at angle 0.785 gives 2.83, so 3 both across
  // and down.
  int dx = static_cast<int>(std::lround(std::cos(angle_) * distance_));
  int dy = static_cast<int>(std::lround(std::sin(angle_) * distance_));
  // Clears the reused buffer, because the loops below skip pixels whose source lies outside the
  // image.
  out.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
  for (int y = 0; y < h; ++y) {
    int sy = y - dy;
    if (sy < 0 || sy >= h) continue;
    for (int x = 0; x < w; ++x) {
      int sx = x - dx;
      if (sx < 0 || sx >= w) continue;
      float s = blurred[static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx)] *
                static_cast<float>(alpha_);
      size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
      // Scales by how much the object leaves uncovered, so a half transparent edge pixel keeps
      // half of its shadow.
      if (knockout_) s *= 1.0f - static_cast<float>(src[i] >> 24) / 255.0f;
      if (s > 0) out[i] = argb(color_, s);
    }
  }
}

// --- GlowFilter ---

GlowFilter::GlowFilter(std::uint32_t color, double alpha, double blur, double strength, double quality)
    : color_(color & 0xFFFFFF), alpha_(alpha), blur_(blur), strength_(strength), quality_(quality) {}

void GlowFilter::setColor(std::uint32_t rgb) {
  rgb &= 0xFFFFFF;
  if (rgb == color_) return;
  color_ = rgb;
  changed();
}

int GlowFilter::padding() const {
  BlurShape b = blurShape(blur_, quality_);
  return b.radius * b.passes;
}

void GlowFilter::process(const std::uint32_t* src, int w, int h, std::vector<std::uint32_t>& out) const {
  std::vector<float> blurred = blurredAlpha(src, w, h, blurShape(blur_, quality_));
  out.resize(blurred.size());
  for (size_t i = 0; i < blurred.size(); ++i) {
    // Limits the strengthened value before alpha is applied, so alpha stays the upper bound: 0.4
    // at strength 3 becomes 1, and with alpha 0.5 the result is 0.5.
    float s = std::min(1.0f, blurred[i] * static_cast<float>(strength_)) * static_cast<float>(alpha_);
    out[i] = s > 0 ? argb(color_, s) : 0u;
  }
}

}  // namespace engine
