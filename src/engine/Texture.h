#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Geometry.h"

struct SDL_Surface;

namespace engine {

class NativeTexture;
class Renderer;

// Pixels decoded from a PNG or JPEG, ARGB8888 (0xAARRGGBB), not premultiplied.
struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// A picture, or a region of another picture (atlas entries, font glyphs). Held by shared_ptr;
// the pixels are released when the last texture that shows them lets go. There are no mipmaps.
// The pixels go to the renderer on the first draw, so a texture can be made before the engine
// exists; after the upload the CPU copy is dropped.
class Texture {
 public:
  struct Data;  // the root pixels shared by a picture and all its regions

  // No picture wider or taller than this is decoded, whatever the renderer could hold: the
  // decoder allocates what the header declares, and a small file can declare gigabytes.
  static constexpr int kLargestSide = 8192;
  // The renderer's own largest texture side (0: no limit of its own); pictures over it are
  // refused as well, since they could never be drawn.
  static void setRendererLargestSide(int side);
  static int largestSide();

  // Safe on a worker thread: no renderer, no display objects. A PNG or JPEG whose header
  // declares more than largestSide() either way is refused before decoding.
  static std::optional<DecodedImage> decode(const std::uint8_t* bytes, std::size_t size, std::string* error = nullptr);
  static std::optional<DecodedImage> decode(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr) {
    return decode(bytes.data(), bytes.size(), error);
  }

  // Main thread.
  static std::shared_ptr<Texture> fromDecoded(DecodedImage image);
  // decode + fromDecoded; null (and *error) for bytes that are not a picture.
  static std::shared_ptr<Texture> fromBytes(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);
  static std::shared_ptr<Texture> fromSurface(SDL_Surface* surface);  // copies; the caller keeps the surface
  static std::shared_ptr<Texture> fromPixels(int width, int height, std::vector<std::uint32_t> argb);
  static std::shared_ptr<Texture> fromColor(int width, int height, std::uint32_t argb);
  // Transparent placeholder.
  static std::shared_ptr<Texture> empty(int width, int height);
  // region is in the parent's coordinates, as stored (for a rotated entry its width and height
  // are those of the rotated pixels); frame places the trimmed region in its original size
  // (x and y usually zero or negative).
  static std::shared_ptr<Texture> fromTexture(std::shared_ptr<Texture> parent, Rectangle region,
                                              std::optional<Rectangle> frame = std::nullopt, bool rotated = false);

  // Size as shown: the frame's size when there is one.
  double width() const { return frame_ ? frame_->width : contentWidth(); }
  double height() const { return frame_ ? frame_->height : contentHeight(); }
  // Size of the region's pixels in display orientation.
  double contentWidth() const { return rotated_ ? region_.height : region_.width; }
  double contentHeight() const { return rotated_ ? region_.width : region_.height; }

  const Rectangle& region() const { return region_; }
  const std::optional<Rectangle>& frame() const { return frame_; }
  bool rotated() const { return rotated_; }
  const std::shared_ptr<Texture>& parent() const { return parent_; }
  int rootWidth() const;
  int rootHeight() const;
  // Every pixel of the root picture is opaque (lets opaque images draw without blending).
  bool isOpaque() const;

  // Maps (u, v) in 0..1 of the content to the root picture's 0..1 coordinates.
  Point rootUV(double u, double v) const { return uvMatrix_.transform(u, v); }
  // Where the content lies inside the frame, as fractions (0..1) of the frame.
  Rectangle contentInFrame() const;

  // The backend texture for drawing (uploads on first use); null if nothing can be drawn.
  NativeTexture* native(Renderer& renderer) const;
  const Data* data() const { return data_.get(); }
  // Pictures alive (each root's pixels, on the CPU or in a renderer), for memory checks.
  static long livePictures();
  // Bytes of decoded pixels held on the CPU side, not yet handed to a renderer.
  static std::size_t cpuPixelBytes();

  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  ~Texture();

 private:
  Texture() = default;
  std::shared_ptr<Data> data_;
  std::shared_ptr<Texture> parent_;
  Rectangle region_;
  std::optional<Rectangle> frame_;
  bool rotated_ = false;
  Matrix uvMatrix_;
};

}  // namespace engine
