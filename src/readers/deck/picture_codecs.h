// The parts of the raster converter that call libpng and libjpeg-turbo.
// Those libraries report an error by a long jump out of their own code
// (libpng's png_error, libjpeg's error_exit), which skips destructors: the
// functions declared here are written in C style, their frames and the
// callbacks they give the libraries holding no C++ object, so a jump
// passes nothing that needs destroying. Memory they hand back comes from
// malloc and is freed by the caller.
#ifndef FOILSMITH_READERS_DECK_PICTURE_CODECS_H_
#define FOILSMITH_READERS_DECK_PICTURE_CODECS_H_

#include <cstddef>
#include <cstdint>

namespace foilsmith {
namespace codecs {

enum Verdict { kCodecOk, kCodecDamaged, kCodecTooLarge };

// A PNG decoded whole, its rows unfiltered and discarded, as libpng's
// progressive reader takes it (the one gdk-pixbuf uses): a stream that
// ends before its last rows passes, as it does there and for pdfTeX; a
// file that stops before its end chunk does not. Sets the size from its
// header.
Verdict CheckPng(const unsigned char* data, size_t size, uint64_t max_pixels, uint32_t* width,
                 uint32_t* height);

// A JPEG decoded whole (its scans entropy-decoded, drawn at an eighth of
// its size: every coded byte is read, the transform is small): libjpeg's
// errors refuse it, its warnings about damaged data do not, as pdfTeX and
// viewers show such a picture; data that stops before the end mark does.
// At most 500 scans (a progressive JPEG with more is a known way to take
// a decoder's time) and 512 MiB of the library's buffers.
Verdict CheckJpeg(const unsigned char* data, size_t size, uint64_t max_pixels, uint32_t* width,
                  uint32_t* height);

// RGBA pixels (rows top to bottom, 4 bytes a pixel) written as an 8-bit
// PNG, RGB when `alpha` is false (every pixel opaque), with deflate's
// fastest level. On success *out holds malloc'd bytes; false when memory
// runs out.
bool WritePng(const unsigned char* rgba, uint32_t width, uint32_t height, bool alpha,
              unsigned char** out, size_t* out_size);

}  // namespace codecs
}  // namespace foilsmith

#endif  // FOILSMITH_READERS_DECK_PICTURE_CODECS_H_
