/*
 * Opens one SDL window with one renderer, then turns SDL's event queue into listener calls. The
 * constructor tries the accelerated renderer first where the mode allows it, and falls through to
 * the software renderer when that gives none or, in auto mode, when GL itself draws in software.
 * The cached output size links the two halves: it is read at construction, refreshed on a size
 * change and used to scale finger positions. Callers check ok() before pumping events, since a
 * failed start leaves no renderer.
 */
#include "platform/App.h"

#include <algorithm>
#include <cctype>

#include "platform/Log.h"

namespace platform {

// Looks for a known name anywhere in the lowercased string, so "Mesa LLVMpipe" matches and an
// empty string, as given for a renderer that is not GL, does not.
bool isSoftwareRasteriser(const std::string& glRenderer) {
  std::string name = glRenderer;
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* soft : {"llvmpipe", "softpipe", "swrast"})
    if (name.find(soft) != std::string::npos) return true;
  return false;
}

namespace {
// The GL renderer string of an accelerated SDL renderer (its context is current once it is
// made); empty for a renderer that is not GL.
std::string glRendererOf(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  // A prefix test, so "opengles2" counts as GL as well as "opengl".
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0) return {};
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}
}  // namespace

// Never reports failure by throwing: each failed step stores and logs its error and returns with
// renderer_ null, which makes ok() false.
App::App(const AppOptions& options) : headless_(options.headless) {
  if (headless_) {
    // Must be set before SDL_Init, which picks the video driver. Video is forced to dummy, while
    // an audio driver already named in the environment is kept (overwrite 0).
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  // A child's tap arrives as a touch; the mouse stands in on the desktop, never both.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Makes Android's back button arrive as an SDLK_AC_BACK key event, which pumpEvents reports as
  // kBackKeyCode.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    error_ = std::string("SDL_Init failed: ") + SDL_GetError();
    logLine(error_);
    return;
  }
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  int w = options.width, h = options.height;
  if (headless_) {
    // One missing side replaces both: 640x0 becomes 1280x800.
    if (w <= 0 || h <= 0) w = 1280, h = 800;
    flags |= SDL_WINDOW_HIDDEN;
  } else if (w <= 0 || h <= 0) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) w = mode.w, h = mode.h;
    else w = 1280, h = 800;
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  } else {
    flags |= SDL_WINDOW_RESIZABLE;
  }
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window_) {
    error_ = std::string("SDL_CreateWindow failed: ") + SDL_GetError();
    logLine(error_);
    return;
  }
  std::string mode = options.renderer;
  if (mode != "auto" && mode != "gpu" && mode != "software") {
    logLine("setting renderer is not auto, gpu or software: '" + mode + "'; using auto");
    mode = "auto";
  }
  if (!headless_ && mode != "software") {
    renderer_ = SDL_CreateRenderer(window_, -1,
                                   SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    const std::string gl = renderer_ ? glRendererOf(renderer_) : "";
    if (mode == "auto" && isSoftwareRasteriser(gl)) {
      // Copying a whole frame through a software GL costs most of a core at 60 a second,
      // however little changed.
      logLine("video: GL renders in software (" + gl + "); drawing into the window's surface");
      // SDL allows one renderer per window, so this one must go before the software one is made;
      // the null pointer then leads into the branch below.
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
    }
  }
  if (!renderer_) {
    // The window's surface as X's own image: SDL would otherwise put it behind a GL texture and
    // send it whole at every update.
    if (mode != "gpu") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Also reached in gpu mode when no accelerated renderer could be made; onSurface_ then stays
    // false, so surfaceWindow() returns null.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    onSurface_ = renderer_ && mode != "gpu";
  }
  if (!renderer_) {
    error_ = std::string("SDL_CreateRenderer failed: ") + SDL_GetError();
    logLine(error_);
    return;
  }
  // With high DPI allowed, the output in pixels can be larger than the window size asked for.
  SDL_GetRendererOutputSize(renderer_, &width_, &height_);
}

// Also runs after a failed start, hence the null checks. The renderer goes before the window it
// draws into.
App::~App() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

// Drains the queue completely, calling the listener synchronously in the order the events came.
void App::pumpEvents(AppListener& listener) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        listener.onQuitRequest();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            listener.onActivate();
            break;
          case SDL_WINDOWEVENT_EXPOSED:
            listener.onExpose();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
            listener.onDeactivate();
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Refreshed before the listener hears of it, so later finger events scale to the new
            // size.
            SDL_GetRendererOutputSize(renderer_, &width_, &height_);
            listener.onResize(width_, height_);
            break;
          default:
            break;
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        listener.onDeactivate();
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        listener.onActivate();
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          listener.onActivate();
          mouseDown_ = true;
          listener.onPointerDown(0, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        }
        break;
      case SDL_MOUSEMOTION:
        // Motion counts only while the left button is held, so hovering produces no pointer moves.
        if (mouseDown_) listener.onPointerMove(0, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
          mouseDown_ = false;
          listener.onPointerUp(0, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Finger ids are large; keep them apart from the mouse's id 0.
        int id = 1 + static_cast<int>(e.tfinger.fingerId & 0x3fffffff);
        // SDL gives finger positions as fractions of the window: x 0.5 at an output width of 1280
        // becomes 640.
        float x = e.tfinger.x * static_cast<float>(width_), y = e.tfinger.y * static_cast<float>(height_);
        if (e.type == SDL_FINGERDOWN) {
          listener.onActivate();
          listener.onPointerDown(id, x, y);
        } else if (e.type == SDL_FINGERMOTION) {
          listener.onPointerMove(id, x, y);
        } else {
          listener.onPointerUp(id, x, y);
        }
        break;
      }
      case SDL_KEYDOWN:
        // Auto-repeat is dropped, so a held key reaches the listener once.
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) listener.onKey(kBackKeyCode);
        else listener.onKey(static_cast<int>(e.key.keysym.sym));
        break;
      default:
        break;
    }
  }
}

}  // namespace platform
