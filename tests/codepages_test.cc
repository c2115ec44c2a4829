// The outline reader's code pages and the Symbol font's layout.
#include "readers/rtf/codepages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "latex/characters.h"
#include "readers/rtf/clause.h"
#include "readers/rtf/scanner.h"
#include "symbol_font_table.h"
#include "test_support.h"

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
      // The other Windows code pages: letters, a sign, an unassigned code.
      {CS::kCentralEuropean, 0xB3, 0x0142}, {CS::kCentralEuropean, 0xA5, 0x0104},
      {CS::kCentralEuropean, 0x9C, 0x015B}, {CS::kCentralEuropean, 0xF5, 0x0151},
      {CS::kCentralEuropean, 0x98, 0},      {CS::kCentralEuropean, 0x7F, 0},
      {CS::kCyrillic, 0xC0, 0x0410},  {CS::kCyrillic, 0xFF, 0x044F},  {CS::kCyrillic, 0xA8, 0x0401},
      {CS::kCyrillic, 0xB8, 0x0451},  {CS::kCyrillic, 0x98, 0},       {CS::kCyrillic, 0x41, 'A'},
      {CS::kTurkish, 0xD0, 0x011E},   {CS::kTurkish, 0xDD, 0x0130},   {CS::kTurkish, 0xFD, 0x0131},
      {CS::kTurkish, 0xFE, 0x015F},   {CS::kTurkish, 0xE9, 0xE9},
      {CS::kHebrew, 0xE0, 0x05D0},    {CS::kHebrew, 0xFA, 0x05EA},    {CS::kHebrew, 0xA4, 0x20AA},
      {CS::kHebrew, 0xC8, 0x05B8},    {CS::kHebrew, 0xFF, 0},
      {CS::kArabic, 0xC7, 0x0627},    {CS::kArabic, 0xBF, 0x061F},    {CS::kArabic, 0x81, 0x067E},
      {CS::kArabic, 0xE1, 0x0644},
      {CS::kBaltic, 0xE0, 0x0105},    {CS::kBaltic, 0xEB, 0x0117},    {CS::kBaltic, 0xFB, 0x016B},
      {CS::kBaltic, 0xD0, 0x0160},
      {CS::kVietnamese, 0xC3, 0x0102}, {CS::kVietnamese, 0xD0, 0x0110}, {CS::kVietnamese, 0xEC, 0x0301},
      {CS::kVietnamese, 0xD2, 0x0309}, {CS::kVietnamese, 0xF2, 0x0323}, {CS::kVietnamese, 0xFD, 0x01B0},
      {CS::kThai, 0xA1, 0x0E01},      {CS::kThai, 0xDF, 0x0E3F},      {CS::kThai, 0x80, 0x20AC},
      {CS::kThai, 0xDB, 0},           {CS::kThai, 0x09, 0x09},
      // The double-byte code pages' single bytes; their lead bytes stand
      // for nothing alone.
      {CS::kJapanese, 0xB1, 0xFF71},  {CS::kJapanese, 0x82, 0},       {CS::kJapanese, 'A', 'A'},
      {CS::kJapanese, 0x5C, '\\'},   {CS::kSimplifiedChinese, 0xD6, 0},
      {CS::kKorean, 0xB0, 0},         {CS::kTraditionalChinese, 0xA4, 0},
      {CS::kTraditionalChinese, 0x7E, '~'},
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

