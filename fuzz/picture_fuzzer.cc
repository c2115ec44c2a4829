// libFuzzer target for the picture conversion: any bytes, as a picture
// from a deck. Besides crashes, hangs and the sanitizers' findings it stops
// on a broken invariant:
// - a converted picture has bytes, an extension of "png", "jpg" or "pdf"
//   whose format its bytes show, and a size that is finite and not
//   negative; a failed one has no bytes;
// - what was converted passes through a second conversion unchanged.
// Where the build has it, the Windows program's raster converter (libpng,
// libjpeg-turbo, giflib, libtiff, libnsbmp) takes every raster input too,
// under the same invariants.
// The limits are lower than the program's, so that each input stays fast.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "readers/deck/picture.h"
#ifdef FOILSMITH_HAVE_RASTER_CODECS
#include "readers/deck/picture_convert.h"
#endif

namespace {

constexpr size_t kMaxInput = 256 * 1024;

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "broken invariant: %s\n", what);
  std::abort();
}

foilsmith::PictureFormat FormatOfExtension(const std::string& extension) {
  if (extension == "png") return foilsmith::PictureFormat::kPng;
  if (extension == "jpg") return foilsmith::PictureFormat::kJpeg;
  if (extension == "pdf") return foilsmith::PictureFormat::kPdf;
  return foilsmith::PictureFormat::kUnknown;
}

}  // namespace

// The invariants of one conversion's result; `again` converts its bytes a
// second time.
template <typename Convert>
void CheckConverted(const foilsmith::ConvertedPicture& out, Convert again_convert) {
  using foilsmith::PictureStatus;
  if (out.status != PictureStatus::kOk) {
    Require(out.bytes.empty(), "a failed picture has bytes");
    return;
  }
  Require(!out.bytes.empty(), "a converted picture has no bytes");
  const foilsmith::PictureFormat format = FormatOfExtension(out.extension);
  Require(format != foilsmith::PictureFormat::kUnknown, "an extension pdfTeX does not take");
  Require(foilsmith::SniffPicture(out.bytes) == format, "the bytes are not of their extension");
  Require(std::isfinite(out.width) && std::isfinite(out.height) && out.width >= 0 &&
              out.height >= 0,
          "a size that is not finite or is negative");
  const foilsmith::ConvertedPicture again = again_convert(out.bytes);
  Require(again.status == PictureStatus::kOk, "a converted picture fails a second time");
  Require(again.bytes == out.bytes, "a converted picture changes when passed again");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  foilsmith::PictureLimits limits;
  limits.max_pixels = 4'000'000;
  limits.max_vector_side = 500;
  limits.max_metafile_seconds = 2;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckConverted(foilsmith::ConvertPicture(bytes, limits), [&limits](const std::string& b) {
    return foilsmith::ConvertPicture(b, limits);
  });
#ifdef FOILSMITH_HAVE_RASTER_CODECS
  using foilsmith::PictureFormat;
  const PictureFormat format = foilsmith::SniffPicture(bytes);
  if (format == PictureFormat::kPng || format == PictureFormat::kJpeg ||
      format == PictureFormat::kGif || format == PictureFormat::kBmp ||
      format == PictureFormat::kTiff) {
    CheckConverted(foilsmith::ConvertRasterCodecs(bytes, format, limits),
                   [&limits](const std::string& b) {
                     return foilsmith::ConvertRasterCodecs(b, foilsmith::SniffPicture(b), limits);
                   });
  }
#endif
  return 0;
}
