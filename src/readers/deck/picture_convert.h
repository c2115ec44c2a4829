// The converters behind ConvertPicture, one per library. Each takes bytes
// whose format is already known and the limits.
//
// They live apart from the rest of the program, in a module of their own
// (foilsmith-pictures.so) that is loaded the first time a picture needs
// one: the libraries they use take more memory when loaded than the rest
// of the program, so a run that converts no picture (every outline) does
// not load them at all.
#ifndef FOILSMITH_READERS_DECK_PICTURE_CONVERT_H_
#define FOILSMITH_READERS_DECK_PICTURE_CONVERT_H_

#include <optional>
#include <string>
#include <string_view>

#include "readers/deck/picture.h"

namespace foilsmith {

// gdk-pixbuf: PNG decoded whole (pdfTeX refuses a damaged one and stops
// the document), JPEG checked to its frame header (pdfTeX copies the rest),
// GIF (first frame), BMP and TIFF (first page) written as PNG.
ConvertedPicture ConvertRaster(std::string_view bytes, PictureFormat format,
                               const PictureLimits& limits);

// The formats' own libraries (the Windows program's raster converter, linked
// into it): libpng and libjpeg-turbo decode a PNG or a JPEG whole, which is
// kept as it is; giflib (first frame), libnsbmp and libtiff (first page)
// decode GIF, BMP and TIFF, written as PNG by libpng. Sizes, pixels and
// verdicts are those of ConvertRaster.
ConvertedPicture ConvertRasterCodecs(std::string_view bytes, PictureFormat format,
                                     const PictureLimits& limits);

// Without any raster library: a PNG or a JPEG checked by its structure alone and
// kept as it is, as ConvertRaster keeps it (the PNG's chunks, their CRCs,
// and its image data inflated, each row with a known filter; the JPEG's
// markers up to its scan, a frame decoders read, and its end mark), its
// size from its header. Any other format is kUnsupported.
ConvertedPicture KeepRaster(std::string_view bytes, PictureFormat format,
                            const PictureLimits& limits);

// Whether every picture inside an SVG as a base64 data: address is within
// max_pixels, told from its header: librsvg would decode it whole, at any
// size. A picture that cannot be read passes; librsvg fails on it too.
bool EmbeddedPicturesWithin(std::string_view svg, const PictureLimits& limits);

// librsvg with cairo: an SVG drawn into a one-page PDF of its own size,
// scaled down to max_vector_side. No base file is given, so no file or
// address it names is loaded.
ConvertedPicture ConvertSvg(std::string_view bytes, const PictureLimits& limits);

// libemf2svg (EMF) and libwmf (WMF) turn the metafile into SVG, which
// ConvertSvg draws.
ConvertedPicture ConvertEmf(std::string_view bytes, const PictureLimits& limits);
// The copy of an EMF that libemf2svg is given: its records checked, its
// comments (EMF+ among them) left out; nothing where the records do not
// fit the file.
std::optional<std::string> PlainEmf(std::string_view bytes);
ConvertedPicture ConvertWmf(std::string_view bytes, const PictureLimits& limits);

// What the module gives: a converter for each kind of format, null where
// the module was built without its library.
struct PictureConverters {
  int version;  // kPictureConvertersVersion of the module's build
  ConvertedPicture (*raster)(std::string_view, PictureFormat, const PictureLimits&);
  ConvertedPicture (*svg)(std::string_view, const PictureLimits&);
  ConvertedPicture (*wmf)(std::string_view, const PictureLimits&);
  ConvertedPicture (*emf)(std::string_view, const PictureLimits&);
};

// The drawings' entries of a table of PictureConverters: the converter
// where the build of the file that makes the table has its library, null
// where it has not. (Constants of each file that uses them, since the
// builds that define these macros are per target.)
#ifdef FOILSMITH_HAVE_RSVG
constexpr decltype(PictureConverters::svg) kSvgConverter = &ConvertSvg;
#else
constexpr decltype(PictureConverters::svg) kSvgConverter = nullptr;
#endif
#if defined(FOILSMITH_HAVE_RSVG) && defined(FOILSMITH_HAVE_LIBWMF)
constexpr decltype(PictureConverters::wmf) kWmfConverter = &ConvertWmf;
#else
constexpr decltype(PictureConverters::wmf) kWmfConverter = nullptr;
#endif
#if defined(FOILSMITH_HAVE_RSVG) && defined(FOILSMITH_HAVE_EMF2SVG)
constexpr decltype(PictureConverters::emf) kEmfConverter = &ConvertEmf;
#else
constexpr decltype(PictureConverters::emf) kEmfConverter = nullptr;
#endif

// Changed whenever PictureConverters or the types it passes change, so that
// a module of another build is not used.
constexpr int kPictureConvertersVersion = 2;

// The converters, loaded on the first call: linked into the program itself
// (the tests and fuzzers are), or the module beside the program or in
// ../lib/foilsmith/ from it. Null where there is none to be had; then every
// format that needs a library is unsupported.
const PictureConverters* LoadPictureConverters();

}  // namespace foilsmith

// The module's one entry point.
extern "C" const foilsmith::PictureConverters* foilsmith_picture_converters();

#endif  // FOILSMITH_READERS_DECK_PICTURE_CONVERT_H_
