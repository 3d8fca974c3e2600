#pragma once
#include <cstddef>
#include <cstdint>

// The connect-the-dots table, compiled in from the same manifest that draws the pictures.
namespace dots {

struct Dot {
  double x, y;  // fractions of the picture's width and height
  std::uint32_t color;
};
// A run of dots in kDots: which picture it belongs to and how many dots it holds.
struct Chain {
  int picture;
  std::size_t count;
};

extern const Dot kDots[];
extern const Chain kChains[];
extern const std::size_t kDotCount;
extern const std::size_t kChainCount;
// The size every dot picture and after picture is drawn at.
extern const int kPictureWidth, kPictureHeight;

}  // namespace dots
