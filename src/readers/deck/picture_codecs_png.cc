// PNG through libpng: checked by decoding it, and written from pixels.
// C style throughout (see picture_codecs.h): libpng's errors jump to the
// setjmp in each function, across libpng's frames and these callbacks
// only.
#include <png.h>

#include <cstdlib>
#include <cstring>

#include "readers/deck/picture_codecs.h"

namespace foilsmith {
namespace codecs {
namespace {

// libpng prints errors and warnings unless told otherwise; the error
// handler must not return.
void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

struct PngCheckState {
  uint64_t max_pixels;
  uint32_t width;
  uint32_t height;
  int too_large;
  int ended;
};

void PngInfo(png_structp png, png_infop info) {
  PngCheckState* state = static_cast<PngCheckState*>(png_get_progressive_ptr(png));
  state->width = png_get_image_width(png, info);
  state->height = png_get_image_height(png, info);
  if (static_cast<uint64_t>(state->width) * state->height > state->max_pixels) {
    state->too_large = 1;
    png_error(png, "too large");
  }
  png_start_read_image(png);
}

void PngEnd(png_structp png, png_infop) {
  static_cast<PngCheckState*>(png_get_progressive_ptr(png))->ended = 1;
}

struct PngBuffer {
  unsigned char* data;
  size_t size;
  size_t capacity;
};

void PngWrite(png_structp png, png_bytep bytes, png_size_t n) {
  PngBuffer* buffer = static_cast<PngBuffer*>(png_get_io_ptr(png));
  if (n > buffer->capacity - buffer->size) {
    size_t capacity = buffer->capacity < 4096 ? 4096 : buffer->capacity;
    while (n > capacity - buffer->size) {
      if (capacity > SIZE_MAX / 2) png_error(png, "out of memory");
      capacity *= 2;
    }
    unsigned char* grown = static_cast<unsigned char*>(std::realloc(buffer->data, capacity));
    if (grown == nullptr) png_error(png, "out of memory");
    buffer->data = grown;
    buffer->capacity = capacity;
  }
  std::memcpy(buffer->data + buffer->size, bytes, n);
  buffer->size += n;
}

void PngFlush(png_structp) {}

}  // namespace

Verdict CheckPng(const unsigned char* data, size_t size, uint64_t max_pixels, uint32_t* width,
                 uint32_t* height) {
  PngCheckState state = {max_pixels, 0, 0, 0, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (png == nullptr) return kCodecDamaged;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return kCodecDamaged;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return state.too_large ? kCodecTooLarge : kCodecDamaged;
  }
  // Text and profiles are inflated into memory of their own: 8 MiB at
  // most for one chunk, whatever this libpng's build says.
  png_set_chunk_malloc_max(png, 8u << 20);
  png_set_progressive_read_fn(png, &state, PngInfo, nullptr, PngEnd);
  png_process_data(png, info, const_cast<png_bytep>(data), size);
  png_destroy_read_struct(&png, &info, nullptr);
  *width = state.width;
  *height = state.height;
  return state.ended ? kCodecOk : kCodecDamaged;
}

bool WritePng(const unsigned char* rgba, uint32_t width, uint32_t height, bool alpha,
              unsigned char** out, size_t* out_size) {
  PngBuffer buffer = {nullptr, 0, 0};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::free(buffer.data);
    return false;
  }
  png_set_write_fn(png, &buffer, PngWrite, PngFlush);
  // The fastest deflate, as the Linux program writes them.
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Without alpha, each pixel's fourth byte is left out.
  if (!alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
  const size_t stride = static_cast<size_t>(width) * 4;
  for (uint32_t y = 0; y < height; ++y) {
    png_write_row(png, const_cast<png_bytep>(rgba + y * stride));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  *out = buffer.data;
  *out_size = buffer.size;
  return true;
}

}  // namespace codecs
}  // namespace foilsmith
