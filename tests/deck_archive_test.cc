// The deck archive's raw read of a part: the bytes as stored, whatever
// they are, held to the same limits as the XML parts read on top of it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "deck_error_text.h"
#include "deck_archive.h"
#include "readers/deck/archive.h"
#include "readers/deck/xml.h"

namespace foilsmith::deck {
namespace {

using testing::MakeZip;

// A picture's first bytes, a NUL and a stray "<" among them, then more.
std::string Picture(size_t size) {
  std::string bytes("\x89PNG\r\n\x1A\n\0\0<p:sld", 16);
  bytes.resize(size, '\xFF');
  return bytes;
}

class NoElements : public XmlHandler {
 public:
  void StartElement(const XmlName&, const XmlAttributes&) override {}
  void EndElement(const XmlName&) override {}
  void CharacterData(std::string_view) override {}
};

TEST(ArchiveTest, RawReadGivesThePartsBytes) {
  const std::string picture = Picture(200000);
  const std::string bytes = MakeZip({{"ppt/media/image1.png", picture},
                                     {"ppt/media/image2.png", Picture(40), true},
                                     {"empty.bin", ""}});
  Archive archive{DeckLimits()};
  DeckError error;
  ASSERT_TRUE(archive.Open(bytes, error)) << error.reason;
  std::string read = "left over";
  ASSERT_TRUE(archive.Read("ppt/media/image1.png", read, error)) << error.reason;
  EXPECT_EQ(read, picture);
  // Stored rather than deflated, and named in other case.
  ASSERT_TRUE(archive.Read("PPT/MEDIA/IMAGE2.PNG", read, error)) << error.reason;
  EXPECT_EQ(read, Picture(40));
  ASSERT_TRUE(archive.Read("empty.bin", read, error)) << error.reason;
  EXPECT_EQ(read, "");
}

// Raw reads and XML parses draw on one count of inflated bytes; a part
// past its limit is refused as it inflates; a sink may end the read with
// its own reason.
TEST(ArchiveTest, RawReadsKeepTheLimits) {
  DeckLimits limits;
  limits.part_bytes = 3000;
  limits.inflated_bytes = 5000;
  const std::string bytes = MakeZip({{"a.png", Picture(2000)},
                                     {"b.xml", "<a>" + std::string(1990, 'x') + "</a>"},
                                     {"c.png", Picture(2000)},
                                     {"big.png", Picture(3001)}});
  Archive archive(limits);
  DeckError error;
  ASSERT_TRUE(archive.Open(bytes, error)) << error.reason;
  std::string read;

  EXPECT_FALSE(archive.Read("big.png", read, error));
  EXPECT_EQ(DeckHeadline(error.kind), "Deck too large");
  EXPECT_EQ(error.reason, "big.png inflates past 3000 bytes");

  EXPECT_FALSE(archive.Read("no.png", read, error));
  EXPECT_EQ(DeckHeadline(error.kind), "Damaged deck");
  EXPECT_EQ(error.reason, "no part no.png");

  int pieces = 0;
  EXPECT_FALSE(archive.Read(
      "a.png",
      [&pieces](std::string_view, bool, DeckError& stop) {
        ++pieces;
        stop = DeckError{Status::Kind::kDamagedDeck, "by the sink"};
        return false;
      },
      error));
  EXPECT_EQ(pieces, 1);
  EXPECT_EQ(error.reason, "by the sink");

  // big.png was refused by its declared size, before any byte inflated;
  // a.png counted its 2000 before the sink stopped, c.png 2000 more: the
  // XML part takes the deck past its 5000 bytes.
  ASSERT_TRUE(archive.Read("c.png", read, error)) << error.reason;
  NoElements handler;
  EXPECT_FALSE(ParsePart(archive, "b.xml", handler, error));
  EXPECT_EQ(DeckHeadline(error.kind), "Deck too large");
  EXPECT_EQ(error.reason, "its parts inflate past 5000 bytes");
}

// The XML layer over the raw read names the part in its errors.
TEST(ArchiveTest, PartsParseOverTheRawRead) {
  DeckLimits limits;
  limits.xml_depth = 3;
  const std::string bytes = MakeZip({{"ok.xml", "<a><b/></a>"},
                                     {"broken.xml", "<a>"},
                                     {"deep.xml", "<a><a><a><a/></a></a></a>"},
                                     {"picture.png", Picture(100)}});
  const struct {
    const char* part;
    const char* headline;
    const char* reason;
  } cases[] = {
      {"ok.xml", "", ""},
      {"broken.xml", "Damaged deck", "broken.xml: XML does not parse, line 1: no element found"},
      {"deep.xml", "Deck too large", "deep.xml nests elements more than 3 deep"},
      {"picture.png", "Damaged deck", "picture.png: XML does not parse, line 1: "},
  };
  for (const auto& c : cases) {
    Archive archive(limits);
    DeckError error;
    ASSERT_TRUE(archive.Open(bytes, error)) << error.reason;
    NoElements handler;
    EXPECT_EQ(ParsePart(archive, c.part, handler, error), *c.headline == '\0') << c.part;
    EXPECT_EQ(DeckHeadline(error.kind), c.headline) << c.part;
    EXPECT_EQ(error.reason.substr(0, std::string_view(c.reason).size()), c.reason) << c.part;
  }
}

}  // namespace
}  // namespace foilsmith::deck
