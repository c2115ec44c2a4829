// Decks that cannot be read: each is refused with its headline and
// reason, never read in part, and within bounded memory and time.
#include <gtest/gtest.h>

#include <cstring>
#include <istream>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "deck_error_text.h"
#include "latex/text.h"
#include "readers/deck/deck.h"
#include "deck_archive.h"
#include "test_support.h"

namespace foilsmith {
namespace {

using Deck = model::Presentation;

using testing::MakeOdp;
using testing::MakePptx;
using testing::MakeZip;
using testing::OdpContent;
using testing::PptxEntries;
using testing::PptxParagraph;
using testing::PptxPlaceholder;
using testing::PptxSlide;
using testing::FailingInput;
using testing::ReadFile;
using testing::ZipEntry;

std::string Sample(const char* name) { return ReadFile(FOILSMITH_TEST_DIR "/decks/" + std::string(name)); }

std::string SimpleSlide(const std::string& title) {
  return PptxSlide(PptxPlaceholder("title", PptxParagraph(title)));
}

// The offset of the data of entry `name` in the zip `bytes`, from its
// local header.
size_t EntryData(const std::string& bytes, const std::string& name) {
  const size_t header = bytes.find(std::string("PK\3\4", 4));
  for (size_t at = header; at != std::string::npos;
       at = bytes.find(std::string("PK\3\4", 4), at + 4)) {
    const auto u16 = [&](size_t i) {
      return static_cast<size_t>(static_cast<unsigned char>(bytes[i])) |
             static_cast<size_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    };
    const size_t name_length = u16(at + 26);
    if (bytes.compare(at + 30, name_length, name) == 0) return at + 30 + name_length + u16(at + 28);
  }
  throw std::runtime_error("no entry " + name);
}

// An XML part of about `bytes` bytes that is blank between two tags.
std::string BlankSlide(size_t bytes) {
  std::string slide = PptxSlide("");
  slide.insert(slide.find("</p:spTree>"), std::string(bytes, ' '));
  return slide;
}

// An OLE compound file's first sector, with `stream` named in its
// directory as UTF-16LE.
std::string CompoundFile(const std::string& stream) {
  std::string bytes("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  bytes.resize(1024, '\0');
  for (char c : stream) {
    bytes += c;
    bytes += '\0';
  }
  bytes.resize(2048, '\0');
  return bytes;
}

TEST(BadDeckTest, EachRefusedWithItsReason) {
  const std::string sample = Sample("sample.pptx");
  std::string corrupt_entry = MakePptx({SimpleSlide(std::string(4000, 'x'))});
  {
    const size_t data = EntryData(corrupt_entry, "ppt/slides/slide1.xml");
    for (size_t i = 2; i < 40; ++i) corrupt_entry[data + i] = static_cast<char>(0xA5 ^ i);
  }
  std::vector<ZipEntry> missing_part = PptxEntries({SimpleSlide("A")});
  missing_part.pop_back();
  std::vector<ZipEntry> missing_relationship = PptxEntries({SimpleSlide("A")});
  std::vector<ZipEntry> bzip2_part = PptxEntries({SimpleSlide("A")});
  for (ZipEntry& entry : bzip2_part) {
    if (entry.name == "ppt/slides/slide1.xml") entry.method = ZIP_CM_BZIP2;
  }
  missing_relationship[2].data = "<Relationships xmlns=\"http://schemas.openxmlformats.org/"
                                 "package/2006/relationships\"/>";
  const std::string odt_content =
      "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\">"
      "<office:body><office:text/></office:body></office:document-content>";

  const struct {
    const char* what;
    std::string bytes;
    std::string headline;
    std::string reason;  // a part of the reason
  } cases[] = {
      {"empty", "", "Not a presentation", "an empty file"},
      {"an RTF outline", "{\\rtf1\\ansi\n\\pard\\plain \\s1 {Title\\par}\n}\n",
       "Not a presentation", "not a zip archive"},
      {"password-protected", CompoundFile("EncryptedPackage"), "Password-protected deck",
       "save it again without a password"},
      {"an older binary deck", CompoundFile("PowerPoint Document"), "Not a presentation",
       "an older binary format"},
      {"truncated", sample.substr(0, sample.size() / 2), "Damaged deck", "truncated or corrupt"},
      {"cut before its last byte", sample.substr(0, sample.size() - 1), "Damaged deck", "zip"},
      {"an entry that does not inflate", corrupt_entry, "Damaged deck",
       "ppt/slides/slide1.xml does not inflate"},
      // Compression methods beside store and deflate are refused, even
      // where this libzip would inflate them.
      {"a part compressed with bzip2", MakeZip(bzip2_part), "Damaged deck",
       "ppt/slides/slide1.xml uses compression method 12 (a deck's parts are stored or deflated)"},
      {"a slide that does not parse", MakePptx({PptxSlide("<p:sp>")}), "Damaged deck",
       "ppt/slides/slide1.xml: XML does not parse, line 2: mismatched tag"},
      {"a document type declaration",
       MakePptx({"<?xml version=\"1.0\"?><!DOCTYPE p:sld [<!ENTITY a \"aaaa\">]>" +
                 PptxSlide("").substr(PptxSlide("").find("<p:sld"))}),
       "Damaged deck", "a document type declaration"},
      {"a slide part missing", MakeZip(missing_part), "Damaged deck",
       "no part ppt/slides/slide1.xml"},
      {"a slide without a relationship", MakeZip(missing_relationship), "Damaged deck",
       "slide 1 has no part in ppt/_rels/presentation.xml.rels"},
      {"no slides", MakePptx({}), "Not a presentation", "no slides"},
      {"a pptx without its presentation part", MakeZip({{"ppt/slides/slide1.xml", SimpleSlide("A")}}),
       "Not a presentation", "without ppt/presentation.xml or content.xml"},
      {"a word processor document", MakeZip({{"word/document.xml", "<w/>"}}),
       "Not a presentation", "without ppt/presentation.xml or content.xml"},
      {"an OpenDocument text", MakeOdp(odt_content), "Not a presentation",
       "an OpenDocument file without a presentation"},
      {"an odp without pages", MakeOdp(OdpContent("", "")), "Not a presentation", "no slides"},
      {"a presentation part of another kind",
       MakeZip({{"ppt/presentation.xml", "<presentation/>"}}), "Not a presentation",
       "ppt/presentation.xml holds no presentation"},
  };
  for (const auto& c : cases) {
    Deck deck;
    DeckError error;
    EXPECT_FALSE(ReadDeck(c.bytes, deck, error)) << c.what;
    EXPECT_EQ(DeckHeadline(error.kind), c.headline) << c.what << ": " << error.reason;
    EXPECT_NE(error.reason.find(c.reason), std::string::npos) << c.what << ": " << error.reason;
    EXPECT_TRUE(deck.slides.empty()) << c.what;
  }
}

TEST(BadDeckTest, MessageNamesFileAndReason) {
  const DeckError error{Status::Kind::kNotPresentation, "no slides"};
  EXPECT_EQ(DeckMessage(error, "talks/talk.pptx"), "Not a presentation: talks/talk.pptx (no slides)");
}

TEST(BadDeckTest, EncryptedEntry) {
  std::vector<ZipEntry> entries = PptxEntries({SimpleSlide("A")});
  // libzip writes the entry encrypted when it was built with a crypto
  // library; without one the case cannot be made here.
  zip_error_t zerror;
  zip_error_init(&zerror);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &zerror);
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &zerror);
  ASSERT_NE(archive, nullptr);
  bool encrypted = true;
  for (const ZipEntry& entry : entries) {
    zip_source_t* data = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
    const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), data, 0);
    if (entry.name.find("slide1") != std::string::npos) {
      encrypted = zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index),
                                          ZIP_EM_AES_256, "secret") == 0;
    }
  }
  ASSERT_EQ(zip_close(archive), 0);
  std::string bytes;
  zip_source_open(buffer);
  char chunk[4096];
  zip_int64_t n;
  while ((n = zip_source_read(buffer, chunk, sizeof chunk)) > 0) bytes.append(chunk, size_t(n));
  zip_source_close(buffer);
  zip_source_free(buffer);
  zip_error_fini(&zerror);
  if (!encrypted) GTEST_SKIP() << "this libzip cannot encrypt";
  Deck deck;
  DeckError error;
  EXPECT_FALSE(ReadDeck(bytes, deck, error));
  EXPECT_EQ(DeckHeadline(error.kind), "Password-protected deck");
  EXPECT_EQ(error.reason, "ppt/slides/slide1.xml is encrypted");
}

