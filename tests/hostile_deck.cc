// Writes one small deck that grows huge when read, for the bounded runs
// of hostile_decks_test.sh and for measuring by hand:
//
//   hostile_deck KIND FILE
//
// Every deck here is at most a few MB and within the archive's limits
// (entries, part and inflated sizes); each pushes one other cost:
//   deep       a slide of 20 million elements never closed
//   pages      an .odp of 5 million empty pages
//   repeated   a .pptx whose slide list names one slide 2.9 million times
//   casefold   200,000 slides whose part names differ in case from their
//              relationships (20,000 parts, listed in turn)
//   casefold-ok  the same with 10,000 parts, each listed once: a deck
//              within every limit, which converts
//   bullets    1.4 million one-letter bullets that go down and up the
//              levels in turn
//   breaks     one paragraph of 9 million line breaks
//   runs       one paragraph of 2 million one-letter runs in turn bold
//   carets     one paragraph of 4 MiB of "^" (18 bytes of LaTeX each, the
//              most of any character)
//   styles     an .odp of 1.5 million automatic styles
//   cells      an .odp table of 1.2 million empty cells
//   grid       an .odp table a billion columns wide (a repeat count) in
//              1,000 rows of one cell each, each row filled to the grid
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "deck_archive.h"

namespace {

using foilsmith::testing::MakeOdp;
using foilsmith::testing::MakeZip;
using foilsmith::testing::OdpContent;
using foilsmith::testing::PptxEntries;
using foilsmith::testing::PptxPlaceholder;
using foilsmith::testing::PptxSlide;
using foilsmith::testing::ZipEntry;

std::string Repeat(const std::string& piece, size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// The least slide part: a slide of nothing.
std::string EmptySlide() {
  return std::string("<p:sld xmlns:p=\"") + foilsmith::testing::kPml + "\"/>";
}

// A one-slide .pptx whose content placeholder holds `paragraphs`.
std::string OneSlide(const std::string& paragraphs) {
  return MakeZip(PptxEntries({PptxSlide(PptxPlaceholder("", paragraphs))}));
}

// A .pptx with one slide part listed `references` times.
std::string Repeated(size_t references) {
  std::vector<ZipEntry> entries = PptxEntries({EmptySlide()});
  std::string& list = entries[1].data;
  const size_t start = list.find("<p:sldId ");
  const size_t end = list.find("/>", start) + 2;
  list.replace(start, end - start, Repeat("<p:sldId r:id=\"rId10\"/>", references));
  return MakeZip(entries);
}

// `parts` slide parts named in capitals, `references` slides listing them
// in turn through relationships that name them in small letters.
std::string CaseFold(size_t parts, size_t references) {
  const std::string slide = EmptySlide();
  std::string list;
  std::string rels;
  for (size_t i = 0; i < references; ++i) {
    list += "<p:sldId r:id=\"r" + std::to_string(i % parts) + "\"/>";
  }
  for (size_t i = 0; i < parts; ++i) {
    rels += "<Relationship Id=\"r" + std::to_string(i) +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide\""
            " Target=\"slides/s" + std::to_string(i) + ".xml\"/>";
  }
  std::vector<ZipEntry> entries = PptxEntries({});
  entries[1].data.replace(entries[1].data.find("</p:sldIdLst>"), 0, list);
  entries[2].data.replace(entries[2].data.find("</Relationships>"), 0, rels);
  for (size_t i = 0; i < parts; ++i) {
    entries.push_back({"PPT/SLIDES/S" + std::to_string(i) + ".XML", slide});
  }
  return MakeZip(entries);
}

std::string Make(const std::string& kind) {
  if (kind == "deep") {
    return MakeZip(PptxEntries({PptxSlide(Repeat("<a>", 20'000'000))}));
  }
  if (kind == "pages") return MakeOdp(OdpContent("", Repeat("<draw:page/>", 5'000'000)));
  if (kind == "repeated") return Repeated(2'900'000);
  if (kind == "casefold") return CaseFold(20'000, 200'000);
  if (kind == "casefold-ok") return CaseFold(10'000, 10'000);
  if (kind == "bullets") {
    return OneSlide(Repeat("<a:p><a:r><a:t>x</a:t></a:r></a:p>"
                           "<a:p><a:pPr lvl=\"8\"/><a:r><a:t>y</a:t></a:r></a:p>",
                           700'000));
  }
  if (kind == "breaks") return OneSlide("<a:p><a:r><a:t>x</a:t></a:r>" +
                                        Repeat("<a:br/>", 9'000'000) +
                                        "<a:r><a:t>y</a:t></a:r></a:p>");
  if (kind == "runs") {
    return OneSlide("<a:p>" +
                    Repeat("<a:r><a:t>x</a:t></a:r><a:r><a:rPr b=\"1\"/><a:t>y</a:t></a:r>",
                           1'000'000) +
                    "</a:p>");
  }
  if (kind == "carets") return OneSlide("<a:p><a:r><a:t>" + std::string(4u << 20, '^') +
                                        "</a:t></a:r></a:p>");
  if (kind == "styles") {
    std::string styles;
    for (int i = 0; i < 1'500'000; ++i) {
      styles += "<style:style style:name=\"s" + std::to_string(i) + "\"/>";
    }
    return MakeOdp(OdpContent(styles, "<draw:page/>"));
  }
  if (kind == "cells") {
    return MakeOdp(OdpContent("", "<draw:page><draw:frame><table:table>" +
                                      Repeat("<table:table-row>" +
                                                 Repeat("<table:table-cell/>", 100) +
                                                 "</table:table-row>",
                                             12'000) +
                                      "</table:table></draw:frame></draw:page>"));
  }
  if (kind == "grid") {
    return MakeOdp(OdpContent(
        "", "<draw:page><draw:frame><table:table><table:table-column "
            "table:number-columns-repeated=\"1000000000\"/>" +
                Repeat("<table:table-row><table:table-cell/></table:table-row>", 1000) +
                "</table:table></draw:frame></draw:page>"));
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: hostile_deck KIND FILE\n";
    return 2;
  }
  const std::string bytes = Make(argv[1]);
  if (bytes.empty()) {
    std::cerr << "hostile_deck: no deck of kind " << argv[1] << "\n";
    return 2;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return out.flush() ? 0 : 1;
}
