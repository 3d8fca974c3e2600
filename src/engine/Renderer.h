#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

enum class BlendMode : std::uint8_t {
  Auto,    // inherit from the parent; opaque quads on the stage draw without blending
  Normal,  // source over
  Add,     // additive (glows, sparks)
  Multiply,
  None,  // opaque copy
};

// Layout-compatible with SDL_Vertex so the SDL backend can hand batches over as they are.
struct Vertex {
  float x, y;
  std::uint8_t r, g, b, a;
  float u, v;
};

// A texture living in the backend (GPU or SDL). Pixel data is ARGB8888 (0xAARRGGBB per pixel),
// not premultiplied.
class NativeTexture {
 public:
  virtual ~NativeTexture() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // False once the backend that made it is gone; such a texture draws nothing.
  virtual bool valid() const = 0;
};

// The small drawing interface the engine needs; a phone backend implements the same calls.
class Renderer {
 public:
  virtual ~Renderer() = default;

  virtual std::shared_ptr<NativeTexture> createTexture(int width, int height, const std::uint32_t* argb) = 0;
  // Replaces the pixels of a texture made by createTexture (same size).
  virtual bool updateTexture(NativeTexture& texture, const std::uint32_t* argb) = 0;
  // Replaces a rectangle of such a texture; argb holds its rows, pitch values apart. False when
  // the backend cannot, and the caller replaces the whole texture.
  virtual bool updateTextureRect(NativeTexture& /*texture*/, const PixelRect& /*rect*/, const std::uint32_t* /*argb*/,
                                 int /*pitch*/) {
    return false;
  }
  virtual std::shared_ptr<NativeTexture> createRenderTarget(int width, int height) = 0;

  // nullptr selects the screen. Selecting a target drops the clip.
  virtual void setRenderTarget(NativeTexture* target) = 0;
  // Limits drawing and clearing to a rectangle of the current target (nullptr: the whole target).
  virtual void setClip(const PixelRect* rect) = 0;
  // Fills the clip (or the whole target) with a colour, unblended.
  virtual void clear(std::uint32_t argb) = 0;
  // Triangles in the current target's pixel space; texture may be null (vertex colours only).
  virtual void drawTriangles(NativeTexture* texture, BlendMode mode, const Vertex* vertices, int numVertices,
                             const int* indices, int numIndices) = 0;
  // Reads a rectangle of the current target into out (width*height ARGB values).
  virtual bool readPixels(int x, int y, int width, int height, std::uint32_t* out) = 0;
  // Shows a finished frame (a render target the size of the screen) on the screen, unblended.
  virtual void copyToScreen(NativeTexture& frame) = 0;
  virtual void present() = 0;
  // Counts presents since the renderer was made: one per drawn frame.
  virtual long presents() const = 0;

  // True when the screen keeps what was drawn on it from one present to the next (a window's
  // own surface drawn in software): the stage is then drawn straight onto it, and a present
  // need only send the rectangles that changed.
  virtual bool screenKeepsPixels() const { return false; }
  // Presents, sending only these rectangles of the screen where the screen allows it.
  virtual void presentAreas(const std::vector<PixelRect>& areas) {
    (void)areas;
    present();
  }
  // The rectangles the last present sent to the screen (one covering it all when it sent all).
  virtual const std::vector<PixelRect>& pushedAreas() const {
    static const std::vector<PixelRect> none;
    return none;
  }

  // Counts draw calls since the last reset, for tests and benchmarks.
  virtual long drawCalls() const = 0;
  virtual void resetDrawCalls() = 0;
};

}  // namespace engine