// Archive bombs, against small limits: a part that inflates past its
// limit, with its size told truly and with a false small size in the
// archive's headers; parts that together inflate past the whole deck's
// limit; too many entries; too much slide text; too many bytes.
TEST(BadDeckTest, Bombs) {
  DeckLimits limits;
  limits.deck_bytes = 1u << 20;
  limits.entries = 100;
  limits.part_bytes = 64u << 10;
  limits.inflated_bytes = 256u << 10;
  limits.text_bytes = 16u << 10;

  const std::string large_part = MakePptx({BlankSlide(100u << 10)});
  std::string lying_part = large_part;
  {
    // The uncompressed size in the local header and in the directory
    // entry, both set to 1,000 bytes.
    const std::string name = "ppt/slides/slide1.xml";
    const std::string small("\xE8\x03\0\0", 4);
    const size_t data = EntryData(lying_part, name);
    lying_part.replace(data - 30 - name.size() + 22, 4, small);
    size_t at = lying_part.find(std::string("PK\1\2", 4));
    while (at != std::string::npos && lying_part.compare(at + 46, name.size(), name) != 0) {
      at = lying_part.find(std::string("PK\1\2", 4), at + 4);
    }
    ASSERT_NE(at, std::string::npos);
    lying_part.replace(at + 24, 4, small);
  }
  // Six slides that are one part of 48 KiB: 288 KiB inflated in all.
  std::vector<ZipEntry> repeated = PptxEntries({BlankSlide(48u << 10)});
  {
    std::string& list = repeated[1].data;
    const size_t start = list.find("<p:sldId ");
    const std::string one = list.substr(start, list.find("/>", start) + 2 - start);
    for (int i = 0; i < 5; ++i) list.insert(start, one);
  }
  std::vector<ZipEntry> many = PptxEntries({SimpleSlide("A")});
  for (int i = 0; i < 100; ++i) many.push_back({"e" + std::to_string(i), "", true});
  // A small archive whose end record claims 50,000 entries: refused before
  // any memory is set aside for them.
  std::string claims_many = MakePptx({SimpleSlide("A")});
  {
    const size_t end = claims_many.rfind(std::string("PK\5\6", 4));
    claims_many.replace(end + 8, 4, std::string("\x50\xC3\x50\xC3", 4));
  }
  const std::string much_text =
      MakePptx({PptxSlide(PptxPlaceholder("", PptxParagraph(std::string(20u << 10, 'a'))))});
  const std::string much_odp_text = MakeOdp(OdpContent(
      "", "<draw:page><draw:frame presentation:class=\"outline\"><draw:text-box><text:p>" +
              std::string(20u << 10, 'a') + "</text:p></draw:text-box></draw:frame></draw:page>"));

  const struct {
    const char* what;
    std::string bytes;
    std::string headline;
    std::string reason;
  } cases[] = {
      {"a large part", large_part, "Deck too large",
       "ppt/slides/slide1.xml inflates past 65536 bytes"},
      // The bytes are counted as they inflate.
      {"a large part said to be small", lying_part, "Deck too large",
       "ppt/slides/slide1.xml inflates past 65536 bytes"},
      {"parts that inflate too much together", MakeZip(repeated), "Deck too large",
       "its parts inflate past 262144 bytes"},
      {"too many entries", MakeZip(many), "Deck too large", "more than 100 entries"},
      {"an end record that claims too many entries", claims_many, "Deck too large",
       "more than 100 entries"},
      {"too much text", much_text, "Deck too large", "more than 16384 bytes of slide text"},
      {"too much text in an odp", much_odp_text, "Deck too large",
       "more than 16384 bytes of slide text"},
  };
  for (const auto& c : cases) {
    Deck deck;
    DeckError error;
    EXPECT_FALSE(ReadDeck(c.bytes, deck, error, limits)) << c.what;
    EXPECT_EQ(DeckHeadline(error.kind), c.headline) << c.what << ": " << error.reason;
    EXPECT_NE(error.reason.find(c.reason), std::string::npos) << c.what << ": " << error.reason;
    // Within the default limits the same decks are read (but for the one
    // that claims entries it does not have).
    EXPECT_EQ(ReadDeck(c.bytes, deck, error), c.bytes != claims_many)
        << c.what << ": " << error.reason;
  }

  std::istringstream two_mebibytes(large_part + std::string(2u << 20, '\0'));
  Deck deck;
  DeckError error;
  EXPECT_FALSE(ReadDeck(two_mebibytes, deck, error, limits));
  EXPECT_EQ(DeckMessage(error, "x.pptx"), "Deck too large: x.pptx (larger than 1 MiB)");
}

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// A .pptx of one slide part that its slide list names `times` times.
std::string ListedTimes(const std::string& slide, int times) {
  std::vector<ZipEntry> entries = PptxEntries({slide});
  std::string& list = entries[1].data;
  const size_t start = list.find("<p:sldId ");
  const std::string one = list.substr(start, list.find("/>", start) + 2 - start);
  list.replace(start, one.size(), Repeat(one, times));
  return MakeZip(entries);
}

