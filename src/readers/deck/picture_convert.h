// The converters behind ConvertPicture, one per library, for picture.cc
// only. Each takes bytes whose format is already known and the limits.
#ifndef FOILSMITH_READERS_DECK_PICTURE_CONVERT_H_
#define FOILSMITH_READERS_DECK_PICTURE_CONVERT_H_

#include <string_view>

#include "readers/deck/picture.h"

namespace foilsmith {

// gdk-pixbuf: PNG decoded whole (pdfTeX refuses a damaged one and stops
// the document), JPEG checked to its frame header (pdfTeX copies the rest),
// GIF (first frame), BMP and TIFF (first page) written as PNG.
ConvertedPicture ConvertRaster(std::string_view bytes, PictureFormat format,
                               const PictureLimits& limits);

// Without gdk-pixbuf: a PNG or a JPEG checked by its structure alone and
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
ConvertedPicture ConvertWmf(std::string_view bytes, const PictureLimits& limits);

}  // namespace foilsmith

#endif  // FOILSMITH_READERS_DECK_PICTURE_CONVERT_H_
