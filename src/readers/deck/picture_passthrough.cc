// PNG and JPEG kept as they are without an image library (a build with
// neither gdk-pixbuf nor the raster converter of picture_codecs.cc): their
// structure is checked as far as pdfTeX and a decoder would refuse them,
// and their size read from their headers. zlib, there for the deck's
// archive, inflates a PNG's image data to count its rows.
#include <zlib.h>

#include <cstdint>
#include <string>

#include "readers/deck/picture_convert.h"

namespace foilsmith {
namespace {

uint32_t Big32(std::string_view bytes, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

uint32_t Big16(std::string_view bytes, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 8 |
         static_cast<unsigned char>(bytes[at + 1]);
}

// The rows of a PNG's image data, pass by pass (one pass unless
// interlaced): each row is a filter byte (0 to 4) and its pixels' bytes.
class PngRows {
 public:
  PngRows(uint32_t width, uint32_t height, uint32_t bits_per_pixel, bool interlaced)
      : width_(width), height_(height), bits_(bits_per_pixel), interlaced_(interlaced) {
    NextPass(0);
  }

  bool done() const { return pass_ == (interlaced_ ? 7 : 1); }

  // Takes inflated bytes; false on a filter byte the format does not know.
  bool Take(const unsigned char* data, size_t n) {
    while (n > 0 && !done()) {
      if (left_in_row_ == 0) {
        if (*data > 4) return false;
        ++data;
        --n;
        left_in_row_ = row_bytes_;
        if (left_in_row_ == 0) EndRow();
        continue;
      }
      const uint64_t take = n < left_in_row_ ? n : left_in_row_;
      data += take;
      n -= static_cast<size_t>(take);
      left_in_row_ -= take;
      if (left_in_row_ == 0) EndRow();
    }
    return true;
  }

 private:
  // Adam7: where each pass starts and how far apart its pixels are.
  static constexpr uint32_t kStart[7][2] = {{0, 0}, {4, 0}, {0, 4}, {2, 0}, {0, 2}, {1, 0}, {0, 1}};
  static constexpr uint32_t kStep[7][2] = {{8, 8}, {8, 8}, {4, 8}, {4, 4}, {2, 4}, {2, 2}, {1, 2}};

  void NextPass(int pass) {
    for (pass_ = pass; !done(); ++pass_) {
      uint64_t w = width_;
      uint64_t h = height_;
      if (interlaced_) {
        w = width_ > kStart[pass_][0] ? (width_ - kStart[pass_][0] + kStep[pass_][0] - 1) / kStep[pass_][0] : 0;
        h = height_ > kStart[pass_][1] ? (height_ - kStart[pass_][1] + kStep[pass_][1] - 1) / kStep[pass_][1] : 0;
      }
      if (w == 0 || h == 0) continue;
      rows_left_ = h;
      row_bytes_ = (w * bits_ + 7) / 8;
      left_in_row_ = 0;
      return;
    }
  }

  // Called after a row's last byte (its filter byte counted before).
  void EndRow() {
    if (--rows_left_ == 0) NextPass(pass_ + 1);
  }

  uint32_t width_, height_, bits_;
  bool interlaced_;
  int pass_ = 0;
  uint64_t rows_left_ = 0;
  uint64_t row_bytes_ = 0;
  uint64_t left_in_row_ = 0;  // 0: the next byte is a row's filter byte
};

// Bits per pixel for a colour type and bit depth the format allows; 0
// for any other pair.
uint32_t PngBitsPerPixel(unsigned colour, unsigned depth) {
  const bool low = depth == 1 || depth == 2 || depth == 4;
  const bool high = depth == 8 || depth == 16;
  switch (colour) {
    case 0: return low || high ? depth : 0;      // grey
    case 2: return high ? 3 * depth : 0;          // RGB
    case 3: return low || depth == 8 ? depth : 0; // palette
    case 4: return high ? 2 * depth : 0;          // grey and alpha
    case 6: return high ? 4 * depth : 0;          // RGBA
    default: return 0;
  }
}

class Inflater {
 public:
  Inflater() { ok_ = inflateInit(&stream_) == Z_OK; }
  ~Inflater() {
    if (ok_) inflateEnd(&stream_);
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  // Inflates one IDAT chunk's data into `rows`; false when the data is
  // not a zlib stream or its rows are wrong.
  bool Feed(std::string_view data, PngRows& rows) {
    if (!ok_) return false;
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream_.avail_in = static_cast<uInt>(data.size());
    unsigned char out[64 << 10];
    size_t produced = 0;
    // Until the input is used up and no output is pending (a copy may be
    // owed after the last input byte), the stream ends, or the rows are all
    // there.
    do {
      stream_.next_out = out;
      stream_.avail_out = sizeof out;
      const int result = inflate(&stream_, Z_NO_FLUSH);
      if (result == Z_BUF_ERROR) break;  // nothing more from this chunk
      if (result != Z_OK && result != Z_STREAM_END) return false;
      produced = sizeof out - stream_.avail_out;
      if (!rows.Take(out, produced)) return false;
      ended_ = result == Z_STREAM_END;
    } while (!ended_ && !rows.done() && (stream_.avail_in > 0 || produced == sizeof out));
    return true;
  }

 private:
  z_stream stream_{};
  bool ok_ = false;
  bool ended_ = false;
};

ConvertedPicture CheckPng(std::string_view bytes, const PictureLimits& limits) {
  ConvertedPicture out;
  out.format = PictureFormat::kPng;
  out.status = PictureStatus::kDamaged;
  size_t at = 8;  // after the signature
  bool header = false, palette = false, data_seen = false;
  uint32_t colour = 0;
  PngRows* rows = nullptr;
  PngRows rows_storage(0, 0, 0, false);
  Inflater inflater;
  for (;;) {
    if (bytes.size() - at < 12) return out;
    const uint32_t length = Big32(bytes, at);
    if (length > bytes.size() - at - 12) return out;
    const std::string_view type = bytes.substr(at + 4, 4);
    const std::string_view data = bytes.substr(at + 8, length);
    const bool critical = (type[0] & 0x20) == 0;
    const uint32_t crc = static_cast<uint32_t>(
        crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(type.data()), 4 + length));
    at += 12 + static_cast<size_t>(length);
    // A damaged ancillary chunk is left out by a decoder; a damaged
    // critical one ends the picture.
    if (crc != Big32(bytes, at - 4)) {
      if (critical) return out;
      continue;
    }
    if (!header) {
      if (type != "IHDR" || length != 13) return out;
      const uint32_t width = Big32(data, 0);
      const uint32_t height = Big32(data, 4);
      const unsigned depth = static_cast<unsigned char>(data[8]);
      colour = static_cast<unsigned char>(data[9]);
      const uint32_t bits = PngBitsPerPixel(colour, depth);
      if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) return out;
      if (static_cast<uint64_t>(width) * height > limits.max_pixels) {
        out.status = PictureStatus::kTooLarge;
        return out;
      }
      if (bits == 0 || data[10] != 0 || data[11] != 0 || static_cast<unsigned char>(data[12]) > 1) {
        return out;
      }
      out.width = width;
      out.height = height;
      rows_storage = PngRows(width, height, bits, data[12] == 1);
      rows = &rows_storage;
      header = true;
    } else if (type == "PLTE") {
      if (data_seen || length == 0 || length % 3 != 0 || length > 768) return out;
      palette = true;
    } else if (type == "IDAT") {
      if (colour == 3 && !palette) return out;
      data_seen = true;
      if (!inflater.Feed(data, *rows)) return out;
    } else if (type == "IEND") {
      break;
    } else if (critical) {
      return out;  // a second header, or a critical chunk no decoder knows
    }
  }
  // Rows missing at the end of a whole stream are left blank by decoders
  // and by pdfTeX alike: no image data at all is a damaged picture.
  if (!data_seen) return out;
  out.status = PictureStatus::kOk;
  out.bytes.assign(bytes);
  out.extension = "png";
  return out;
}

ConvertedPicture CheckJpeg(std::string_view bytes, const PictureLimits& limits) {
  ConvertedPicture out;
  out.format = PictureFormat::kJpeg;
  out.status = PictureStatus::kDamaged;
  bool frame = false;
  size_t at = 2;  // after the start of image
  for (;;) {
    // A marker: 0xFF, any number of fill bytes 0xFF, its code. Stray bytes
    // before it are passed over, as decoders do (with a warning).
    while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) != 0xFF) ++at;
    while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) == 0xFF) ++at;
    if (at >= bytes.size()) return out;
    const unsigned code = static_cast<unsigned char>(bytes[at++]);
    if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) continue;  // no length
    if (code == 0xD8 || code == 0xD9 || code == 0x00) return out;
    if (bytes.size() - at < 2) return out;
    const uint32_t length = Big16(bytes, at);
    if (length < 2 || length > bytes.size() - at) return out;
    const std::string_view segment = bytes.substr(at + 2, length - 2);
    at += length;
    if (code == 0xDA) break;  // the scan: the header is over
    const bool sof = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
    if (!sof) continue;
    // Baseline, extended, progressive, and their arithmetic forms: the
    // frames decoders read; lossless and hierarchical ones they refuse.
    if (frame || !(code == 0xC0 || code == 0xC1 || code == 0xC2 || code == 0xC9 || code == 0xCA)) {
      return out;
    }
    if (segment.size() < 6) return out;
    const unsigned precision = static_cast<unsigned char>(segment[0]);
    const uint32_t height = Big16(segment, 1);
    const uint32_t width = Big16(segment, 3);
    const unsigned components = static_cast<unsigned char>(segment[5]);
    if (precision != 8 || width == 0 || height == 0 || components == 0 || components > 4 ||
        segment.size() != 6 + 3 * size_t{components}) {
      return out;
    }
    if (static_cast<uint64_t>(width) * height > limits.max_pixels) {
      out.status = PictureStatus::kTooLarge;
      return out;
    }
    out.width = width;
    out.height = height;
    frame = true;
  }
  if (!frame) return out;
  // Its end mark near the end: a picture cut short is damaged (some
  // cameras write bytes after the mark).
  const std::string_view tail = bytes.substr(bytes.size() > 4096 ? bytes.size() - 4096 : 0);
  if (tail.find("\xFF\xD9") == std::string_view::npos) return out;
  out.status = PictureStatus::kOk;
  out.bytes.assign(bytes);
  out.extension = "jpg";
  return out;
}

}  // namespace

ConvertedPicture KeepRaster(std::string_view bytes, PictureFormat format,
                            const PictureLimits& limits) {
  if (format == PictureFormat::kPng) return CheckPng(bytes, limits);
  if (format == PictureFormat::kJpeg) return CheckJpeg(bytes, limits);
  ConvertedPicture out;
  out.format = format;
  out.status = PictureStatus::kUnsupported;
  return out;
}

}  // namespace foilsmith
