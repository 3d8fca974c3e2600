/*
 * Keeps a rectangle's size, corner colours and corner alphas, and writes them as four vertices
 * into the current batch. Setters request a redraw only when a stored value changes. Rendering
 * first reserves the vertices, then fills in positions and colours through writeVertices, and last
 * the texture coordinates.
 */
#include "engine/Quad.h"

#include <algorithm>

#include "engine/RenderSupport.h"

namespace engine {

Quad::Quad(double width, double height, std::uint32_t color)
    : w_(width), h_(height), colors_{color & 0xFFFFFF, color & 0xFFFFFF, color & 0xFFFFFF, color & 0xFFFFFF} {}

void Quad::setColor(std::uint32_t rgb) {
  rgb &= 0xFFFFFF;
  // Each corner is compared before it is overwritten, so repainting with the same colour requests
  // no redraw.
  bool same = true;
  for (auto& c : colors_) {
    same = same && c == rgb;
    c = rgb;
  }
  if (!same) setRequiresRedraw();
}

std::uint32_t Quad::vertexColor(int corner) const { return colors_[std::clamp(corner, 0, 3)]; }

void Quad::setVertexColor(int corner, std::uint32_t rgb) {
  if (corner < 0 || corner > 3) return;
  rgb &= 0xFFFFFF;
  if (colors_[corner] == rgb) return;
  colors_[corner] = rgb;
  setRequiresRedraw();
}

double Quad::vertexAlpha(int corner) const { return alphas_[std::clamp(corner, 0, 3)]; }

void Quad::setVertexAlpha(int corner, double alpha) {
  if (corner < 0 || corner > 3) return;
  // Narrowed before the comparison: a double such as 0.1 does not equal its stored float, so
  // repeated calls would keep requesting redraws.
  float a = static_cast<float>(std::clamp(alpha, 0.0, 1.0));
  if (alphas_[corner] == a) return;
  alphas_[corner] = a;
  setRequiresRedraw();
}

void Quad::resize(double width, double height) {
  if (width == w_ && height == h_) return;
  w_ = width;
  h_ = height;
  setRequiresRedraw();
}

bool Quad::opaqueVertices() const { return alphas_[0] >= 1 && alphas_[1] >= 1 && alphas_[2] >= 1 && alphas_[3] >= 1; }

void Quad::writeVertices(RenderSupport& support, Vertex* v, const Point local[4]) const {
  const Matrix& m = support.matrix();
  float a = support.alpha();
  for (int i = 0; i < 4; ++i) {
    Point p = m.transform(local[i]);
    v[i].x = static_cast<float>(p.x);
    v[i].y = static_cast<float>(p.y);
    // Qualified, because the member function of the same name hides the free one.
    engine::setVertexColor(v[i], colors_[i], a * alphas_[i]);
  }
}

void Quad::render(RenderSupport& support) {
  Vertex* v = support.appendQuads(nullptr, support.effectiveBlend(opaqueVertices()), 1);
  const Point local[4] = {{0, 0}, {w_, 0}, {0, h_}, {w_, h_}};
  writeVertices(support, v, local);
  for (int i = 0; i < 4; ++i) v[i].u = v[i].v = 0;
}

}  // namespace engine
