// Drawing cost of the display list against the same triangles sent straight to SDL, on SDL's
// software renderer at 2048x1536 (dummy video driver), and the cost of a frame with no change.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"

namespace {

constexpr int kStageW = 2048;
constexpr int kStageH = 1536;
// Four cells fill a row of the 512-pixel atlas, sixteen the whole of it. The literals 512, 4 and
// 16 below rest on this size and must change with it.
constexpr int kCell = 128;    // atlas cell
constexpr double kSize = 64;  // sprite size on the stage

// A 512x512 atlas of 16 soft-edged coloured discs.
std::vector<std::uint32_t> atlasPixels() {
  // Cells are numbered row by row: pixel (300, 130) has column 2 and row 1, so it belongs to cell
  // 6.
  std::vector<std::uint32_t> px(512 * 512);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) {
      int cell = (y / kCell) * 4 + x / kCell;
      // 63.5 is the middle of a 128-pixel cell, halfway between pixels 63 and 64, which keeps the
      // disc symmetric.
      double dx = x % kCell - 63.5, dy = y % kCell - 63.5;
      double d = std::sqrt(dx * dx + dy * dy);
      // Opaque up to 63 pixels from the centre, then fading to nothing at 64: a distance of 63.5
      // gives 0.5, stored as 127.
      double a = std::clamp(64.0 - d, 0.0, 1.0);
      std::uint32_t rgb = 0x404040u + static_cast<std::uint32_t>(cell) * 0x0B0D07u;
      px[static_cast<size_t>(y * 512 + x)] = (static_cast<std::uint32_t>(a * 255) << 24) | (rgb & 0xFFFFFF);
    }
  return px;
}

struct Sprite {
  int cell;
  double x, y, rotation;
};

// The fixed seed gives the display list and the raw geometry the same sprites for the same n, so
// their times can be compared. The braces evaluate left to right, so x, y and rotation are drawn
// from the generator in that order.
std::vector<Sprite> layout(int n) {
  std::mt19937 rng(42);
  std::uniform_real_distribution<double> ux(0, kStageW), uy(0, kStageH), ur(-3.14159, 3.14159);
  std::vector<Sprite> out;
  for (int i = 0; i < n; ++i) out.push_back({i % 16, ux(rng), uy(rng), ur(rng)});
  return out;
}

