// The display list's own work for a frame, on a renderer that draws nothing: walking, measuring
// what changed, transforming and batching.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Stage.h"
#include "engine/Texture.h"

namespace {

// A backend that takes every call and draws nothing.
class NullTexture final : public engine::NativeTexture {
 public:
  // Only the size is kept; there are no pixels behind it.
  NullTexture(int w, int h) : w_(w), h_(h) {}
  int width() const override { return w_; }
  int height() const override { return h_; }
  bool valid() const override { return true; }

 private:
  int w_, h_;
};

// Stands in for a real backend, so the measured time is the engine's own. Pixels handed over are
// ignored, and only draw calls and presents are counted.
class NullRenderer final : public engine::Renderer {
 public:
  std::shared_ptr<engine::NativeTexture> createTexture(int w, int h, const std::uint32_t*) override {
    return std::make_shared<NullTexture>(w, h);
  }
  bool updateTexture(engine::NativeTexture&, const std::uint32_t*) override { return true; }
  std::shared_ptr<engine::NativeTexture> createRenderTarget(int w, int h) override {
    return std::make_shared<NullTexture>(w, h);
  }
  void setRenderTarget(engine::NativeTexture*) override {}
  void setClip(const engine::PixelRect*) override {}
  void clear(std::uint32_t) override {}
  void drawTriangles(engine::NativeTexture*, engine::BlendMode, const engine::Vertex*, int, const int*, int) override {
    ++calls_;
  }
  // Nothing is ever drawn, so there is nothing to read back and the call reports failure.
  bool readPixels(int, int, int, int, std::uint32_t*) override { return false; }
  void copyToScreen(engine::NativeTexture&) override {}
  void present() override { ++presents_; }
  long presents() const override { return presents_; }
  long drawCalls() const override { return calls_; }
  void resetDrawCalls() override { calls_ = 0; }

 private:
  long calls_ = 0, presents_ = 0;
};

// Builds n half-size, rotated sprites from a fixed seed and renders them once, so the benchmarks
// start from a scene that has already been drawn.
struct NullScene {
  explicit NullScene(int n) : engine(std::make_unique<NullRenderer>(), 2048, 1536) {
    std::mt19937 rng(42);
    auto atlas = engine::Texture::fromColor(512, 512, 0x80FFFFFF);
    for (int i = 0; i < n; ++i) {
      auto img = std::make_shared<engine::Image>(
          engine::Texture::fromTexture(atlas, {double(i % 4 * 128), double(i / 4 % 4 * 128), 128, 128}));
      img->setPivotX(64);
      img->setPivotY(64);
      img->setScale(0.5);
      img->setPosition(rng() % 2048, rng() % 1536);
      // The remainder is 0 to 627, giving angles from 0 to 6.27 radians, just short of a full
      // turn.
      img->setRotation((rng() % 628) / 100.0);
      engine.stage()->addChild(img);
      images.push_back(img);
    }
    engine.render();
  }
  engine::Engine engine;
  std::vector<std::shared_ptr<engine::Image>> images;
};

// The flags multiply the sprite count by the iterations, divide by the time and invert the result,
// leaving time per sprite: 1000 sprites in a 500 microsecond frame give 500 nanoseconds. The count
// comes from the benchmark's first argument, so each caller needs an Arg.
void perSprite(benchmark::State& state) {
  state.counters["time/sprite"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// Every sprite walked, transformed and batched: a whole frame.
void BM_DisplayList_WholeFrameNoDrawing(benchmark::State& state) {
  NullScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // The sprites stand still here, so the full redraw has to be requested.
    scene.engine.requestRedraw();
    scene.engine.render();
  }
  perSprite(state);
}
BENCHMARK(BM_DisplayList_WholeFrameNoDrawing)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One sprite of many moves: its areas are found, and only what meets them is batched.
void BM_DisplayList_OneMovesNoDrawing(benchmark::State& state) {
  NullScene scene(static_cast<int>(state.range(0)));
  auto& moving = scene.images.front();
  double x = 0;
  for (auto _ : state) {
    // Steps 5 to the right and returns to 0 after 2005, which keeps the sprite's centre on the
    // 2048-wide stage and makes every frame a real move.
    x = x > 2000 ? 0 : x + 5;
    moving->setX(x);
    scene.engine.render();
  }
  perSprite(state);
}
BENCHMARK(BM_DisplayList_OneMovesNoDrawing)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Every sprite moves a little: each is measured, and the stage is drawn whole.
void BM_DisplayList_AllMoveNoDrawing(benchmark::State& state) {
  NullScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Turning every image leaves none unchanged since the last frame, the opposite case to the
    // single moving sprite above.
    for (auto& img : scene.images) img->setRotation(img->rotation() + 0.01);
    scene.engine.render();
  }
  perSprite(state);
}
BENCHMARK(BM_DisplayList_AllMoveNoDrawing)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
