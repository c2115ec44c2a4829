// Pictures from decks: told by their bytes, checked or converted into what
// pdfTeX includes, and refused with a reason when damaged or too large.
// PNG, JPEG, BMP and TIFF inputs are written here with gdk-pixbuf; the
// others are in pictures/ (see pictures/make_fixtures.sh).
#include "readers/deck/picture.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <string>

#include "readers/deck/picture_convert.h"
#include "test_support.h"

namespace foilsmith {
namespace {

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(FOILSMITH_TEST_DIR) + "/pictures/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A 3x2 picture: red, green, blue above white, black, grey.
GdkPixbuf* ThreeByTwo() {
  static const guchar kPixels[] = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF,
                                   0xFF, 0xFF, 0xFF, 0, 0, 0, 0x80, 0x80, 0x80};
  return gdk_pixbuf_new_from_data(kPixels, GDK_COLORSPACE_RGB, FALSE, 8, 3, 2, 9, nullptr,
                                  nullptr);
}

// The 3x2 picture saved by gdk-pixbuf as `type` ("png", "jpeg", "bmp", "tiff").
std::string Saved(const char* type) {
  GdkPixbuf* pixbuf = ThreeByTwo();
  gchar* buffer = nullptr;
  gsize size = 0;
  EXPECT_TRUE(gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, type, nullptr, nullptr)) << type;
  std::string bytes(buffer, size);
  g_free(buffer);
  g_object_unref(pixbuf);
  return bytes;
}

// The colour at (x, y) of a PNG, as 0xRRGGBB; -1 when it does not decode.
long PngPixel(const std::string& png, int x, int y) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  long colour = -1;
  if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(png.data()), png.size(),
                              nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    GdkPixbuf* p = gdk_pixbuf_loader_get_pixbuf(loader);
    const guchar* px = gdk_pixbuf_read_pixels(p) + y * gdk_pixbuf_get_rowstride(p) +
                       x * gdk_pixbuf_get_n_channels(p);
    colour = px[0] << 16 | px[1] << 8 | px[2];
  } else {
    gdk_pixbuf_loader_close(loader, nullptr);
  }
  g_object_unref(loader);
  return colour;
}

#ifdef FOILSMITH_HAVE_RASTER_CODECS
// Every pixel of a PNG, as RGBA (an opaque one's alpha 255), and its size;
// empty when it does not decode.
struct Rgba {
  int width = 0;
  int height = 0;
  std::string pixels;
  bool operator==(const Rgba& o) const {
    return width == o.width && height == o.height && pixels == o.pixels;
  }
};

Rgba PngRgba(const std::string& png) {
  Rgba out;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(png.data()), png.size(),
                              nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    GdkPixbuf* p = gdk_pixbuf_loader_get_pixbuf(loader);
    out.width = gdk_pixbuf_get_width(p);
    out.height = gdk_pixbuf_get_height(p);
    const int channels = gdk_pixbuf_get_n_channels(p);
    for (int y = 0; y < out.height; ++y) {
      const guchar* row = gdk_pixbuf_read_pixels(p) + y * gdk_pixbuf_get_rowstride(p);
      for (int x = 0; x < out.width; ++x) {
        out.pixels.append(reinterpret_cast<const char*>(row + x * channels), 3);
        out.pixels += channels == 4 ? static_cast<char>(row[x * channels + 3]) : '\xFF';
      }
    }
  } else {
    gdk_pixbuf_loader_close(loader, nullptr);
  }
  g_object_unref(loader);
  return out;
}

// The 3x2 picture with an alpha channel (a clear, a half and an opaque
// column) saved by gdk-pixbuf as `type`.
std::string SavedWithAlpha(const char* type) {
  static const guchar kPixels[] = {0xFF, 0, 0, 0,    0, 0xFF, 0, 0x80, 0, 0, 0xFF, 0xFF,
                                   0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0xFF};
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(kPixels, GDK_COLORSPACE_RGB, TRUE, 8, 3, 2, 12,
                                               nullptr, nullptr);
  gchar* buffer = nullptr;
  gsize size = 0;
  EXPECT_TRUE(gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, type, nullptr, nullptr)) << type;
  std::string bytes(buffer, size);
  g_free(buffer);
  g_object_unref(pixbuf);
  return bytes;
}

