/*
 * Turns encoded pictures, SDL surfaces or plain ARGB pixels into textures and uploads them when a
 * renderer first asks. Every source ends in fromDecoded, which puts the pixels in a Data block
 * that textures cut from the picture share. Such a cut adds only a region, an optional frame and a
 * matrix leading back to the root picture. After the upload attempt the CPU copy is freed, so the
 * pixels cannot be sent to a second renderer.
 */
#include "engine/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include "engine/Renderer.h"
#include "platform/Log.h"

namespace engine {

namespace {
// Totals over all Data blocks, atomic so that pictures made or destroyed on different threads do
// not lose counts.
std::atomic<long> pictures{0};
std::atomic<std::size_t> cpuBytes{0};
std::atomic<int> rendererSide{0};
}  // namespace

// One picture, shared by its root texture and all cuts of it. Copying is disabled so each picture
// is counted once. Pixels must be set and released through setPixels and dropPixels, or cpuBytes
// drifts from what is really held.
struct Texture::Data {
  Data() { ++pictures; }
  ~Data() {
    --pictures;
    dropPixels();
  }
  Data(const Data&) = delete;
  Data& operator=(const Data&) = delete;
  void setPixels(std::vector<std::uint32_t> px) {
    dropPixels();
    pixels = std::move(px);
    cpuBytes += pixels.size() * sizeof(std::uint32_t);
  }
  void dropPixels() {
    cpuBytes -= pixels.size() * sizeof(std::uint32_t);
    // Swapping with an empty vector gives the memory back, which clear() need not do. The bytes
    // are subtracted first, while the size is still known; a second call subtracts zero.
    std::vector<std::uint32_t>().swap(pixels);
  }
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // until the first upload
  bool opaque = false;
  std::shared_ptr<NativeTexture> native;
  // Only compared with the renderer that asks, never dereferenced, so it may outlive the renderer
  // it points to.
  const Renderer* owner = nullptr;
  // Keeps native from logging the same failure on every draw.
  bool reported = false;
};

namespace {

void initImageOnce() {
  static std::once_flag once;
  std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

enum class PictureKind { Png, Jpeg };

struct PictureHead {
  PictureKind kind;
  std::uint32_t width, height;
};

// Reads at most four bytes, highest first: 0x01 0x2C gives 300.
std::uint32_t bigEndian(const std::uint8_t* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  return v;
}

// The size a PNG or JPEG declares, read from its header without decoding anything. The size
// decides how much the decoder allocates, so it is known before the decoder is asked.
std::optional<PictureHead> readHead(const std::uint8_t* b, std::size_t n, std::string& why) {
  static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The 24 bytes needed are 8 of signature, 4 of length, 4 of type and 4 each for width and
  // height, which puts the sizes at offsets 16 and 20.
  if (n >= 8 && std::memcmp(b, kPng, 8) == 0) {
    // The first chunk is always IHDR: length, type, width, height.
    if (n < 24 || std::memcmp(b + 12, "IHDR", 4) != 0) {
      why = "PNG without a header";
      return std::nullopt;
    }
    return PictureHead{PictureKind::Png, bigEndian(b + 16, 4), bigEndian(b + 20, 4)};
  }
  if (n >= 3 && b[0] == 0xFF && b[1] == 0xD8) {
    // Segments up to the first frame header (SOF0..SOF15 but for DHT, JPG and DAC).
    std::size_t i = 2;
    while (i + 1 < n) {
      if (b[i] != 0xFF) break;
      const std::uint8_t marker = b[i + 1];
      if (marker == 0xFF) {  // fill byte
        ++i;
        continue;
      }
      // From here i points at the segment's length field, or at the next marker when this one has
      // no length.
      i += 2;
      if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
      if (marker == 0xD9 || marker == 0xDA || i + 2 > n) break;            // end, or scan data before any frame
      // The length includes its own two bytes, so less than 2 is malformed, and adding it to i
      // lands on the next marker. A jump past the end simply ends the loop.
      const std::size_t length = bigEndian(b + i, 2);
      if (length < 2) break;
      if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
        // After the length come one precision byte, the height and then the width. The bytes 00 11
        // 08 01 E0 02 80 therefore give 640 wide by 480 high.
        if (length < 7 || i + 7 > n) break;
        return PictureHead{PictureKind::Jpeg, bigEndian(b + i + 5, 2), bigEndian(b + i + 3, 2)};
      }
      i += length;
    }
    why = "JPEG without a frame header";
    return std::nullopt;
  }
  why = "not a PNG or JPEG picture";
  return std::nullopt;
}

bool allOpaque(const std::vector<std::uint32_t>& px) {
  for (std::uint32_t p : px)
    if ((p >> 24) != 0xFF) return false;
  return true;
}

std::optional<DecodedImage> copySurface(SDL_Surface* surface, std::string* error) {
  DecodedImage out;
  out.width = surface->w;
  out.height = surface->h;
  out.pixels.resize(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h));
  // Straight into the picture's own pixels when SDL can (no second full-size copy); pictures
  // with a palette or a colour key go through a converted surface.
  SDL_LockSurface(surface);
  // SDL_ConvertPixels is given only a format number, so a palette or colour key would be lost on
  // this path. The target rows are packed, hence a pitch of four bytes per pixel.
  bool ok = !surface->format->palette && !SDL_HasColorKey(surface) &&
            SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                              SDL_PIXELFORMAT_ARGB8888, out.pixels.data(), surface->w * 4) == 0;
  SDL_UnlockSurface(surface);
  if (ok) return out;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) {
    if (error) *error = std::string("cannot convert picture: ") + SDL_GetError();
    return std::nullopt;
  }
  SDL_LockSurface(argb);
  // Copied row by row because a surface's pitch can be larger than its visible row.
  for (int y = 0; y < argb->h; ++y)
    std::memcpy(
        out.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(argb->w),
        static_cast<const std::uint8_t*>(argb->pixels) + static_cast<size_t>(y) * static_cast<size_t>(argb->pitch),
        static_cast<size_t>(argb->w) * 4);
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return out;
}

}  // namespace