std::string OdpPages(const std::string& pages) { return MakeOdp(OdpContent("", pages)); }

std::string OdpOutline(const std::string& paragraphs) {
  return OdpPages("<draw:page><draw:frame presentation:class=\"outline\"><draw:text-box>" +
                  paragraphs + "</draw:text-box></draw:frame></draw:page>");
}

std::string Body(const std::string& paragraphs) {
  return MakePptx({PptxSlide(PptxPlaceholder("", paragraphs))});
}

// Small decks that cost much more than their size once read: elements
// nested deep, slides listed many times, many pages, paragraphs, runs,
// line breaks and styles, and text that becomes much more LaTeX. Each is
// refused against small limits, and read within the default ones, which
// real decks stay far below.
TEST(BadDeckTest, SmallDecksThatGrowHuge) {
  DeckLimits limits;
  limits.xml_depth = 40;
  limits.slides = 5;
  limits.paragraphs = 10;
  limits.paragraph_runs = 20;
  limits.styles = 5;
  limits.latex_bytes = 8192;
  limits.paragraph_latex_bytes = ParagraphLatexBytes;

  const std::string two_runs = "<a:r><a:t>x</a:t></a:r><a:r><a:rPr b=\"1\"/><a:t>y</a:t></a:r>";
  const std::string hidden_page = "<draw:page presentation:visibility=\"hidden\"/>";
  std::vector<ZipEntry> many_relationships = PptxEntries({SimpleSlide("A")});
  {
    std::string& rels = many_relationships[2].data;
    const size_t start = rels.find("<Relationship ");
    const std::string one = rels.substr(start, rels.find("/>", start) + 2 - start);
    for (int i = 0; i < 5; ++i) {
      std::string other = one;
      other.replace(other.find("rId10"), 5, "rId" + std::to_string(20 + i));
      rels.insert(start, other);
    }
  }
  const struct {
    const char* what;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"a slide nested deep",
       MakePptx({PptxSlide(Repeat("<p:grpSp>", 40) + Repeat("</p:grpSp>", 40))}),
       "ppt/slides/slide1.xml nests elements more than 40 deep"},
      {"a presentation part nested deep",
       [&] {
         std::vector<ZipEntry> entries = PptxEntries({SimpleSlide("A")});
         entries[1].data.insert(entries[1].data.find("</p:presentation>"),
                                Repeat("<x>", 40) + Repeat("</x>", 40));
         return MakeZip(entries);
       }(),
       "ppt/presentation.xml nests elements more than 40 deep"},
      {"an odp nested deep",
       OdpOutline(Repeat("<text:list><text:list-item>", 20) + "<text:p>x</text:p>" +
                  Repeat("</text:list-item></text:list>", 20)),
       "content.xml nests elements more than 40 deep"},
      // A part listed twice is two slides; a hidden one is a slide read.
      {"one slide part listed six times", ListedTimes(SimpleSlide("A"), 6), "more than 5 slides"},
      {"a hidden slide listed six times",
       ListedTimes(PptxSlide("", " show=\"0\""), 6), "more than 5 slides"},
      {"six slides named in the relationships", MakeZip(many_relationships),
       "more than 5 slides"},
      {"six empty pages", OdpPages(Repeat("<draw:page/>", 6)), "more than 5 slides"},
      {"six hidden pages", OdpPages(Repeat(hidden_page, 6)), "more than 5 slides"},
      {"eleven bullets", Body(Repeat(PptxParagraph("x"), 11)), "more than 10 paragraphs"},
      {"a title of eleven paragraphs",
       MakePptx({PptxSlide(PptxPlaceholder("title", Repeat(PptxParagraph("x"), 11)))}),
       "more than 10 paragraphs"},
      {"eleven odp bullets", OdpOutline(Repeat("<text:p>x</text:p>", 11)),
       "more than 10 paragraphs"},
      {"a paragraph of 22 runs", Body("<a:p>" + Repeat(two_runs, 11) + "</a:p>"),
       "more than 20 runs and line breaks in a paragraph"},
      {"a paragraph of 21 line breaks",
       Body("<a:p><a:r><a:t>x</a:t></a:r>" + Repeat("<a:br/>", 21) + "</a:p>"),
       "more than 20 runs and line breaks in a paragraph"},
      // Three paragraphs of eight runs: one title of 26 runs and breaks.
      {"a title of many runs",
       MakePptx({PptxSlide(PptxPlaceholder(
           "title", Repeat("<a:p>" + Repeat(two_runs, 4) + "</a:p>", 3)))}),
       "more than 20 runs and line breaks in a paragraph"},
      {"an odp paragraph of 21 line breaks",
       OdpOutline("<text:p>x" + Repeat("<text:line-break/>", 21) + "</text:p>"),
       "more than 20 runs and line breaks in a paragraph"},
      {"six styles",
       MakeOdp(OdpContent(Repeat("<style:style style:name=\"a\"/>", 9) +
                              "<style:style style:name=\"b\"/><style:style style:name=\"c\"/>"
                              "<style:style style:name=\"d\"/><style:style style:name=\"e\"/>"
                              "<style:style style:name=\"f\"/><style:style style:name=\"g\"/>",
                          "<draw:page/>")),
       "more than 5 styles"},
      // Each "~" is 17 bytes of LaTeX.
      {"a bullet of 500 tildes", Body(PptxParagraph(std::string(500, '~'))),
       "its LaTeX would pass 8192 bytes"},
      {"a title of 300 tildes",
       MakeOdp(OdpContent("", "<draw:page><draw:frame presentation:class=\"title\">"
                              "<draw:text-box><text:p>" + std::string(300, '~') +
                              "</text:p></draw:text-box></draw:frame></draw:page>")),
       "its LaTeX would pass 8192 bytes"},
  };
  for (const auto& c : cases) {
    Deck deck;
    DeckError error;
    EXPECT_FALSE(ReadDeck(c.bytes, deck, error, limits)) << c.what;
    EXPECT_EQ(DeckHeadline(error.kind), "Deck too large") << c.what << ": " << error.reason;
    EXPECT_EQ(error.reason, c.reason) << c.what;
    EXPECT_TRUE(deck.slides.empty()) << c.what;
    EXPECT_TRUE(ReadDeck(c.bytes, deck, error)) << c.what << ": " << error.reason;
  }
}

