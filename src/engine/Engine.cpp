#include "engine/Engine.h"

#include <cmath>

#include "engine/BitmapFont.h"
#include "engine/SdlRenderer.h"
#include "platform/Log.h"

namespace engine {

namespace {
Engine* currentEngine = nullptr;
}

Engine::Engine(SDL_Renderer* renderer, int stageWidth, int stageHeight, SDL_Window* surfaceWindow)
    : Engine(std::make_unique<SdlRenderer>(renderer, surfaceWindow), stageWidth, stageHeight) {}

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
  // A newer engine may have taken over as the current one, and its pointer must survive this
  // destructor.
  if (currentEngine == this) currentEngine = nullptr;
}

Engine* Engine::current() { return currentEngine; }

void Engine::resize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  stage_->setStageSize(width, height);
  // A window's surface is made anew at its new size, empty.
  if (renderer_->screenKeepsPixels()) stage_->forceRedraw();
}

void Engine::advanceFrame(double seconds) {
  // A NaN added to elapsed_ would stay there for good, so a bad step counts as zero time.
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  elapsed_ += seconds;
  touches_.advance(elapsed_);
  clock_.advanceTime(seconds);
  broadcastEnterFrame(seconds);
}

void Engine::broadcastEnterFrame(double seconds) {
  // The handlers may change the display list, so the loop runs over a snapshot that also keeps its
  // objects alive. Objects added meanwhile wait for the next frame.
  std::vector<std::shared_ptr<DisplayObject>> all;
  stage_->collectSubtree(all);
  EnterFrameEvent e(seconds);
  for (auto& o : all) {
    // Objects removed by an earlier handler in this frame are skipped.
    if (o->hasEventListener(EventType::EnterFrame) && o->stage() == stage_.get()) o->dispatchEvent(e);
  }
}

namespace {

// Folds overlapping or nearly adjoining rectangles together (each costs a pass over the display
// list) and clips them to the stage; false when together they cover most of it.
bool mergeAreas(std::vector<PixelRect>& areas, const PixelRect& stage) {
  std::vector<PixelRect> out;
  for (const PixelRect& a : areas) {
    PixelRect c = a.intersected(stage);
    if (!c.isEmpty()) out.push_back(c);
  }
  // A grown rectangle may now touch one already passed over, so the search restarts after each
  // merge. It ends because each merge shortens the list by one.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < out.size() && !merged; ++i)
      for (std::size_t j = i + 1; j < out.size(); ++j) {
        const PixelRect u = out[i].united(out[j]);
        // Two 10x10 squares 5 pixels apart have a union of 250 against a sum of 200: 1000 <= 1000,
        // so they merge. With a gap of 6 it is 1040 against 1000 and they stay apart.
        if (u.area() * 4 <= (out[i].area() + out[j].area()) * 5 || out[i].intersects(out[j])) {
          out[i] = u;
          out.erase(out.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
          break;
        }
      }
  }
  constexpr std::size_t kMaxAreas = 8;
  if (out.size() > kMaxAreas) {
    PixelRect all;
    for (const PixelRect& a : out) all = all.united(a);
    out = {all};
  }
  // No two rectangles left here overlap, so the sum counts no pixel twice.
  long long sum = 0;
  for (const PixelRect& a : out) sum += a.area();
  areas = std::move(out);
  return sum * 2 <= stage.area();
}

}  // namespace

