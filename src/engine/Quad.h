#pragma once
#include <cstdint>

#include "engine/DisplayObject.h"

namespace engine {

// A coloured rectangle (0, 0, width, height) in local coordinates, optionally with a colour and
// alpha per corner (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right). Opaque quads draw
// without blending.
class Quad : public DisplayObject {
 public:
  Quad(double width, double height, std::uint32_t color = 0xFFFFFF);

  // Colour of corner 0; setColor paints all four corners (0xRRGGBB).
  std::uint32_t color() const { return colors_[0]; }
  void setColor(std::uint32_t rgb);
  std::uint32_t vertexColor(int corner) const;
  void setVertexColor(int corner, std::uint32_t rgb);
  double vertexAlpha(int corner) const;
  void setVertexAlpha(int corner, double alpha);

  // Changes the local rectangle itself (width() and height() still include the scale).
  void resize(double width, double height);
  double localWidth() const { return w_; }
  double localHeight() const { return h_; }

  void render(RenderSupport& support) override;

 protected:
  Rectangle localBounds() const override { return {0, 0, w_, h_}; }
  bool colorValue(std::uint32_t& rgb) const override {
    rgb = colors_[0];
    return true;
  }
  bool setColorValue(std::uint32_t rgb) override {
    setColor(rgb);
    return true;
  }
  bool opaqueVertices() const;
  // Writes the four corners (positions in target space and colours) for the current state.
  void writeVertices(RenderSupport& support, Vertex* v, const Point local[4]) const;

  double w_, h_;
  std::uint32_t colors_[4];
  float alphas_[4] = {1, 1, 1, 1};
};

}  // namespace engine
