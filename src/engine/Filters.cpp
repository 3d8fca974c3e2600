/*
 * Turns an object's pixels into a shadow or glow picture and draws it as one textured quad under
 * the object. A draw checks the cached effect against the filter's version, the content version
 * and the transform's linear part, then reuses it, patches it around changed children, or makes it
 * whole. Both rebuild routes render off-screen, read the pixels back and pass them to the filter's
 * process(). Setters bump the version, which outdates the cached effects of all objects sharing
 * the filter. Patching relies on padding() being a true bound on how far process() looks.
 */
#include "engine/Filters.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/DisplayObjectContainer.h"

#include "engine/RenderSupport.h"
#include "platform/Log.h"

namespace engine {

struct FilterCache {
  // Compared with the filter's version, which starts at 1, so a fresh cache with 0 here does not
  // match.
  std::uint64_t filterVersion = 0;
  std::uint64_t contentVersion = 0;
  Matrix matrix;  // the object's transform when the effect was made
  // Place and size of the picture in target pixels. A width of 0 means no effect was made yet, -1
  // that the object was too large; both fail the width > 0 test in draw.
  int originX = 0, originY = 0, width = 0, height = 0;
  // The target pixels the effect was made over.
  PixelRect made() const { return {originX, originY, originX + width, originY + height}; }
  // The off-screen surface the object is drawn into. It is kept between updates so that a patch
  // can redraw a part of it.
  std::shared_ptr<NativeTexture> target;
  std::shared_ptr<NativeTexture> output;
  // The object's own pixels as read back. A patch replaces the damaged part and takes the
  // surrounding pixels from here instead of drawing them again.
  std::vector<std::uint32_t> pixels;
  // CPU copy of what output holds, so that a patched rectangle can be written here and uploaded
  // from here.
  std::vector<std::uint32_t> effect;
  // A container's children as the effect was made: how each was drawn and the pixels of the
  // target it covered, so that a change redoes only the part of the effect it reaches.
  struct Part {
    // Tells whether the child still exists. The raw pointer below serves as a lookup key and is
    // not dereferenced, since its address may be reused once the child is gone.
    std::weak_ptr<DisplayObject> object;
    const DisplayObject* raw = nullptr;
    std::uint64_t content = 0;
    Matrix matrix;
    double alpha = 1;
    bool visible = true;
    // In pixels of the picture, with (originX, originY) at 0,0, not in target pixels.
    PixelRect area;
  };
  // In display order; redrawChanged compares positions in this list to notice reordering.
  std::vector<Part> parts;
  // False until a container's effect has been made whole, and false again as soon as a new whole
  // build starts, so a build that stops halfway cannot be patched later.
  bool partsKnown = false;
};

// Defined here because FilterCache is a complete type in this file, while the headers pass it
// around by name.
void FilterCacheDeleter::operator()(FilterCache* cache) const { delete cache; }

namespace {

// Longest side, in pixels, of a picture made for an effect; 4096 itself is still accepted.
constexpr int kMaxSide = 4096;
// Alpha in whole numbers: alpha * 256.
constexpr std::uint32_t kOpaque = 255u << 8;

// Zero passes means no blur. The total reach of a blur is radius * passes, which padding() depends
// on.
struct BlurShape {
  int radius;  // per pass
  int passes;
};

BlurShape blurShape(double blur, double quality) {
  int passes = std::clamp(1 + static_cast<int>(std::lround(quality * 2)), 1, 4);
  double total = std::max(0.0, blur) * 4.0;
  if (total < 0.5) return {0, 0};
  return {std::max(1, static_cast<int>(std::ceil(total / passes))), passes};
}

// Box blur of the alpha channel (kOpaque = fully opaque). Whole-number sums make every value a
// function of its window alone, so any part of a picture that holds a pixel's whole reach
// blurs it exactly as the whole picture does. Outside the picture counts as transparent.
std::vector<std::uint32_t> blurredAlpha(const std::uint32_t* src, int w, int h, BlurShape shape) {
  const std::size_t uw = static_cast<std::size_t>(w), n = uw * static_cast<std::size_t>(h);
  std::vector<std::uint32_t> a(n), b(n);
  for (std::size_t i = 0; i < n; ++i) a[i] = (src[i] >> 24) << 8;
  if (shape.passes == 0 || n == 0) return a;
  const int r = shape.radius;
  const std::uint64_t span = 2 * static_cast<std::uint64_t>(r) + 1;
  // Fixed-point reciprocal of the window size, so that a mean costs a multiplication and a shift
  // instead of a division. For r = 2 the span is 5 and mul is 858993459; five opaque values sum to
  // 326400, and mean gives back 65280. The product stays near 2^48 at most, well inside 64 bits.
  const std::uint64_t mul = ((std::uint64_t{1} << 32) + span / 2) / span;
  auto mean = [mul](std::uint64_t sum) {
    return static_cast<std::uint32_t>((sum * mul + (std::uint64_t{1} << 31)) >> 32);
  };
  std::vector<std::uint64_t> column(uw);
  for (int p = 0; p < shape.passes; ++p) {
    for (int y = 0; y < h; ++y) {
      const std::uint32_t* in = a.data() + static_cast<std::size_t>(y) * uw;
      std::uint32_t* out = b.data() + static_cast<std::size_t>(y) * uw;
      std::uint64_t sum = 0;
      // The window for x = 0 covers 0..r, cut off at the row's end. The mean still divides by the
      // full span, which is what makes pixels beyond the edge count as transparent.
      for (int i = 0; i <= std::min(r, w - 1); ++i) sum += in[i];
      for (int x = 0; x < w; ++x) {
        out[x] = mean(sum);
        // Slides the window to x + 1: the value entering on the right is added and the one leaving
        // on the left removed, so the cost per pixel does not grow with the radius.
        if (x + r + 1 < w) sum += in[x + r + 1];
        if (x - r >= 0) sum -= in[x - r];
      }
    }
    // The vertical half keeps one running sum per column and walks row by row, reading b in memory
    // order. It writes back to a, so a holds the result after each pass.
    std::fill(column.begin(), column.end(), 0);
    for (int y = 0; y <= std::min(r, h - 1); ++y) {
      const std::uint32_t* in = b.data() + static_cast<std::size_t>(y) * uw;
      for (std::size_t x = 0; x < uw; ++x) column[x] += in[x];
    }
    for (int y = 0; y < h; ++y) {
      std::uint32_t* out = a.data() + static_cast<std::size_t>(y) * uw;
      for (std::size_t x = 0; x < uw; ++x) out[x] = mean(column[x]);
      if (y + r + 1 < h) {
        const std::uint32_t* in = b.data() + static_cast<std::size_t>(y + r + 1) * uw;
        for (std::size_t x = 0; x < uw; ++x) column[x] += in[x];
      }
      if (y - r >= 0) {
        const std::uint32_t* in = b.data() + static_cast<std::size_t>(y - r) * uw;
        for (std::size_t x = 0; x < uw; ++x) column[x] -= in[x];
      }
    }
  }
  return a;
}

bool sameMatrix(const Matrix& p, const Matrix& q) {
  return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
}

// Records how the child looks now. The area is left for the caller to fill in, because measuring
// coverage can be skipped when the look has not changed.
FilterCache::Part partOf(const std::shared_ptr<DisplayObject>& child, std::uint64_t content) {
  FilterCache::Part part;
  part.object = child;
  part.raw = child.get();
  part.content = content;
  part.matrix = child->transformationMatrix();
  part.alpha = child->alpha();
  part.visible = child->visible();
  return part;
}

// Leaves out the area, which for an unchanged look is taken over from the old record.
bool sameLook(const FilterCache::Part& p, const FilterCache::Part& q) {
  return p.content == q.content && sameMatrix(p.matrix, q.matrix) && p.alpha == q.alpha && p.visible == q.visible;
}

// Copies h rows of w values between pictures whose rows are the given pitches apart.
void copyRect(const std::uint32_t* from, int fromPitch, std::uint32_t* to, int toPitch, int w, int h) {
  for (int y = 0; y < h; ++y)
    std::copy_n(from + static_cast<std::size_t>(y) * static_cast<std::size_t>(fromPitch), w,
                to + static_cast<std::size_t>(y) * static_cast<std::size_t>(toPitch));
}

// Packs a straight, not premultiplied, colour: the rgb bits stay as they are whatever the alpha.
// An alpha of 0.5 gives 127.5 + 0.5 = 128.
std::uint32_t argb(std::uint32_t rgb, float alpha) {
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  return (static_cast<std::uint32_t>(alpha * 255.0f + 0.5f) << 24) | (rgb & 0xFFFFFF);
}

}  // namespace

// --- FragmentFilter ---

void FragmentFilter::attach(std::weak_ptr<DisplayObject> owner) {
  // An owner that is already gone is not recorded. Attaching the same object twice makes two
  // entries, and detach removes both.
  if (auto o = owner.lock()) owners_.push_back({o.get(), owner});
}

void FragmentFilter::detach(const DisplayObject* owner) {
  // Also sweeps out entries whose object has died, so the list does not keep growing with dead
  // owners.
  owners_.erase(std::remove_if(owners_.begin(), owners_.end(),
                               [&](const Owner& o) { return o.raw == owner || o.weak.expired(); }),
                owners_.end());
}

void FragmentFilter::changed() {
  ++version_;
  // Walks a copy, so that a change to owners_ during the calls cannot invalidate the loop. The
  // version is raised first, so a draw that follows finds the old effect outdated.
  auto owners = owners_;
  for (auto& o : owners)
    if (auto obj = o.weak.lock()) obj->setRequiresRedraw();
}

// Uses the same margin of 4 pixels beyond padding() as reach(), so the two agree on how far an
// effect extends.
int FragmentFilter::spread() const { return hidesObject() ? -1 : padding() + 4; }

namespace {
// The target pixels an effect needs for an object drawn with matrix.
PixelRect neededPixels(const Matrix& matrix, const Rectangle& local, int pad) {
  // Rounds outwards to whole pixels before padding. Bounds from x = 10.3 to 20.6 with pad 6 become
  // 4 to 27.
  const Rectangle tb = transformBounds(matrix, local);
  return {static_cast<int>(std::floor(tb.x)) - pad, static_cast<int>(std::floor(tb.y)) - pad,
          static_cast<int>(std::ceil(tb.right())) + pad, static_cast<int>(std::ceil(tb.bottom())) + pad};
}
}  // namespace

bool FragmentFilter::keepsPicture(const DisplayObject& object) const {
  const FilterCache* cache = object.filterCache_.get();
  // With no picture made, or one given up as too large, there is nothing the object could outgrow.
  if (!cache || cache->width <= 0) return true;
  const Rectangle local = object.getBounds(&object);
  if (local.isEmpty()) return true;
  // Must use the same matrix and padding() + 2 as draw and redrawChanged; otherwise the stage's
  // idea of what is redrawn would differ from what the filter really remakes.
  return cache->made().contains(neededPixels(cache->matrix, local, padding() + 2));
}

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
  // Usable means the effect's shape still applies: same filter version, same rotation and scale.
  // Translation is left out because the quad below is simply moved. The content version is tested
  // separately, since outdated content can often be patched.
  const bool usable = cache && cache->output && cache->output->valid() && cache->width > 0 &&
                      cache->filterVersion == version_ && cache->matrix.sameLinearPart(m);
  const bool valid = usable && cache->contentVersion == contentVersion;
  if (!valid && !(usable && redrawChanged(support, object, *cache, local, contentVersion))) {
    // A change of content keeps the placement and the picture the effect was made in while the
    // object fits it, so that the pixels the change did not reach stay exactly as they were.
    const Matrix base = usable ? cache->matrix : m;
    if (!cache) cache.reset(new FilterCache());
    PixelRect at = neededPixels(base, local, padding() + 2);
    // Keeps the larger old picture when the object has shrunk or moved inside it, which also lets
    // the target and the texture be reused at the same size.
    if (usable && cache->made().contains(at)) at = cache->made();
    const int ox = at.x0, oy = at.y0, w = at.width(), h = at.height();
    cache->partsKnown = false;
    if (w > kMaxSide || h > kMaxSide || w <= 0 || h <= 0) {
      // The width of -1 doubles as a flag that the message was logged, so it is not repeated on
      // each frame while the object stays too large.
      if (cache->width != -1) platform::logLine("engine: object too large for a filter; drawn without it");
      cache->width = -1;
      object.render(support);
      return;
    }
    Renderer& r = support.renderer();
    // The target is reused when its size matches exactly, since the read-back pixels are treated
    // as w * h with no row padding.
    if (!cache->target || !cache->target->valid() || cache->target->width() != w || cache->target->height() != h)
      cache->target = r.createRenderTarget(w, h);
    if (!cache->target) {
      object.render(support);
      return;
    }
    // Shifts the drawing so that target pixel (ox, oy) lands on the picture's (0, 0).
    const Matrix offscreen = Matrix::translation(-ox, -oy) * base;
    support.renderToTarget(object, offscreen, cache->target.get(), &cache->pixels);
    process(cache->pixels.data(), w, h, cache->effect);
    if (cache->output && cache->output->valid() && cache->output->width() == w && cache->output->height() == h)
      r.updateTexture(*cache->output, cache->effect.data());
    else
      cache->output = r.createTexture(w, h, cache->effect.data());
    cache->filterVersion = version_;
    cache->contentVersion = contentVersion;
    cache->matrix = base;
    cache->originX = ox;
    cache->originY = oy;
    cache->width = w;
    cache->height = h;
    ++updates_;
    lastRedrawn_ = {ox, oy, ox + w, oy + h};
    // The fields above are already set, but a missing output makes the cache unusable, so the next
    // draw tries again. Until then the object appears without its effect.
    if (!cache->output) {
      object.render(support);
      return;
    }
    // Records the children for later patches. For an object that is not a container partsKnown
    // stays false, and any change of content makes its effect whole.
    cache->parts.clear();
    if (object.isContainer()) {
      for (const auto& child : static_cast<DisplayObjectContainer&>(object).children()) {
        cache->parts.push_back(partOf(child, child->contentVersion_));
        cache->parts.back().area = support.coverage(*child, offscreen);
      }
      cache->partsKnown = true;
    }
  }
  // The object may have moved since the effect was made: move the effect with it.
  float x0 = static_cast<float>(cache->originX + (m.tx - cache->matrix.tx));
  float y0 = static_cast<float>(cache->originY + (m.ty - cache->matrix.ty));
  float x1 = x0 + static_cast<float>(cache->width), y1 = y0 + static_cast<float>(cache->height);
  BlendMode mode = support.blendMode() == BlendMode::Auto ? BlendMode::Normal : support.blendMode();
  // Appended before the object is rendered below, which puts the effect underneath it.
  Vertex* v = support.appendQuads(cache->output.get(), mode, 1);
  const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1}, us[4] = {0, 1, 0, 1}, vs[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    v[i].x = xs[i];
    v[i].y = ys[i];
    v[i].u = us[i];
    v[i].v = vs[i];
    // The current alpha is applied to the quad rather than baked into the effect, so the cache
    // check does not look at it.
    setVertexColor(v[i], 0xFFFFFF, support.alpha());
  }
  if (!hidesObject()) object.render(support);
}