// The pairs of the double-byte code pages, and which bytes lead one.
TEST(ByteTablesTest, DoubleBytePairs) {
  using CS = CharacterSet;
  const struct {
    CS set;
    unsigned char lead, trail;
    char32_t character;
  } cases[] = {
      {CS::kJapanese, 0x82, 0xA0, 0x3042},  // hiragana a
      {CS::kJapanese, 0x88, 0x9F, 0x4E9C},  {CS::kJapanese, 0x81, 0x40, 0x3000},
      {CS::kJapanese, 0x83, 0x5C, 0x30BD},  // a trail byte that is a backslash
      {CS::kJapanese, 0x96, 0x7B, 0x672C},  // ... and an opening brace
      {CS::kJapanese, 0x87, 0x40, 0x2460},  {CS::kJapanese, 0xEA, 0xA4, 0x7199},
      {CS::kJapanese, 0x82, 0x40, 0},       // before the lead's first trail
      {CS::kJapanese, 0x81, 0x7F, 0},       {CS::kJapanese, 0x81, 0xFD, 0},
      {CS::kJapanese, 0x41, 0x41, 0},       // no lead byte
      {CS::kSimplifiedChinese, 0xB0, 0xA1, 0x554A}, {CS::kSimplifiedChinese, 0xD6, 0xD0, 0x4E2D},
      {CS::kSimplifiedChinese, 0x81, 0x40, 0x4E02}, {CS::kSimplifiedChinese, 0x81, 0x5C, 0x4E57},
      {CS::kSimplifiedChinese, 0x81, 0x7F, 0},      {CS::kSimplifiedChinese, 0xA1, 0xA1, 0x3000},
      {CS::kKorean, 0xB0, 0xA1, 0xAC00},    {CS::kKorean, 0xC7, 0xD1, 0xD55C},
      {CS::kKorean, 0x81, 0x41, 0xAC02},    {CS::kKorean, 0x81, 0x40, 0},
      {CS::kKorean, 0x81, 0x5C, 0},
      {CS::kTraditionalChinese, 0xA4, 0x40, 0x4E00}, {CS::kTraditionalChinese, 0xA5, 0x5C, 0x529F},
      {CS::kTraditionalChinese, 0xA4, 0xA4, 0x4E2D}, {CS::kTraditionalChinese, 0xA1, 0x40, 0x3000},
      {CS::kTraditionalChinese, 0xA4, 0x7F, 0},
  };
  for (const auto& c : cases) {
    const DoubleBytePairs* pairs = DoubleBytePairsOf(c.set);
    ASSERT_NE(pairs, nullptr) << static_cast<int>(c.set);
    EXPECT_EQ(pairs->Decode(c.lead, c.trail), c.character)
        << static_cast<int>(c.set) << " " << std::hex << +c.lead << " " << +c.trail;
  }
  const DoubleBytePairs& japanese = *DoubleBytePairsOf(CS::kJapanese);
  for (unsigned char lead : {0x81, 0x9F, 0xE0, 0xFC}) EXPECT_TRUE(japanese.IsLead(lead)) << +lead;
  for (unsigned char other : {0x00, 0x41, 0x5C, 0x7F, 0x80, 0xA0, 0xA1, 0xDF, 0xFD, 0xFF}) {
    EXPECT_FALSE(japanese.IsLead(other)) << +other;
  }
  for (CS set : {CS::kSimplifiedChinese, CS::kKorean, CS::kTraditionalChinese}) {
    EXPECT_TRUE(DoubleBytePairsOf(set)->IsLead(0x81 + 0x20 * (set == CS::kTraditionalChinese)));
    EXPECT_FALSE(DoubleBytePairsOf(set)->IsLead(0x80));
    EXPECT_FALSE(DoubleBytePairsOf(set)->IsLead(0xFF));
  }
  for (CS set : {CS::kUndeclared, CS::kWestern, CS::kGreek, CS::kSymbol, CS::kCyrillic, CS::kThai}) {
    EXPECT_EQ(DoubleBytePairsOf(set), nullptr) << static_cast<int>(set);
  }
}