// Owns the SDL window and renderer. The benchmarks declare it before their Scene, which uses the
// renderer, so that it is destroyed after the Scene.
struct Window {
  Window() {
    // The final 0 keeps a video driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    window = SDL_CreateWindow("bench", 0, 0, kStageW, kStageH, SDL_WINDOW_HIDDEN);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  ~Window() {
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
};

struct Scene {
  explicit Scene(int n, SDL_Renderer* r) : engine(r, kStageW, kStageH) {
    auto tex = engine::Texture::fromPixels(512, 512, atlasPixels());
    atlas = std::make_shared<engine::TextureAtlas>(tex);
    for (int c = 0; c < 16; ++c)
      atlas->addRegion("s" + std::to_string(c), {double(c % 4 * kCell), double(c / 4 * kCell), kCell, kCell});
    for (const Sprite& s : layout(n)) {
      auto img = std::make_shared<engine::Image>(atlas->getTexture("s" + std::to_string(s.cell)));
      // With the pivot in the cell's middle, the position is the sprite's centre and it turns
      // about that point, as the raw version's corners do.
      img->setPivotX(kCell / 2.0);
      img->setPivotY(kCell / 2.0);
      img->setScale(kSize / kCell);
      img->setPosition(s.x, s.y);
      img->setRotation(s.rotation);
      // 0.8 of 255 is 204, the vertex alpha of the raw version; keep the two equal.
      img->setAlpha(0.8);
      engine.stage()->addChild(img);
      images.push_back(img);
    }
  }
  engine::Engine engine;
  std::shared_ptr<engine::TextureAtlas> atlas;
  std::vector<std::shared_ptr<engine::Image>> images;
};

void BM_Engine_DisplayListSprites(benchmark::State& state) {
  Window w;
  Scene scene(static_cast<int>(state.range(0)), w.renderer);
  scene.engine.render();  // uploads the atlas
  // Leaves the first frame's calls out of the average.
  scene.engine.renderer().resetDrawCalls();
  for (auto _ : state) {
    // Nothing in the scene changes between iterations, so a redraw has to be asked for.
    scene.engine.requestRedraw();
    scene.engine.render();
  }
  state.counters["drawCalls/frame"] =
      benchmark::Counter(static_cast<double>(scene.engine.renderer().drawCalls()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Engine_DisplayListSprites)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// Every sprite turns a little each frame: transforms are recomputed, not cached.
void BM_Engine_DisplayListMovingSprites(benchmark::State& state) {
  Window w;
  Scene scene(static_cast<int>(state.range(0)), w.renderer);
  scene.engine.render();
  for (auto _ : state) {
    // The new rotation is the only change in the frame, and it is what makes renderIfNeeded draw.
    for (auto& img : scene.images) img->setRotation(img->rotation() + 0.01);
    scene.engine.renderIfNeeded();
  }
}
BENCHMARK(BM_Engine_DisplayListMovingSprites)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same triangles, built once, sent to SDL_RenderGeometry in one call per frame.
void BM_Engine_RawGeometrySprites(benchmark::State& state) {
  Window w;
  int n = static_cast<int>(state.range(0));
  std::vector<std::uint32_t> px = atlasPixels();
  SDL_Texture* tex = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 512, 512);
  SDL_UpdateTexture(tex, nullptr, px.data(), 512 * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  std::vector<SDL_Vertex> verts;
  std::vector<int> idx;
  for (const Sprite& s : layout(n)) {
    double c = std::cos(s.rotation), sn = std::sin(s.rotation), h = kSize / 2;
    const double lx[4] = {-h, h, -h, h}, ly[4] = {-h, -h, h, h};
    // Texture coordinates run from 0 to 1: cell 6 starts at u 0.5, v 0.25 and spans 0.25 both
    // ways.
    float u0 = float(s.cell % 4 * kCell) / 512, v0 = float(s.cell / 4 * kCell) / 512, du = float(kCell) / 512;
    const float us[4] = {u0, u0 + du, u0, u0 + du}, vs[4] = {v0, v0, v0 + du, v0 + du};
    int base = static_cast<int>(verts.size());
    for (int i = 0; i < 4; ++i) {
      SDL_Vertex v;
      // The corner offset is turned about the centre first and moved to the sprite's place
      // afterwards.
      v.position = {float(s.x + lx[i] * c - ly[i] * sn), float(s.y + lx[i] * sn + ly[i] * c)};
      v.color = {255, 255, 255, 204};
      v.tex_coord = {us[i], vs[i]};
      verts.push_back(v);
    }
    // Two triangles share the diagonal between corners 1 and 2. The third sprite has base 8 and so
    // adds 8, 9, 10, 9, 11, 10.
    for (int i : {0, 1, 2, 1, 3, 2}) idx.push_back(base + i);
  }
  for (auto _ : state) {
    SDL_SetRenderDrawBlendMode(w.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
    SDL_RenderClear(w.renderer);
    SDL_RenderGeometry(w.renderer, tex, verts.data(), static_cast<int>(verts.size()), idx.data(),
                       static_cast<int>(idx.size()));
    // SDL may queue drawing until the present, so it belongs inside the timed loop.
    SDL_RenderPresent(w.renderer);
  }
  // Must come before w goes out of scope and destroys the renderer the texture belongs to.
  SDL_DestroyTexture(tex);
}
BENCHMARK(BM_Engine_RawGeometrySprites)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// Nothing changed: renderIfNeeded draws nothing.
void BM_Engine_UnchangedFrame(benchmark::State& state) {
  Window w;
  Scene scene(1000, w.renderer);
  // Draws the new scene once, so that no change is pending when timing starts.
  scene.engine.render();
  long drawn = 0;
  for (auto _ : state) {
    scene.engine.advanceFrame(1.0 / 60);
    // Adding up the results shows in the counter whether any supposedly idle frame was drawn.
    drawn += scene.engine.renderIfNeeded();
  }
  state.counters["framesDrawn"] = static_cast<double>(drawn);
}
BENCHMARK(BM_Engine_UnchangedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
