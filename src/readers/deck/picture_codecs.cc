// Raster pictures through the formats' own libraries: libpng and
// libjpeg-turbo check PNG and JPEG, which are kept as they are; giflib
// (the first frame), libnsbmp and libtiff (the first page) decode GIF,
// BMP and TIFF, which libpng writes as PNG. The Windows program converts
// its raster pictures so; its results are those of ConvertRaster
// (gdk-pixbuf) for the same files: the same sizes, the same pixels, the
// same verdicts.
#include <gif_lib.h>
#include <tiffio.h>
// libnsbmp's header declares its functions for C alone.
extern "C" {
#include <libnsbmp.h>
}

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "readers/deck/picture_codecs.h"
#include "readers/deck/picture_convert.h"

namespace foilsmith {
namespace {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
using Pixels = std::unique_ptr<unsigned char, FreeDeleter>;

// Decoded pixels: RGBA, rows top to bottom.
struct Decoded {
  PictureStatus status = PictureStatus::kDamaged;
  Pixels rgba;
  uint32_t width = 0;
  uint32_t height = 0;
};

PictureStatus FromVerdict(codecs::Verdict verdict) {
  switch (verdict) {
    case codecs::kCodecOk: return PictureStatus::kOk;
    case codecs::kCodecTooLarge: return PictureStatus::kTooLarge;
    case codecs::kCodecDamaged: break;
  }
  return PictureStatus::kDamaged;
}

// A canvas of width by height transparent black pixels; null when out of
// memory.
Pixels Canvas(uint32_t width, uint32_t height) {
  return Pixels(static_cast<unsigned char*>(std::calloc(static_cast<size_t>(width) * height, 4)));
}

// --- GIF: the first frame on the logical screen, as gdk-pixbuf draws it:
// the screen transparent, the frame's pixels opaque in its colours but for
// its transparent index, cut to the screen. The rest of the file is read
// to its end (a GIF cut short anywhere is damaged there too), frames
// skipped undecoded; past 4,096 frames the rest is not looked at.

struct GifInput {
  const unsigned char* data;
  size_t size;
  size_t at;
};

int ReadGif(GifFileType* gif, GifByteType* buffer, int n) {
  auto* input = static_cast<GifInput*>(gif->UserData);
  const size_t take = std::min(static_cast<size_t>(n < 0 ? 0 : n), input->size - input->at);
  std::memcpy(buffer, input->data + input->at, take);
  input->at += take;
  return static_cast<int>(take);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

constexpr int kMaxGifFrames = 4096;

bool SkipGifFrame(GifFileType* gif) {
  int code_size = 0;
  GifByteType* block = nullptr;
  if (DGifGetCode(gif, &code_size, &block) == GIF_ERROR) return false;
  while (block != nullptr) {
    if (DGifGetCodeNext(gif, &block) == GIF_ERROR) return false;
  }
  return true;
}

bool DrawGifFrame(GifFileType* gif, int transparent, uint64_t max_pixels, Decoded& out) {
  const GifImageDesc& frame = gif->Image;
  const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
  if (colours == nullptr || frame.Width < 0 || frame.Height < 0) return false;
  const uint32_t width = static_cast<uint32_t>(frame.Width);
  const uint32_t height = static_cast<uint32_t>(frame.Height);
  if (static_cast<uint64_t>(width) * height > max_pixels) {
    out.status = PictureStatus::kTooLarge;
    return false;
  }
  Pixels line(static_cast<unsigned char*>(std::malloc(std::max<uint32_t>(width, 1))));
  if (!line) return false;
  // Interlaced rows come every 8th from 0, every 8th from 4, every 4th
  // from 2, every 2nd from 1.
  static const uint32_t kStart[4] = {0, 4, 2, 1};
  static const uint32_t kStep[4] = {8, 8, 4, 2};
  const int passes = frame.Interlace ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const uint32_t start = frame.Interlace ? kStart[pass] : 0;
    const uint32_t step = frame.Interlace ? kStep[pass] : 1;
    for (uint32_t row = start; row < height; row += step) {
      if (DGifGetLine(gif, line.get(), static_cast<int>(width)) == GIF_ERROR) return false;
      const uint64_t y = static_cast<uint64_t>(row) + static_cast<uint32_t>(frame.Top);
      if (y >= out.height) continue;
      for (uint32_t i = 0; i < width; ++i) {
        const int index = line.get()[i];
        const uint64_t x = static_cast<uint64_t>(i) + static_cast<uint32_t>(frame.Left);
        if (index == transparent || x >= out.width) continue;
        unsigned char* pixel = out.rgba.get() + (y * out.width + x) * 4;
        // An index past the colour table is black, as gdk-pixbuf's table
        // of 256 colours has it.
        if (index < colours->ColorCount) {
          pixel[0] = colours->Colors[index].Red;
          pixel[1] = colours->Colors[index].Green;
          pixel[2] = colours->Colors[index].Blue;
        }
        pixel[3] = 255;
      }
    }
  }
  return true;
}

Decoded DecodeGif(std::string_view bytes, uint64_t max_pixels) {
  Decoded out;
  GifInput input{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0};
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&input, ReadGif, &error));
  if (!gif || gif->SWidth <= 0 || gif->SHeight <= 0) return out;
  out.width = static_cast<uint32_t>(gif->SWidth);
  out.height = static_cast<uint32_t>(gif->SHeight);
  if (static_cast<uint64_t>(out.width) * out.height > max_pixels) {
    out.status = PictureStatus::kTooLarge;
    return out;
  }
  int transparent = -1;
  int frames = 0;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) return out;
    if (type == TERMINATE_RECORD_TYPE) break;
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) return out;
      // The graphic control before the first frame: its transparent index.
      if (code == GRAPHICS_EXT_FUNC_CODE && frames == 0 && block != nullptr && block[0] >= 4) {
        transparent = (block[1] & 1) != 0 ? block[4] : -1;
      }
      while (block != nullptr) {
        if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) return out;
      }
    } else if (type == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return out;
      if (frames == 0) {
        out.rgba = Canvas(out.width, out.height);
        if (!out.rgba || !DrawGifFrame(gif.get(), transparent, max_pixels, out)) {
          out.rgba.reset();
          return out;
        }
      } else if (!SkipGifFrame(gif.get())) {
        out.rgba.reset();
        return out;
      }
      if (++frames == kMaxGifFrames) break;
    }
  }
  if (frames == 0) {
    out.rgba.reset();
    return out;
  }
  out.status = PictureStatus::kOk;
  return out;
}

