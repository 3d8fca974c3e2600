#pragma once
// Cairo image surfaces and their encoding to PNG and JPEG bytes.
#include <cairo.h>

#include <memory>
#include <string>

#include "assetgen/Util.h"

namespace assetgen {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

// A cleared ARGB32 surface; throws Error if cairo cannot make it.
SurfacePtr makeSurface(int width, int height);
ContextPtr makeContext(cairo_surface_t* surface);

std::string encodePng(cairo_surface_t* surface);
// JPEG has no alpha: the picture is flattened over `background`.
std::string encodeJpeg(cairo_surface_t* surface, int quality, Rgba background);

// Three box-blur passes over every channel (a near-Gaussian blur); radius in pixels.
void blurSurface(cairo_surface_t* surface, int radius);

// Copies a rectangle out of a surface into a new surface of its size.
SurfacePtr cropSurface(cairo_surface_t* surface, int x, int y, int width, int height);

}  // namespace assetgen
