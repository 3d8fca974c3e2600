#pragma once
#include <cstdint>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Renderer.h"

namespace engine {

class DisplayObject;
class Texture;

// Walks the display list for one frame: keeps the current transform, alpha and blend mode, and
// collects triangles into batches (one draw call per run of the same texture and blend mode).
class RenderSupport {
 public:
  explicit RenderSupport(Renderer& renderer);
  RenderSupport(const RenderSupport&) = delete;
  RenderSupport& operator=(const RenderSupport&) = delete;

  Renderer& renderer() { return renderer_; }
  // Local space of the object being drawn -> current target's pixels.
  const Matrix& matrix() const { return state_.matrix; }
  // Alpha inherited down to the object being drawn (its own included).
  float alpha() const { return state_.alpha; }
  // The inherited blend mode (Auto unless an ancestor or the object set one).
  BlendMode blendMode() const { return state_.blend; }
  // The mode a leaf draws with: its inherited mode, or for Auto Normal (None when opaque).
  BlendMode effectiveBlend(bool opaque) const;

  // Draws obj with its own transform, alpha, blend mode and filter under the current state.
  // Invisible or fully transparent objects are skipped.
  void renderObject(DisplayObject& obj);

  // A quad in the local space of the object being drawn. Corners: 0 top-left, 1 top-right,
  // 2 bottom-left, 3 bottom-right. uv are within the texture's content (0..1); without uv the
  // texture fills the quad (a trimmed texture's frame fills the quad). rgb tints (0xRRGGBB),
  // alpha multiplies the inherited alpha. texture may be null for a plain colour.
  void addQuad(const Texture* texture, const Point corners[4], std::uint32_t rgb, float alpha,
               BlendMode mode = BlendMode::Auto);
  void addQuad(const Texture* texture, const Point corners[4], const Point uv[4], std::uint32_t rgb, float alpha,
               BlendMode mode = BlendMode::Auto);

  // Appends count quads to the batch of (texture, mode) and returns their 4*count vertices to be
  // filled in target space (indices are added). Valid until the next call on this object.
  Vertex* appendQuads(NativeTexture* texture, BlendMode mode, int count);
  // Appends triangles already in target space; indices refer to the given vertices.
  void addTriangles(NativeTexture* texture, BlendMode mode, const Vertex* vertices, int numVertices, const int* indices,
                    int numIndices);
  // Sends the pending batch to the renderer.
  void flush();

  // Frame control (Engine). target null = screen.
  void beginFrame(NativeTexture* target, std::uint32_t clearArgb);
  void endFrame();
  // Redraws one rectangle of the stage's target: clears it, then draws (clipped to it) every
  // object whose last drawn area meets it, and records what each drawn object covers.
  // Without a rectangle the whole target is cleared and everything is drawn.
  void beginArea(NativeTexture* target, const PixelRect* area, std::uint32_t clearArgb);
  // Works out where obj (and each of its children) would be drawn now, drawing nothing, and adds
  // to areas the stage pixels it covered when last drawn and those it covers now.
  void measure(DisplayObject& obj, std::vector<PixelRect>& areas);
  // Draws obj's content (without its own alpha or filter) with the given transform into target,
  // cleared to transparent; optionally reads the target back (width*height ARGB), then returns
  // to the previous target. With an area only that rectangle is cleared, drawn and read back.
  void renderToTarget(DisplayObject& obj, const Matrix& matrix, NativeTexture* target,
                      std::vector<std::uint32_t>* readBack = nullptr, const PixelRect* area = nullptr);
  // The pixels obj (with its own transform and its children) would cover drawn under matrix into
  // an off-screen target; draws nothing and leaves what the stage recorded alone.
  PixelRect coverage(DisplayObject& obj, const Matrix& matrix);
  NativeTexture* currentTarget() const { return target_; }

  // Statistics of the current frame.
  long batches() const { return batches_; }

 private:
  struct State {
    Matrix matrix;
    float alpha = 1;
    BlendMode blend = BlendMode::Auto;
  };
  // Folds the vertices written since the last call into the current object's area.
  void settle();

  Renderer& renderer_;
  State state_;
  NativeTexture* target_ = nullptr;
  NativeTexture* batchTexture_ = nullptr;
  BlendMode batchBlend_ = BlendMode::Normal;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  long batches_ = 0;
  // Recording: every object drawn or measured notes the stage pixels it covers.
  bool recording_ = false;
  bool measuring_ = false;  // vertices are only measured, never drawn
  bool probing_ = false;    // measured off the stage: drawn areas are not noted
  bool culling_ = false;    // objects outside area_ are skipped
  bool clipped_ = false;
  PixelRect area_;
  PixelRect covered_;  // of the object being drawn, so far
  std::size_t settled_ = 0;
};

// Packs a colour and alpha into a vertex.
inline void setVertexColor(Vertex& v, std::uint32_t rgb, float alpha) {
  v.r = static_cast<std::uint8_t>((rgb >> 16) & 0xFF);
  v.g = static_cast<std::uint8_t>((rgb >> 8) & 0xFF);
  v.b = static_cast<std::uint8_t>(rgb & 0xFF);
  float a = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha);
  v.a = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
}

}  // namespace engine