Engine::Drawn Engine::updatePicture(bool mayDrawScreen) {
  const int w = stage_->stageWidth(), h = stage_->stageHeight();
  bool whole = !partial_;
  // A screen that keeps its pixels is the stage's picture itself.
  const bool onScreen = renderer_->screenKeepsPixels();
  if (onScreen) {
    picture_.reset();
    mayDrawScreen = false;
  } else if (!picture_ || !picture_->valid() || picture_->width() != w || picture_->height() != h) {
    picture_.reset();
    picture_ = renderer_->createRenderTarget(w, h);
    whole = true;
  }
  // Text laid out before its font arrived shows it only now.
  if (BitmapFont::registryVersion() != fontVersion_) {
    fontVersion_ = BitmapFont::registryVersion();
    whole = true;
  }
  std::vector<PixelRect> areas;
  changed_.clear();
  if (stage_->takeChanges(changed_, areas)) whole = true;
  stage_->clearRedraw();
  const PixelRect all{0, 0, w, h};
  if (!whole) {
    for (auto& o : changed_) support_.measure(*o, areas);
    whole = !mergeAreas(areas, all);
  }
  changed_.clear();
  if (!picture_ && !onScreen) {
    platform::logLine("engine: cannot make the stage's picture; drawing straight to the screen");
    redrawn_ = {all};
    drawStageToScreen();
    return Drawn::Screen;
  }
  if (whole) areas = {all};
  const bool mostChanged = whole;
  if (areas.empty() && !(pictureStale_ && !mayDrawScreen)) {
    redrawn_.clear();
    return Drawn::Nothing;
  }
  if (pictureStale_) {
    whole = true;
    areas = {all};
  }
  redrawn_ = areas;
  if (mayDrawScreen && mostChanged && lastWasWhole_) {
    drawStageToScreen();
    pictureStale_ = true;
    return Drawn::Screen;
  }
  lastWasWhole_ = mostChanged;
  pictureStale_ = false;
  const std::uint32_t background = 0xFF000000u | stage_->color();
  for (const PixelRect& a : areas) {
    // A change can leave every pixel as it was (undone before the frame, a step too small to
    // show, a place off the stage): on a screen that keeps its pixels such an area is not sent.
    // Reading back a small area of a surface in memory is cheap; a GPU's is not.
    const bool check = onScreen && !whole;
    if (check) {
      renderer_->setRenderTarget(nullptr);
      before_.resize(static_cast<std::size_t>(a.area()));
      if (!renderer_->readPixels(a.x0, a.y0, a.width(), a.height(), before_.data())) before_.clear();
    }
    support_.beginArea(picture_.get(), whole ? nullptr : &a, background);
    support_.renderObject(*stage_);
    support_.endFrame();
    if (onScreen) {
      if (check && !before_.empty()) {
        renderer_->setRenderTarget(nullptr);
        after_.resize(before_.size());
        if (renderer_->readPixels(a.x0, a.y0, a.width(), a.height(), after_.data()) && after_ == before_) continue;
      }
      unshown_.push_back(a);
    }
  }
  renderer_->setRenderTarget(nullptr);
  if (onScreen && unshown_.empty() && !screenBehind_) return Drawn::Nothing;
  return Drawn::Picture;
}

void Engine::drawStageToScreen() {
  support_.beginFrame(nullptr, 0xFF000000u | stage_->color());
  support_.renderObject(*stage_);
  support_.endFrame();
}

bool Engine::renderIfNeeded() {
  if (!needsRedraw()) return false;
  const Drawn drawn = updatePicture(true);
  if (drawn == Drawn::Nothing && !screenBehind_) return false;
  if (renderer_->screenKeepsPixels()) {
    renderer_->presentAreas(unshown_);
    unshown_.clear();
  } else {
    if (drawn != Drawn::Screen && picture_) renderer_->copyToScreen(*picture_);
    renderer_->present();
  }
  screenBehind_ = false;
  ++framesDrawn_;
  return true;
}

void Engine::render() {
  const Drawn drawn = updatePicture(true);
  if (renderer_->screenKeepsPixels()) {
    // Shown whole: the window may have lost what it showed.
    renderer_->presentAreas({PixelRect{0, 0, stage_->stageWidth(), stage_->stageHeight()}});
    unshown_.clear();
    screenBehind_ = false;
    ++framesDrawn_;
    return;
  }
  // A screen drawn straight is not kept after a present: nothing changed, so draw it again.
  if (drawn == Drawn::Nothing && pictureStale_) drawStageToScreen();
  else if (drawn != Drawn::Screen && picture_) renderer_->copyToScreen(*picture_);
  renderer_->present();
  screenBehind_ = false;
  ++framesDrawn_;
}

Bitmap Engine::drawToBitmap() {
  if (updatePicture(false) != Drawn::Nothing) screenBehind_ = true;
  const bool onScreen = renderer_->screenKeepsPixels();
  if (!picture_ && !onScreen) return {};
  const int w = onScreen ? stage_->stageWidth() : picture_->width();
  const int h = onScreen ? stage_->stageHeight() : picture_->height();
  renderer_->setRenderTarget(picture_.get());
  std::vector<std::uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h));
  bool ok = renderer_->readPixels(0, 0, w, h, px.data());
  renderer_->setRenderTarget(nullptr);
  if (!ok) return {};
  return Bitmap(w, h, std::move(px));
}

bool Engine::saveScreenshot(const std::string& path) { return drawToBitmap().savePng(path); }

}  // namespace engine
