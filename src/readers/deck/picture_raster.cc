// Raster pictures through gdk-pixbuf, the image library librsvg itself
// loads embedded images with: one library for PNG, JPEG, GIF, BMP and
// TIFF, each loader chosen by the sniffed format, never by the library's
// own guess.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <string>

#include "readers/deck/picture_convert.h"

namespace foilsmith {
namespace {

const char* LoaderName(PictureFormat format) {
  switch (format) {
    case PictureFormat::kPng: return "png";
    case PictureFormat::kJpeg: return "jpeg";
    case PictureFormat::kGif: return "gif";
    case PictureFormat::kBmp: return "bmp";
    case PictureFormat::kTiff: return "tiff";
    default: return nullptr;
  }
}

struct SizeCheck {
  GdkPixbufLoader* loader = nullptr;
  uint64_t max_pixels = 0;
  bool header_only = false;  // stop once the size is known
  bool prepared = false;
  bool too_large = false;
  int width = 0;
  int height = 0;
};

// Called by the loader once the header is read, before it allocates the
// pixels. Asking for a size of zero tells it to stop there: it allocates
// nothing and fails when closed.
void OnSizePrepared(GdkPixbufLoader*, gint width, gint height, gpointer data) {
  auto* check = static_cast<SizeCheck*>(data);
  check->prepared = true;
  check->width = width;
  check->height = height;
  check->too_large = width <= 0 || height <= 0 ||
                     static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > check->max_pixels;
  if (check->too_large || check->header_only) gdk_pixbuf_loader_set_size(check->loader, 0, 0);
}

// Wraps the loader so that every path unrefs it.
class Loader {
 public:
  explicit Loader(const char* type) : loader_(gdk_pixbuf_loader_new_with_type(type, nullptr)) {}
  ~Loader() {
    if (loader_ == nullptr) return;
    if (!closed_) gdk_pixbuf_loader_close(loader_, nullptr);
    g_object_unref(loader_);
  }
  Loader(const Loader&) = delete;
  Loader& operator=(const Loader&) = delete;

  GdkPixbufLoader* get() const { return loader_; }
  // Feeds the bytes, stopping as soon as the loader fails or `stop` says so.
  bool Write(std::string_view bytes, const SizeCheck& check) {
    constexpr size_t kChunk = 64 << 10;
    for (size_t at = 0; at < bytes.size(); at += kChunk) {
      const size_t n = std::min(kChunk, bytes.size() - at);
      if (!gdk_pixbuf_loader_write(loader_, reinterpret_cast<const guchar*>(bytes.data() + at), n,
                                   nullptr)) {
        return false;
      }
      if (check.too_large || (check.header_only && check.prepared)) return true;
    }
    return true;
  }
  bool Close() {
    closed_ = true;
    return gdk_pixbuf_loader_close(loader_, nullptr);
  }

