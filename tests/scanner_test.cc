#include "readers/rtf/scanner.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "convert/run.h"
#include "readers/rtf/fonttable.h"
#include "test_support.h"

namespace foilsmith {
namespace {

const std::string kHeader =
    "{\\rtf1\\ansi\\deff0\n"
    "{\\fonttbl{\\f0\\froman Times;}{\\f1\\fswiss Arial;}}\n"
    "{\\stylesheet{\\s1 heading 1;}{\\s2 bullet;}}\n";

struct Converted {
  std::string document;  // after the preamble
  std::string console;
  int frames;
};

Converted ConvertRtf(const std::string& rtf) {
  std::istringstream in(rtf);
  std::ostringstream doc, console;
  const int frames = Convert(in, doc, console).frames;
  const std::string preamble = testing::kPreamble;
  std::string all = doc.str();
  EXPECT_EQ(all.compare(0, preamble.size(), preamble), 0);
  return {all.substr(std::min(all.size(), preamble.size())), console.str(), frames};
}

// What reached the writer, one entry per paragraph: "1:" and the title for a
// frame, the level and the text for an item, read back from the document.
std::vector<std::string> Paragraphs(const std::string& rtf) {
  std::vector<std::string> found;
  std::istringstream doc(ConvertRtf(rtf).document);
  for (std::string line; std::getline(doc, line);) {
    const std::string title = "\\frametitle{";
    if (line.compare(0, title.size(), title) == 0) {
      found.push_back("1:" + line.substr(title.size(), line.size() - title.size() - 1));
      continue;
    }
    const size_t indent = line.find_first_not_of(' ');
    if (indent != std::string::npos && line.compare(indent, 6, "\\item ") == 0) {
      const int level = indent == 0 ? 0 : static_cast<int>(indent / 3) + 1;
      found.push_back(std::to_string(level) + ":" + line.substr(indent + 6));
    }
  }
  return found;
}

struct ScanCase {
  const char* what;
  std::string body;  // the lines after the header
  std::vector<std::string> expected;
};

TEST(ScannerTest, ParagraphLines) {
  const ScanCase cases[] = {
      {"two clauses; the second keeps its leading blank",
       "\\pard\\plain \\s2\\li360 {\\b\\fs28 Results}{ are good\\par}\n}\n",
       {"1:", "2:\\textbf{Results} are good"}},
      {"a title with a Greek escape",
       "\\pard\\plain \\s1 {\\f1\\fs48 Growth of \\'e1 rays\\par}\n}\n",
       {"1:Growth of $\\alpha$ rays"}},
      {"the style is one digit", "\\pard\\s12 {x\\par}\n}\n", {"1:x"}},
      {"style 0 is a bullet", "\\pard\\s1 {T\\par}\n\\pard\\s0 {x\\par}\n}\n",
       {"1:T", "2:x"}},
      {"the first \\s decides", "\\pard\\sb120\\s1 {x\\par}\n}\n", {"1:", "2:x"}},
      {"no brace: one clause up to the mark",
       "\\pard\\s1 Introduction\\par\n}\n", {"1:Introduction"}},
      {"text outside braces is dropped", "\\pard\\s1 {A} lost {B\\par}\n}\n", {"1:AB"}},
      {"a nested group is cut at its first closing brace",
       "\\pard\\s1 {\\b\\f1 outer {\\i inner} tail\\par}\n}\n",
       {"1:\\textbf{outer inner}"}},
      {"escaped braces are text, not clause boundaries",
       "\\pard\\s1 {\\f1\\fs32 the set \\{x : x > 0\\} is open\\par}\n}\n",
       {"1:the set \\{x : x \\textgreater{} 0\\} is open"}},
      {"... but a brace behind an escaped backslash is one",
       "\\pard\\s1 {\\f1 a\\\\}{\\f1 b\\par}\n}\n", {"1:a\\textbackslash{}b"}},
      {"a backslash path", "\\pard\\s1 {\\f1\\fs32 C:\\\\Users\\\\ada\\par}\n}\n",
       {"1:C:\\textbackslash{}Users\\textbackslash{}ada"}},
      {"every \\line is removed, the blank after it stays",
       "\\pard\\s1 {\\f1 a\\line b\\line c\\line\\line d\\par}\n}\n", {"1:a b c d"}},
      {"... but not a longer control word, nor text behind an escaped backslash",
       "\\pard\\s1 {\\f1 a\\linex0 b\\\\line\\par}\n}\n", {"1:ab\\textbackslash{}line"}},
      {"a field's result is its visible text",
       "\\pard\\s1 {\\f1\\fs32 See }{\\field{\\*\\fldinst HYPERLINK \"https://example.org\" }"
       "{\\fldrslt {\\ul\\f1\\fs32 the notes}}}\\par}\n}\n",
       {"1:See the notes"}},
      {"... except where the field wrote its Symbol character",
       "\\pard\\s1 {\\f1 Angle }{\\field{\\*\\fldinst SYMBOL 113 \\\\f \"Symbol\"}"
       "{\\fldrslt\\f2 q}}{\\f1  and }{\\fldrslt\\f2 r}\\par}\n}\n",
       {"1:Angle $\\theta$ and r"}},
      {"an empty title still begins a frame",
       "\\pard\\s1 {T\\par}\n\\pard\\s1 {\\par}\n\\pard\\s2 {x\\par}\n}\n",
       {"1:T", "1:", "2:x"}},
      {"'pard' inside a word starts a paragraph",
       "\\pard\\s1 {T\\par}\n{Leopards run\\par}\n}\n", {"1:T", "2:Leopards run"}},
      {"clauses that all translate to nothing",
       "\\pard\\s1 {T\\par}\n\\pard\\s2 {\\*\\bkmkstart a}{\\pntext\\f1 1.}\\par}\n}\n",
       {"1:T"}},
      {"... or to an empty title", "\\pard\\s1 {\\*\\bkmkstart a}\\par}\n}\n", {"1:"}},
      {"nothing of a paragraph's runs reaches the next, with fewer or more runs",
       "\\pard\\s1 {T\\par}\n"
       "\\pard\\s2 {\\b\\f1 a\tb}{\\i\\sub c}{d}{e\\par}\n"
       "\\pard\\s2 {f\\par}\n"
       "\\pard\\s2 {\\f1 a\\field b}{c\\par}\n"
       "\\pard\\s2 {\\b\\f1 g}{h}{\\i\\super k\\par}\n}\n",
       {"1:T", "2:\\textbf{a\tb}\\textsubscript{\\emph{c}}de", "2:f", "2:c",
        "2:\\textbf{g}h\\textsuperscript{\\emph{k}}"}},
      {"the closing line ends the scan",
       "\\pard\\s1 {T\\par}\n}\n\\pard\\s1 {After\\par}\n", {"1:T"}},
      {"more than 99 clauses are all kept",
       "\\pard\\s1 " + [] {
         std::string s;
         for (int i = 0; i < 150; ++i) s += "{" + std::to_string(i % 10) + "}";
         return s;
       }() + "\\par}\n}\n",
       {"1:" + [] {
          std::string s;
          for (int i = 0; i < 150; ++i) s += std::to_string(i % 10);
          return s;
        }()}},
  };
  for (const ScanCase& c : cases) {
    EXPECT_EQ(Paragraphs(kHeader + c.body), c.expected) << c.what;
  }
}

// Text TeX would read as something else: a bullet that begins with "[" is
// not the item's label, and "!" or "?" before an opening quote is no
// Spanish mark, however the outline's clauses split the text.
TEST(ScannerTest, TextIsNeverReadAsAnArgumentOrALigature) {
  const ScanCase cases[] = {
      {"a checkbox bullet", "\\pard\\s1 {T\\par}\n\\pard\\s2 {\\f1 [x] Done\\par}\n}\n",
       {"1:T", "2:{}[x] Done"}},
      {"a bracket without its closing one",
       "\\pard\\s1 {T\\par}\n\\pard\\s2 {\\f1 [0, 1) is half-open\\par}\n}\n",
       {"1:T", "2:{}[0, 1) is half-open"}},
      {"a citation, deeper down",
       "\\pard\\s1 {T\\par}\n\\pard\\s2 {a\\par}\n\\pard\\s3 {[1] Smith 2020\\par}\n}\n",
       {"1:T", "2:a", "3:{}[1] Smith 2020"}},
      {"a bracket behind a blank the clause keeps",
       "\\pard\\s1 {T\\par}\n\\pard\\s2 {}{ [WIP]\\par}\n}\n", {"1:T", "2: {}[WIP]"}},
      {"a bracket from an escape", "\\pard\\s1 {T\\par}\n\\pard\\s2 {\\u91?x]\\par}\n}\n",
       {"1:T", "2:{}[x]"}},
      {"a title keeps its bracket: it stands in braces",
       "\\pard\\s1 {\\f1 [WIP] Plan\\par}\n}\n", {"1:[WIP] Plan"}},
      {"a bracket inside markup or later in the text stays as it is",
       "\\pard\\s1 {T\\par}\n\\pard\\s2 {\\b\\f1 [x]}{ and [y]\\par}\n}\n",
       {"1:T", "2:\\textbf{[x]} and [y]"}},
      {"\"<\" is written as a command already",
       "\\pard\\s1 {T\\par}\n\\pard\\s2 {<2> x\\par}\n}\n",
       {"1:T", "2:\\textless{}2\\textgreater{} x"}},
      {"an exclamation mark before a double quote",
       "\\pard\\s1 {\\f1 Ton!\\'93x\\'94\\par}\n}\n", {"1:Ton!{}``x''"}},
      {"... across clauses", "\\pard\\s1 {\\f1 Ton!}{\\f1 \\'93x\\'94\\par}\n}\n",
       {"1:Ton!{}``x''"}},
      {"... from a Unicode escape and a doubled mark",
       "\\pard\\s1 {\\f1 Ton\\u8252?\\u8220?x\\par}\n}\n", {"1:Ton!!{}``x"}},
      {"a question mark before a single quote and a backquote",
       "\\pard\\s1 {T\\par}\n\\pard\\s2 {\\f1 Why?\\'91no\\'92 Why?`no'\\par}\n}\n",
       {"1:T", "2:Why?{}`no' Why?\\textasciigrave{}no\\textquotesingle{}"}},
      {"a bullet with both", "\\pard\\s1 {T\\par}\n\\pard\\s2 {\\f1 [x] Go!\\'93\\par}\n}\n",
       {"1:T", "2:{}[x] Go!{}``"}},
      {"markup between them already keeps them apart",
       "\\pard\\s1 {\\b\\f1 Ton!}{\\f1 \\'93x\\'94\\par}\n}\n", {"1:\\textbf{Ton!}``x''"}},
      {"a quote after other characters, or a mark before other ones, stays",
       "\\pard\\s1 {\\f1 Ton! \\'93x\\'94 ?!.\\par}\n}\n", {"1:Ton! ``x'' ?!."}},
  };
  for (const ScanCase& c : cases) {
    EXPECT_EQ(Paragraphs(kHeader + c.body), c.expected) << c.what;
  }
}

TEST(ScannerTest, ParagraphsThatBreakTheLayout) {
  const ScanCase cases[] = {
      {"a line without 'pard' after a paragraph is a paragraph of its own",
       "\\pard\\plain \\s2 {First\\par}\n{Second\\par}\n}\n", {"2:First", "2:Second"}},
      {"... in the style of the one before, even a title",
       "\\pard\\s1 {One\\par}\n{Two\\par}\n}\n", {"1:One", "1:Two"}},
      {"the last line is converted without a closing line",
       "\\pard\\s1 {T\\par}\n\\pard\\s2 {last\\par}", {"1:T", "2:last"}},
      {"a paragraph spread over lines is joined until its mark",
       "\\pard\\s2 {Some long\n text,\n\n continued\\par}\n}\n",
       {"2:Some long text, continued"}},
      {"a mark followed by a blank and a brace",
       "\\pard\\plain \\s1 {Heading\\par }\n\\pard\\s2 {x\\par}\n}\n",
       {"1:Heading", "2:x"}},
      {"a paragraph closed on the next paragraph's line",
       "\\pard\\plain \\s1\\ql {\\f1 Heading one\n\\par }\\pard\\plain \\s2 {\\f1 Bullet\\par}\n}\n",
       {"1:Heading one", "2:Bullet"}},
      {"no mark before the closing line", "\\pard\\s2 {dangling text\n}\n",
       {"2:dangling text"}},
      {"no mark before the end of the input", "\\pard\\s2 {dangling text",
       {"2:dangling text"}},
      {"an opening brace without a closing one runs to the end",
       "\\pard\\s2 {x}\\par{tail\n}\n", {"2:xtail"}},
      {"blank lines between paragraphs are ignored",
       "\\pard\\s2 {a\\par}\n   \n\n\t\n\\pard\\s2 {b\\par}\n}\n", {"2:a", "2:b"}},
      {"an empty line right after the body starts", "\\pard\\s1 {T\\par}\n\n", {"1:T"}},
  };
  // Each begins with a bullet, which opens a frame with an empty title.
  for (ScanCase c : cases) {
    if (c.expected[0].compare(0, 2, "1:") != 0) c.expected.insert(c.expected.begin(), "1:");
    EXPECT_EQ(Paragraphs(kHeader + c.body), c.expected) << c.what;
  }
}

TEST(ScannerTest, HeaderLinesNeverReachTheWriter) {
  const std::string rtf =
      "{\\rtf1\\ansi\n{\\stylesheet{\\s1 heading 1;}}\n{Some text\\par}\n"
      "\\pard\\s1 {T\\par}\n}\n";
  EXPECT_EQ(Paragraphs(rtf), std::vector<std::string>{"1:T"});
}

TEST(ScannerTest, InputWithoutBodyGivesAnEmptyDeck) {
  for (const std::string rtf : {"", "{\\rtf1\\ansi\n{\\fonttbl}\n}\n", "no newline at all"}) {
    const Converted c = ConvertRtf(rtf);
    EXPECT_EQ(c.document, "\\end{document}\n") << rtf;
    EXPECT_EQ(c.console, "");
    EXPECT_EQ(c.frames, 0);
  }
}

TEST(ScannerTest, CarriageReturnsBeforeLineFeedsChangeNothing) {
  const std::string lf = kHeader +
                         "\\pard\\s1 {\\f1 Title \\'e1\\par}\n"
                         "\\pard\\s2 {\\b\\f1 One}{ two\\par}\n"
                         "\\pard\\s3 {Held\n\\par }\n"
                         "\n"
                         "}\n";
  std::string crlf;
  for (char c : lf) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  const Converted a = ConvertRtf(lf);
  const Converted b = ConvertRtf(crlf);
  EXPECT_EQ(a.document, b.document);
  EXPECT_EQ(a.console, b.console);
  EXPECT_EQ(a.console, "Slide: 1 Title $\\alpha$\n");
  EXPECT_NE(a.document.find("      \\item Held\n"), std::string::npos);
}

// Fonts and their character sets ----------------------------------------------

TEST(FontTableTest, ReadsEachDeclarationAndTheDefaultFont) {
  FontTableReader reader;
  // As writers lay it out: one entry a line, nested groups inside entries,
  // a style sheet after it whose fonts declare nothing.
  reader.Read("{\\rtf1\\ansi\\ansicpg1252\\deff3{\\fonttbl");
  reader.Read("{\\f0\\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}");
  reader.Read("{\\f1\\fswiss\\fcharset161{\\*\\falt Arial}Arial Greek;}{\\f2\\ftech\\fcharset2 Symbol;}");
  reader.Read("{\\f3\\fnil Plain;}{\\f4\\fcharset238 Arial CE;}{\\fcharset0 no number;}");
  reader.Read("{\\f5\\fcharset2\\'41\\{x\\}\\\\ Wing;}}");
  reader.Read("{\\stylesheet{\\s1\\f6\\fcharset2 heading;}}{\\f7\\fcharset0 not a font;}");
  const FontTable& t = reader.table();
  const std::map<long, CharacterSet> expected = {{0, CharacterSet::kWestern},
                                                 {1, CharacterSet::kGreek},
                                                 {2, CharacterSet::kSymbol},
                                                 {4, CharacterSet::kCentralEuropean},
                                                 {5, CharacterSet::kSymbol}};
  EXPECT_EQ(t.sets, expected);
  EXPECT_TRUE(t.has_default);
  EXPECT_EQ(t.default_font, 3);
  EXPECT_EQ(t.SetOf(3), CharacterSet::kUndeclared);
  EXPECT_EQ(t.SetOf(6), CharacterSet::kUndeclared);
  EXPECT_EQ(t.DefaultSet(), CharacterSet::kUndeclared);
  EXPECT_EQ(FontTable().DefaultSet(), CharacterSet::kUndeclared);
}

TEST(FontTableTest, AClauseReadsInItsFirstFont) {
  FontTable fonts;
  fonts.sets = {{0, CharacterSet::kWestern}, {1, CharacterSet::kGreek}, {2, CharacterSet::kSymbol}};
  fonts.has_default = true;
  const struct {
    const char* clause;
    CharacterSet set;
  } cases[] = {
      {"\\f2\\fs24 a", CharacterSet::kSymbol},
      {"\\b\\f1 x", CharacterSet::kGreek},
      {"\\f1 x \\f2 y", CharacterSet::kGreek},
      {"\\fs24\\field x", CharacterSet::kWestern},  // no font: the default one
      {"\\\\f2 \\'e9", CharacterSet::kWestern},     // an escaped backslash, then text
      {"\\'f2 x", CharacterSet::kWestern},
      {"\\f9 x", CharacterSet::kUndeclared},        // an unknown font
      {"\\f-1 x", CharacterSet::kUndeclared},
      {"", CharacterSet::kWestern},
  };
  for (const auto& c : cases) EXPECT_EQ(ClauseCharacterSet(c.clause, fonts), c.set) << c.clause;
}

// Each reading, alone and mixed in one paragraph, from a header that
// declares them; and the classic reading of the same escapes without one.
TEST(FontTableTest, ParagraphsReadInTheirFontsCharacterSets) {
  const std::string declared =
      "{\\rtf1\\ansi\\deff0\n"
      "{\\fonttbl{\\f0\\froman\\fcharset0 Times;}{\\f1\\fswiss\\fcharset161 Arial Greek;}\n"
      "{\\f2\\ftech\\fcharset2 Symbol;}{\\f3\\fswiss Arial;}}\n";
  const std::string body =
      "\\pard\\s1 {\\f0\\fs48 Caf\\'e9 \\'e0 Gau\\'df\\par}\n"
      "\\pard\\s2 {\\f1 \\'e1\\'dc \\'d3\\par}\n"
      "\\pard\\s2 {\\f2 a \\'b3 b\\par}\n"
      "\\pard\\s2 {p }{\\f2 \\'a3}{\\f0  0.05, \\'e9}{\\f1 \\'e9}{\\f3 \\'e9\\par}\n"
      "\\pard\\s2 {\\field{\\*\\fldinst SYMBOL 163 \\\\f \"Symbol\"}{\\fldrslt\\f2 \\'a3}}{\\f0  x\\par}\n"
      "}\n";
  EXPECT_EQ(Paragraphs(declared + body),
            (std::vector<std::string>{
                "1:Caf\\'e \\`a Gau\\ss{}",
                "2:$\\alpha$$\\acute{\\alpha}$ $\\Sigma$",
                "2:$\\alpha$ $\\geq$ $\\beta$",
                "2:p $\\leq$ 0.05, \\'e$\\iota$$\\iota$",
                "2:$\\leq$ x",
            }));
  EXPECT_EQ(Paragraphs(kHeader + body),
            (std::vector<std::string>{
                "1:Caf$\\iota$ \\`a Gau\\ss{}",
                "2:$\\alpha$\\\"U $\\Sigma$",
                "2:a \\fschar{00B3}{\\textthreesuperior{}} b",
                "2:p \\textsterling{} 0.05, $\\iota$$\\iota$$\\iota$",
                "2:$\\leq$ x",
            }));
}

// The text of a paragraph (its mark already "}") read with the fonts of
// `header`: its runs' text, one after the other.
std::string TextWithFonts(const std::string& header, std::string_view paragraph) {
  FontTableReader reader;
  reader.Read(header);
  model::Paragraph read;
  ReadParagraph(paragraph, reader.table(), read);
  std::string text;
  for (const model::Run& run : read.runs) text += run.text;
  return text;
}

// "\ansicpgN" is the code page of every font that declares no character
// set (or one not known here), and of text in no font; without it, and
// for 1252, which outlines meaning the classic reading have always
// declared, such text reads as it always has.
TEST(FontTableTest, TheDocumentsCodePageReadsFontsWithoutCharacterSets) {
  const std::string cyrillic =
      "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman Times;}"
      "{\\f1\\fswiss\\fcharset0 Arial;}{\\f2\\fcharset77 Mac;}{\\f3\\fcharset161 Greek;}"
      "{\\f4\\fcharset1 Default;}}";
  const struct {
    std::string header, paragraph, text;
  } cases[] = {
      {cyrillic, "{\\f0 \\'cc\\'e8\\'f0}", "Мир"},    // no character set
      {cyrillic, "{\\f1 \\'e9}", "é"},                  // its own: Western
      {cyrillic, "{\\f2 \\'cc}", "М"},                  // one not known here
      {cyrillic, "{\\f4 \\'cc}", "М"},                  // the system's default
      {cyrillic, "{\\f3 \\'e1}", "α"},
      {cyrillic, "{\\f9 \\'cc}", "М"},                  // a font not in the table
      {cyrillic, "{\\fs24 \\'cc}", "М"},                // no font: the default one
      {cyrillic, "{\\'cc\\'e8\\'f0}{\\f1\\'e9}", "Мирé"},
      // Without declarations at all.
      {"{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Times;}}", "{\\f0 \\'b3}", "ł"},
      {"{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0 Mincho;}}", "{\\f0 \\'82\\'a0}", "あ"},
      // A group ends a pair: its lead byte alone is U+FFFD.
      {"{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0 Mincho;}}", "{\\f0 \\'82}{\\f0 \\'b1x}",
       "\uFFFDｱx"},
      {"{\\rtf1\\ansi\\ansicpg1253", "{\\b \\'e1\\'dc}", "αά"},
      // The classic reading: no code page, 1252, or one not known here.
      {"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}", "{\\f0 \\'e1\\'e9}", "αι"},
      {"{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Times;}}", "{\\f0 \\'e1\\'e9}", "αι"},
      {"{\\rtf1\\ansi\\ansicpg437\\deff0{\\fonttbl{\\f0 Times;}}", "{\\f0 \\'e1\\'e9}", "αι"},
      {"{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fcharset0 Times;}{\\f1 Arial;}}",
       "{\\f1 \\'e1\\'e9}", "αι"},
      // A font's declaration is read only in the font table.
      {"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\ansicpg1251 Times;}}", "{\\f0 \\'e1}", "α"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextWithFonts(c.header, c.paragraph), c.text) << c.header << " " << c.paragraph;
  }
}

}  // namespace
}  // namespace foilsmith