// The Windows program's converter (the formats' own libraries) gives what
// gdk-pixbuf gives: the same status, size and extension, PNG and JPEG kept
// as they are, and the others written as PNGs of the same pixels, alpha
// and all.
TEST(PictureTest, TheFormatsOwnLibrariesGiveWhatGdkPixbufGives) {
  const std::string gif = Fixture("tiny.gif");
  const size_t image = gif.find(',', 13 + 12);  // after the header and its four colours
  ASSERT_NE(image, std::string::npos);
  // Index 2 (white) transparent, by a graphic control before the frame.
  std::string gif_clear = gif;
  gif_clear.insert(image, std::string("!\xF9\x04\x01\0\0\x02\0", 8));
  // A second frame after the first: the first is shown.
  std::string gif_frames = gif;
  gif_frames.insert(gif.size() - 1, gif.substr(image, gif.size() - 1 - image));
  // A frame reaching past the screen: cut to it.
  std::string gif_offset = gif;
  gif_offset[image + 1] = 2;  // left edge at x = 2
  std::string gif_cut_by_one = gif.substr(0, gif.size() - 1);  // no terminator
  const struct {
    const char* what;
    std::string bytes;
  } kCases[] = {
      {"png", Saved("png")},           {"png with alpha", SavedWithAlpha("png")},
      {"jpeg", Saved("jpeg")},         {"bmp", Saved("bmp")},
      {"tiff", Saved("tiff")},         {"tiff with alpha", SavedWithAlpha("tiff")},
      {"gif", gif},                    {"gif, a clear colour", gif_clear},
      {"gif, two frames", gif_frames}, {"gif, a frame past the screen", gif_offset},
      {"gif, cut by one", gif_cut_by_one},
  };
  for (const auto& c : kCases) {
    const PictureFormat format = SniffPicture(c.bytes);
    const ConvertedPicture pixbuf = ConvertRaster(c.bytes, format, {});
    const ConvertedPicture codecs = ConvertRasterCodecs(c.bytes, format, {});
    ASSERT_EQ(codecs.status, pixbuf.status) << c.what << ": " << PictureStatusName(codecs.status);
    if (pixbuf.status != PictureStatus::kOk) continue;
    EXPECT_EQ(codecs.extension, pixbuf.extension) << c.what;
    EXPECT_EQ(codecs.width, pixbuf.width) << c.what;
    EXPECT_EQ(codecs.height, pixbuf.height) << c.what;
    if (format == PictureFormat::kPng || format == PictureFormat::kJpeg) {
      EXPECT_EQ(codecs.bytes, c.bytes) << c.what;
      continue;
    }
    const Rgba expected = PngRgba(pixbuf.bytes);
    ASSERT_GT(expected.width, 0) << c.what;
    EXPECT_TRUE(PngRgba(codecs.bytes) == expected) << c.what;
  }
  // The control: the clear colour made a difference.
  EXPECT_FALSE(PngRgba(ConvertRasterCodecs(gif_clear, PictureFormat::kGif, {}).bytes) ==
               PngRgba(ConvertRasterCodecs(gif, PictureFormat::kGif, {}).bytes));
}
#endif

TEST(PictureTest, SniffsFormatsByTheirBytesAlone) {
  const struct {
    std::string bytes;
    PictureFormat format;
  } kCases[] = {
      {"\x89PNG\r\n\x1A\n....", PictureFormat::kPng},
      {"\x89PNG\r\n\x1A", PictureFormat::kUnknown},  // cut inside the signature
      {"\xFF\xD8\xFF\xE0", PictureFormat::kJpeg},
      {"%PDF-1.4\n", PictureFormat::kPdf},
      {"%PDF", PictureFormat::kUnknown},
      {"GIF89a", PictureFormat::kGif},
      {"GIF87a", PictureFormat::kGif},
      {"GIF88a", PictureFormat::kUnknown},
      {std::string("II*\0", 4), PictureFormat::kTiff},
      {std::string("MM\0*", 4), PictureFormat::kTiff},
      // A BMP needs a header size the format knows after "BM".
      {std::string("BM\0\0\0\0\0\0\0\0\0\0\0\0\x28\0\0\0", 18), PictureFormat::kBmp},
      {std::string("BM\0\0\0\0\0\0\0\0\0\0\0\0\x29\0\0\0", 18), PictureFormat::kUnknown},
      {"BM is the start of this text", PictureFormat::kUnknown},
      {std::string("\xD7\xCD\xC6\x9A\0\0", 6), PictureFormat::kWmf},
      {std::string("\1\0\x09\0\0\x03\0\0\0\0\0\0\0\0\0\0\0\0", 18), PictureFormat::kWmf},
      {std::string("\1\0\x09\0\0\x02\0\0\0\0\0\0\0\0\0\0\0\0", 18), PictureFormat::kUnknown},
      {"<svg xmlns='http://www.w3.org/2000/svg'/>", PictureFormat::kSvg},
      {"\xEF\xBB\xBF<?xml version='1.0'?>\n<!-- a drawing -->\n<!DOCTYPE svg>\n<svg>",
       PictureFormat::kSvg},
      {"<svg:svg xmlns:svg='http://www.w3.org/2000/svg'>", PictureFormat::kSvg},
      {"<!DOCTYPE svg PUBLIC '-//W3C//DTD SVG 1.1//EN' 'x.dtd' [\n"
       "<!ENTITY ns_svg 'http://www.w3.org/2000/svg'>\n]>\n<svg>",
       PictureFormat::kSvg},
      {"<svgx>", PictureFormat::kUnknown},
      {"<html><svg></svg></html>", PictureFormat::kUnknown},
      {"<!-- never closed <svg>", PictureFormat::kUnknown},
      {"", PictureFormat::kUnknown},
      {std::string("\0\x7F\x80\xFF", 4), PictureFormat::kUnknown},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(SniffPicture(c.bytes), c.format) << c.bytes;
  }
  EXPECT_EQ(SniffPicture(Fixture("drawing.emf")), PictureFormat::kEmf);
  EXPECT_EQ(SniffPicture(Fixture("drawing.wmf")), PictureFormat::kWmf);
}