bool FragmentFilter::redrawChanged(RenderSupport& support, DisplayObject& object, FilterCache& cache,
                                   const Rectangle& local, std::uint64_t contentVersion) {
  // Drawn where the effect was made (the object may have moved since).
  const Matrix& m = cache.matrix;
  // A patch needs the child records, a live target and a full set of old pixels. Each false from
  // this method sends draw on to a whole rebuild, which overwrites whatever was partly updated
  // here.
  if (!cache.partsKnown || !object.isContainer() || !cache.target || !cache.target->valid() ||
      cache.pixels.size() != static_cast<std::size_t>(cache.width) * cache.height)
    return false;
  // The object must still fit the picture made for it.
  if (!cache.made().contains(neededPixels(m, local, padding() + 2))) return false;

  // What changed: children drawn differently, added or taken away. Children kept must be in
  // their old order, else every overlap may have changed.
  const Matrix offscreen = Matrix::translation(-cache.originX, -cache.originY) * m;
  const auto& children = static_cast<DisplayObjectContainer&>(object).children();
  // Finds old records by address. Expired children are skipped, as a new object may sit at the
  // same address; their records stay unkept and so count as removed.
  std::unordered_map<const DisplayObject*, std::size_t> before;
  for (std::size_t i = 0; i < cache.parts.size(); ++i)
    if (!cache.parts[i].object.expired()) before.emplace(cache.parts[i].raw, i);
  std::vector<bool> kept(cache.parts.size(), false);
  std::vector<FilterCache::Part> parts;
  parts.reserve(children.size());
  PixelRect damage;
  std::size_t last = 0;
  bool any = false;
  for (const auto& child : children) {
    FilterCache::Part now = partOf(child, child->contentVersion_);
    auto it = before.find(child.get());
    if (it == before.end()) {
      now.area = support.coverage(*child, offscreen);
      damage = damage.united(now.area);
    } else {
      const std::size_t i = it->second;
      // Old positions must rise. Going from A, B, C to A, C, B yields 0, 2, 1 and gives up, while
      // inserting X between A and B is fine because X has no old position.
      if (any && i < last) return false;
      any = true;
      last = i;
      kept[i] = true;
      const FilterCache::Part& old = cache.parts[i];
      if (sameLook(old, now)) {
        now.area = old.area;
      } else {
        now.area = support.coverage(*child, offscreen);
        // Both places are damaged: the old one has to show what lay behind the child, the new one
        // the child itself.
        damage = damage.united(old.area).united(now.area);
      }
    }
    parts.push_back(std::move(now));
  }
  // Children no longer in the container leave a hole where they were drawn.
  for (std::size_t i = 0; i < kept.size(); ++i)
    if (!kept[i]) damage = damage.united(cache.parts[i].area);

  // An effect pixel depends on the object's pixels within padding() of it: redraw the damage,
  // compute the effect again where the damage reaches, from the pixels that reach there.
  const PixelRect all{0, 0, cache.width, cache.height};
  const int reach = padding();
  // Three nested rectangles follow: pixels to redraw, effect pixels they influence, and object
  // pixels needed to compute those. With padding 4 and damage over x 20..30, changed spans 16..34
  // and source 12..38, each cut to the picture.
  damage = damage.intersected(all);
  const PixelRect changed = damage.inflated(reach).intersected(all);
  const PixelRect source = changed.inflated(reach).intersected(all);
  // The limit is three fifths of the picture: of 100 x 100 pixels, a source of 77 x 77 is still
  // patched and one of 80 x 80 is not.
  if (source.area() * 5 > all.area() * 3) return false;  // most of it: as cheap made whole
  // With no damage inside the picture the effect stays as it is, and just the records and the
  // content version are brought up to date.
  if (!damage.isEmpty()) {
    std::vector<std::uint32_t> drawn;
    support.renderToTarget(object, offscreen, cache.target.get(), &drawn, &damage);
    // The read-back must hold exactly the damaged rectangle, or the row copy below would run with
    // a wrong pitch. Checked before the cached pixels are touched.
    if (drawn.size() != static_cast<std::size_t>(damage.area())) return false;
    // Index of the rectangle's top left pixel in the full picture: with width 100 and damage
    // starting at (20, 10) it is 1020.
    const std::size_t at = static_cast<std::size_t>(damage.y0) * static_cast<std::size_t>(cache.width) +
                           static_cast<std::size_t>(damage.x0);
    copyRect(drawn.data(), damage.width(), cache.pixels.data() + at, cache.width, damage.width(), damage.height());
    std::vector<std::uint32_t> part(static_cast<std::size_t>(source.area())), effect;
    copyRect(cache.pixels.data() + static_cast<std::size_t>(source.y0) * static_cast<std::size_t>(cache.width) +
                 static_cast<std::size_t>(source.x0),
             cache.width, part.data(), source.width(), source.width(), source.height());
    // The effect near the inner edges of source is computed without all its neighbours and is
    // wrong there. That is why the copy below takes just the changed part, which lies padding()
    // inside, except where both are cut at the picture's edge.
    process(part.data(), source.width(), source.height(), effect);
    if (effect.size() != part.size()) return false;
    const std::size_t into = static_cast<std::size_t>(changed.y0) * static_cast<std::size_t>(cache.width) +
                             static_cast<std::size_t>(changed.x0);
    const std::size_t from =
        static_cast<std::size_t>(changed.y0 - source.y0) * static_cast<std::size_t>(source.width()) +
        static_cast<std::size_t>(changed.x0 - source.x0);
    copyRect(effect.data() + from, source.width(), cache.effect.data() + into, cache.width, changed.width(),
             changed.height());
    Renderer& r = support.renderer();
    // Uploads the rectangle alone, and the whole effect when the renderer does not take a partial
    // update.
    if (!r.updateTextureRect(*cache.output, changed, cache.effect.data() + into, cache.width))
      r.updateTexture(*cache.output, cache.effect.data());
    ++updates_;
    // Moved from picture to target pixels, at the place where the effect was made.
    lastRedrawn_ = {changed.x0 + cache.originX, changed.y0 + cache.originY, changed.x1 + cache.originX,
                    changed.y1 + cache.originY};
  }
  // Stored last, so that an earlier return leaves the old version in place and the effect still
  // counts as outdated.
  cache.contentVersion = contentVersion;
  cache.parts = std::move(parts);
  return true;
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

// Setting a value equal to the current one does nothing, so callers may set parameters each frame
// without losing cached effects. A real change raises the version, which rules out patching: the
// next draw makes the effect whole.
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
  // Masked before comparing, so 0xFF112233 and 0x112233 count as the same colour.
  rgb &= 0xFFFFFF;
  if (rgb == color_) return;
  color_ = rgb;
  changed();
}

