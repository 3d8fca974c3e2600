#pragma once
#include <SDL.h>

#include <string>

namespace platform {

// The Android back key's code, which the app also reports for Escape.
constexpr int kBackKeyCode = 16777238;

struct AppOptions {
  bool headless = false;  // dummy video and audio drivers, software renderer, no window shown
  int width = 0;          // 0: full screen (headless: 1280x800)
  int height = 0;
  std::string title = "ניצי";
  // How frames reach the screen: gpu (SDL's accelerated renderer), software (SDL's software
  // renderer in the window's own surface, sending only what changed) or auto (software where
  // the accelerated renderer is a software rasteriser, or there is none).
  std::string renderer = "auto";
};

// Whether a GL renderer string names one of Mesa's software rasterisers.
bool isSoftwareRasteriser(const std::string& glRenderer);

// What the window and the operating system report, already translated for the app.
class AppListener {
 public:
  virtual ~AppListener() = default;
  virtual void onPointerDown(int id, float x, float y) = 0;
  virtual void onPointerMove(int id, float x, float y) = 0;
  virtual void onPointerUp(int id, float x, float y) = 0;
  virtual void onKey(int keyCode) = 0;
  virtual void onActivate() = 0;
  virtual void onDeactivate() = 0;
  // The window's pixels were lost (uncovered): the last frame must be shown again.
  virtual void onExpose() {}
  virtual void onResize(int width, int height) = 0;
  virtual void onQuitRequest() = 0;
};

// The window, the renderer and the event pump. The frame loop itself belongs to the caller,
// which steps logic every frame and draws only what it must; presenting belongs to the engine's
// renderer, so a drawn frame is presented exactly once.
class App {
 public:
  explicit App(const AppOptions& options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  const std::string& error() const { return error_; }
  SDL_Renderer* renderer() const { return renderer_; }
  SDL_Window* window() const { return window_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool headless() const { return headless_; }
  // The window whose surface the software renderer draws into; null on the accelerated path.
  SDL_Window* surfaceWindow() const { return onSurface_ ? window_ : nullptr; }

  // Delivers pending window, mouse, finger and key events to the listener. Without a window
  // manager a covered window never gets its focus back by itself, so the window shown again or
  // a press inside it also activates the app.
  void pumpEvents(AppListener& listener);

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool headless_ = false;
  bool onSurface_ = false;
  bool mouseDown_ = false;
  std::string error_;
};

}  // namespace platform
