#pragma once
#include <memory>
#include <vector>

#include "engine/Renderer.h"

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

// The SDL backend: textures are SDL_Textures, batches go to SDL_RenderGeometry. The
// SDL_Renderer belongs to the caller and must outlive this object. Given `surfaceWindow`, the
// renderer is SDL's software one drawing into that window's surface, which keeps its pixels:
// presents then send only the rectangles asked for.
class SdlRenderer final : public Renderer {
 public:
  explicit SdlRenderer(SDL_Renderer* renderer, SDL_Window* surfaceWindow = nullptr);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  std::shared_ptr<NativeTexture> createTexture(int width, int height, const std::uint32_t* argb) override;
  bool updateTexture(NativeTexture& texture, const std::uint32_t* argb) override;
  bool updateTextureRect(NativeTexture& texture, const PixelRect& rect, const std::uint32_t* argb, int pitch) override;
  std::shared_ptr<NativeTexture> createRenderTarget(int width, int height) override;
  void setRenderTarget(NativeTexture* target) override;
  void setClip(const PixelRect* rect) override;
  void clear(std::uint32_t argb) override;
  void drawTriangles(NativeTexture* texture, BlendMode mode, const Vertex* vertices, int numVertices,
                     const int* indices, int numIndices) override;
  bool readPixels(int x, int y, int width, int height, std::uint32_t* out) override;
  void copyToScreen(NativeTexture& frame) override;
  void present() override;
  long presents() const override { return presents_; }
  bool screenKeepsPixels() const override { return window_ != nullptr; }
  void presentAreas(const std::vector<PixelRect>& areas) override;
  const std::vector<PixelRect>& pushedAreas() const override { return pushed_; }
  long drawCalls() const override { return drawCalls_; }
  void resetDrawCalls() override { drawCalls_ = 0; }

  SDL_Renderer* sdl() const { return renderer_; }
  // Textures of this renderer still alive.
  std::size_t liveTextures() const;

  struct Registry;

 private:
  std::shared_ptr<NativeTexture> makeTexture(int width, int height, int access, bool opaque = false);
  // Splits a textured triangle until no edge spans more than a tile on screen or in texels.
  void subdivide(const Vertex& a, const Vertex& b, const Vertex& c, double texW, double texH, int depth);
  SDL_Renderer* renderer_;
  SDL_Window* window_ = nullptr;
  std::vector<PixelRect> pushed_;
  // SDL's software renderer mis-draws (and can crash on) large textured triangles, so batches
  // for it are cut into small triangles first.
  bool software_ = false;
  std::vector<Vertex> tiledVertices_;
  std::vector<int> tiledIndices_;
  std::shared_ptr<Registry> registry_;
  long drawCalls_ = 0;
  long presents_ = 0;
  bool clipped_ = false;
  PixelRect clip_;
};

}  // namespace engine
