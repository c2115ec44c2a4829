#include "readers/deck/picture.h"

#include <cstdlib>
#include <cstring>

#include "readers/deck/picture_convert.h"

namespace foilsmith {
namespace {

bool StartsWith(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

uint32_t Little32(std::string_view bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

uint16_t Little16(std::string_view bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                               static_cast<unsigned char>(bytes[at + 1]) << 8);
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// An XML document whose first element is an SVG one: skips a byte order
// mark, white space, the XML declaration, processing instructions,
// comments and a document type, all within the first 64 KiB.
bool LooksLikeSvg(std::string_view bytes) {
  std::string_view s = bytes.substr(0, 64 << 10);
  if (StartsWith(s, "\xEF\xBB\xBF")) s.remove_prefix(3);
  for (;;) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    if (StartsWith(s, "<?") || StartsWith(s, "<!")) {
      // A document type with an internal subset, as drawing programs write
      // to declare their name spaces, ends with "]>".
      const size_t subset = s.find('[');
      const std::string_view end = StartsWith(s, "<?")     ? "?>"
                                   : StartsWith(s, "<!--") ? "-->"
                                   : subset < s.find('>')  ? "]>"
                                                           : ">";
      const size_t at = s.find(end);
      if (at == std::string_view::npos) return false;
      s.remove_prefix(at + end.size());
      continue;
    }
    break;
  }
  if (!StartsWith(s, "<")) return false;
  // "<svg" or a prefixed "<svg:svg", then white space, "/" or ">".
  size_t name_end = 1;
  while (name_end < s.size() && !IsSpace(s[name_end]) && s[name_end] != '>' && s[name_end] != '/') {
    ++name_end;
  }
  const std::string_view name = s.substr(1, name_end - 1);
  return name == "svg" || (name.size() > 4 && name.substr(name.size() - 4) == ":svg");
}

// A number of a PDF array, as strtod reads it but bounded to `s`.
bool ReadPdfNumber(std::string_view& s, double& value) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  char buffer[32];
  size_t n = 0;
  while (n < s.size() && n + 1 < sizeof buffer &&
         (std::strchr("+-.0123456789", s[n]) != nullptr)) {
    buffer[n] = s[n];
    ++n;
  }
  if (n == 0) return false;
  buffer[n] = '\0';
  char* end = nullptr;
  value = std::strtod(buffer, &end);
  s.remove_prefix(n);
  return end == buffer + n;
}

// A PDF goes in as it is. It must start with its header and end with its
// end-of-file mark (a truncated one stops pdfTeX); the first page box
// found in plain view gives its size, else the size stays unknown (0), as
// in a file whose page objects are compressed.
ConvertedPicture CheckPdf(std::string_view bytes) {
  ConvertedPicture out;
  out.format = PictureFormat::kPdf;
  const std::string_view tail = bytes.substr(bytes.size() > 1024 ? bytes.size() - 1024 : 0);
  if (tail.find("%%EOF") == std::string_view::npos) {
    out.status = PictureStatus::kDamaged;
    return out;
  }
  if (const size_t box = bytes.find("/MediaBox"); box != std::string_view::npos) {
    std::string_view s = bytes.substr(box + 9, 200);
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    double v[4];
    if (StartsWith(s, "[")) {
      s.remove_prefix(1);
      bool all = true;
      for (double& x : v) all = all && ReadPdfNumber(s, x);
      if (all && v[2] - v[0] > 0 && v[3] - v[1] > 0 && v[2] - v[0] < 1e6 && v[3] - v[1] < 1e6) {
        out.width = v[2] - v[0];
        out.height = v[3] - v[1];
      }
    }
  }
  out.status = PictureStatus::kOk;
  out.bytes.assign(bytes);
  out.extension = "pdf";
  return out;
}

ConvertedPicture Unsupported(PictureFormat format) {
  ConvertedPicture out;
  out.status = PictureStatus::kUnsupported;
  out.format = format;
  return out;
}

}  // namespace

PictureFormat SniffPicture(std::string_view bytes) {
  if (StartsWith(bytes, "\x89PNG\r\n\x1A\n")) return PictureFormat::kPng;
  if (StartsWith(bytes, "\xFF\xD8\xFF")) return PictureFormat::kJpeg;
  if (StartsWith(bytes, "%PDF-")) return PictureFormat::kPdf;
  if (StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a")) return PictureFormat::kGif;
  if (StartsWith(bytes, std::string_view("II*\0", 4)) || StartsWith(bytes, std::string_view("MM\0*", 4))) {
    return PictureFormat::kTiff;
  }
  // "BM" alone is too weak: the size of the header after the file header
  // must be one the format knows.
  if (StartsWith(bytes, "BM") && bytes.size() >= 18) {
    const uint32_t header = Little32(bytes, 14);
    if (header == 12 || header == 16 || header == 40 || header == 52 || header == 56 ||
        header == 64 || header == 108 || header == 124) {
      return PictureFormat::kBmp;
    }
  }
  // An enhanced metafile starts with its header record (type 1) holding
  // the signature " EMF" at byte 40.
  if (bytes.size() >= 44 && Little32(bytes, 0) == 1 && bytes.substr(40, 4) == " EMF") {
    return PictureFormat::kEmf;
  }
  // A Windows metafile: the placeable header's key, or the plain header
  // (in memory or on disk, 9 words long, version 1 or 3).
  if (StartsWith(bytes, "\xD7\xCD\xC6\x9A")) return PictureFormat::kWmf;
  if (bytes.size() >= 18 && (Little16(bytes, 0) == 1 || Little16(bytes, 0) == 2) &&
      Little16(bytes, 2) == 9 && (Little16(bytes, 4) == 0x0100 || Little16(bytes, 4) == 0x0300)) {
    return PictureFormat::kWmf;
  }
  if (LooksLikeSvg(bytes)) return PictureFormat::kSvg;
  return PictureFormat::kUnknown;
}

ConvertedPicture ConvertPicture(std::string_view bytes, const PictureLimits& limits) {
  const PictureFormat format = SniffPicture(bytes);
  if (format == PictureFormat::kUnknown) return ConvertedPicture();
  if (bytes.size() > limits.max_bytes) {
    ConvertedPicture out;
    out.status = PictureStatus::kTooLarge;
    out.format = format;
    return out;
  }
  switch (format) {
    case PictureFormat::kPdf:
      return CheckPdf(bytes);
    case PictureFormat::kPng:
    case PictureFormat::kJpeg:
    case PictureFormat::kGif:
    case PictureFormat::kBmp:
    case PictureFormat::kTiff: {
      const PictureConverters* converters = LoadPictureConverters();
      // Without gdk-pixbuf, PNG and JPEG are still kept, checked by their
      // structure.
      if (converters == nullptr || converters->raster == nullptr) {
        return KeepRaster(bytes, format, limits);
      }
      return converters->raster(bytes, format, limits);
    }
    case PictureFormat::kSvg: {
      const PictureConverters* converters = LoadPictureConverters();
      if (converters == nullptr || converters->svg == nullptr) return Unsupported(format);
      return converters->svg(bytes, limits);
    }
    case PictureFormat::kEmf: {
      const PictureConverters* converters = LoadPictureConverters();
      if (converters == nullptr || converters->emf == nullptr) return Unsupported(format);
      return converters->emf(bytes, limits);
    }
    case PictureFormat::kWmf: {
      const PictureConverters* converters = LoadPictureConverters();
      if (converters == nullptr || converters->wmf == nullptr) return Unsupported(format);
      return converters->wmf(bytes, limits);
    }
    case PictureFormat::kUnknown:
      break;
  }
  return ConvertedPicture();
}

const char* PictureFormatName(PictureFormat format) {
  switch (format) {
    case PictureFormat::kPng: return "png";
    case PictureFormat::kJpeg: return "jpeg";
    case PictureFormat::kPdf: return "pdf";
    case PictureFormat::kGif: return "gif";
    case PictureFormat::kBmp: return "bmp";
    case PictureFormat::kTiff: return "tiff";
    case PictureFormat::kSvg: return "svg";
    case PictureFormat::kEmf: return "emf";
    case PictureFormat::kWmf: return "wmf";
    case PictureFormat::kUnknown: break;
  }
  return "unknown";
}

const char* PictureStatusName(PictureStatus status) {
  switch (status) {
    case PictureStatus::kOk: return "ok";
    case PictureStatus::kUnknownFormat: return "unknown format";
    case PictureStatus::kDamaged: return "damaged";
    case PictureStatus::kTooLarge: return "too large";
    case PictureStatus::kUnsupported: return "not supported by this build";
  }
  return "unknown format";
}

}  // namespace foilsmith
