#include "latex/characters.h"

#include "latex/text.h"

#include <gtest/gtest.h>

#include <string>


namespace foilsmith {
namespace {

std::string Latex(char32_t c) {
  std::string out;
  AppendCharacter(out, c);
  return out;
}

std::string FromUtf8(std::string_view text, size_t* replaced = nullptr) {
  std::string out;
  const size_t n = AppendUtf8Text(out, text);
  if (replaced != nullptr) *replaced = n;
  return out;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

struct Row {
  char32_t code;
  std::string latex;
};

// The character table ----------------------------------------------------------

TEST(CharacterTableTest, CharactersOfEachKind) {
  const Row rows[] = {
      // ASCII, LaTeX's special characters escaped; a tab as outlines write it.
      {'a', "a"},
      {'#', "\\#"},
      {'$', "\\$"},
      {'%', "\\%"},
      {'&', "\\&"},
      {'_', "\\_"},
      {'~', "\\textasciitilde{}"},
      {'^', "\\textasciicircum{}"},
      {'<', "\\textless{}"},
      {'|', "\\textbar{}"},
      {'{', "\\{"},
      {'}', "\\}"},
      {'\\', "\\textbackslash{}"},
      {'\t', "  "},
      // ASCII quotes as themselves, not as TeX's curly quotes.
      {'\'', "\\textquotesingle{}"},
      {'`', "\\textasciigrave{}"},
      {'"', "\""},
      // Accented Latin letters as accent commands.
      {0xE9, "\\'e"},
      {0xF1, "\\~n"},
      {0xFC, "\\\"u"},
      {0xDF, "\\ss{}"},
      {0xED, "\\'{\\i}"},
      {0xE7, "\\c{c}"},
      {0x0161, "\\v{s}"},
      {0x0151, "\\H{o}"},
      {0x0142, "\\l{}"},
      {0x0153, "\\oe{}"},
      {0x01CE, "\\v{a}"},
      {0x0219, "\\fschar{0219}{\\textcommabelow{s}}"},
      // Letters T1 has glyphs for, rather than their nearest forms.
      {0x0105, "\\k{a}"},
      {0x00F0, "\\dh{}"},
      {0x00DE, "\\TH{}"},
      {0x0111, "\\dj{}"},
      {0x014B, "\\ng{}"},
      // Greek letters as math letters; capitals that look Latin as Latin,
      // which give the PDF their own text.
      {0x03B1, "$\\alpha$"},
      {0x03A9, "$\\Omega$"},
      {0x0391, "\\fschar{0391}{A}"},
      {0x03BF, "\\fschar{03BF}{o}"},
      {0x03C2, "$\\varsigma$"},
      {0x03AC, "$\\acute{\\alpha}$"},
      {0x0390, "$\\fschar{0390}{\\acute{\\ddot{\\iota}}}$"},
      {0x0386, "\\fschar{0386}{\\'A}"},
      // Quotes and dashes as LaTeX writes them.
      {0x2018, "`"},
      {0x2019, "'"},
      {0x201C, "``"},
      {0x201D, "''"},
      {0x2013, "--"},
      {0x2014, "---"},
      {0x201E, "\\quotedblbase{}"},
      {0x201A, "\\quotesinglbase{}"},
      {0xAB, "\\guillemotleft{}"},
      {0x203A, "\\guilsinglright{}"},
      // Symbols.
      {0xA0, "~"},
      {0xB0, "\\textdegree{}"},
      {0xB5, "\\textmu{}"},
      {0x2030, "\\textperthousand{}"},
      {0xB1, "$\\pm$"},
      {0xD7, "$\\times$"},
      {0x20AC, "\\texteuro{}"},
      {0x2026, "\\dots{}"},
      {0x2264, "$\\leq$"},
      {0x2260, "$\\fschar{2260}{\\neq}$"},
      {0x21A6, "$\\fschar{21A6}{\\mapsto}$"},
      {0x21CC, "$\\rightleftharpoons$"},
      {0x226A, "$\\ll$"},
      {0x2213, "$\\mp$"},
      {0x230A, "$\\lfloor$"},
      {0x27E9, "$\\rangle$"},
      {0x2122, "\\texttrademark{}"},
  };
  for (const Row& row : rows) {
    std::string out;
    EXPECT_TRUE(AppendCharacter(out, row.code)) << std::hex << row.code;
    EXPECT_EQ(out, row.latex) << "U+" << std::hex << row.code;
  }
}

TEST(CharacterTableTest, CharactersWithoutARowBecomeAQuestionMark) {
  for (char32_t c : {0x00, 0x01, 0x1F, 0x7F, 0x80, 0x9F, 0x4E00, 0x1F600, 0x10FFFF, 0x110000}) {
    std::string out = "x";
    EXPECT_FALSE(AppendCharacter(out, c)) << std::hex << c;
    EXPECT_EQ(out, "x?");
  }
}

TEST(CharacterTableTest, AnAccentAloneSitsOnAnEmptyGroup) {
  EXPECT_EQ(Latex(0x0301), "\\'{}");
  EXPECT_EQ(Latex(0x030C), "\\v{}");
  EXPECT_EQ(Latex(0x031B), "");  // a horn: the fonts have none
}

// Every row's LaTeX is well formed on its own: ASCII, braces balanced,
// math opened and closed, no paragraph break. A row that broke this would
// spoil the text around it.
TEST(CharacterTableTest, EveryRowIsSelfContainedLatex) {
  for (char32_t c = 0; c < 0x30000; ++c) {
    std::string out;
    if (!AppendCharacter(out, c)) continue;
    int depth = 0, dollars = 0;
    for (size_t i = 0; i < out.size(); ++i) {
      const unsigned char b = static_cast<unsigned char>(out[i]);
      ASSERT_TRUE(b >= 0x20 && b < 0x7F) << "U+" << std::hex << c << ": " << out;
      if (out[i] == '\\') {
        ++i;  // an escaped character counts for nothing
        continue;
      }
      if (out[i] == '{') ++depth;
      if (out[i] == '}') --depth;
      if (out[i] == '$') ++dollars;
      ASSERT_GE(depth, 0) << "U+" << std::hex << c << ": " << out;
    }
    EXPECT_EQ(depth, 0) << "U+" << std::hex << c << ": " << out;
    EXPECT_EQ(dollars % 2, 0) << "U+" << std::hex << c << ": " << out;
    const size_t par = out.find("\\par");
    EXPECT_TRUE(par == std::string::npos || IsLetter(out[par + 4])) << "U+" << std::hex << c;
  }
}

// The blocks that must be whole, not a pick.
TEST(CharacterTableTest, WholeBlocksHaveEveryCharacter) {
  struct Block {
    char32_t first, last;
  };
  const Block blocks[] = {
      {0x20, 0x7E},      // ASCII
      {0xA0, 0xFF},      // Latin-1 Supplement
      {0x100, 0x17F},    // Latin Extended-A
      {0x180, 0x24F},    // Latin Extended-B
      {0x2190, 0x21FF},  // Arrows
      {0x2200, 0x22FF},  // Mathematical Operators
      {0x2100, 0x214F},  // Letterlike Symbols
      {0x2000, 0x2064},  // General Punctuation (U+2065 is unassigned)
      {0x2066, 0x206F},
      {0x0391, 0x03A1},  // the Greek letters and those with accents
      {0x03A3, 0x03CE},
      {0x0300, 0x034E},  // combining accents
  };
  for (const Block& block : blocks) {
    for (char32_t c = block.first; c <= block.last; ++c) {
      std::string out;
      EXPECT_TRUE(AppendCharacter(out, c)) << "U+" << std::hex << c;
    }
  }
}

// UTF-8 text ------------------------------------------------------------------

TEST(Utf8TextTest, TextCharacterByCharacter) {
  EXPECT_EQ(FromUtf8("caf\xC3\xA9, se\xC3\xB1or, Schr\xC3\xB6" "dinger"),
            "caf\\'e, se\\~nor, Schr\\\"odinger");
  EXPECT_EQ(FromUtf8("M\xC3\xBCller & Gau\xC3\x9F {50%}"),
            "M\\\"uller \\& Gau\\ss{} \\{50\\%\\}");
  EXPECT_EQ(FromUtf8("37\xC2\xA0\xC2\xB0" "C, x \xE2\x89\xA4 1"), "37~\\textdegree{}C, x $\\leq$ 1");
  EXPECT_EQ(FromUtf8("\xCE\xB1-decay \xE2\x80\x93 it\xE2\x80\x99s"), "$\\alpha$-decay -- it's");
  EXPECT_EQ(FromUtf8("a\tb"), "a  b");
  EXPECT_EQ(FromUtf8(""), "");
}

TEST(Utf8TextTest, CombiningAccentsGoOnTheCharacterBefore) {
  const std::pair<std::string, std::string> cases[] = {
      {"x\xCC\x84", "\\=x"},                      // x̄
      {"y\xCC\x82", "\\^y"},                      // ŷ
      {"e\xCC\x81" "cole", "\\'ecole"},
      {"i\xCC\x81", "\\'{\\i}"},                 // the accent replaces the dot
      {"j\xCC\x8C", "\\fschar{006A030C}{\\v{\\j}}"},  // T1 has no such letter: its text
      {"i\xCC\x83", "\\fschar{00690303}{\\~{\\i}}"},
      {"i\xCC\xA7", "\\c{i}"},
      {"e\xCC\xA8", "\\k{e}"},                 // an ogonek, not a cedilla
      {"\xC3\xA9\xCC\x84", "\\={\\'e}"},          // on an accented letter
      {"u\xCC\x88\xCC\x84", "\\={\\\"u}"},        // two accents stack
      {"\xCE\xB1\xCC\x81", "$\\acute{\\alpha}$"},  // a math letter takes a math accent
      {"\xE2\x86\x92\xCC\x87", "$\\dot{\\rightarrow}$"},
      {"\xCC\x81" "a", "\\'{}a"},                  // nothing before: an empty group
      {"a \xCC\x81", "a \\'{}"},                   // only a blank before
      {"\xC2\xA0\xCC\x88", "~\\\"{}"},
      {"\\\xCC\x81", "\\'{\\textbackslash{}}"},
      {"o\xCC\x9B", "o"},                          // a horn the fonts lack: dropped
      {"\xCE\xB1\xCC\xA7", "$\\alpha$"},           // a cedilla has no math accent
      // On a nearest form: inside it, the accent added to its text.
      {"\xC6\x80\xCC\x81", "\\fschar{01800301}{\\'{b}}"},  // ƀ́
      {"\xC4\xA9\xCC\x81", "\\fschar{01290301}{\\'{\\~{\\i}}}"},
      {"\xE2\x89\xA0\xCC\x87", "$\\fschar{22600307}{\\dot{\\neq}}$"},
      {"\xC6\x80\xCC\x9B", "\\fschar{0180}{b}"},          // a horn: dropped
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(FromUtf8(in), out) << in;
}

// A pile of accents costs time linear in its height: past a few, each one
// stands alone.
TEST(Utf8TextTest, APileOfAccentsStaysLinear) {
  std::string text = "a";
  for (int i = 0; i < 6; ++i) text += "\xCC\x81";
  EXPECT_EQ(FromUtf8(text), "\\'{\\'{\\'{\\'a}}}\\'{}\\'{}");
  std::string pile = "\xCE\xB1";
  for (int i = 0; i < 200000; ++i) pile += "\xCC\x88";
  const std::string out = FromUtf8(pile);
  EXPECT_LT(out.size(), 200000u * 4 + 100);
}

TEST(Utf8TextTest, MalformedAndUnknownBecomeQuestionMarks) {
  const struct {
    std::string in, out;
    size_t replaced;
  } cases[] = {
      {std::string("a\0b", 3), "a?b", 1},
      {"a\x7F" "b", "a?b", 1},
      {"\x80", "?", 1},                   // a continuation byte alone
      {"\xFF\xFE", "??", 2},
      {"\xC3", "?", 1},                   // cut short at the end
      {"\xC3" "a", "?a", 1},              // cut short by ASCII
      {"\xE2\x89", "?", 1},
      {"\xC0\xAF", "??", 2},              // an overlong slash
      {"\xE0\x80\xAF", "???", 3},
      {"\xED\xA0\x80", "???", 3},         // a surrogate
      {"\xF4\x90\x80\x80", "????", 4},    // beyond U+10FFFF
      {"\xE4\xB8\x80", "?", 1},           // a character without a row
      {"\xF0\x9F\x98\x80 ok", "? ok", 1},
      {"\xC2\x80", "?", 1},               // a C1 control
  };
  for (const auto& c : cases) {
    size_t replaced = 0;
    EXPECT_EQ(FromUtf8(c.in, &replaced), c.out) << c.in;
    EXPECT_EQ(replaced, c.replaced) << c.in;
  }
}

// Characters beyond ASCII one after another are written as a stretch: an
// accent after it sits on its last character, or on an empty group after
// a blank one; a character without a row, or one that prints nothing,
// stands where it is inside it.
TEST(Utf8TextTest, StretchesBeyondAscii) {
  const struct {
    std::string in, out;
    size_t replaced;
  } cases[] = {
      {"\xCE\xB1\xCE\xB2\xCE\xB3", "$\\alpha$$\\beta$$\\gamma$", 0},
      {"\xCE\xB1\xCE\xB2\xCC\x81", "$\\alpha$$\\acute{\\beta}$", 0},
      {"\xC3\xA9\xC3\xA8\xCC\x84x", "\\'e\\={\\`e}x", 0},
      {"\xC3\xA9\xC2\xA0\xCC\x88", "\\'e~\\\"{}", 0},
      {"\xC3\xA9\xE2\x80\x8D\xC3\xA8", "\\'e\\`e", 0},  // a joiner prints nothing
      {"\xC3\xA9\xE2\x80\x8D\xCC\x81", "\\'e\\'{}", 0},
      {"\xCE\xB1\xE4\xB8\x80\xCE\xB2", "$\\alpha$?$\\beta$", 1},
      {"\xCE\xB1\xC3", "$\\alpha$?", 1},  // cut short at the end
      {"\xE2\x80\x93\xE2\x80\x94\xE2\x80\x99s", "-----'s", 0},
  };
  for (const auto& c : cases) {
    size_t replaced = 0;
    EXPECT_EQ(FromUtf8(c.in, &replaced), c.out) << c.in;
    EXPECT_EQ(replaced, c.replaced) << c.in;
  }
}

TEST(Utf8TextTest, AppendsToWhatIsThere) {
  std::string out = "\\textbf{";
  AppendUtf8Text(out, "\xCC\x81x");
  EXPECT_EQ(out, "\\textbf{\\'{}x");
}

}  // namespace
}  // namespace foilsmith