Texture::~Texture() = default;

long Texture::livePictures() { return pictures.load(); }
std::size_t Texture::cpuPixelBytes() { return cpuBytes.load(); }

void Texture::setRendererLargestSide(int side) { rendererSide = side > 0 ? side : 0; }

int Texture::largestSide() {
  // Read once, so the test and the result agree even if another thread sets it meanwhile. The
  // renderer can only lower the limit; zero means it has given none.
  const int side = rendererSide.load();
  return side > 0 && side < kLargestSide ? side : kLargestSide;
}

std::optional<DecodedImage> Texture::decode(const std::uint8_t* bytes, std::size_t size, std::string* error) {
  // SDL_RWFromConstMem takes its size as an int, which sets the upper bound.
  if (!bytes || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
    if (error) *error = "no picture data";
    return std::nullopt;
  }
  std::string why;
  const auto head = readHead(bytes, size, why);
  if (!head) {
    if (error) *error = "cannot decode picture: " + why;
    return std::nullopt;
  }
  const std::uint32_t side = static_cast<std::uint32_t>(largestSide());
  if (head->width == 0 || head->height == 0) {
    if (error) *error = "cannot decode picture: its header declares no pixels";
    return std::nullopt;
  }
  if (head->width > side || head->height > side) {
    if (error)
      *error = "picture is " + std::to_string(head->width) + "x" + std::to_string(head->height) +
               ", over the largest " + std::to_string(side) + "x" + std::to_string(side) + "; not decoded";
    return std::nullopt;
  }
  initImageOnce();
  // Reads straight from the caller's bytes without copying them. The 1 passed to IMG_LoadTyped_RW
  // makes it close rw, also when loading fails.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  if (!rw) {
    if (error) *error = SDL_GetError();
    return std::nullopt;
  }
  // The decoder of the kind whose header was read, so no other reader sizes the picture.
  SDL_Surface* surface = IMG_LoadTyped_RW(rw, 1, head->kind == PictureKind::Png ? "PNG" : "JPG");
  if (!surface) {
    if (error) *error = std::string("cannot decode picture: ") + IMG_GetError();
    return std::nullopt;
  }
  auto out = copySurface(surface, error);
  SDL_FreeSurface(surface);
  return out;
}

