/*
 * Creates cairo ARGB32 surfaces and contexts, encodes surfaces as PNG or JPEG, and blurs or copies
 * them in memory. Smart pointers own the cairo objects, and failures on creating or encoding
 * become an Error. Code that reads pixels directly flushes the surface first, since cairo may hold
 * pending drawing, and the blur marks the surface dirty once it has written. The pixel loops take
 * each pixel as one premultiplied 32-bit ARGB word.
 */
#include "assetgen/Image.h"

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace assetgen {

SurfacePtr makeSurface(int width, int height) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
    throw Error("impossible picture size " + std::to_string(width) + "x" + std::to_string(height));
  SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  // On failure cairo returns an object in an error state instead of null, so the status has to be
  // asked for. The smart pointer already owns that object and releases it when the throw unwinds.
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) throw Error("cairo cannot make a surface");
  return s;
}

ContextPtr makeContext(cairo_surface_t* surface) {
  ContextPtr c(cairo_create(surface));
  if (cairo_status(c.get()) != CAIRO_STATUS_SUCCESS) throw Error("cairo cannot make a context");
  return c;
}

namespace {
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}
}  // namespace

std::string encodePng(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  std::string bytes;
  if (cairo_surface_write_to_png_stream(surface, appendBytes, &bytes) != CAIRO_STATUS_SUCCESS)
    throw Error("cairo cannot encode a PNG");
  return bytes;
}

namespace {
// base must stay the first member: jpegFail receives only a pointer to the jpeg_error_mgr and
// casts it back to the whole struct.
struct JpegErrors {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that this handler does not return, hence the jump back into encodeJpeg. The
// text is formatted before the jump because the code that lands there destroys the compressor
// before it throws.
void jpegFail(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->jump, 1);
}
}  // namespace

std::string encodeJpeg(cairo_surface_t* surface, int quality, Rgba background) {
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* px = cairo_image_surface_get_data(surface);
  // Flatten premultiplied ARGB over the background into RGB rows before libjpeg sees them,
  // so nothing that needs unwinding lives across its longjmp.
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
  const double bg[3] = {background.r * 255, background.g * 255, background.b * 255};
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(px + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = row[x];
      const double a = ((p >> 24) & 255) / 255.0;
      const unsigned c[3] = {(p >> 16) & 255, (p >> 8) & 255, p & 255};
      for (int k = 0; k < 3; ++k) {
        // The colour is already multiplied by its alpha, so only the background is weighted. Over
        // white, alpha 128 with red 64 gives 64 + 255 * (1 - 128 / 255) = 191.
        const double v = c[k] + bg[k] * (1 - a);
        rgb[(static_cast<size_t>(y) * w + x) * 3 + k] = static_cast<unsigned char>(std::clamp(v + 0.5, 0.0, 255.0));
      }
    }
  }

  jpeg_compress_struct info;
  JpegErrors errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = jpegFail;
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&info);
    std::free(out);
    throw Error(std::string("libjpeg: ") + errors.message);
  }
  jpeg_create_compress(&info);
  // libjpeg allocates this output buffer itself, so the bytes are copied into a string before the
  // buffer is given back with free.
  jpeg_mem_dest(&info, &out, &outSize);
  info.image_width = static_cast<JDIMENSION>(w);
  info.image_height = static_cast<JDIMENSION>(h);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
  info.optimize_coding = TRUE;
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = &rgb[static_cast<size_t>(info.next_scanline) * w * 3];
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  std::string bytes(reinterpret_cast<const char*>(out), outSize);
  jpeg_destroy_compress(&info);
  std::free(out);
  return bytes;
}

namespace {
// One box-blur pass along a line of `n` values spaced `step` apart.
void boxLine(std::uint32_t* data, int n, int step, int radius, std::vector<std::uint32_t>& tmp) {
  tmp.resize(static_cast<size_t>(n));
  // Results are written back into the same line, so the window reads from a copy; otherwise values
  // already blurred would enter later sums.
  for (int i = 0; i < n; ++i) tmp[static_cast<size_t>(i)] = data[static_cast<size_t>(i) * step];
  const int window = 2 * radius + 1;
  for (int ch = 0; ch < 4; ++ch) {
    const int shift = ch * 8;
    long sum = 0;
    // Places beyond the ends count as 0, so a shape touching the edge fades there towards
    // transparent.
    auto at = [&](int i) -> long { return i < 0 || i >= n ? 0 : (tmp[static_cast<size_t>(i)] >> shift) & 255; };
    for (int i = -radius; i <= radius; ++i) sum += at(i);
    for (int i = 0; i < n; ++i) {
      const std::uint32_t v = static_cast<std::uint32_t>((sum + window / 2) / window);
      std::uint32_t& d = data[static_cast<size_t>(i) * step];
      d = (d & ~(255u << shift)) | (v << shift);
      sum += at(i + radius + 1) - at(i - radius);
    }
  }
}
}  // namespace

void blurSurface(cairo_surface_t* surface, int radius) {
  if (radius <= 0) return;
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface) / 4;
  auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
  std::vector<std::uint32_t> tmp;
  // Each of the three passes uses half the radius: 10 gives r = 5 and spreads a pixel by up to 15
  // pixels. A radius of 1 still blurs, because r is kept at 1 or more.
  const int r = std::max(1, radius / 2);
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) boxLine(px + static_cast<size_t>(y) * stride, w, 1, r, tmp);
    for (int x = 0; x < w; ++x) boxLine(px + x, h, stride, r, tmp);
  }
  cairo_surface_mark_dirty(surface);
}

SurfacePtr cropSurface(cairo_surface_t* surface, int x, int y, int width, int height) {
  SurfacePtr out = makeSurface(width, height);
  ContextPtr cr = makeContext(out.get());
  cairo_set_source_surface(cr.get(), surface, -x, -y);
  // SOURCE copies colour and alpha as they are instead of blending. Where the rectangle reaches
  // beyond the surface, the result is transparent.
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr.get());
  cairo_surface_flush(out.get());
  return out;
}

}  // namespace assetgen
