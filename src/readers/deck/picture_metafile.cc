// Windows metafiles, turned into SVG and drawn by ConvertSvg.
//
// EMF goes through libemf2svg, which also reads the EMF+ records that
// recent programs write, and puts the bitmaps it meets into the SVG as
// data: addresses. WMF goes through libwmf's SVG layer with its pictures
// inline too (no file name is ever asked for), errors and debugging
// output off, and its playing stopped once it has used
// max_metafile_seconds of processor time. Text is set in the system's
// fonts, found by family name; nothing in a metafile names a file.
#ifdef FOILSMITH_HAVE_EMF2SVG
#include <emf2svg.h>
#endif
#ifdef FOILSMITH_HAVE_LIBWMF
#include <libwmf/api.h>
#include <libwmf/svg.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "readers/deck/picture_convert.h"

namespace foilsmith {
namespace {

ConvertedPicture FromSvg(const std::string& svg, PictureFormat format,
                         const PictureLimits& limits) {
  ConvertedPicture out = ConvertSvg(svg, limits);
  out.format = format;
  return out;
}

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
  options.emfplus = true;
  options.svgDelimiter = true;
  std::string input(bytes);  // the library takes a pointer it may not change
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
  if (!WmfHeaderFits(bytes)) return out;
  wmfAPI_Options options{};
  options.function = wmf_svg_function;
  const unsigned long flags =
      WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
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
      wmf_display_size(api, &width, &height, 96, 96) == wmf_E_None && width > 0 && height > 0) {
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
  if (std::clock() > deadline.end) out.status = PictureStatus::kTooLarge;
  wmf_api_destroy(api);
  if (!played || svg.empty()) return out;
  return FromSvg(svg, PictureFormat::kWmf, limits);
}
#endif

}  // namespace foilsmith