// Each pass spreads the shape by its radius, and the offset moves it by at most the distance
// rounded up, whatever the angle. The defaults give 2 * 2 + 4 = 8.
int DropShadowFilter::padding() const {
  BlurShape b = blurShape(blur_, quality_);
  return b.radius * b.passes + static_cast<int>(std::ceil(std::abs(distance_)));
}

void DropShadowFilter::process(const std::uint32_t* src, int w, int h, std::vector<std::uint32_t>& out) const {
  std::vector<std::uint32_t> blurred = blurredAlpha(src, w, h, blurShape(blur_, quality_));
  // Converts a blurred value straight to shadow opacity: with alpha 0.5, a fully covered pixel of
  // 65280 becomes 0.5.
  const float scale = static_cast<float>(alpha_) / static_cast<float>(kOpaque);
  // The offset is in whole pixels, so no resampling is needed. Distance 4 at angle 0.785 gives 3
  // right and 3 down.
  int dx = static_cast<int>(std::lround(std::cos(angle_) * distance_));
  int dy = static_cast<int>(std::lround(std::sin(angle_) * distance_));
  out.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
  for (int y = 0; y < h; ++y) {
    // Works backwards from the output: pixel (x, y) takes the blurred value at (x - dx, y - dy).
    // Positions that would read outside the picture keep the transparent 0 from assign.
    int sy = y - dy;
    if (sy < 0 || sy >= h) continue;
    for (int x = 0; x < w; ++x) {
      int sx = x - dx;
      if (sx < 0 || sx >= w) continue;
      const size_t at = static_cast<size_t>(sy) * static_cast<size_t>(w) + static_cast<size_t>(sx);
      float s = static_cast<float>(blurred[at]) * scale;
      size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
      // Uses the object's alpha at the output pixel, not at the shifted one: an opaque object
      // pixel removes the shadow there, a half transparent one leaves about half.
      if (knockout_) s *= 1.0f - static_cast<float>(src[i] >> 24) / 255.0f;
      if (s > 0) out[i] = argb(color_, s);
    }
  }
}

