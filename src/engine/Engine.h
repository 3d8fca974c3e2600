#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/AnimationClock.h"
#include "engine/Bitmap.h"
#include "engine/RenderSupport.h"
#include "engine/Renderer.h"
#include "engine/Stage.h"
#include "engine/Touch.h"

struct SDL_Renderer;

namespace engine {

// Ties the stage, the renderer, the shared animation clock and touch input together. One per
// run; the platform's main loop calls advanceFrame and renderIfNeeded once per frame. Everything
// here runs on the main thread.
class Engine {
 public:
  // The SDL_Renderer belongs to the caller and must outlive the engine.
  Engine(SDL_Renderer* renderer, int stageWidth, int stageHeight);
  Engine(std::unique_ptr<Renderer> renderer, int stageWidth, int stageHeight);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine made last and still alive (null when there is none).
  static Engine* current();

  const std::shared_ptr<Stage>& stage() const { return stage_; }
  int stageWidth() const { return stage_->stageWidth(); }
  int stageHeight() const { return stage_->stageHeight(); }
  void resize(int width, int height);
  std::uint32_t backgroundColor() const { return stage_->color(); }
  void setBackgroundColor(std::uint32_t rgb) { stage_->setColor(rgb); }
  AnimationClock& clock() { return clock_; }
  Renderer& renderer() { return *renderer_; }

  // Pointer input in stage coordinates (the mouse is id 0); queued, and turned into touch
  // events in the next advanceFrame.
  void pointerDown(int id, float x, float y) { touches_.pointerDown(id, x, y); }
  void pointerMove(int id, float x, float y) { touches_.pointerMove(id, x, y); }
  void pointerUp(int id, float x, float y) { touches_.pointerUp(id, x, y); }
  void pointerCancel(int id) { touches_.pointerCancel(id); }
  void setMultitouch(bool on) { touches_.setMultitouch(on); }
  bool multitouch() const { return touches_.multitouch(); }

  // One frame of logic: queued touches, then the clock, then "enterFrame" to every object on
  // the stage (parents before children, in display order).
  void advanceFrame(double seconds);
  double elapsedTime() const { return elapsed_; }

  // Something changed since the last frame was drawn to the screen.
  bool needsRedraw() const { return stage_->requiresRedraw(); }
  void requestRedraw() { stage_->forceRedraw(); }
  // Draws (and presents) only when something changed; returns whether it drew.
  bool renderIfNeeded();
  // Draws the stage to the screen and presents it.
  void render();
  long framesDrawn() const { return framesDrawn_; }

  // The whole stage drawn off-screen on the same path as the screen, read back.
  Bitmap drawToBitmap();
  bool saveScreenshot(const std::string& path);

 private:
  void broadcastEnterFrame(double seconds);

  std::unique_ptr<Renderer> renderer_;
  RenderSupport support_;
  std::shared_ptr<Stage> stage_;
  AnimationClock clock_;
  TouchProcessor touches_;
  std::shared_ptr<NativeTexture> bitmapTarget_;
  double elapsed_ = 0;
  long framesDrawn_ = 0;
};

}  // namespace engine