 private:
  GdkPixbufLoader* loader_;
  bool closed_ = false;
};

gboolean AppendToString(const gchar* data, gsize count, GError**, gpointer out) {
  static_cast<std::string*>(out)->append(data, count);
  return TRUE;
}

// A JPEG whose data stops before its end mark is cut short. Some cameras
// write bytes after it, so the mark is looked for near the end.
bool HasJpegEnd(std::string_view bytes) {
  const std::string_view tail = bytes.substr(bytes.size() > 4096 ? bytes.size() - 4096 : 0);
  return tail.find("\xFF\xD9") != std::string_view::npos;
}

// gdk-pixbuf shows a PNG or a BMP cut short with its missing rows blank;
// pdfTeX stops on such a PNG. A PNG must end with its end chunk; a BMP must
// be as long as its header says, where it says.
bool IsWhole(std::string_view bytes, PictureFormat format) {
  if (format == PictureFormat::kPng) {
    const std::string_view tail = bytes.substr(bytes.size() > 4096 ? bytes.size() - 4096 : 0);
    return tail.find("IEND\xAE\x42\x60\x82") != std::string_view::npos;
  }
  if (format == PictureFormat::kBmp && bytes.size() >= 6) {
    uint32_t declared = 0;
    for (int i = 5; i >= 2; --i) declared = declared << 8 | static_cast<unsigned char>(bytes[i]);
    return bytes.size() >= declared;
  }
  return true;
}

// gdk-pixbuf's BMP loader gathers what comes before the pixels in a
// buffer as large as the headers say it is: an offset of the pixels, an
// information header or a palette (its count of colours) reaching past
// the end of the file would have it ask for gigabytes for a few bytes.
// Such a BMP is damaged.
bool BmpHeadersInside(std::string_view bytes) {
  const auto get32 = [&bytes](size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  if (bytes.size() < 18) return false;
  const uint64_t size = bytes.size();
  const uint64_t info = get32(14);
  if (get32(10) > size || 14 + info > size) return false;
  if (info >= 40 && size >= 50) {
    const uint64_t colours = get32(46);
    if (14 + info + 4 * colours > size) return false;
  }
  return true;
}

}  // namespace

ConvertedPicture ConvertRaster(std::string_view bytes, PictureFormat format,
                               const PictureLimits& limits) {
  ConvertedPicture out;
  out.format = format;
  out.status = PictureStatus::kDamaged;
  if (format == PictureFormat::kBmp && !BmpHeadersInside(bytes)) return out;
  Loader loader(LoaderName(format));
  if (loader.get() == nullptr) {
    out.status = PictureStatus::kUnsupported;
    return out;
  }
  SizeCheck check;
  check.loader = loader.get();
  check.max_pixels = limits.max_pixels;
  check.header_only = format == PictureFormat::kJpeg;
  g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(OnSizePrepared), &check);

  // A loader that takes the data whole (TIFF) reads the header only when
  // closed, so the size is checked after closing too.
  bool read = loader.Write(bytes, check);
  if (read && !check.too_large && !check.header_only) read = loader.Close();
  if (check.too_large) {
    out.status = PictureStatus::kTooLarge;
    return out;
  }
  if (!check.prepared) return out;
  out.width = check.width;
  out.height = check.height;
  if (format == PictureFormat::kJpeg) {
    // The loader stopped after the header, as asked: that is no failure.
    if (!HasJpegEnd(bytes)) return out;
    out.status = PictureStatus::kOk;
    out.bytes.assign(bytes);
    out.extension = "jpg";
    return out;
  }
  if (!read || !IsWhole(bytes, format)) return out;
  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
  if (pixbuf == nullptr) return out;
  if (format == PictureFormat::kPng) {
    out.bytes.assign(bytes);
  } else if (!gdk_pixbuf_save_to_callback(pixbuf, AppendToString, &out.bytes, "png", nullptr,
                                          // The fastest deflate: on a photograph a
                                          // fifth of the default's time, a tenth
                                          // larger.
                                          "compression", "1", nullptr)) {
    out.bytes.clear();
    return out;
  }
  out.status = PictureStatus::kOk;
  out.extension = "png";
  return out;
}

bool EmbeddedPicturesWithin(std::string_view svg, const PictureLimits& limits) {
  constexpr std::string_view kMark = "base64,";
  for (size_t at = svg.find(kMark); at != std::string_view::npos; at = svg.find(kMark, at)) {
    at += kMark.size();
    std::string text;
    for (; at < svg.size(); ++at) {
      const char c = svg[at];
      const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
      if (letter || c == '+' || c == '/' || c == '=') {
        text += c;
      } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
        break;
      }
    }
    gsize size = 0;
    guchar* raw = g_base64_decode(text.c_str(), &size);
    // The library's own guess, as librsvg loads it; only the header is
    // read, then the loader is asked to stop.
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    SizeCheck check;
    check.loader = loader;
    check.max_pixels = limits.max_pixels;
    check.header_only = true;
    g_signal_connect(loader, "size-prepared", G_CALLBACK(OnSizePrepared), &check);
    constexpr gsize kChunk = 64 << 10;
    for (gsize done = 0; done < size && !check.prepared; done += kChunk) {
      if (!gdk_pixbuf_loader_write(loader, raw + done, std::min(kChunk, size - done), nullptr)) break;
    }
    gdk_pixbuf_loader_close(loader, nullptr);
    g_object_unref(loader);
    g_free(raw);
    if (check.too_large) return false;
  }
  return true;
}

}  // namespace foilsmith