std::shared_ptr<Texture> Texture::fromDecoded(DecodedImage image) {
  // The upload passes a bare pointer with width and height, so a pixel count that differs from
  // their product is refused here.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
    return nullptr;
  auto data = std::make_shared<Data>();
  data->width = image.width;
  data->height = image.height;
  // Must come before the pixels are moved out of image.
  data->opaque = allOpaque(image.pixels);
  data->setPixels(std::move(image.pixels));
  std::shared_ptr<Texture> t(new Texture());
  t->data_ = std::move(data);
  t->region_ = {0, 0, double(image.width), double(image.height)};
  return t;
}

std::shared_ptr<Texture> Texture::fromBytes(const std::vector<std::uint8_t>& bytes, std::string* error) {
  auto img = decode(bytes, error);
  if (!img) return nullptr;
  return fromDecoded(std::move(*img));
}

// The surface stays the caller's to free.
std::shared_ptr<Texture> Texture::fromSurface(SDL_Surface* surface) {
  if (!surface) return nullptr;
  std::string error;
  auto img = copySurface(surface, &error);
  if (!img) {
    platform::logLine("engine: " + error);
    return nullptr;
  }
  return fromDecoded(std::move(*img));
}

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::vector<std::uint32_t> argb) {
  return fromDecoded(DecodedImage{width, height, std::move(argb)});
}

std::shared_ptr<Texture> Texture::fromColor(int width, int height, std::uint32_t argb) {
  if (width <= 0 || height <= 0) return nullptr;
  return fromPixels(width, height,
                    std::vector<std::uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height), argb));
}

std::shared_ptr<Texture> Texture::empty(int width, int height) { return fromColor(width, height, 0x00000000); }

std::shared_ptr<Texture> Texture::fromTexture(std::shared_ptr<Texture> parent, Rectangle region,
                                              std::optional<Rectangle> frame, bool rotated) {
  if (!parent) return nullptr;
  std::shared_ptr<Texture> t(new Texture());
  t->data_ = parent->data_;
  t->region_ = region;
  // A frame without area is ignored, because contentInFrame divides by its size.
  if (frame && frame->width > 0 && frame->height > 0) t->frame_ = frame;
  t->rotated_ = rotated;
  double pw = parent->contentWidth(), ph = parent->contentHeight();
  if (pw <= 0 || ph <= 0) pw = ph = 1;
  // Maps 0..1 across the region to the parent's 0..1. A region at x 32, 64 wide, in a parent 128
  // wide gives scale 0.5 and offset 0.25, so it covers 0.25 to 0.75.
  Matrix local{region.width / pw, 0, 0, region.height / ph, region.x / pw, region.y / ph};
  // Sends (x, y) to (1 - y, x) before the region is applied, so the picture's top left is read
  // from the region's top right.
  if (rotated) local = local * Matrix{0, 1, -1, 0, 1, 0};  // the region holds the picture turned clockwise
  t->uvMatrix_ = parent->uvMatrix_ * local;
  t->parent_ = std::move(parent);
  return t;
}

int Texture::rootWidth() const { return data_->width; }
int Texture::rootHeight() const { return data_->height; }
bool Texture::isOpaque() const { return data_->opaque; }

// In fractions of the frame: a frame with x -10 and width 100 around content 50 wide gives a start
// of 0.1 and a width of 0.5.
Rectangle Texture::contentInFrame() const {
  if (!frame_) return {0, 0, 1, 1};
  return {-frame_->x / frame_->width, -frame_->y / frame_->height, contentWidth() / frame_->width,
          contentHeight() / frame_->height};
}

// The returned pointer belongs to the shared Data, so an upload through one cut serves the root
// and all other cuts.
NativeTexture* Texture::native(Renderer& renderer) const {
  Data& d = *data_;
  if (d.native && d.owner == &renderer && d.native->valid()) return d.native.get();
  if (!d.pixels.empty()) {
    d.native = renderer.createTexture(d.width, d.height, d.pixels.data());
    // Dropped even when creation failed, so the upload is tried once and later calls return null
    // without logging again.
    d.dropPixels();
    if (d.native) {
      d.owner = &renderer;
      return d.native.get();
    }
    d.reported = true;
    platform::logLine("engine: a " + std::to_string(d.width) + "x" + std::to_string(d.height) +
                      " texture could not be created; it draws nothing");
    return nullptr;
  }
  if (!d.reported) {
    d.reported = true;
    platform::logLine("engine: a texture cannot be drawn (its pixels went to a renderer that is gone)");
  }
  return nullptr;
}

}  // namespace engine