// Each raster format ends as a PNG (or the JPEG itself) of the same size
// and the same pixels.
TEST(PictureTest, RastersPassOrBecomePng) {
  const struct {
    const char* type;
    PictureFormat format;
    const char* extension;
    bool kept;  // the output is the input's bytes
  } kCases[] = {
      {"png", PictureFormat::kPng, "png", true},
      {"jpeg", PictureFormat::kJpeg, "jpg", true},
      {"bmp", PictureFormat::kBmp, "png", false},
      {"tiff", PictureFormat::kTiff, "png", false},
  };
  for (const auto& c : kCases) {
    const std::string input = Saved(c.type);
    const ConvertedPicture out = ConvertPicture(input);
    ASSERT_EQ(out.status, PictureStatus::kOk) << c.type;
    EXPECT_EQ(out.format, c.format) << c.type;
    EXPECT_EQ(out.extension, c.extension) << c.type;
    EXPECT_EQ(out.width, 3) << c.type;
    EXPECT_EQ(out.height, 2) << c.type;
    if (c.kept) {
      EXPECT_EQ(out.bytes, input) << c.type;
    } else {
      EXPECT_EQ(PngPixel(out.bytes, 0, 0), 0xFF0000) << c.type;
      EXPECT_EQ(PngPixel(out.bytes, 2, 0), 0x0000FF) << c.type;
      EXPECT_EQ(PngPixel(out.bytes, 1, 1), 0x000000) << c.type;
    }
  }
  const ConvertedPicture gif = ConvertPicture(Fixture("tiny.gif"));
  ASSERT_EQ(gif.status, PictureStatus::kOk);
  EXPECT_EQ(gif.format, PictureFormat::kGif);
  EXPECT_EQ(gif.extension, "png");
  EXPECT_EQ(gif.width, 4);
  EXPECT_EQ(gif.height, 2);
  EXPECT_EQ(PngPixel(gif.bytes, 0, 0), 0xC00000);
  EXPECT_EQ(PngPixel(gif.bytes, 1, 0), 0x0050C0);
  EXPECT_EQ(PngPixel(gif.bytes, 0, 1), 0x000000);
}

// Drawings become a one-page PDF of their size in points; the PDF passes
// back through as it is, its page box read for the same size.
TEST(PictureTest, DrawingsBecomePdfOfTheirShape) {
  const struct {
    const char* file;
    PictureFormat format;
  } kCases[] = {
      {"drawing.svg", PictureFormat::kSvg},
      {"drawing.emf", PictureFormat::kEmf},
      {"drawing.wmf", PictureFormat::kWmf},
      // A bitmap of 8 by 4 pixels in a WMF without the placeable header
      // that gives its size: sized by its own coordinates.
      {"bitmap.wmf", PictureFormat::kWmf},
  };
  for (const auto& c : kCases) {
    const ConvertedPicture out = ConvertPicture(Fixture(c.file));
    ASSERT_EQ(out.status, PictureStatus::kOk) << c.file;
    EXPECT_EQ(out.format, c.format) << c.file;
    EXPECT_EQ(out.extension, "pdf") << c.file;
    EXPECT_EQ(out.bytes.substr(0, 8), "%PDF-1.5") << c.file;
    // 160 by 80 pixels (the bitmap 8 by 4); LibreOffice's metafiles hold
    // the drawn part (146 by 72) and round it.
    EXPECT_GT(out.width / out.height, 1.9) << c.file;
    EXPECT_LT(out.width / out.height, 2.2) << c.file;
    const ConvertedPicture again = ConvertPicture(out.bytes);
    EXPECT_EQ(again.status, PictureStatus::kOk) << c.file;
    EXPECT_EQ(again.bytes, out.bytes) << c.file;
    EXPECT_NEAR(again.width, out.width, 0.01) << c.file;
    EXPECT_NEAR(again.height, out.height, 0.01) << c.file;
  }
  const ConvertedPicture svg = ConvertPicture(Fixture("drawing.svg"));
  EXPECT_NEAR(svg.width, 120, 0.01);  // 160 px at 96 to the inch
  EXPECT_NEAR(svg.height, 60, 0.01);
  // No date or other run-dependent bytes: the same drawing, the same file.
  EXPECT_EQ(ConvertPicture(Fixture("drawing.svg")).bytes, svg.bytes);
}

