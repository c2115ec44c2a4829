// Decks of 250, 1,000 and 4,000 slides, .pptx and .odp, read and written
// as documents in memory. Beside each, the bare cost of the libraries on
// the same deck: every part the reader reads inflated and parsed with an
// XML parser that does nothing. And the .pptx again with its slide parts
// stored under names in capitals, which its relationships give in small
// letters: every look-up differs in case. Counters give the time per
// slide, so a cost that grows faster than the deck shows as a rising
// figure; bench/deck_table.py makes the table. And a deck built in the
// slide model with what text boxes, columns, tables, notes and links
// make, only written, to show that writing them stays flat per slide.
#include <benchmark/benchmark.h>
#include <expat.h>
#include <zip.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "latex/slide_writer.h"
#include "latex/writer.h"
#include "readers/deck/deck.h"
#include "deck_archive.h"

namespace foilsmith::bench {
namespace {

using testing::MakeOdp;
using testing::MakePptx;
using testing::OdpContent;
using testing::PptxParagraph;
using testing::PptxPlaceholder;
using testing::PptxSlide;

constexpr int kSlideCounts[] = {250, 1000, 4000};

// A slide as lecturers write them: a title, six bullets on three levels,
// a bold run, a superscript, a Greek letter and an accented name.
std::string PptxLectureSlide(int n) {
  const std::string body =
      PptxParagraph("Why it matters") +
      "<a:p><a:r><a:t>The </a:t></a:r><a:r><a:rPr b=\"1\"/><a:t>first</a:t></a:r>"
      "<a:r><a:t> result, E = mc</a:t></a:r><a:r><a:rPr baseline=\"30000\"/><a:t>2</a:t>"
      "</a:r></a:p>" +
      PptxParagraph("Measured by Schr\xC3\xB6" "dinger with \xCE\xB1 rays", 1) +
      PptxParagraph("Error below 5% in every run", 2) + PptxParagraph("Second point", 1) +
      PptxParagraph("Summary of slide " + std::to_string(n));
  return PptxSlide(PptxPlaceholder("title", PptxParagraph("Slide " + std::to_string(n))) +
                   PptxPlaceholder("", body));
}

std::string OdpLecturePage(int n) {
  const auto p = [](const std::string& text) { return "<text:p>" + text + "</text:p>"; };
  const auto item = [](const std::string& inside) {
    return "<text:list-item>" + inside + "</text:list-item>";
  };
  const auto list = [](const std::string& items) { return "<text:list>" + items + "</text:list>"; };
  const std::string outline = list(
      item(p("Why it matters")) +
      item(p("The <text:span text:style-name=\"T1\">first</text:span> result, E = mc"
             "<text:span text:style-name=\"T2\">2</text:span>") +
           list(item(p("Measured by Schr\xC3\xB6" "dinger with \xCE\xB1 rays") +
                     list(item(p("Error below 5% in every run"))))) +
           list(item(p("Second point")))) +
      item(p("Summary of slide " + std::to_string(n))));
  return "<draw:page><draw:frame presentation:class=\"title\"><draw:text-box>" +
         p("Slide " + std::to_string(n)) +
         "</draw:text-box></draw:frame><draw:frame presentation:class=\"outline\">"
         "<draw:text-box>" + outline + "</draw:text-box></draw:frame></draw:page>";
}

// The .pptx of `slides` lecture slides, its slide parts named in capitals.
std::string MakeCapitalsDeck(int slides) {
  std::vector<std::string> parts;
  for (int i = 1; i <= slides; ++i) parts.push_back(PptxLectureSlide(i));
  std::vector<testing::ZipEntry> entries = testing::PptxEntries(parts);
  for (testing::ZipEntry& entry : entries) {
    if (entry.name.compare(0, 11, "ppt/slides/") != 0) continue;
    for (char& c : entry.name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return testing::MakeZip(entries);
}

std::string MakeDeck(bool pptx, int slides) {
  if (pptx) {
    std::vector<std::string> parts;
    for (int i = 1; i <= slides; ++i) parts.push_back(PptxLectureSlide(i));
    return MakePptx(parts);
  }
  std::string pages;
  for (int i = 1; i <= slides; ++i) pages += OdpLecturePage(i);
  return MakeOdp(OdpContent(
      "<style:style style:name=\"T1\" style:family=\"text\"><style:text-properties "
      "fo:font-weight=\"bold\"/></style:style><style:style style:name=\"T2\" "
      "style:family=\"text\"><style:text-properties style:text-position=\"super 58%\"/>"
      "</style:style>",
      pages));
}

const std::string& DeckFor(bool pptx, int slides) {
  static bool cached_pptx = false;
  static int cached_slides = 0;
  static std::string cached;
  if (cached_pptx != pptx || cached_slides != slides) {
    cached = MakeDeck(pptx, slides);
    cached_pptx = pptx;
    cached_slides = slides;
  }
  return cached;
}

void Count(benchmark::State& state, int slides, size_t bytes) {
  state.counters["slides"] = slides;
  state.counters["deck_bytes"] = static_cast<double>(bytes);
  state.counters["per_slide"] = benchmark::Counter(
      static_cast<double>(slides), benchmark::Counter::kIsIterationInvariantRate |
                                       benchmark::Counter::kInvert);
}

// Reads the deck in `bytes` and writes its document, as a conversion does.
void ConvertBytes(benchmark::State& state, const std::string& bytes) {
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

void BM_ConvertDeck(benchmark::State& state, bool pptx, int slides) {
  const std::string& bytes = DeckFor(pptx, slides);
  for (auto _ : state) ConvertBytes(state, bytes);
  Count(state, slides, bytes.size());
}

void BM_ConvertCapitalsDeck(benchmark::State& state, int slides) {
  const std::string bytes = MakeCapitalsDeck(slides);
  for (auto _ : state) ConvertBytes(state, bytes);
  Count(state, slides, bytes.size());
}

// Every entry of the archive that ends in ".xml" (the parts the reader
// reads, and a few it does not) inflated and parsed with no handlers.
void BM_InflateAndParse(benchmark::State& state, bool pptx, int slides) {
  const std::string& bytes = DeckFor(pptx, slides);
  for (auto _ : state) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    const zip_int64_t entries = zip_get_num_entries(archive, 0);
    char buffer[65536];
    for (zip_int64_t i = 0; i < entries; ++i) {
      const std::string name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
      if (name.size() < 4 || name.compare(name.size() - 4, 4, ".xml") != 0) continue;
      zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
      XML_Parser parser = XML_ParserCreateNS(nullptr, '|');
      zip_int64_t n;
      while ((n = zip_fread(file, buffer, sizeof buffer)) > 0) {
        XML_Parse(parser, buffer, static_cast<int>(n), XML_FALSE);
      }
      XML_Parse(parser, buffer, 0, XML_TRUE);
      XML_ParserFree(parser);
      zip_fclose(file);
    }
    zip_discard(archive);
    zip_error_fini(&error);
  }
  Count(state, slides, bytes.size());
}

model::Paragraph ModelParagraph(std::string text, int level, model::ListMark::Kind kind) {
  model::Paragraph p;
  p.level = level;
  p.mark.kind = kind;
  p.runs.emplace_back().text = std::move(text);
  return p;
}

// A slide of everything: a text box of plain lines, two columns of
// bullets and numbered items, a 4 by 4 table with a span, a link to the
// slide before and to a page, and notes.
model::Presentation MakeModelDeck(int slides) {
  using Kind = model::ListMark::Kind;
  model::Presentation deck;
  for (int n = 1; n <= slides; ++n) {
    model::Slide& slide = deck.slides.emplace_back();
    slide.number = n;
    slide.title = ModelParagraph("Slide " + std::to_string(n), 1, Kind::kBullet);
    model::Paragraph link = ModelParagraph("See ", 1, Kind::kNone);
    model::Run& run = link.runs.emplace_back();
    run.text = "the slide before";
    run.link_slide = n > 1 ? n - 1 : 0;
    model::Run& page = link.runs.emplace_back();
    page.text = " and the page";
    page.link = "https://example.org/lecture?n=" + std::to_string(n) + "#top";
    slide.SetBody({ModelParagraph("A text box line", 1, Kind::kNone), link});
    model::Band& band = slide.bands.emplace_back();
    for (Kind kind : {Kind::kBullet, Kind::kNumber}) {
      model::Column& column = band.columns.emplace_back();
      model::Block& block = column.blocks.emplace_back();
      for (int level : {1, 2, 2, 1}) {
        block.paragraphs.push_back(ModelParagraph("Point at level " + std::to_string(level),
                                                  level, kind));
      }
    }
    model::Block& table = slide.bands.emplace_back().columns.emplace_back().blocks.emplace_back();
    table.kind = model::Block::Kind::kTable;
    table.table.column_widths = {3, 2, 2, 2};
    table.table.header_row = true;
    for (int r = 0; r < 4; ++r) {
      auto& row = table.table.rows.emplace_back(4);
      for (int c = 0; c < 4; ++c) {
        row[c].paragraphs.push_back(ModelParagraph("Cell " + std::to_string(r * 4 + c), 1,
                                                   Kind::kNone));
      }
    }
    table.table.rows[1][0].column_span = 2;
    table.table.rows[1][1].covered = true;
    slide.notes = {ModelParagraph("What to say here.", 1, Kind::kNone),
                   ModelParagraph("A point to make", 1, Kind::kBullet)};
  }
  return deck;
}

// Its deck_bytes counter is the document's size.
void BM_WriteModelDeck(benchmark::State& state, int slides) {
  const model::Presentation deck = MakeModelDeck(slides);
  size_t bytes = 0;
  for (auto _ : state) {
    std::ostringstream document;
    std::ostringstream console;
    BeamerWriter writer(BeamerOutput{document, console, false});
    writer.WriteHeader({}, DeckPackages(deck));
    writer.WritePresentation(deck);
    writer.WriteTrailer();
    bytes = document.str().size();
  }
  Count(state, slides, bytes);
}

}  // namespace
}  // namespace foilsmith::bench

int main(int argc, char** argv) {
  for (bool pptx : {true, false}) {
    const std::string format = pptx ? "pptx" : "odp";
    for (int slides : foilsmith::bench::kSlideCounts) {
      const std::string suffix = format + "/" + std::to_string(slides);
      benchmark::RegisterBenchmark(("Deck/" + suffix).c_str(), foilsmith::bench::BM_ConvertDeck,
                                   pptx, slides)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(("Libraries/" + suffix).c_str(),
                                   foilsmith::bench::BM_InflateAndParse, pptx, slides)
          ->Unit(benchmark::kMillisecond);
    }
  }
  for (int slides : foilsmith::bench::kSlideCounts) {
    benchmark::RegisterBenchmark(("Capitals/pptx/" + std::to_string(slides)).c_str(),
                                 foilsmith::bench::BM_ConvertCapitalsDeck, slides)
        ->Unit(benchmark::kMillisecond);
  }
  for (int slides : foilsmith::bench::kSlideCounts) {
    benchmark::RegisterBenchmark(("Written/model/" + std::to_string(slides)).c_str(),
                                 foilsmith::bench::BM_WriteModelDeck, slides)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
