// Windows metafiles, turned into SVG and drawn by ConvertSvg.
//
// EMF goes through libemf2svg, which puts the bitmaps it meets into the
// SVG as data: addresses. It sees only a copy whose records have been
// checked here (PlainEmf): its EMF+ reader reads past its buffer on
// crafted records, so the comments that carry EMF+ (and every other
// comment) are left out, and the library draws the plain EMF records that
// an EMF+ file carries for programs without EMF+. WMF goes through libwmf's SVG layer with its pictures
// inline too (no file name is ever asked for), errors and debugging
// output off, its memory bounded, and its playing stopped once it has used
// max_metafile_seconds of processor time. Text is set in the system's
// fonts (on Windows, those the program carries), found by family name;
// nothing in a metafile names a file.
#ifdef FOILSMITH_HAVE_EMF2SVG
#include <emf2svg.h>
#endif
#ifdef FOILSMITH_HAVE_LIBWMF
#include <libwmf/api.h>
#include <libwmf/svg.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "readers/deck/picture_convert.h"
#include "readers/deck/picture_fonts.h"

namespace foilsmith {
namespace {

ConvertedPicture FromSvg(const std::string& svg, PictureFormat format,
                         const PictureLimits& limits) {
  ConvertedPicture out = ConvertSvg(svg, limits);
  out.format = format;
  return out;
}

uint32_t Get32(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

void Put32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

}  // namespace

// The EMF the library is given: the records from the header to the
// end-of-file record, each at least its type and size long, a multiple of
// four bytes and inside the file, without comments; the header's record
// count and byte count those of the copy, and its description and pixel
// format (places elsewhere in the file) gone. Nothing, where the file is
// not such a list of records or has no record to draw from.
std::optional<std::string> PlainEmf(std::string_view bytes) {
  constexpr uint32_t kHeader = 1, kEof = 14, kComment = 70;
  constexpr size_t kSmallestHeader = 88;  // up to the device's size in millimetres
  if (bytes.size() < kSmallestHeader || bytes.size() > UINT32_MAX ||
      Get32(bytes, 0) != kHeader || bytes.substr(40, 4) != " EMF") {
    return std::nullopt;
  }
  std::string out;
  uint32_t records = 0;
  for (size_t at = 0; at < bytes.size();) {
    if (bytes.size() - at < 8) return std::nullopt;
    const uint32_t type = Get32(bytes, at), size = Get32(bytes, at + 4);
    if (size < 8 || size % 4 != 0 || size > bytes.size() - at) return std::nullopt;
    if (at == 0 && size < kSmallestHeader) return std::nullopt;
    if (at > 0 && type == kHeader) return std::nullopt;
    if (type != kComment) {
      out.append(bytes.substr(at, size));
      ++records;
    }
    at += size;
    if (type == kEof) {
      // Nothing but the header and the end: an EMF+ file with no plain
      // records to draw from.
      if (records <= 2) return std::nullopt;
      Put32(out, 48, static_cast<uint32_t>(out.size()));
      Put32(out, 52, records);
      Put32(out, 60, 0);  // nDescription, offDescription
      Put32(out, 64, 0);
      const uint32_t header = Get32(out, 4);
      if (header >= 100) {
        Put32(out, 88, 0);  // cbPixelFormat, offPixelFormat, bOpenGL
        Put32(out, 92, 0);
        Put32(out, 96, 0);
      }
      return out;
    }
  }
  return std::nullopt;  // no end-of-file record
}

namespace {

#ifdef FOILSMITH_HAVE_LIBWMF
// libwmf allocates a buffer for the largest record the header declares
// before reading any: a header whose largest record is longer than the
// whole file is refused here, so that a few bytes cannot ask for
// gigabytes.
bool WmfHeaderFits(std::string_view bytes) {
  const size_t header = bytes.substr(0, 4) == "\xD7\xCD\xC6\x9A" ? 22 : 0;
  if (bytes.size() < header + 18) return false;
  uint32_t max_record = 0;  // in 16-bit words
  for (int i = 3; i >= 0; --i) {
    max_record = max_record << 8 | static_cast<unsigned char>(bytes[header + 12 + i]);
  }
  return uint64_t{max_record} * 2 <= bytes.size();
}

// A metafile without the placeable header says nothing of its size in
// inches, so the library gives it none: it is drawn at the size of its
// own coordinates, its longer side brought to between 64 and 1024 units,
// which keeps its shape (the deck sets the size it is shown at).
bool LogicalSize(wmfAPI* api, unsigned int& width, unsigned int& height) {
  float w = 0, h = 0;
  if (wmf_size(api, &w, &h) != wmf_E_None || !(w >= 1 && h >= 1) || w > 1e7f || h > 1e7f) {
    return false;
  }
  const float longer = std::max(w, h);
  const float scale = longer > 1024 ? 1024 / longer : longer < 64 ? 64 / longer : 1;
  width = static_cast<unsigned int>(std::max(1.0f, std::round(w * scale)));
  height = static_cast<unsigned int>(std::max(1.0f, std::round(h * scale)));
  return true;
}

// The library places a bitmap twice over: its <image> has the place and
// size the metafile gives (x, y, width, height) and also a transform that
// scales the bitmap's own pixels to that size and moves them there,
// matrix(width / pixels, 0, 0, height / pixels, x, y), so that it is drawn
// scaled and moved once too often (off its page, or a corner of it). A
// transform of that shape, without rotation or skew, is left out.
void DropDoubledImageTransforms(std::string& svg) {
  constexpr std::string_view kTransform = "transform=\"matrix(";
  for (size_t at = svg.find("<image"); at != std::string::npos; at = svg.find("<image", at + 1)) {
    const size_t end = svg.find('>', at);
    if (end == std::string::npos) return;
    const size_t t = std::string_view(svg).substr(at, end - at).find(kTransform);
    if (t == std::string_view::npos) continue;
    const size_t start = at + t, values = start + kTransform.size();
    const size_t close = svg.find(")\"", values);
    if (close == std::string::npos || close > end) continue;
    double m[6];
    if (std::sscanf(svg.c_str() + values, "%lf %lf %lf %lf %lf %lf", &m[0], &m[1], &m[2], &m[3],
                    &m[4], &m[5]) != 6 ||
        m[1] != 0 || m[2] != 0) {
      continue;
    }
    svg.replace(start, close + 2 - start, " ");
  }
}

// The library's memory, all of it through these, and bounded: a bitmap
// record can declare a size of gigabytes, which the library would ask for
// whole. Past the bound an allocation fails, which the library takes as a
// failure to play.
struct WmfMemory {
  uint64_t used = 0;
  uint64_t bound = 0;
  bool refused = false;
};
constexpr size_t kBlockHeader = alignof(std::max_align_t);  // holds the block's size

void* WmfMalloc(void* context, size_t size) {
  auto* memory = static_cast<WmfMemory*>(context);
  if (size > memory->bound - memory->used) {
    memory->refused = true;
    return nullptr;
  }
  auto* block = static_cast<unsigned char*>(std::malloc(size + kBlockHeader));
  if (block == nullptr) return nullptr;
  std::memcpy(block, &size, sizeof size);
  memory->used += size;
  return block + kBlockHeader;
}

void WmfFree(void* context, void* mem) {
  if (mem == nullptr) return;
  unsigned char* block = static_cast<unsigned char*>(mem) - kBlockHeader;
  size_t size;
  std::memcpy(&size, block, sizeof size);
  static_cast<WmfMemory*>(context)->used -= size;
  std::free(block);
}

void* WmfRealloc(void* context, void* mem, size_t size) {
  if (mem == nullptr) return WmfMalloc(context, size);
  auto* memory = static_cast<WmfMemory*>(context);
  unsigned char* block = static_cast<unsigned char*>(mem) - kBlockHeader;
  size_t old_size;
  std::memcpy(&old_size, block, sizeof old_size);
  if (size > old_size && size - old_size > memory->bound - memory->used) {
    memory->refused = true;
    return nullptr;
  }
  auto* grown = static_cast<unsigned char*>(std::realloc(block, size + kBlockHeader));
  if (grown == nullptr) return nullptr;
  std::memcpy(grown, &size, sizeof size);
  memory->used = memory->used - old_size + size;
  return grown + kBlockHeader;
}

uint16_t Get16(std::string_view bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                               static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// libwmf reads the bitmaps of a metafile's bitmap records (DibBitBlt,
// DibStretchBlt, StretchDib, SetDibToDev, DibCreatePatternBrush) as their
// headers say, and loops without end on a header of no known size or a
// bitmap of no width. A metafile is played only when every such bitmap
// header is one of the known ones, inside its record, with a known number
// of bits a pixel, a width and a height, and at most `max_pixels` pixels.
bool WmfBitmapsSound(std::string_view bytes, uint64_t max_pixels) {
  size_t at = bytes.substr(0, 4) == "\xD7\xCD\xC6\x9A" ? 22 : 0;
  if (bytes.size() < at + 18) return false;
  at += 2 * size_t{Get16(bytes, at + 2)};  // the header's own size, in words
  while (at + 6 <= bytes.size()) {
    const uint64_t size = 2 * uint64_t{Get32(bytes, at)};
    const uint16_t function = Get16(bytes, at + 4);
    // libwmf ends at the end record alone (three words, function 0); a
    // record of function 0 and another size is read past as any other.
    // One too short or too long it refuses, as it does a file without
    // that end.
    if ((function == 0 && size == 6) || size < 6 || size > bytes.size() - at) return true;
    size_t before = 0;  // the record's bytes before its bitmap
    switch (function) {
      case 0x0940: before = 16; break;  // DibBitBlt
      case 0x0B41: before = 20; break;  // DibStretchBlt
      case 0x0F43: before = 22; break;  // StretchDib
      case 0x0D33: before = 18; break;  // SetDibToDev
      case 0x0142: before = 4; break;   // DibCreatePatternBrush
      default: break;
    }
    // The two blits have a form without a bitmap, as long as their
    // parameters.
    const bool without = (function == 0x0940 || function == 0x0B41) &&
                         size == 2 * (uint64_t{function} >> 8) + 6;
    if (before > 0 && !without) {
      const size_t dib = at + 6 + before, end = at + static_cast<size_t>(size);
      if (dib + 12 > end) return false;
      const uint32_t header = Get32(bytes, dib);
      int64_t width, height;
      uint16_t bits;
      if (header == 12) {  // the core header
        width = Get16(bytes, dib + 4);
        height = Get16(bytes, dib + 6);
        bits = Get16(bytes, dib + 10);
      } else if (header == 40 || header == 52 || header == 56 || header == 64 || header == 108 ||
                 header == 124) {
        if (dib + 16 > end) return false;
        width = static_cast<int32_t>(Get32(bytes, dib + 4));
        height = static_cast<int32_t>(Get32(bytes, dib + 8));
        bits = Get16(bytes, dib + 14);
      } else {
        return false;
      }
      if (height < 0) height = -height;
      if (width <= 0 || height == 0 ||
          !(bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32) ||
          static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > max_pixels) {
        return false;
      }
    }
    at += static_cast<size_t>(size);
  }
  return true;
}

struct Deadline {
  std::clock_t end;
};

int PastDeadline(void* context, float) {
  return std::clock() > static_cast<Deadline*>(context)->end ? 1 : 0;
}
#endif

}  // namespace

#ifdef FOILSMITH_HAVE_EMF2SVG
ConvertedPicture ConvertEmf(std::string_view bytes, const PictureLimits& limits) {
  ConvertedPicture out;
  out.format = PictureFormat::kEmf;
  out.status = PictureStatus::kDamaged;
  generatorOptions options{};
  // No prefix: with one, the library closes some elements without it,
  // which no XML reader takes.
  char name_space[] = "";
  options.nameSpace = name_space;
  options.verbose = false;
  options.emfplus = false;
  options.svgDelimiter = true;
  std::optional<std::string> plain = PlainEmf(bytes);
  if (!plain) return out;
  std::string& input = *plain;  // the library takes a pointer it may not change
  char* svg = nullptr;
  size_t svg_length = 0;
  const int converted = emf2svg(input.data(), input.size(), &svg, &svg_length, &options);
  std::string text;
  if (svg != nullptr) text.assign(svg, svg_length);
  std::free(svg);
  if (converted == 0 || text.empty()) return out;
  return FromSvg(text, PictureFormat::kEmf, limits);
}

#endif

#ifdef FOILSMITH_HAVE_LIBWMF
ConvertedPicture ConvertWmf(std::string_view bytes, const PictureLimits& limits) {
  ConvertedPicture out;
  out.format = PictureFormat::kWmf;
  out.status = PictureStatus::kDamaged;
  if (!WmfHeaderFits(bytes) || !WmfBitmapsSound(bytes, limits.max_pixels)) return out;
  // As much as a raster at the pixel limit takes, within 256 MiB, and room
  // for the drawing itself.
  WmfMemory memory;
  memory.bound = std::min<uint64_t>(limits.max_pixels * 4, uint64_t{256} << 20) + (16u << 20);
  wmfAPI_Options options{};
  options.function = wmf_svg_function;
  options.context = &memory;
  options.malloc = WmfMalloc;
  options.realloc = WmfRealloc;
  options.free = WmfFree;
  unsigned long flags = WMF_OPT_ALLOC | WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL |
                        WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  // The fonts the program carries, where libwmf's own places have none.
  if (const char* map = MetafileFontMap()) {
    options.xtra_fontmap_file = const_cast<char*>(map);
    flags |= WMF_OPT_XTRA_FONTS | WMF_OPT_XTRA_FONTMAP;
  }
  wmfAPI* api = nullptr;
  if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
    if (api != nullptr) wmf_api_destroy(api);
    return out;
  }
  Deadline deadline{std::clock() + static_cast<std::clock_t>(limits.max_metafile_seconds *
                                                             CLOCKS_PER_SEC)};
  wmf_status_function(api, &deadline, PastDeadline);
  std::string input(bytes);
  std::string svg;
  bool played = false;
  wmfD_Rect bbox{};
  unsigned int width = 0, height = 0;
  if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(input.data()),
                   static_cast<long>(input.size())) == wmf_E_None &&
      wmf_scan(api, 0, &bbox) == wmf_E_None &&
      wmf_display_size(api, &width, &height, 96, 96) == wmf_E_None &&
      ((width > 0 && height > 0) || LogicalSize(api, width, height))) {
    wmf_svg_t* device = WMF_SVG_GetData(api);
    device->out = wmf_stream_create(api, nullptr);
    device->Description = nullptr;
    device->bbox = bbox;
    device->width = width;
    device->height = height;
    device->flags |= WMF_SVG_INLINE_IMAGES;
    device->image.context = nullptr;
    device->image.name = nullptr;
    played = wmf_play(api, 0, &bbox) == wmf_E_None;
    char* text = nullptr;
    unsigned long length = 0;
    wmf_stream_destroy(api, device->out, &text, &length);
    if (text != nullptr) svg.assign(text, length);
    // The memory stream's buffer belongs to the library's allocator,
    // which wmf_api_destroy empties.
  }
  if (std::clock() > deadline.end || memory.refused) out.status = PictureStatus::kTooLarge;
  wmf_api_destroy(api);
  // A bitmap past the bound is not left out of the drawing: the picture
  // is too large.
  if (!played || svg.empty() || memory.refused) return out;
  DropDoubledImageTransforms(svg);
  // The library's SVG names its bitmaps with xlink:href but does not
  // declare the xlink namespace, which no XML reader takes: its root
  // element, which comes first, declares it here.
  const size_t root = svg.find("<svg");
  if (root == std::string::npos) return out;
  const size_t root_end = svg.find('>', root);
  if (root_end == std::string::npos) return out;
  if (std::string_view(svg).substr(root, root_end - root).find("xmlns:xlink") ==
      std::string_view::npos) {
    svg.insert(root + 4, " xmlns:xlink=\"http://www.w3.org/1999/xlink\"");
  }
  return FromSvg(svg, PictureFormat::kWmf, limits);
}
#endif

}  // namespace foilsmith