// An EMF record: its type, its size and PAYLOAD.
std::string EmfRecord(uint32_t type, const std::string& payload) {
  std::string out;
  for (uint32_t v : {type, static_cast<uint32_t>(8 + payload.size())}) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i) & 0xFF);
  }
  return out + payload;
}

uint32_t EmfWord(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// The smallest EMF header (88 bytes) with a description said to be far
// past the file.
std::string EmfHeader() {
  std::string payload(80, '\0');
  payload.replace(32, 4, " EMF");
  payload.replace(52, 8, std::string("\x10\0\0\0\xF0\xFF\xFF\x7F", 8));  // nDescription, offDescription
  return EmfRecord(1, payload);
}

// What the EMF library is given: the records checked against the file,
// comments (the EMF+ ones among them) left out, and the header's counts
// made those of the copy; a file whose records do not fit is refused
// before the library sees it.
TEST(PictureTest, EmfRecordsAreCheckedAndCommentsLeftOut) {
  const std::string rectangle = EmfRecord(43, std::string(16, '\1'));
  const std::string eof = EmfRecord(14, std::string(12, '\0'));
  // An EMF+ record claiming more bytes than its comment holds.
  const std::string emf_plus = EmfRecord(70, std::string("\x10\0\0\0EMF+\x01\x40\0\0\xFF\xFF\0\0", 16));
  const std::optional<std::string> plain = PlainEmf(EmfHeader() + emf_plus + rectangle + eof);
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(plain->substr(88), rectangle + eof);
  EXPECT_EQ(EmfWord(*plain, 48), plain->size());  // nBytes
  EXPECT_EQ(EmfWord(*plain, 52), 3u);             // nRecords
  EXPECT_EQ(EmfWord(*plain, 60), 0u);             // no description
  EXPECT_EQ(EmfWord(*plain, 64), 0u);
  // What follows the end-of-file record is not given.
  EXPECT_EQ(PlainEmf(EmfHeader() + rectangle + eof + "trailing bytes!!")->size(),
            88 + rectangle.size() + eof.size());

  std::string past_end = rectangle;
  past_end[4] = 40;  // longer than what is left
  std::string unaligned = rectangle;
  unaligned[4] = 22;
  std::string too_short = rectangle;
  too_short[4] = 4;
  std::string small_header = EmfHeader();
  small_header[4] = 84;
  const struct {
    const char* what;
    std::string bytes;
  } kRefused[] = {
      {"a record past the end", EmfHeader() + past_end + eof},
      {"a size not a multiple of four", EmfHeader() + unaligned + eof},
      {"a size below the record's own", EmfHeader() + too_short + eof},
      {"no end-of-file record", EmfHeader() + rectangle},
      {"nothing to draw without its EMF+ records", EmfHeader() + emf_plus + eof},
      {"a second header", EmfHeader() + EmfHeader() + eof},
      {"a header shorter than its fields", small_header + eof},
      {"a record cut short at the end", EmfHeader() + rectangle + eof.substr(0, 6)},
      {"not an EMF", "\x01\0\0\0" + std::string(100, 'x')},
  };
  for (const auto& c : kRefused) {
    EXPECT_FALSE(PlainEmf(c.bytes).has_value()) << c.what;
    EXPECT_NE(ConvertPicture(c.bytes).status, PictureStatus::kOk) << c.what;
  }
}

TEST(PictureTest, PdfNeedsItsEndAndKeepsItsPageBox) {
  const std::string pdf =
      "%PDF-1.4\n1 0 obj << /Type /Page /MediaBox [ 0 0 200.5 -100 ] >> endobj\n%%EOF\n";
  EXPECT_EQ(ConvertPicture(pdf).status, PictureStatus::kOk);
  // A box of no area leaves the size unknown.
  EXPECT_EQ(ConvertPicture(pdf).width, 0);
  const std::string good = "%PDF-1.4\n1 0 obj << /MediaBox [10 20 210 120] >> endobj\n%%EOF\n";
  EXPECT_EQ(ConvertPicture(good).width, 200);
  EXPECT_EQ(ConvertPicture(good).height, 100);
  EXPECT_EQ(ConvertPicture(good.substr(0, good.size() - 7)).status, PictureStatus::kDamaged);
}

// Every input cut short, or with bytes changed inside, is refused with a
// status, never a crash; an unknown format says so.
TEST(PictureTest, DamagedAndTruncatedPicturesAreRefused) {
  const std::string inputs[] = {Saved("png"),           Saved("jpeg"),
                                Saved("bmp"),           Saved("tiff"),
                                Fixture("tiny.gif"),    Fixture("drawing.svg"),
                                Fixture("drawing.emf"), Fixture("drawing.wmf")};
  for (const std::string& input : inputs) {
    const PictureFormat format = SniffPicture(input);
    for (size_t keep : {input.size() / 2, input.size() * 3 / 4, size_t{20}}) {
      const ConvertedPicture out = ConvertPicture(input.substr(0, keep));
      EXPECT_NE(out.status, PictureStatus::kOk) << PictureFormatName(format) << " cut to " << keep;
      EXPECT_TRUE(out.bytes.empty());
#ifdef FOILSMITH_HAVE_RASTER_CODECS
      if (format == PictureFormat::kPng || format == PictureFormat::kJpeg ||
          format == PictureFormat::kGif || format == PictureFormat::kBmp ||
          format == PictureFormat::kTiff) {
        const ConvertedPicture codecs = ConvertRasterCodecs(input.substr(0, keep), format, {});
        EXPECT_NE(codecs.status, PictureStatus::kOk) << PictureFormatName(format) << " cut to " << keep;
        EXPECT_TRUE(codecs.bytes.empty());
      }
#endif
    }
  }
  // A changed byte in the PNG's pixel data breaks its checksum.
  std::string png = Saved("png");
  png[png.find("IDAT") + 6] ^= 0x55;
  EXPECT_EQ(ConvertPicture(png).status, PictureStatus::kDamaged);
  EXPECT_EQ(ConvertPicture("<svg><rect></svg>").status, PictureStatus::kDamaged);
  // A BMP whose pixels are said to begin 3.5 GB in, or whose palette has
  // four billion colours: gdk-pixbuf would ask for that much to hold what
  // comes before the pixels (found by fuzzing).
  std::string colours = Saved("bmp");
  colours.replace(46, 4, std::string("\xFF\xFF\xFF\xFF", 4));
  EXPECT_EQ(ConvertPicture(colours).status, PictureStatus::kDamaged);
  std::string bmp = Saved("bmp");
  bmp.replace(10, 4, std::string("\xFF\xFF\x0B\xD0", 4));
  EXPECT_EQ(ConvertPicture(bmp).status, PictureStatus::kDamaged);
#ifdef FOILSMITH_HAVE_RASTER_CODECS
  EXPECT_EQ(ConvertRasterCodecs(bmp, PictureFormat::kBmp, {}).status, PictureStatus::kDamaged);
  // An RLE8 BMP that ends where a run's padding byte should be: the BMP
  // decoder read past the data (found by fuzzing).
  EXPECT_NE(ConvertRasterCodecs(Fixture("rle8-cut.bmp"), PictureFormat::kBmp, {}).status,
            PictureStatus::kOk);
#endif
  // A metafile header whose largest record is longer than the file: libwmf
  // would allocate gigabytes for it (found by fuzzing).
  std::string wmf = Fixture("drawing.wmf");
  const size_t words = 22 + 12;  // after the placeable header, at byte 12
  ASSERT_EQ(wmf.substr(0, 4), "\xD7\xCD\xC6\x9A");
  wmf[words] = '\x3C', wmf[words + 1] = '\x66', wmf[words + 2] = '\x65', wmf[words + 3] = '\x47';
  EXPECT_EQ(ConvertPicture(wmf).status, PictureStatus::kDamaged);
  EXPECT_EQ(ConvertPicture("plain text").status, PictureStatus::kUnknownFormat);
  EXPECT_EQ(ConvertPicture("").status, PictureStatus::kUnknownFormat);
}

// Sizes beyond the limits are refused from the header, before the pixels
// are allocated; a huge drawing is scaled down instead.
TEST(PictureTest, TooLargePicturesAreRefused) {
  // A BMP header for 20000 by 20000 pixels (400 megapixels) and no pixels.
  std::string bmp = Saved("bmp");
  bmp[18] = 0x20, bmp[19] = 0x4E, bmp[20] = 0, bmp[21] = 0;
  bmp[22] = 0x20, bmp[23] = 0x4E, bmp[24] = 0, bmp[25] = 0;
  EXPECT_EQ(ConvertPicture(bmp).status, PictureStatus::kTooLarge);
  // A GIF whose screen is 65535 by 65535.
  std::string gif = Fixture("tiny.gif");
  gif[6] = gif[7] = gif[8] = gif[9] = '\xFF';
  EXPECT_EQ(ConvertPicture(gif).status, PictureStatus::kTooLarge);

  PictureLimits limits;
  limits.max_pixels = 5;  // below 3x2
  for (const char* type : {"png", "jpeg", "tiff"}) {
    EXPECT_EQ(ConvertPicture(Saved(type), limits).status, PictureStatus::kTooLarge) << type;
  }
#ifdef FOILSMITH_HAVE_RASTER_CODECS
  EXPECT_EQ(ConvertRasterCodecs(bmp, PictureFormat::kBmp, {}).status, PictureStatus::kTooLarge);
  EXPECT_EQ(ConvertRasterCodecs(gif, PictureFormat::kGif, {}).status, PictureStatus::kTooLarge);
  for (const char* type : {"png", "jpeg", "tiff", "bmp"}) {
    const std::string input = Saved(type);
    EXPECT_EQ(ConvertRasterCodecs(input, SniffPicture(input), limits).status,
              PictureStatus::kTooLarge)
        << type;
  }
  limits.max_pixels = 7;  // the GIF is 4x2
  EXPECT_EQ(ConvertRasterCodecs(Fixture("tiny.gif"), PictureFormat::kGif, limits).status,
            PictureStatus::kTooLarge);
  limits.max_pixels = 5;
#endif
  limits = PictureLimits();
  limits.max_bytes = 100;
  EXPECT_EQ(ConvertPicture(Fixture("drawing.wmf"), limits).status, PictureStatus::kTooLarge);
  // A WMF whose bitmap record has the metafile library ask for 12 GB at
  // once (found by the fuzzer): its memory is bounded.
  EXPECT_EQ(ConvertPicture(Fixture("huge-bitmap.wmf")).status, PictureStatus::kTooLarge);
  // Bitmap headers of a WMF's StretchDib record on which the metafile
  // library loops without end (found by the fuzzer): refused unplayed.
  const std::string bitmap = Fixture("bitmap.wmf");
  size_t at = 18;  // past the metafile's header
  while (at + 6 <= bitmap.size() && !(bitmap[at + 4] == '\x43' && bitmap[at + 5] == '\x0F')) {
    const auto byte = [&bitmap](size_t i) { return static_cast<unsigned char>(bitmap[i]); };
    const size_t words = byte(at) | byte(at + 1) << 8 | byte(at + 2) << 16 | byte(at + 3) << 24;
    ASSERT_GT(words, 0u);
    at += 2 * words;
  }
  ASSERT_LT(at + 50, bitmap.size()) << "no StretchDib record";
  const size_t dib = at + 6 + 22;  // past the record's size, function and parameters
  const struct {
    const char* what;
    size_t field;
    std::string value;
  } kUnsound[] = {
      {"a header of no size", dib, std::string(4, '\0')},
      {"a header of an unknown size", dib, std::string("\x26\0\0\0", 4)},
      {"no width", dib + 4, std::string(4, '\0')},
      {"bits of no known count", dib + 14, std::string("\xE0\xF0", 2)},
  };
  for (const auto& c : kUnsound) {
    std::string wmf = bitmap;
    wmf.replace(c.field, c.value.size(), c.value);
    EXPECT_EQ(ConvertPicture(wmf).status, PictureStatus::kDamaged) << c.what;
    // The same behind a record of function 0 that is not the end record,
    // which the library reads past (found by the fuzzer, on which it then
    // ran for minutes): the metafile's size in its header grows by it.
    std::string behind = wmf;
    behind.insert(at, std::string("\x06\0\0\0\0\0\0\0\0\0\0\0", 12));
    const auto byte = [&behind](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(behind[i])); };
    uint32_t words = byte(6) | byte(7) << 8 | byte(8) << 16 | byte(9) << 24;
    words += 6;
    for (int k = 0; k < 4; ++k) behind[6 + k] = static_cast<char>(words >> (8 * k));
    EXPECT_EQ(ConvertPicture(behind).status, PictureStatus::kDamaged) << c.what << ", behind";
  }

  // The BMP inside an SVG, where librsvg would decode it whole.
  gchar* base64 = g_base64_encode(reinterpret_cast<const guchar*>(bmp.data()), bmp.size());
  const std::string inside = std::string("<svg xmlns='http://www.w3.org/2000/svg' "
                                         "xmlns:xlink='http://www.w3.org/1999/xlink'>"
                                         "<image width='9' height='9' xlink:href='data:image/bmp;base64,") +
                             base64 + "'/></svg>";
  g_free(base64);
  EXPECT_EQ(ConvertPicture(inside).status, PictureStatus::kTooLarge);

  const ConvertedPicture wide = ConvertPicture(
      "<svg xmlns='http://www.w3.org/2000/svg' width='4000000' height='1000000'>"
      "<rect width='100%' height='100%'/></svg>");
  ASSERT_EQ(wide.status, PictureStatus::kOk);
  EXPECT_NEAR(wide.width, 2000, 0.01);
  EXPECT_NEAR(wide.height, 500, 0.01);
}

