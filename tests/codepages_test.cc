// The outline reader's code pages and the Symbol font's layout.
#include "readers/rtf/codepages.h"

#include <gtest/gtest.h>

#include <string>

#include "latex/characters.h"
#include "symbol_font_table.h"

namespace foilsmith {
namespace {

// Code pages and the Symbol font ---------------------------------------------------

TEST(ByteTablesTest, EachCharacterSet) {
  using CS = CharacterSet;
  const struct {
    CS set;
    unsigned char code;
    char32_t character;
  } cases[] = {
      {CS::kWestern, 0x41, 'A'},     {CS::kWestern, 0xE9, 0xE9},    {CS::kWestern, 0xE1, 0xE1},
      {CS::kWestern, 0xDF, 0xDF},    {CS::kWestern, 0x80, 0x20AC},  {CS::kWestern, 0x91, 0x2018},
      {CS::kWestern, 0x97, 0x2014},  {CS::kWestern, 0x81, 0},       {CS::kWestern, 0x00, 0},
      {CS::kWestern, 0x09, 0x09},    {CS::kWestern, 0x7F, 0},       {CS::kWestern, 0xFF, 0xFF},
      {CS::kGreek, 0xE1, 0x03B1},    {CS::kGreek, 0xC1, 0x0391},    {CS::kGreek, 0xDC, 0x03AC},
      {CS::kGreek, 0xA2, 0x0386},    {CS::kGreek, 0xF2, 0x03C2},    {CS::kGreek, 0x92, 0x2019},
      {CS::kGreek, 0xFF, 0},         {CS::kGreek, 0x80, 0x20AC},    {CS::kGreek, 0x00, 0},
      {CS::kSymbol, 'a', 0x03B1},    {CS::kSymbol, 'A', 0x0391},    {CS::kSymbol, 0xB3, 0x2265},
      {CS::kSymbol, 0xA3, 0x2264},   {CS::kSymbol, 0x22, 0x2200},   {CS::kSymbol, 0x20, 0x20},
      {CS::kSymbol, 0x7F, 0},        {CS::kSymbol, 0x80, 0},        {CS::kSymbol, 0xF0, 0},
      {CS::kSymbol, 0xFF, 0},        {CS::kSymbol, 0x00, 0},
      // Without a declaration: the classic Greek letters, Western otherwise.
      {CS::kUndeclared, 0xE1, 0x03B1}, {CS::kUndeclared, 0xE9, 0x03B9},
      {CS::kUndeclared, 0xC3, 0x0393}, {CS::kUndeclared, 0xD9, 0x03A9},
      {CS::kUndeclared, 0xEF, 0xEF},   {CS::kUndeclared, 0xF2, 0xF2},
      {CS::kUndeclared, 0xC1, 0xC1},   {CS::kUndeclared, 0xFC, 0xFC},
      {CS::kUndeclared, 0xDF, 0xDF},   {CS::kUndeclared, 0xB0, 0xB0},
      {CS::kUndeclared, 0x92, 0x2019}, {CS::kUndeclared, 0x80, 0x20AC},
      {CS::kUndeclared, 0xFF, 0xFF},   {CS::kUndeclared, 0x00, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeByte(c.set, c.code), c.character)
        << static_cast<int>(c.set) << " " << std::hex << int{c.code};
  }
}

// Every character that a byte of any character set stands for has a row.
TEST(ByteTablesTest, EveryCharacterOfEveryByteHasARow) {
  for (CharacterSet set : {CharacterSet::kUndeclared, CharacterSet::kWestern, CharacterSet::kGreek,
                           CharacterSet::kSymbol}) {
    for (unsigned code = 0; code < 256; ++code) {
      const char32_t c = DecodeByte(set, static_cast<unsigned char>(code));
      if (c == 0) continue;
      std::string out;
      EXPECT_TRUE(AppendCharacter(out, c)) << static_cast<int>(set) << " " << std::hex << code;
    }
  }
}

// The Symbol font's layout is the published one as the repository keeps
// it, code by code: every code listed has its character, every other code
// has none.
TEST(ByteTablesTest, SymbolFontMatchesItsPublishedLayout) {
  testing::SymbolFontTable table;
  ASSERT_NO_FATAL_FAILURE(testing::ReadSymbolFontTable(table));
  EXPECT_EQ(table.rows, 189);
  for (unsigned code = 0; code < 256; ++code) {
    EXPECT_EQ(SymbolFontCharacter(code), table.character[code]) << code;
  }
  EXPECT_EQ(SymbolFontCharacter(256), 0u);
  EXPECT_EQ(SymbolFontCharacter(0xF061), 0u);
}

// A byte's UTF-8, read from the table made once.
TEST(ByteTablesTest, EachByteAsUtf8) {
  using CS = CharacterSet;
  const struct {
    CS set;
    unsigned char code;
    std::string utf8;
  } cases[] = {
      {CS::kWestern, 'a', "a"},           {CS::kWestern, 0xE9, "\xC3\xA9"},
      {CS::kWestern, 0x80, "\xE2\x82\xAC"}, {CS::kWestern, 0x81, ""},
      {CS::kWestern, 0x01, ""},          {CS::kWestern, 0x09, "\t"},
      {CS::kUndeclared, 0xE1, "\xCE\xB1"}, {CS::kUndeclared, 0xE9, "\xCE\xB9"},
      {CS::kGreek, 0xF2, "\xCF\x82"},    {CS::kSymbol, 'a', "\xCE\xB1"},
      {CS::kSymbol, 0xFF, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeByteUtf8(c.set, c.code), c.utf8) << static_cast<int>(c.set) << " " << +c.code;
  }
}

// Every code point has its UTF-8 form; those without one are U+FFFD.
TEST(Utf8Test, EncodesEveryLength) {
  const struct {
    char32_t c;
    std::string utf8;
  } cases[] = {
      {0x41, "A"},          {0x7F, "\x7F"},          {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},   {0x800, "\xE0\xA0\x80"}, {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"}, {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0xD800, "\xEF\xBF\xBD"},  {0xDFFF, "\xEF\xBF\xBD"},  {0x110000, "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    std::string out = "x";
    AppendUtf8(out, c.c);
    EXPECT_EQ(out, "x" + c.utf8) << std::hex << static_cast<unsigned>(c.c);
  }
}

}  // namespace
}  // namespace foilsmith