// --- BMP through libnsbmp. Its bitmap callbacks carry no context, so the
// pixels are allocated when it first asks for them, after the size is
// checked.

struct BmpBitmap {
  uint32_t width;
  uint32_t height;
  unsigned char* pixels;
};

void* BmpCreate(int width, int height, unsigned int) {
  if (width <= 0 || height <= 0) return nullptr;
  auto* bitmap = static_cast<BmpBitmap*>(std::malloc(sizeof(BmpBitmap)));
  if (bitmap == nullptr) return nullptr;
  bitmap->width = static_cast<uint32_t>(width);
  bitmap->height = static_cast<uint32_t>(height);
  bitmap->pixels = nullptr;
  return bitmap;
}

void BmpDestroy(void* p) {
  auto* bitmap = static_cast<BmpBitmap*>(p);
  if (bitmap == nullptr) return;
  std::free(bitmap->pixels);
  std::free(bitmap);
}

unsigned char* BmpBuffer(void* p) {
  auto* bitmap = static_cast<BmpBitmap*>(p);
  if (bitmap->pixels == nullptr) {
    bitmap->pixels = static_cast<unsigned char*>(
        std::calloc(static_cast<size_t>(bitmap->width) * bitmap->height, 4));
  }
  return bitmap->pixels;
}