// --- GlowFilter ---

GlowFilter::GlowFilter(std::uint32_t color, double alpha, double blur, double strength, double quality)
    : color_(color & 0xFFFFFF), alpha_(alpha), blur_(blur), strength_(strength), quality_(quality) {}

// The high byte is dropped, as opacity comes from alpha_ alone.
void GlowFilter::setColor(std::uint32_t rgb) {
  rgb &= 0xFFFFFF;
  if (rgb == color_) return;
  color_ = rgb;
  changed();
}

// Strength is not part of the reach: it multiplies the blurred value, and where that is 0 the glow
// stays 0.
int GlowFilter::padding() const {
  BlurShape b = blurShape(blur_, quality_);
  return b.radius * b.passes;
}

void GlowFilter::process(const std::uint32_t* src, int w, int h, std::vector<std::uint32_t>& out) const {
  std::vector<std::uint32_t> blurred = blurredAlpha(src, w, h, blurShape(blur_, quality_));
  out.resize(blurred.size());
  const float strength = static_cast<float>(strength_) / static_cast<float>(kOpaque);
  for (size_t i = 0; i < blurred.size(); ++i) {
    // Strength is applied and capped at 1 before alpha, so a strong glow gets a wider solid band
    // but never exceeds alpha. A half covered pixel with strength 2 and alpha 0.5 reaches 1, then
    // 0.5.
    float s = std::min(1.0f, static_cast<float>(blurred[i]) * strength) * static_cast<float>(alpha_);
    out[i] = s > 0 ? argb(color_, s) : 0u;
  }
}

}  // namespace engine