// An SVG loads no file it names, by path or by address; a picture inside
// it as a data: address is drawn (the check's own control).
TEST(PictureTest, SvgLoadsNoOutsideFile) {
  testing::TempDir dir;
  const std::string png = Saved("png");
  const std::string outside = (dir.path() / "outside.png").string();
  std::ofstream(outside, std::ios::binary) << png;
  std::ofstream(dir.path() / "secret.txt") << "SECRET";
  auto drawing = [](const std::string& body) {
    return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'"
           " xmlns:xi='http://www.w3.org/2001/XInclude' width='30' height='20'>" +
           body + "</svg>";
  };
  auto image = [](const std::string& href) {
    return "<image width='30' height='20' xlink:href='" + href + "'/>";
  };
  const std::string kImage = "/Subtype /Image";
  for (const std::string& href : {outside, "file://" + outside, std::string("outside.png")}) {
    const ConvertedPicture out = ConvertPicture(drawing(image(href)));
    ASSERT_EQ(out.status, PictureStatus::kOk) << href;
    EXPECT_EQ(out.bytes.find(kImage), std::string::npos) << href;
  }
  const ConvertedPicture text = ConvertPicture(drawing(
      "<text y='10'><xi:include parse='text' href='" + (dir.path() / "secret.txt").string() +
      "'/></text>"));
  if (text.status == PictureStatus::kOk) {
    EXPECT_EQ(text.bytes, ConvertPicture(drawing("<text y='10'></text>")).bytes);
  }
  // The control: the same picture inside the drawing is there.
  std::string data = "data:image/png;base64,";
  gchar* base64 = g_base64_encode(reinterpret_cast<const guchar*>(png.data()), png.size());
  data += base64;
  g_free(base64);
  const ConvertedPicture inside = ConvertPicture(drawing(image(data)));
  ASSERT_EQ(inside.status, PictureStatus::kOk);
  EXPECT_NE(inside.bytes.find(kImage), std::string::npos);
}