// What the LaTeX limit counts covers what the writer writes: slides that
// open a section, titles of text outside the character table, bullets
// that go down and up the levels, with the deepest open at the end.
TEST(BadDeckTest, LatexLimitCoversTheWriter) {
  Deck deck;
  uint64_t counted = 0;
  const auto paragraph = [](std::string text, int level = 1) {
    model::Paragraph p;
    p.level = level;
    if (!text.empty()) {
      p.runs.emplace_back();
      p.runs.back().text = std::move(text);
    }
    return p;
  };
  for (int n = 1; n <= 25; ++n) {
    model::Slide slide;
    slide.number = n * 1000;
    // Text outside the character table, in the odd titles and a bullet of
    // every slide: a report line for each.
    slide.title = paragraph(n % 2 == 0 ? "" : "Title " + std::to_string(n) + " \xE6\xBC\xA2");
    counted += kFrameMarkup + 2 * ParagraphLatexBytes(slide.title);
    std::vector<model::Paragraph> body;
    for (int depth : {9, 1, 5, 9, 2, 1, 9}) {
      body.push_back(paragraph(depth == 1 ? "" : depth == 5 ? "\xE6\xBC\xA2" : "x", depth));
      counted += kItemMarkup + ParagraphLatexBytes(body.back());
    }
    slide.SetBody(std::move(body));
    deck.slides.push_back(slide);
  }
  std::ostringstream empty_document;
  std::ostringstream console;
  testing::ConvertDeck(Deck(), empty_document, console, false);
  std::ostringstream document;
  console.str("");
  std::vector<std::string> report;
  testing::ConvertDeck(deck, document, console, false, &report);
  size_t written = document.str().size() + console.str().size();
  // On the console each note follows the input's name.
  for (const std::string& line : report) {
    written += std::string("talk.pptx: ").size() + line.size() + 1;
  }
  EXPECT_LE(written, empty_document.str().size() + counted);
}

// The default limit on entries, with an archive that has more.
TEST(BadDeckTest, DefaultEntryLimit) {
  std::vector<ZipEntry> many = PptxEntries({SimpleSlide("A")});
  for (int i = 0; i < 70000; ++i) many.push_back({"e" + std::to_string(i), "", true});
  Deck deck;
  DeckError error;
  EXPECT_FALSE(ReadDeck(MakeZip(many), deck, error));
  EXPECT_EQ(error.reason, "more than 65535 entries in its archive");
}

TEST(BadDeckTest, ReadErrorOfTheStream) {
  FailingInput buffer(Sample("sample.pptx"), 1000);
  std::istream in(&buffer);
  Deck deck;
  DeckError error;
  EXPECT_FALSE(ReadDeck(in, deck, error));
  EXPECT_EQ(DeckHeadline(error.kind), "Read Failed");
}

}  // namespace
}  // namespace foilsmith