namespace foilsmith {
namespace {

// Scans `rtf` with a limit of `limit` bytes; returns whether it was
// refused as too long, with the items written before in `items`.
bool RefusedAsTooLong(const std::string& rtf, size_t limit, std::string& document) {
  std::istringstream in(rtf);
  std::ostringstream doc, console;
  BeamerWriter writer(BeamerOutput{doc, console, false});
  const Status status = ScanParagraphs(in, writer, limit);
  // The writer holds a frame until its end.
  writer.WriteTrailer();
  document = doc.str();
  if (!status.ok()) {
    EXPECT_EQ(status.kind(), Status::Kind::kTooLong);
    EXPECT_EQ(status.detail(), kTooLongReason);
  }
  return !status.ok();
}

// A line, or a paragraph joined from lines, longer than the limit ends the
// scan; one of exactly the limit does not. What came before is written.
TEST(ScannerTest, LinesAndParagraphsOverTheLimitAreRefused) {
  const std::string first = "\\pard\\s2 {first\\par}\n";
  const std::string line20 = "\\pard\\s2 {0123456789";  // 20 bytes, no mark
  struct Case {
    const char* what;
    std::string body;
    size_t limit;
    bool refused;
  } cases[] = {
      {"line at the limit", first + line20 + "\n}\n", 22, false},
      {"line with CR LF at the limit", first + line20 + "\r\n}\n", 22, false},
      {"line one over", first + line20 + "\\par}\n}\n", 24, true},
      {"line without a line end", first + std::string(40, 'x'), 30, true},
      {"header line", std::string(40, '{') + "\n" + first, 30, true},
      {"paragraph joined to the limit", first + line20 + "\nab\n}\n", 22, false},
      {"paragraph joined past the limit", first + line20 + "\nabc\n}\n", 22, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string document;
    EXPECT_EQ(RefusedAsTooLong(c.body, c.limit, document), c.refused);
    if (c.what != std::string("header line")) {
      EXPECT_NE(document.find("   \\item first\n"), std::string::npos) << document;
    }
  }
}

// Scans the body `rtf` (after a header whose font 1 is Greek and font 2
// Symbol) with a LaTeX limit of `latex_limit` bytes per paragraph; returns
// why it was refused, "" when it was not, with the document in `document`.
std::string LatexRefusal(const std::string& body, size_t latex_limit, std::string& document) {
  std::istringstream in(
      "{\\rtf1\\ansi\\deff0\n"
      "{\\fonttbl{\\f0\\froman Times;}{\\f1\\fcharset161 Greek;}{\\f2\\fcharset2 Symbol;}}\n" +
      body);
  std::ostringstream doc, console;
  BeamerWriter writer(BeamerOutput{doc, console, false}, latex_limit);
  const Status status = ScanParagraphs(in, writer);
  if (status.ok()) writer.WriteTrailer();
  document = doc.str();
  if (status.ok()) return "";
  EXPECT_EQ(status.kind(), Status::Kind::kTooLong);
  return status.detail();
}

// A paragraph whose LaTeX would be longer than the limit ends the scan, in
// whatever way its text grows; one of exactly the limit does not. What
// came before is written, the refused paragraph is not.
TEST(ScannerTest, ParagraphsWhoseLatexPassesTheLimitAreRefused) {
  struct Case {
    const char* what;
    const char* paragraph;  // between "\pard\s2 " and "\par}"
    const char* latex;      // its LaTeX, written out
  } cases[] = {
      {"plain text", "{abcdef", "abcdef"},
      {"a run of special characters", "{~~~~", "\\textasciitilde{}\\textasciitilde{}"
                                               "\\textasciitilde{}\\textasciitilde{}"},
      {"special characters in plain text", "{a^b", "a\\textasciicircum{}b"},
      {"bytes of a Greek font, one at a time", "{\\f1 \\'e0\xe0",
       "$\\fschar{03B0}{\\acute{\\ddot{\\upsilon}}}$$\\fschar{03B0}{\\acute{\\ddot{\\upsilon}}}$"},
      {"a run in the Symbol font", "{\\f2 abc", "$\\alpha$$\\beta$$\\chi$"},
      {"bytes 0x00, 0x7F, 0x80 and 0xFF", "{\\'00\x7f\x80\xff", "\\texteuro{}\\\"y"},
      {"the closing markup of a clause", "{\\b\\super x", "\\textsuperscript{\\textbf{x}}"},
      {"two clauses", "{~}{~", "\\textasciitilde{}\\textasciitilde{}"},
  };
  const std::string first = "\\pard\\s2 {first\\par}\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string body =
        first + "\\pard\\s2 " + c.paragraph + "\\par}\n\\pard\\s2 {last\\par}\n}\n";
    const size_t size = std::string(c.latex).size();
    std::string document;
    EXPECT_EQ(LatexRefusal(body, size, document), "");
    EXPECT_NE(document.find("   \\item first\n   \\item " + std::string(c.latex) +
                            "\n   \\item last\n"),
              std::string::npos)
        << document;
    EXPECT_EQ(LatexRefusal(body, size - 1, document), kLatexTooLongReason);
    const std::string written_before = "   \\item first\n";
    EXPECT_EQ(document.substr(document.size() - std::min(document.size(), written_before.size())),
              written_before);
  }
}

// Wherever reading fails, the scan stops there, the document is still
// closed, and the stream says it failed, for the run to report.
TEST(ScannerTest, AReadFailureStopsTheScanAndShowsOnTheStream) {
  const std::string rtf = kHeader +
                          "\\pard\\s1 {One\\par}\n"
                          "\\pard\\s1 {Two\\par}\n"
                          "\\pard\\s1 {Three\\par}\n}\n";
  for (size_t limit = 0; limit <= rtf.size(); limit += 7) {
    SCOPED_TRACE("fails after " + std::to_string(limit));
    testing::FailingInput failing(rtf, limit);
    std::istream in(&failing);
    std::ostringstream doc, console;
    EXPECT_LE(Convert(in, doc, console).frames, 3);
    EXPECT_TRUE(in.bad());
    const std::string document = doc.str();
    EXPECT_EQ(document.substr(document.size() - 15), "\\end{document}\n");
  }
}

}  // namespace
}  // namespace foilsmith