// A PNG chunk with its length and CRC.
std::string PngChunk(const std::string& type, const std::string& data) {
  std::string chunk;
  for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>(data.size() >> shift);
  const std::string body = type + data;
  chunk += body;
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size());
  for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>(crc >> shift);
  return chunk;
}

std::string Big32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

// A PNG of `width` by `height` whose image data is `rows` deflated, with
// `extra` chunks between its header and its data.
std::string MakePng(uint32_t width, uint32_t height, char colour, char depth, char interlace,
                    const std::string& rows, const std::string& extra = "") {
  uLongf size = compressBound(rows.size());
  std::string deflated(size, '\0');
  compress(reinterpret_cast<Bytef*>(deflated.data()), &size,
           reinterpret_cast<const Bytef*>(rows.data()), rows.size());
  deflated.resize(size);
  return "\x89PNG\r\n\x1A\n" +
         PngChunk("IHDR", Big32(width) + Big32(height) + depth + colour + std::string(2, '\0') +
                              interlace) +
         extra + PngChunk("IDAT", deflated) + PngChunk("IEND", "");
}

// Without gdk-pixbuf a PNG or a JPEG is kept after a check of its
// structure, and in the Windows program after libpng or libjpeg-turbo
// decoded it: each keeps and refuses what gdk-pixbuf does, with the same
// size.
TEST(PictureTest, KeptWithoutTheLibraryAsTheLibraryKeepsThem) {
  // Grey, 3x2: each row a filter byte and three pixels.
  const std::string grey_rows = std::string("\0\x10\x20\x30\0\x40\x50\x60", 8);
  // RGB, 9x9, interlaced: Adam7's seven passes are 2x2, 1x2, 3x1, 2x3, 5x2,
  // 4x5 and 9x4 pixels of 3 bytes, each row after its filter byte.
  std::string interlaced_rows;
  const int passes[7][2] = {{2, 2}, {1, 2}, {3, 1}, {2, 3}, {5, 2}, {4, 5}, {9, 4}};
  for (const auto& pass : passes) {
    for (int row = 0; row < pass[1]; ++row) interlaced_rows += std::string(1 + 3 * pass[0], '\0');
  }
  std::string damaged_note = PngChunk("tEXt", "Title");
  damaged_note.back() ^= 1;
  std::string bad_filter = grey_rows;
  bad_filter[4] = 5;
  const std::string png = Saved("png");
  std::string png_flipped = png;
  png_flipped[png.find("IDAT") + 6] ^= 0x55;
  const std::string jpeg = Saved("jpeg");
  const size_t frame = jpeg.find("\xFF\xC0");
  std::string jpeg_12_bits = jpeg;
  jpeg_12_bits[frame + 4] = 12;
  std::string jpeg_no_height = jpeg;
  jpeg_no_height[frame + 5] = jpeg_no_height[frame + 6] = 0;
  std::string jpeg_stray_bytes = jpeg;
  jpeg_stray_bytes.insert(frame, "\x12\x34");
  PictureLimits small;
  small.max_pixels = 5;

  const struct {
    const char* what;
    std::string bytes;
    PictureStatus status;
    PictureLimits limits;
  } kCases[] = {
      {"png", png, PictureStatus::kOk, {}},
      {"grey png", MakePng(3, 2, 0, 8, 0, grey_rows), PictureStatus::kOk, {}},
      {"interlaced png", MakePng(9, 9, 2, 8, 1, interlaced_rows), PictureStatus::kOk, {}},
      // Missing rows at the end of a whole stream are blank, to pdfTeX too.
      {"png, a row short", MakePng(3, 2, 0, 8, 0, grey_rows.substr(0, 4)), PictureStatus::kOk, {}},
      {"png, no image data", "\x89PNG\r\n\x1A\n" +
                                 PngChunk("IHDR", Big32(3) + Big32(2) + std::string("\x08\0\0\0\0", 5)) +
                                 PngChunk("IEND", ""),
       PictureStatus::kDamaged, {}},
      {"png, a row's filter unknown", MakePng(3, 2, 0, 8, 0, bad_filter), PictureStatus::kDamaged, {}},
      {"png, palette without its colours", MakePng(3, 2, 3, 8, 0, grey_rows),
       PictureStatus::kDamaged, {}},
      {"png, depth the colour type lacks", MakePng(3, 2, 2, 4, 0, grey_rows),
       PictureStatus::kDamaged, {}},
      {"png, a damaged note", MakePng(3, 2, 0, 8, 0, grey_rows, damaged_note),
       PictureStatus::kOk, {}},
      {"png, data damaged", png_flipped, PictureStatus::kDamaged, {}},
      {"png, cut short", png.substr(0, png.size() - 20), PictureStatus::kDamaged, {}},
      {"png, too many pixels", png, PictureStatus::kTooLarge, small},
      {"jpeg", jpeg, PictureStatus::kOk, {}},
      {"jpeg, stray bytes before a marker", jpeg_stray_bytes, PictureStatus::kOk, {}},
      {"jpeg, cut short", jpeg.substr(0, jpeg.size() - 2), PictureStatus::kDamaged, {}},
      {"jpeg, 12 bits", jpeg_12_bits, PictureStatus::kDamaged, {}},
      {"jpeg, no height", jpeg_no_height, PictureStatus::kDamaged, {}},
      {"jpeg, header only", jpeg.substr(0, frame), PictureStatus::kDamaged, {}},
      {"jpeg, too many pixels", jpeg, PictureStatus::kTooLarge, small},
  };
  for (const auto& c : kCases) {
    const PictureFormat format = SniffPicture(c.bytes);
    const ConvertedPicture library = ConvertRaster(c.bytes, format, c.limits);
    const ConvertedPicture kept = KeepRaster(c.bytes, format, c.limits);
    EXPECT_EQ(library.status, c.status) << c.what << ": " << PictureStatusName(library.status);
    EXPECT_EQ(kept.status, c.status) << c.what << ": " << PictureStatusName(kept.status);
#ifdef FOILSMITH_HAVE_RASTER_CODECS
    // And the formats' own libraries, as the Windows program checks them.
    const ConvertedPicture codecs = ConvertRasterCodecs(c.bytes, format, c.limits);
    EXPECT_EQ(codecs.status, c.status) << c.what << ": " << PictureStatusName(codecs.status);
    if (c.status == PictureStatus::kOk) {
      EXPECT_EQ(codecs.bytes, c.bytes) << c.what;
      EXPECT_EQ(codecs.width, library.width) << c.what;
      EXPECT_EQ(codecs.height, library.height) << c.what;
    }
#endif
    if (c.status != PictureStatus::kOk) continue;
    EXPECT_EQ(kept.bytes, c.bytes) << c.what;
    EXPECT_EQ(kept.extension, library.extension) << c.what;
    EXPECT_EQ(kept.width, library.width) << c.what;
    EXPECT_EQ(kept.height, library.height) << c.what;
  }
  EXPECT_EQ(KeepRaster(Saved("bmp"), PictureFormat::kBmp, {}).status, PictureStatus::kUnsupported);
}

}  // namespace
}  // namespace foilsmith