size_t BmpBytesPerPixel(void*) { return 4; }

struct BmpFinaliser {
  void operator()(bmp_image* bmp) const { bmp_finalise(bmp); }
};

Decoded DecodeBmp(std::string_view bytes, uint64_t max_pixels) {
  Decoded out;
  // A BMP must be as long as its header says, as the Linux program asks.
  if (bytes.size() < 6) return out;
  uint32_t declared = 0;
  for (int i = 5; i >= 2; --i) declared = declared << 8 | static_cast<unsigned char>(bytes[i]);
  if (bytes.size() < declared) return out;
  bmp_bitmap_callback_vt callbacks = {BmpCreate, BmpDestroy, BmpBuffer, BmpBytesPerPixel};
  bmp_image bmp;
  if (bmp_create(&bmp, &callbacks) != BMP_OK) return out;
  std::unique_ptr<bmp_image, BmpFinaliser> finalise(&bmp);
  // libnsbmp reads the bytes and never writes them.
  auto* data = reinterpret_cast<uint8_t*>(const_cast<char*>(bytes.data()));
  if (bmp_analyse(&bmp, bytes.size(), data) != BMP_OK) return out;
  out.width = bmp.width;
  out.height = bmp.height;
  if (static_cast<uint64_t>(bmp.width) * bmp.height > max_pixels) {
    out.status = PictureStatus::kTooLarge;
    return out;
  }
  if (bmp_decode(&bmp) != BMP_OK) return out;
  auto* bitmap = static_cast<BmpBitmap*>(bmp.bitmap);
  if (bitmap == nullptr || bitmap->pixels == nullptr) return out;
  out.rgba.reset(bitmap->pixels);  // taken over from the bitmap
  bitmap->pixels = nullptr;
  out.status = PictureStatus::kOk;
  return out;
}

// --- TIFF: the first page through libtiff's RGBA interface, as gdk-pixbuf
// reads it, from memory; each of libtiff's allocations at most 256 MiB,
// its messages silenced.

struct TiffInput {
  const unsigned char* data;
  toff_t size;
  toff_t at;
};

tmsize_t TiffRead(thandle_t handle, void* buffer, tmsize_t n) {
  auto* input = static_cast<TiffInput*>(handle);
  if (n <= 0 || input->at >= input->size) return 0;
  const toff_t take = std::min<toff_t>(static_cast<toff_t>(n), input->size - input->at);
  std::memcpy(buffer, input->data + input->at, static_cast<size_t>(take));
  input->at += take;
  return static_cast<tmsize_t>(take);
}

tmsize_t TiffWrite(thandle_t, void*, tmsize_t) { return 0; }

toff_t TiffSeek(thandle_t handle, toff_t offset, int whence) {
  auto* input = static_cast<TiffInput*>(handle);
  toff_t base = 0;
  if (whence == SEEK_CUR) base = input->at;
  if (whence == SEEK_END) base = input->size;
  // An offset is unsigned; one that "goes back" wraps around, and any
  // place past the end is refused.
  const toff_t to = base + offset;
  if (to > input->size) return static_cast<toff_t>(-1);
  input->at = to;
  return to;
}

int TiffClose(thandle_t) { return 0; }
toff_t TiffSize(thandle_t handle) { return static_cast<TiffInput*>(handle)->size; }

int TiffMap(thandle_t handle, void** base, toff_t* size) {
  auto* input = static_cast<TiffInput*>(handle);
  *base = const_cast<unsigned char*>(input->data);
  *size = input->size;
  return 1;
}

void TiffUnmap(thandle_t, void*, toff_t) {}

int TiffQuiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
  void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
