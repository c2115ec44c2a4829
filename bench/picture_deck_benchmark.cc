// A .pptx of lecture slides, each with two pictures beside its text (a
// 320x240 PNG, kept as it is once checked, and a 320x240 BMP, made a
// PNG), converted in memory; the same slides without the pictures; and
// the pictures alone, inflated from the archive and put through the
// picture conversion. The conversion of a deck with pictures should cost
// about what its text costs plus what reading and converting its
// pictures cost: its time dominated by its pictures.
// Part of foilsmith_deck_benchmark; bench/run_decks.sh runs it.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "deck_archive.h"
#include "latex/writer.h"
#include "readers/deck/deck.h"
#if __has_include("readers/deck/picture.h")
#include "readers/deck/picture.h"
#define FOILSMITH_BENCH_PICTURES 1
#endif

namespace foilsmith::bench {
namespace {

constexpr int kWidth = 320, kHeight = 240;

uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFF;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

void Big32(std::string& out, uint32_t v) {
  for (int i = 3; i >= 0; --i) out += static_cast<char>(v >> (8 * i) & 0xFF);
}

void Little32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i) & 0xFF);
}

// A smooth gradient with a little noise, as a photograph has, in the
// colour `seed` shifts.
unsigned char Sample(int x, int y, int channel, int seed) {
  return static_cast<unsigned char>((x * (channel + 1) + y * (3 - channel) + seed * 37 +
                                     ((x * 7919 + y * 104729 + seed) % 13)) & 0xFF);
}

// An RGB PNG whose pixels go in stored (uncompressed) deflate blocks.
std::string Png(int seed) {
  std::string raw;
  for (int y = 0; y < kHeight; ++y) {
    raw += '\0';
    for (int x = 0; x < kWidth; ++x) {
      for (int c = 0; c < 3; ++c) raw += static_cast<char>(Sample(x, y, c, seed));
    }
  }
  std::string z = "\x78\x01";
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  for (size_t at = 0; at < raw.size(); at += 65535) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    z += static_cast<char>(at + n == raw.size() ? 1 : 0);
    z += static_cast<char>(n & 0xFF);
    z += static_cast<char>(n >> 8);
    z += static_cast<char>(~n & 0xFF);
    z += static_cast<char>(~n >> 8 & 0xFF);
    z.append(raw, at, n);
  }
  Big32(z, b << 16 | a);
  const auto chunk = [](std::string& out, const std::string& type, const std::string& data) {
    Big32(out, static_cast<uint32_t>(data.size()));
    out += type + data;
    Big32(out, Crc32(type + data));
  };
  std::string header;
  Big32(header, kWidth);
  Big32(header, kHeight);
  header += std::string("\x08\x02\x00\x00\x00", 5);
  std::string png = "\x89PNG\r\n\x1a\n";
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", z);
  chunk(png, "IEND", "");
  return png;
}

// A 24-bit BMP, bottom row first.
std::string Bmp(int seed) {
  std::string pixels;
  for (int y = kHeight - 1; y >= 0; --y) {
    for (int x = 0; x < kWidth; ++x) {
      for (int c = 2; c >= 0; --c) pixels += static_cast<char>(Sample(x, y, c, seed));
    }
  }
  std::string bmp = "BM";
  Little32(bmp, static_cast<uint32_t>(54 + pixels.size()));
  Little32(bmp, 0);
  Little32(bmp, 54);
  Little32(bmp, 40);
  Little32(bmp, kWidth);
  Little32(bmp, kHeight);
  bmp += std::string("\x01\x00\x18\x00", 4);
  for (uint32_t v : {0u, static_cast<uint32_t>(pixels.size()), 2835u, 2835u, 0u, 0u}) {
    Little32(bmp, v);
  }
  return bmp + pixels;
}

std::string PictureShape(int id, const std::string& relationship, long x) {
  return "<p:pic><p:nvPicPr><p:cNvPr id=\"" + std::to_string(id) +
         "\" name=\"Picture\"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr><p:blipFill><a:blip r:embed=\"" +
         relationship + "\"/><a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr>"
         "<a:xfrm><a:off x=\"" + std::to_string(x) + "\" y=\"1600000\"/><a:ext cx=\"3000000\" "
         "cy=\"2250000\"/></a:xfrm><a:prstGeom prst=\"rect\"/></p:spPr></p:pic>";
}

