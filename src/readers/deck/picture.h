// A picture from a deck, made into a file pdfTeX's \includegraphics takes.
// The format is told by the bytes, never by a name: PNG, JPEG and PDF are
// checked and kept as they are; GIF, BMP and TIFF become PNG; SVG, EMF and
// WMF become PDF. Nothing inside a picture can name a file to be read.
#ifndef FOILSMITH_READERS_DECK_PICTURE_H_
#define FOILSMITH_READERS_DECK_PICTURE_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace foilsmith {

// What the bytes are, by their first bytes. Order is of no meaning.
enum class PictureFormat { kUnknown, kPng, kJpeg, kPdf, kGif, kBmp, kTiff, kSvg, kEmf, kWmf };

// Why a picture could not be converted; kOk when it was.
enum class PictureStatus {
  kOk,
  kUnknownFormat,  // not one of the formats above
  kDamaged,        // the right magic number, but the library refused the rest
  kTooLarge,       // beyond PictureLimits
  kUnsupported,    // this build lacks the library for the format
};

// Bounds a crafted picture cannot pass: memory and time stay bounded by
// them and by the libraries' own limits.
struct PictureLimits {
  uint64_t max_bytes = 64u << 20;        // the picture as stored
  uint64_t max_pixels = 100'000'000;     // width times height of a raster
  double max_vector_side = 2000;         // points; larger drawings are scaled down
  double max_metafile_seconds = 10;      // processor time playing a WMF
};

// The file to write: its bytes, its extension (without the dot), and its
// size for the aspect ratio: pixels for PNG and JPEG, points for PDF.
struct ConvertedPicture {
  PictureStatus status = PictureStatus::kUnknownFormat;
  PictureFormat format = PictureFormat::kUnknown;  // what the input was
  std::string bytes;
  std::string extension;  // "png", "jpg" or "pdf"; empty unless kOk
  double width = 0;
  double height = 0;
};

// The format of `bytes` by its magic number. An SVG is told by an "<svg"
// element near the start, after an optional XML declaration, comments and
// a byte order mark.
PictureFormat SniffPicture(std::string_view bytes);

// Converts one picture. Never throws; any input gives a status. The bytes
// of a failed conversion are empty.
ConvertedPicture ConvertPicture(std::string_view bytes, const PictureLimits& limits = {});

// Lower-case names for messages and counts: "png", "svg", "unknown", ...
const char* PictureFormatName(PictureFormat format);
const char* PictureStatusName(PictureStatus status);

}  // namespace foilsmith

#endif  // FOILSMITH_READERS_DECK_PICTURE_H_
