/*
 * Holds a block of ARGB pixels and turns it into cut-outs, PNG files, PNG bytes or a texture. The
 * constructor makes sure that the size and the pixel count agree, and the other methods index the
 * pixels on that basis. Both PNG paths lend the pixels to SDL through wrap() and free the surface
 * afterwards.
 */
#include "engine/Bitmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/Texture.h"
#include "platform/Log.h"

namespace engine {

Bitmap::Bitmap(int width, int height, std::vector<std::uint32_t> argb)
    : width_(width), height_(height), pixels_(std::move(argb)) {
  // A size that is not positive or does not match the pixel count gives an empty bitmap, not a
  // partly filled one.
  if (width_ <= 0 || height_ <= 0 || pixels_.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_)) {
    width_ = height_ = 0;
    pixels_.clear();
  }
}

std::uint32_t Bitmap::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

// The result has the full requested size even when the rectangle sticks out. With a bitmap 10
// wide, x = -2 and width = 5, source columns 0 to 2 land in columns 2 to 4 and the first two stay
// 0.
Bitmap Bitmap::copyRect(int x, int y, int width, int height) const {
  if (width <= 0 || height <= 0) return {};
  std::vector<std::uint32_t> out(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
  for (int row = 0; row < height; ++row) {
    int sy = y + row;
    if (sy < 0 || sy >= height_) continue;
    int x0 = std::max(0, x), x1 = std::min(width_, x + width);
    if (x0 >= x1) continue;
    std::copy(pixels_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(sy) * static_cast<size_t>(width_) +
                                                            static_cast<size_t>(x0)),
              pixels_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(sy) * static_cast<size_t>(width_) +
                                                            static_cast<size_t>(x1)),
              out.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(row) * static_cast<size_t>(width) +
                                                        static_cast<size_t>(x0 - x)));
  }
  return Bitmap(width, height, std::move(out));
}

namespace {

// The surface borrows the pixels without copying, so the bitmap must outlive it, and freeing the
// surface leaves them alone. The cast is needed because SDL takes a non-const pointer; callers
// only read.
SDL_Surface* wrap(const Bitmap& b) {
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(b.pixels().data()), b.width(), b.height(), 32,
                                            b.width() * 4, SDL_PIXELFORMAT_ARGB8888);
}

}  // namespace

bool Bitmap::savePng(const std::string& path) const {
  if (empty()) {
    platform::logLine("engine: no picture to save to " + path);
    return false;
  }
  SDL_Surface* s = wrap(*this);
  if (!s) return false;
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) platform::logLine("engine: cannot save " + path + ": " + IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

std::vector<std::uint8_t> Bitmap::encodePng() const {
  std::vector<std::uint8_t> out;
  if (empty()) return out;
  SDL_Surface* s = wrap(*this);
  if (!s) return out;
  // PNG of a w x h ARGB picture fits comfortably in this bound.
  size_t cap = pixels_.size() * 4 + static_cast<size_t>(height_) * 64 + 4096;
  std::vector<std::uint8_t> buf(cap);
  SDL_RWops* rw = SDL_RWFromMem(buf.data(), static_cast<int>(buf.size()));
  // The 0 keeps the stream open after saving, so its position can be read as the PNG's length.
  if (rw && IMG_SavePNG_RW(s, rw, 0) == 0) {
    Sint64 n = SDL_RWtell(rw);
    if (n > 0) out.assign(buf.begin(), buf.begin() + n);
  }
  if (rw) SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return out;
}

std::shared_ptr<Texture> Bitmap::toTexture() const {
  if (empty()) return nullptr;
  return Texture::fromPixels(width_, height_, pixels_);
}

}  // namespace engine
