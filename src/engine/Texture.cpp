/*
 * Decodes pictures into ARGB pixels and shares them between a root texture and the regions cut
 * from it. The factories for whole pictures end in fromDecoded(), which checks the size and
 * creates the shared Data; fromTexture() adds a region that points to the same Data with its own
 * UV matrix. native() uploads the pixels on first use and then drops the CPU copy, so a picture
 * can be handed to a renderer once. Two atomic counters follow the live pictures and the bytes
 * still held on the CPU.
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
std::atomic<long> pictures{0};
std::atomic<std::size_t> cpuBytes{0};
}  // namespace

// Construction and destruction keep the picture count, and setPixels() and dropPixels() keep the
// byte count, so pixels must be changed through these two. Copying is deleted because a copy would
// upset both counts.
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
    // Swapping with an empty vector gives the memory back, which clear() would not. The size is
    // then 0, so a second call subtracts nothing.
    std::vector<std::uint32_t>().swap(pixels);
  }
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // until the first upload
  bool opaque = false;
  std::shared_ptr<NativeTexture> native;
  // Compared by address in native() and not dereferenced, so it may outlive the renderer.
  const Renderer* owner = nullptr;
  bool reported = false;
};

namespace {

void initImageOnce() {
  // decode() may run on several worker threads at once, so the image library is set up under a
  // once flag.
  static std::once_flag once;
  std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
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
  // Copied row by row because a surface's pitch may be wider than w * 4 bytes, while out.pixels
  // has no gaps between rows.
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

std::optional<DecodedImage> Texture::decode(const std::uint8_t* bytes, std::size_t size, std::string* error) {
  // SDL_RWFromConstMem takes the size as an int, hence the upper limit.
  if (!bytes || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
    if (error) *error = "no picture data";
    return std::nullopt;
  }
  initImageOnce();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  if (!rw) {
    if (error) *error = SDL_GetError();
    return std::nullopt;
  }
  // The 1 makes SDL_image close rw, also when loading fails.
  SDL_Surface* surface = IMG_Load_RW(rw, 1);
  if (!surface) {
    if (error) *error = std::string("cannot decode picture: ") + IMG_GetError();
    return std::nullopt;
  }
  auto out = copySurface(surface, error);
  SDL_FreeSurface(surface);
  return out;
}

std::shared_ptr<Texture> Texture::fromDecoded(DecodedImage image) {
  // The pixel count must match the size exactly, since the upload gets only a pointer and trusts
  // width and height.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
    return nullptr;
  auto data = std::make_shared<Data>();
  data->width = image.width;
  data->height = image.height;
  // Must run before the pixels are moved away on the next line.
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
  // A frame without area is ignored, so contentInFrame() never divides by zero.
  if (frame && frame->width > 0 && frame->height > 0) t->frame_ = frame;
  t->rotated_ = rotated;
  double pw = parent->contentWidth(), ph = parent->contentHeight();
  if (pw <= 0 || ph <= 0) pw = ph = 1;
  // Maps 0..1 of the region into 0..1 of the parent. With a parent 200 wide and a region at x 50,
  // 100 wide, u runs from 0.25 to 0.75.
  Matrix local{region.width / pw, 0, 0, region.height / ph, region.x / pw, region.y / ph};
  if (rotated) local = local * Matrix{0, 1, -1, 0, 1, 0};  // the region holds the picture turned clockwise
  // Chaining through the parent's matrix makes a region of a region map straight to the root
  // picture, whose pixels they share.
  t->uvMatrix_ = parent->uvMatrix_ * local;
  t->parent_ = std::move(parent);
  return t;
}

int Texture::rootWidth() const { return data_->width; }
int Texture::rootHeight() const { return data_->height; }
bool Texture::isOpaque() const { return data_->opaque; }

Rectangle Texture::contentInFrame() const {
  if (!frame_) return {0, 0, 1, 1};
  // A trimmed picture usually has a negative frame x: with x -10 and width 100, the content starts
  // at 0.1 of the frame.
  return {-frame_->x / frame_->width, -frame_->y / frame_->height, contentWidth() / frame_->width,
          contentHeight() / frame_->height};
}

NativeTexture* Texture::native(Renderer& renderer) const {
  Data& d = *data_;
  // The uploaded texture is reused only for the same renderer and while it is still valid.
  if (d.native && d.owner == &renderer && d.native->valid()) return d.native.get();
  if (!d.pixels.empty()) {
    d.native = renderer.createTexture(d.width, d.height, d.pixels.data());
    // Dropped even when the upload failed, so it is not tried again on each frame; later calls
    // return null without another log line.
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
  // Reached when the pixels are gone and no usable upload is left; reported limits the message to
  // one per picture.
  if (!d.reported) {
    d.reported = true;
    platform::logLine("engine: a texture cannot be drawn (its pixels went to a renderer that is gone)");
  }
  return nullptr;
}

}  // namespace engine