// The .pptx of `slides` slides of a title and five bullets at the left,
// and, with `pictures`, a PNG and a BMP at the right (each slide's own).
std::string MakePictureDeck(int slides, bool pictures) {
  using testing::PptxParagraph;
  using testing::PptxPlaceholder;
  std::vector<std::string> parts;
  for (int i = 1; i <= slides; ++i) {
    std::string body;
    for (int k = 1; k <= 5; ++k) {
      body += PptxParagraph("Point " + std::to_string(k) + " of slide " + std::to_string(i));
    }
    std::string shapes = PptxPlaceholder("title", PptxParagraph("Slide " + std::to_string(i))) +
                         PptxPlaceholder("", body);
    if (pictures) shapes += PictureShape(10, "rIdP1", 5000000) + PictureShape(11, "rIdP2", 8200000);
    parts.push_back(testing::PptxSlide(shapes));
  }
  std::vector<testing::ZipEntry> entries = testing::PptxEntries(parts);
  if (pictures) {
    for (int n = 1; n <= slides; ++n) {
      const std::string s = std::to_string(n);
      entries.push_back(
          {"ppt/slides/_rels/slide" + s + ".xml.rels",
           "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
           "package/2006/relationships\"><Relationship Id=\"rIdP1\" Type=\"http://schemas."
           "openxmlformats.org/officeDocument/2006/relationships/image\" Target=\"../media/photo" +
               s + ".png\"/><Relationship Id=\"rIdP2\" Type=\"http://schemas.openxmlformats.org/"
               "officeDocument/2006/relationships/image\" Target=\"../media/scan" + s +
               ".bmp\"/></Relationships>"});
      entries.push_back({"ppt/media/photo" + s + ".png", Png(n)});
      entries.push_back({"ppt/media/scan" + s + ".bmp", Bmp(n)});
    }
  }
  return testing::MakeZip(entries);
}

constexpr int kPictureSlideCounts[] = {25, 100};

void PerSlide(benchmark::State& state, int slides, size_t bytes) {
  state.counters["slides"] = slides;
  state.counters["deck_bytes"] = static_cast<double>(bytes);
  state.counters["per_slide"] = benchmark::Counter(
      static_cast<double>(slides),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Read and written, as a conversion does (the pictures' files are not
// written: that is the media folder's work, a copy of their bytes).
void BM_ConvertPictureDeck(benchmark::State& state, int slides, bool pictures) {
  const std::string bytes = MakePictureDeck(slides, pictures);
  for (auto _ : state) {
    model::Presentation deck;
    DeckError error;
    if (!ReadDeck(bytes, deck, error)) state.SkipWithError(error.reason.c_str());
    std::ostringstream document;
    std::ostringstream console;
    BeamerWriter writer(BeamerOutput{document, console, false});
    writer.WriteHeader();
    writer.WritePresentation(deck);
    writer.WriteTrailer();
    benchmark::DoNotOptimize(writer.frames());
  }
  PerSlide(state, slides, bytes.size());
}

// The bare cost of reading the pictures: every picture of the deck
// inflated from the archive, and nothing more done with it.
void BM_InflatePictures(benchmark::State& state, int slides) {
  const std::string bytes = MakePictureDeck(slides, true);
  std::string buffer(1 << 16, '\0');
  for (auto _ : state) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    const zip_int64_t entries = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
      const std::string name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
      if (name.compare(0, 10, "ppt/media/") != 0) continue;
      zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
      while (zip_fread(file, buffer.data(), buffer.size()) > 0) {
      }
      zip_fclose(file);
    }
    zip_discard(archive);
    zip_error_fini(&error);
  }
  PerSlide(state, slides, bytes.size());
}

#ifdef FOILSMITH_BENCH_PICTURES
// The same pictures, each put through the conversion on its own.
void BM_ConvertPicturesAlone(benchmark::State& state, int slides) {
  std::vector<std::string> pictures;
  size_t bytes = 0;
  for (int n = 1; n <= slides; ++n) {
    pictures.push_back(Png(n));
    pictures.push_back(Bmp(n));
    bytes += pictures[pictures.size() - 2].size() + pictures.back().size();
  }
  for (auto _ : state) {
    for (const std::string& picture : pictures) {
      const ConvertedPicture out = ConvertPicture(picture);
      if (out.status != PictureStatus::kOk) state.SkipWithError("a picture was not converted");
      benchmark::DoNotOptimize(out.bytes.data());
    }
  }
  PerSlide(state, slides, bytes);
}
#endif

int Register() {
  for (int slides : kPictureSlideCounts) {
    const std::string n = std::to_string(slides);
    benchmark::RegisterBenchmark(("PictureDeck/pptx/" + n).c_str(), BM_ConvertPictureDeck,
                                 slides, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("TextOfPictureDeck/pptx/" + n).c_str(), BM_ConvertPictureDeck,
                                 slides, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("PicturesInflated/pptx/" + n).c_str(), BM_InflatePictures,
                                 slides)
        ->Unit(benchmark::kMillisecond);
#ifdef FOILSMITH_BENCH_PICTURES
    benchmark::RegisterBenchmark(("PicturesAlone/pptx/" + n).c_str(), BM_ConvertPicturesAlone,
                                 slides)
        ->Unit(benchmark::kMillisecond);
#endif
  }
  return 0;
}

[[maybe_unused]] const int registered = Register();

}  // namespace
}  // namespace foilsmith::bench
