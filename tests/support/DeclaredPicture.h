#pragma once
// Pictures whose header declares a size their data does not hold, and a watch on the largest
// allocation SDL is asked for: a decoder that believes the header allocates the declared size
// before it reads a pixel.
#include <SDL.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

inline std::uint32_t pngCrc(const std::uint8_t* p, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c ^ 0xFFFFFFFFu;
}

inline void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

inline void pngChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  putBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  putBigEndian(out, pngCrc(out.data() + start, out.size() - start));
}

// A well-formed RGBA PNG of a few dozen bytes declaring width x height; its image data holds
// one empty byte, so a decoder that gets past the header fails on the first row.
inline std::vector<std::uint8_t> pngDeclaring(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> ihdr;
  putBigEndian(ihdr, width);
  putBigEndian(ihdr, height);
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  pngChunk(out, "IHDR", ihdr);
  // zlib: one final stored block with one zero byte, then its Adler-32.
  pngChunk(out, "IDAT", {0x78, 0x01, 0x01, 0x01, 0x00, 0xFE, 0xFF, 0x00, 0x00, 0x01, 0x00, 0x01});
  pngChunk(out, "IEND", {});
  return out;
}

// While alive, SDL's allocator notes the largest request and refuses any over `refuseOver`
// bytes, so a decoder that trusts a huge header fails here instead of taking the memory. Its
// state is static, so a thread still inside an allocation when the watch ends is safe.
class SdlAllocationWatch {
 public:
  explicit SdlAllocationWatch(std::size_t refuseOver = std::size_t(512) << 20) {
    State& s = state();
    SDL_GetMemoryFunctions(&s.malloc_, &s.calloc_, &s.realloc_, &s.free_);
    s.refuseOver = refuseOver;
    s.largest = 0;
    SDL_SetMemoryFunctions(&watchMalloc, &watchCalloc, &watchRealloc, s.free_);
  }
  ~SdlAllocationWatch() {
    State& s = state();
    SDL_SetMemoryFunctions(s.malloc_, s.calloc_, s.realloc_, s.free_);
  }
  SdlAllocationWatch(const SdlAllocationWatch&) = delete;
  SdlAllocationWatch& operator=(const SdlAllocationWatch&) = delete;

  std::size_t largest() const { return state().largest.load(); }
  void reset() { state().largest = 0; }

 private:
  struct State {
    SDL_malloc_func malloc_ = nullptr;
    SDL_calloc_func calloc_ = nullptr;
    SDL_realloc_func realloc_ = nullptr;
    SDL_free_func free_ = nullptr;
    std::atomic<std::size_t> refuseOver{0};
    std::atomic<std::size_t> largest{0};
  };
  static State& state() {
    static State s;
    return s;
  }
  static bool allowed(std::size_t n) {
    State& s = state();
    std::size_t seen = s.largest.load();
    while (n > seen && !s.largest.compare_exchange_weak(seen, n)) {
    }
    return n <= s.refuseOver;
  }
  static void* SDLCALL watchMalloc(std::size_t n) { return allowed(n) ? state().malloc_(n) : nullptr; }
  static void* SDLCALL watchCalloc(std::size_t count, std::size_t size) {
    const std::size_t n = size && count > SIZE_MAX / size ? SIZE_MAX : count * size;
    return allowed(n) ? state().calloc_(count, size) : nullptr;
  }
  static void* SDLCALL watchRealloc(void* p, std::size_t n) { return allowed(n) ? state().realloc_(p, n) : nullptr; }
};

}  // namespace testsupport
