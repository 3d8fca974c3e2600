#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationClock.h"
#include "engine/Bitmap.h"
#include "engine/RenderSupport.h"
#include "engine/Renderer.h"
#include "engine/Stage.h"
#include "engine/Touch.h"

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

// Ties the stage, the renderer, the shared animation clock and touch input together. One per
// run; the platform's main loop calls advanceFrame and renderIfNeeded once per frame. Everything
// here runs on the main thread.
class Engine {
 public:
  // The SDL_Renderer belongs to the caller and must outlive the engine. With `surfaceWindow`, a
  // software renderer draws the stage straight into that window's surface.
  Engine(SDL_Renderer* renderer, int stageWidth, int stageHeight, SDL_Window* surfaceWindow = nullptr);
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
  bool needsRedraw() const { return stage_->requiresRedraw() || screenBehind_; }
  // The next frame draws the whole stage again.
  void requestRedraw() { stage_->forceRedraw(); }
  // Draws (and presents) only when something changed; returns whether it drew.
  bool renderIfNeeded();
  // Brings the stage's picture up to date, shows it on the screen and presents it, once.
  void render();
  long framesDrawn() const { return framesDrawn_; }

  // The stage is drawn into a picture of its own size that persists between frames (a screen's
  // back buffer does not): each frame redraws only the rectangles where something changed, or
  // the whole stage when most of it did, and the picture is copied to the screen. Off, every
  // frame draws the whole stage (for comparison).
  void setPartialRedraw(bool on) { partial_ = on; }
  // The rectangles the last update of the picture redrew (empty when nothing had changed).
  const std::vector<PixelRect>& redrawnAreas() const { return redrawn_; }

  // The stage's picture brought up to date on the same path as the screen, read back.
  Bitmap drawToBitmap();
  bool saveScreenshot(const std::string& path);

 private:
  void broadcastEnterFrame(double seconds);
  enum class Drawn { Nothing, Picture, Screen };
  // Redraws what changed into the stage's picture (on a screen that keeps its pixels, the screen
  // itself). With `mayDrawScreen`, the second of two
  // frames in a row in which most of the stage changed is drawn straight to the screen instead,
  // saving the copy of a whole stage-sized picture, and the picture is brought up to date later.
  Drawn updatePicture(bool mayDrawScreen);
  void drawStageToScreen();

  std::unique_ptr<Renderer> renderer_;
  RenderSupport support_;
  std::shared_ptr<Stage> stage_;
  AnimationClock clock_;
  TouchProcessor touches_;
  std::shared_ptr<NativeTexture> picture_;
  std::vector<std::shared_ptr<DisplayObject>> changed_;
  std::vector<PixelRect> redrawn_;
  std::vector<PixelRect> unshown_;  // drawn on a screen that keeps its pixels, not yet sent
  std::vector<std::uint32_t> before_, after_;
  std::uint64_t fontVersion_ = 0;
  bool partial_ = true;
  bool screenBehind_ = false;  // the picture holds changes the screen has not shown
  bool pictureStale_ = false;  // the screen was drawn straight, past the picture
  bool lastWasWhole_ = false;
  double elapsed_ = 0;
  long framesDrawn_ = 0;
};

}  // namespace engine