// The sets that "\fcharsetN" and a code page name.
TEST(ByteTablesTest, SetsOfCodePages) {
  using CS = CharacterSet;
  const std::pair<long, CS> code_pages[] = {
      {1250, CS::kCentralEuropean}, {1251, CS::kCyrillic}, {1252, CS::kWestern},
      {1253, CS::kGreek},           {1254, CS::kTurkish},  {1255, CS::kHebrew},
      {1256, CS::kArabic},          {1257, CS::kBaltic},   {1258, CS::kVietnamese},
      {874, CS::kThai},             {932, CS::kJapanese},  {936, CS::kSimplifiedChinese},
      {949, CS::kKorean},           {950, CS::kTraditionalChinese},
      {0, CS::kUndeclared},         {437, CS::kUndeclared}, {65001, CS::kUndeclared},
      {-1252, CS::kUndeclared},
  };
  for (const auto& [code_page, set] : code_pages) {
    EXPECT_EQ(CharacterSetOfCodePage(code_page), set) << code_page;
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

// Text in each code page ---------------------------------------------------------

// A clause's text read in `set`: the text of its runs, a tab run as a tab.
std::string Read(std::string_view text, CharacterSet set) {
  model::Paragraph paragraph;
  ReadRtfText(text, set, model::Format(), paragraph);
  std::string out;
  for (const model::Run& run : paragraph.runs) {
    out += run.kind == model::Run::Kind::kTab ? "\t" : run.text;
  }
  return out;
}

struct TextCase {
  CharacterSet set;
  std::string in, out;
};

TEST(CodePageTextTest, SingleBytes) {
  using CS = CharacterSet;
  const TextCase cases[] = {
      {CS::kCentralEuropean, "\\'b3\\'f3d\\'9f, \\'a3\\'f3d\\'9f", "łódź, Łódź"},
      {CS::kCentralEuropean, "\\'8a\\'9d\\'f8", "Šťř"},
      {CS::kCyrillic, "\\'cc\\'e8\\'f0 \\'b8\\'e6", "Мир ёж"},
      {CS::kCyrillic, "\\'a5\\'bf\\'8a\\'80", "ҐїЉЂ"},
      {CS::kGreek, "\\'e1\\'e2\\'e3 \\'d9", "αβγ Ω"},
      {CS::kTurkish, "\\'dd\\'fd\\'f0\\'de", "İığŞ"},
      {CS::kHebrew, "\\'f9\\'ec\\'e5\\'ed \\'a4", "שלום ₪"},
      {CS::kArabic, "\\'e3\\'d1\\'cd\\'c8\\'c7\\'bf", "مرحبا؟"},
      {CS::kBaltic, "\\'e0\\'eb\\'fb \\'cc", "ąėū Ģ"},
      // Vietnamese writes some tones as combining marks after the letter.
      {CS::kVietnamese, "Vi\\'ea\\'f2t \\'d0\\'fd\\'f5\\'ccng", "Viê\u0323t Đươ\u0300ng"},
      {CS::kThai, "\\'a1\\'d2 \\'df", "กา ฿"},
      // Raw bytes as their escapes; unassigned codes give nothing, as in
      // Western.
      {CS::kCyrillic, "\xcc\xe8\xf0", "Мир"},
      {CS::kHebrew, "a\\'ffb", "ab"},
      {CS::kThai, "a\\'dbb", "ab"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(Read(c.in, c.set), c.out) << static_cast<int>(c.set) << " " << c.in;
}

// A pair of bytes is one character however it is written: two escapes,
// raw bytes, an escape and a raw byte; a trail byte that is a backslash or
// a brace is escaped, as "\'5c" or "\\". A lead byte that gets no trail
// (the end of the text, a control word, a blank) is the replacement
// character U+FFFD, which the document shows as "?"; nothing after it is
// lost.
TEST(CodePageTextTest, DoubleBytes) {
  using CS = CharacterSet;
  const TextCase cases[] = {
      {CS::kJapanese, "\\'82\\'a0\\'82\\'a2", "あい"},
      {CS::kJapanese, "\x82\xa0", "あ"},
      {CS::kJapanese, "\\'83t\\'83g", "フト"},          // raw ASCII trail bytes
      {CS::kJapanese, "\x82\\'a0", "あ"},                // a raw lead, an escaped trail
      {CS::kJapanese, "\\'83\\'5c\\'83\\\\x", "ソソx"},  // trail: a backslash
      {CS::kJapanese, "\\'96\\'7b \\'96\\{", "本 本"},  // trail: an opening brace
      {CS::kJapanese, "A\\'b1\\'82\\'a0B", "AｱあB"},     // a single byte between
      {CS::kJapanese, "\\'81\\'40x", "\u3000x"},
      // Broken pairs.
      {CS::kJapanese, "a\\'82", "a\uFFFD"},
      {CS::kJapanese, "a\x82", "a\uFFFD"},
      {CS::kJapanese, "\\'82 b", "\uFFFD b"},
      {CS::kJapanese, "\\'82\\b x", "\uFFFDx"},
      {CS::kJapanese, "\\'82\\tab x", "\uFFFD\tx"},
      {CS::kJapanese, "\\'82\tx", "\uFFFD\tx"},
      {CS::kJapanese, "\\'82\\u12354?x", "\uFFFDあx"},
      {CS::kJapanese, "\\'82\\~x", "\uFFFD\u00A0x"},
      {CS::kJapanese, "\\'82\\'x", "\uFFFDx"},           // a broken escape
      {CS::kJapanese, "\\'82@x", "\uFFFD@x"},             // an ASCII byte that makes no pair
      {CS::kJapanese, "\\'82\\'fdx", "\uFFFDx"},          // an upper byte that makes none
      {CS::kJapanese, "\\'82\x01x", "\uFFFDx"},
      {CS::kSimplifiedChinese, "\\'d6\\'d0\\'ce\\'c4 \\'81\\'5c", "中文 乗"},
      {CS::kSimplifiedChinese, "\\'81@\\'d6", "丂\uFFFD"},
      {CS::kKorean, "\\'c7\\'d1\\'b1\\'db, \\'81A", "한글, 갂"},
      {CS::kKorean, "\\'81\\\\", "\uFFFD\\"},  // no Korean pair ends in a backslash
      {CS::kTraditionalChinese, "\\'a4\\'a4\\'a4\\'e5 \\'a4@ \\'a5\\\\", "中文 一 功"},
      {CS::kTraditionalChinese, "\xa5\\'5c\xa4\xa4", "功中"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(Read(c.in, c.set), c.out) << static_cast<int>(c.set) << " " << c.in;
  }
}

// A Unicode escape's fallback is counted in bytes ("\uc2" before a pair,
// as writers give it), but a lead byte dropped takes its trail with it, so
// that "\uc1" before a pair drops the whole pair too.
TEST(CodePageTextTest, UnicodeFallbacksDropWholePairs) {
  using CS = CharacterSet;
  const TextCase cases[] = {
      {CS::kJapanese, "\\uc2\\u12354\\'82\\'a0x", "あx"},
      {CS::kJapanese, "\\uc1\\u12354\\'82\\'a0x", "あx"},
      {CS::kJapanese, "\\uc1\\u12501\\'83tx", "フx"},  // a raw trail
      {CS::kJapanese, "\\uc2\\u12501\\'83tx", "フx"},
      {CS::kJapanese, "\\uc1\\u12477\\'83\\'5cx", "ソx"},
      {CS::kJapanese, "\\uc1\\u12477\\'83\\\\x", "ソx"},
      {CS::kJapanese, "\\uc1\\u65393\\'b1x", "ｱx"},   // a single byte
      {CS::kJapanese, "\\uc4\\u12354\\'82\\'a0\\'82\\'a0x", "あx"},
      {CS::kJapanese, "\\uc1\\u12354\\'82\\'a0\\u12356\\'82\\'a2", "あい"},
      {CS::kJapanese, "\\uc1\\u12354\\'82}\\'82\\'a0", "ああ"},  // a bare brace ends it
      {CS::kJapanese, "\\uc1\\u12354\\'82 x", "あ x"},          // no trail: nothing more dropped
      {CS::kJapanese, "\\uc0\\u12354\\'82\\'a0", "ああ"},
      {CS::kWestern, "\\uc1\\u12354\\'82\\'a0x", "あ\u00A0x"},  // single bytes: one each
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(Read(c.in, c.set), c.out) << static_cast<int>(c.set) << " " << c.in;
  }
}

// The outlines of tests/codepages, one a code page, each say the text
// beside them: every title and bullet, character for character.
class CollectingSink : public model::OutlineSink {
 public:
  Status Title(const model::Paragraph& title, IfEmpty) override {
    lines += "title: " + Text(title) + "\n";
    return Status::Ok();
  }
  Status Body(const model::Paragraph& paragraph) override {
    lines += std::to_string(paragraph.level) + ": " + Text(paragraph) + "\n";
    return Status::Ok();
  }
  std::string lines;

 private:
  static std::string Text(const model::Paragraph& paragraph) {
    std::string text;
    for (const model::Run& run : paragraph.runs) text += run.text;
    return text;
  }
};

TEST(CodePageOutlinesTest, EachOutlineSaysItsText) {
  for (const char* name :
       {"central_european", "cyrillic", "greek", "turkish", "hebrew", "arabic", "baltic",
        "vietnamese", "thai", "japanese", "simplified_chinese", "korean", "traditional_chinese"}) {
    const std::string base = std::string(FOILSMITH_TEST_DIR) + "/codepages/" + name;
    const std::string said = testing::ReadFile(base + ".txt");
    ASSERT_FALSE(said.empty()) << base;
    std::ifstream in(base + ".rtf", std::ios::binary);
    CollectingSink sink;
    ASSERT_TRUE(ScanParagraphs(in, sink).ok()) << name;
    EXPECT_EQ(sink.lines, said) << name;
    EXPECT_EQ(sink.lines.find("\uFFFD"), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace foilsmith
