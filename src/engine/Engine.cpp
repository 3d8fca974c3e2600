#include "engine/Engine.h"

#include <cmath>

#include "engine/SdlRenderer.h"
#include "platform/Log.h"

namespace engine {

namespace {
Engine* currentEngine = nullptr;
}

Engine::Engine(SDL_Renderer* renderer, int stageWidth, int stageHeight)
    : Engine(std::make_unique<SdlRenderer>(renderer), stageWidth, stageHeight) {}

Engine::Engine(std::unique_ptr<Renderer> renderer, int stageWidth, int stageHeight)
    : renderer_(std::move(renderer)),
      support_(*renderer_),
      stage_(std::make_shared<Stage>(stageWidth, stageHeight)),
      touches_(*stage_) {
  currentEngine = this;
}

Engine::~Engine() {
  // Tweens and animations first (they hold display objects), then the display list, then the
  // renderer that holds the textures.
  clock_.clear();
  stage_->removeEventListeners();
  if (currentEngine == this) currentEngine = nullptr;
}

Engine* Engine::current() { return currentEngine; }

void Engine::resize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  stage_->setStageSize(width, height);
}

void Engine::advanceFrame(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  elapsed_ += seconds;
  touches_.advance(elapsed_);
  clock_.advanceTime(seconds);
  broadcastEnterFrame(seconds);
}

void Engine::broadcastEnterFrame(double seconds) {
  std::vector<std::shared_ptr<DisplayObject>> all;
  stage_->collectSubtree(all);
  EnterFrameEvent e(seconds);
  for (auto& o : all) {
    // Objects removed by an earlier handler in this frame are skipped.
    if (o->hasEventListener(EventType::EnterFrame) && o->stage() == stage_.get()) o->dispatchEvent(e);
  }
}

bool Engine::renderIfNeeded() {
  if (!needsRedraw()) return false;
  render();
  return true;
}

void Engine::render() {
  stage_->clearRedraw();
  support_.beginFrame(nullptr, 0xFF000000u | stage_->color());
  support_.renderObject(*stage_);
  support_.endFrame();
  renderer_->present();
  ++framesDrawn_;
}

Bitmap Engine::drawToBitmap() {
  int w = stage_->stageWidth(), h = stage_->stageHeight();
  if (!bitmapTarget_ || !bitmapTarget_->valid() || bitmapTarget_->width() != w || bitmapTarget_->height() != h)
    bitmapTarget_ = renderer_->createRenderTarget(w, h);
  if (!bitmapTarget_) {
    platform::logLine("engine: cannot draw the stage off-screen");
    return {};
  }
  support_.beginFrame(bitmapTarget_.get(), 0xFF000000u | stage_->color());
  support_.renderObject(*stage_);
  support_.endFrame();
  std::vector<std::uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h));
  bool ok = renderer_->readPixels(0, 0, w, h, px.data());
  renderer_->setRenderTarget(nullptr);
  if (!ok) return {};
  return Bitmap(w, h, std::move(px));
}

bool Engine::saveScreenshot(const std::string& path) { return drawToBitmap().savePng(path); }

}  // namespace engine