struct TiffOptionsFree {
  void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

Decoded DecodeTiff(std::string_view bytes, uint64_t max_pixels) {
  Decoded out;
  TiffInput input{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0};
  std::unique_ptr<TIFFOpenOptions, TiffOptionsFree> options(TIFFOpenOptionsAlloc());
  if (!options) return out;
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), tmsize_t{256} << 20);
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), TiffQuiet, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), TiffQuiet, nullptr);
  std::unique_ptr<TIFF, TiffCloser> tiff(TIFFClientOpenExt("picture", "r", &input, TiffRead,
                                                           TiffWrite, TiffSeek, TiffClose,
                                                           TiffSize, TiffMap, TiffUnmap,
                                                           options.get()));
  if (!tiff) return out;
  uint32_t width = 0;
  uint32_t height = 0;
  if (!TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) ||
      !TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height) || width == 0 || height == 0 ||
      width > 0x7FFFFFFFu / 4 || height > 0x7FFFFFFFu / (width * 4)) {
    return out;
  }
  out.width = width;
  out.height = height;
  if (static_cast<uint64_t>(width) * height > max_pixels) {
    out.status = PictureStatus::kTooLarge;
    return out;
  }
  out.rgba = Canvas(width, height);
  if (!out.rgba) return out;
  // libtiff packs each pixel as a 32-bit word, red in its lowest byte:
  // R, G, B, A in memory on these little-endian machines.
  if (!TIFFReadRGBAImageOriented(tiff.get(), width, height,
                                 reinterpret_cast<uint32_t*>(out.rgba.get()), ORIENTATION_TOPLEFT,
                                 1)) {
    out.rgba.reset();
    return out;
  }
  out.status = PictureStatus::kOk;
  return out;
}

bool AllOpaque(const unsigned char* rgba, uint32_t width, uint32_t height) {
  const size_t n = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < n; ++i) {
    if (rgba[i * 4 + 3] != 255) return false;
  }
  return true;
}

}  // namespace

ConvertedPicture ConvertRasterCodecs(std::string_view bytes, PictureFormat format,
                                     const PictureLimits& limits) {
  ConvertedPicture out;
  out.format = format;
  out.status = PictureStatus::kDamaged;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  uint32_t width = 0;
  uint32_t height = 0;
  if (format == PictureFormat::kPng || format == PictureFormat::kJpeg) {
    const codecs::Verdict verdict =
        format == PictureFormat::kPng
            ? codecs::CheckPng(data, bytes.size(), limits.max_pixels, &width, &height)
            : codecs::CheckJpeg(data, bytes.size(), limits.max_pixels, &width, &height);
    out.status = FromVerdict(verdict);
    if (out.status != PictureStatus::kOk) return out;
    out.width = width;
    out.height = height;
    out.bytes.assign(bytes);
    out.extension = format == PictureFormat::kPng ? "png" : "jpg";
    return out;
  }
  Decoded decoded;
  switch (format) {
    case PictureFormat::kGif: decoded = DecodeGif(bytes, limits.max_pixels); break;
    case PictureFormat::kBmp: decoded = DecodeBmp(bytes, limits.max_pixels); break;
    case PictureFormat::kTiff: decoded = DecodeTiff(bytes, limits.max_pixels); break;
    default:
      out.status = PictureStatus::kUnsupported;
      return out;
  }
  out.status = decoded.status;
  if (decoded.status != PictureStatus::kOk) return out;
  unsigned char* png = nullptr;
  size_t png_size = 0;
  const bool alpha = !AllOpaque(decoded.rgba.get(), decoded.width, decoded.height);
  if (!codecs::WritePng(decoded.rgba.get(), decoded.width, decoded.height, alpha, &png,
                        &png_size)) {
    out.status = PictureStatus::kDamaged;
    return out;
  }
  const Pixels written(png);
  out.bytes.assign(reinterpret_cast<const char*>(png), png_size);
  out.width = decoded.width;
  out.height = decoded.height;
  out.extension = "png";
  return out;
}

}  // namespace foilsmith
