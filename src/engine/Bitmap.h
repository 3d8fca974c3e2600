#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture;

// Pixels read back from a drawing (Engine::drawToBitmap), ARGB8888 rows top to bottom.
class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, std::vector<std::uint32_t> argb);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }

  // 0xAARRGGBB; 0 outside the bitmap.
  std::uint32_t pixel(int x, int y) const;
  // 0xRRGGBB (alpha ignored); 0 outside.
  std::uint32_t rgb(int x, int y) const { return pixel(x, y) & 0xFFFFFF; }
  // A copy of a rectangle; the parts outside the bitmap are transparent.
  Bitmap copyRect(int x, int y, int width, int height) const;

  bool savePng(const std::string& path) const;
  std::vector<std::uint8_t> encodePng() const;
  std::shared_ptr<Texture> toTexture() const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace engine
