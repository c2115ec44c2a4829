#include "latex/engine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "latex/text.h"
#include "latex/writer.h"

namespace foilsmith {
namespace {

constexpr unsigned kNoScript = 0;

// Text for a Unicode engine: as it stands, but TeX's specials; each run
// of another script marked by its language, the blanks after it outside;
// what cannot be a character a "?".
TEST(UnicodeTextTest, CharactersAsTheyAreAndRunsOfOtherScripts) {
  struct Case {
    const char* text;
    unsigned scripts;  // of the whole document
    const char* latex;
    size_t replaced;
  };
  const Case cases[] = {
      {"Привет, мир & 50% αβ", kNoScript, "Привет, мир \\& 50\\% αβ", 0},
      {"Café{x}~^", kNoScript, "Café\\{x\\}\\textasciitilde{}\\textasciicircum{}", 0},
      {"a\xC2\xA0" "b soft\xC2\xAD" "hy", kNoScript, "a~b soft\\-hy", 0},
      // A straight double quote, which the fonts' TeX ligatures would curl.
      {"say \"hi\"", kNoScript, "say \\textquotedbl{}hi\\textquotedbl{}", 0},
      {"Mixed: العربية with English", kArabicScript,
       "Mixed: \\foreignlanguage{arabic}{العربية} with English", 0},
      // Blanks, digits and punctuation between two words stay in the run.
      {"שלום, 2 עולם!", kHebrewScript, "\\foreignlanguage{hebrew}{שלום, 2 עולם}!", 0},
      {"मिलकर", kDevanagariScript, "\\foreignlanguage{hindi}{मिलकर}", 0},
      {"ภาษาไทย", kThaiScript, "\\foreignlanguage{thai}{ภาษาไทย}", 0},
      // Ideographs are of the deck's East Asian language; kana and hangul
      // of their own.
      {"中文 and 日本", kHanScript, "\\foreignlanguage{chinese}{中文} and \\foreignlanguage{chinese}{日本}", 0},
      {"日本語です", kHanScript | kKanaScript, "\\foreignlanguage{japanese}{日本語です}", 0},
      {"韓國 한국", kHanScript | kHangulScript, "\\foreignlanguage{korean}{韓國 한국}", 0},
      // Two scripts next to each other: two runs.
      {"עבריתعربي", kHebrewScript | kArabicScript,
       "\\foreignlanguage{hebrew}{עברית}\\foreignlanguage{arabic}{عربي}", 0},
      // Formatting's characters and malformed UTF-8.
      {"a\x01" "b\xC2\x85" "c\xFF" "d\xEF\xBF\xBF", kNoScript, "a?b?c?d?", 4},
      {"\xD8\xB9\xFF", kArabicScript, "\\foreignlanguage{arabic}{ع}?", 1},
      // Symbols beyond the main font's blocks as the table writes them.
      {"a → b ∑ ™ €", kNoScript, "a $\\rightarrow$ b $\\sum$ \\texttrademark{} €", 0},
      {"≠ ⇦", kNoScript, "$\\fschar{2260}{\\neq}$ $\\fschar{21E6}{\\Leftarrow}$", 0},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(AppendUnicodeText(out, c.text, c.scripts), c.replaced) << c.text;
    EXPECT_EQ(out, c.latex) << c.text;
  }
}

// A paragraph set right to left under XeLaTeX: its stretches of Latin,
// Greek and Cyrillic letters marked as English, digits right after them
// and the blanks and punctuation between their words inside, what
// follows their last letter or digit outside; LuaLaTeX finds them itself,
// and a paragraph set left to right is written as before.
TEST(UnicodeTextTest, LeftToRightStretchesOfARightToLeftParagraph) {
  const struct {
    const char* text;
    const char* xelatex;
  } cases[] = {
      {"אני אוהב GNU Linux מאוד",
       "\\foreignlanguage{hebrew}{אני אוהב} \\foreignlanguage{english}{GNU Linux} "
       "\\foreignlanguage{hebrew}{מאוד}"},
      {"שלום Windows 11, и Привет!",
       "\\foreignlanguage{hebrew}{שלום} \\foreignlanguage{english}{Windows 11, и Привет}!"},
      // Digits between the two directions are in neither run.
      {"עברית 2027 & co.", "\\foreignlanguage{hebrew}{עברית} 2027 \\& \\foreignlanguage{english}{co}."},
  };
  for (const auto& c : cases) {
    model::Paragraph p;
    p.runs.resize(1);
    p.runs[0].text = c.text;
    const unsigned scripts = kHebrewScript | kRightToLeftParagraphs;
    std::string xe, lua, ltr;
    AppendParagraph(xe, p, TextTarget{Engine::kXeLatex, scripts, true});
    AppendParagraph(lua, p, TextTarget{Engine::kLuaLatex, scripts, true});
    AppendParagraph(ltr, p, TextTarget{Engine::kXeLatex, scripts, false});
    EXPECT_EQ(xe, c.xelatex) << c.text;
    std::string plain;
    AppendUnicodeText(plain, c.text, scripts);
    EXPECT_EQ(lua, plain) << c.text;
    EXPECT_EQ(ltr, plain) << c.text;
  }
}

// Under LuaLaTeX a straight double quote ends a script's run, so that the
// main font sets it (the script's fallback does not take it); XeLaTeX's
// character classes set it inside the run.
TEST(UnicodeTextTest, AStraightQuoteOutsideAScriptsRunUnderLuaLatex) {
  model::Paragraph p;
  p.runs.resize(1);
  p.runs[0].text = "צה\"ל 7";
  std::string lua, xe, title;
  AppendParagraph(lua, p, TextTarget{Engine::kLuaLatex, kHebrewScript, true});
  AppendParagraph(xe, p, TextTarget{Engine::kXeLatex, kHebrewScript, false});
  AppendPlainText(title, "צה\"ל", TextTarget{Engine::kLuaLatex, kHebrewScript});
  EXPECT_EQ(lua, "\\foreignlanguage{hebrew}{צה}\\textquotedbl{}\\foreignlanguage{hebrew}{ל} 7");
  EXPECT_EQ(xe, "\\foreignlanguage{hebrew}{צה\\textquotedbl{}ל} 7");
  EXPECT_EQ(title, "\\foreignlanguage{hebrew}{צה}\\textquotedbl{}\\foreignlanguage{hebrew}{ל}");
}

// Under LuaLaTeX an emoji, with the skin tone, joiners and selectors of
// its sequence, is one \\fsemoji with the sequence's UTF-16 for the PDF's
// text; it ends a script's run. XeLaTeX writes it as itself.
TEST(UnicodeTextTest, EmojiSequencesUnderLuaLatex) {
  const struct {
    const char* text;
    const char* lualatex;
  } cases[] = {
      {"a 😀 b", "a \\fsemoji{D83DDE00}{😀} b"},
      {"👍🏽👩‍💻", "\\fsemoji{D83DDC4DD83CDFFDD83DDC69200DD83DDCBB}{👍🏽👩‍💻}"},
      // Those that present as emoji by default, or by the selector that
      // asks for it; a heart without it stays text.
      {"✅ ❤️ ❤ ⭐", "\\fsemoji{2705}{✅} \\fsemoji{2764FE0F}{❤️} ❤ \\fsemoji{2B50}{⭐}"},
      {"שלום😀", "\\foreignlanguage{hebrew}{שלום}\\fsemoji{D83DDE00}{😀}"},
  };
  for (const auto& c : cases) {
    model::Paragraph p;
    p.runs.resize(1);
    p.runs[0].text = c.text;
    std::string lua, xe;
    AppendParagraph(lua, p, TextTarget{Engine::kLuaLatex, kHebrewScript});
    AppendParagraph(xe, p, TextTarget{Engine::kXeLatex, kHebrewScript});
    EXPECT_EQ(lua, c.lualatex) << c.text;
    EXPECT_EQ(xe.find("fsemoji"), std::string::npos) << c.text;
  }
  // A run of emoji longer than any sequence is cut every 32 code points.
  model::Paragraph many;
  many.runs.resize(1);
  for (int i = 0; i < 40; ++i) many.runs[0].text += "😀";
  std::string lua;
  AppendParagraph(lua, many, TextTarget{Engine::kLuaLatex, 0});
  size_t count = 0;
  for (size_t at = lua.find("\\fsemoji{"); at != std::string::npos; at = lua.find("\\fsemoji{", at + 1)) ++count;
  EXPECT_EQ(count, 2u) << lua;
  EXPECT_NE(lua.find("}\\fsemoji{"), std::string::npos);
}

TEST(UnicodeTextTest, ScriptsOfAText) {
  const std::pair<const char*, unsigned> cases[] = {
      {"Plain Latin, Ελληνικά, Русский — “quoted”", kNoScript},
      {"مرحبا ﻣﺮﺣﺒﺎ", kArabicScript},
      {"שלום", kHebrewScript},
      {"नमस्ते ภาษา", kDevanagariScript | kThaiScript},
      {"漢字、かなカナ 한글", kHanScript | kKanaScript | kHangulScript},
      {"\xFF\xD8", kNoScript},  // malformed: no script, no read past the end
  };
  for (const auto& [text, scripts] : cases) {
    unsigned got = 0;
    AddScriptsOf(text, got);
    EXPECT_EQ(got, scripts) << text;
  }
}

// The preamble of a Unicode engine: fontspec and the main font always,
// babel and a language only for the scripts the document holds, the
// direction setting for right-to-left ones, and XeTeX's line breaking for
// East Asian and Thai text.
TEST(EnginePreambleTest, SetsUpOnlyTheScriptsOfTheDocument) {
  EXPECT_EQ(EnginePreamble(Engine::kPdfLatex, kEveryScript), "");
  const std::string latin = EnginePreamble(Engine::kLuaLatex, kNoScript);
  EXPECT_EQ(latin.rfind("\\usepackage{fontspec}\n", 0), 0u);
  EXPECT_NE(latin.find("\\setsansfont{Noto Sans}"), std::string::npos);
  EXPECT_EQ(latin.find("babel"), std::string::npos);

  const std::string arabic = EnginePreamble(Engine::kLuaLatex, kArabicScript);
  EXPECT_NE(arabic.find("\\usepackage[bidi=basic]{babel}\n"), std::string::npos);
  // Noto Sans Arabic lacks some ASCII punctuation: under LuaTeX the main
  // font gives it.
  EXPECT_NE(arabic.find("\\babelprovide[import]{arabic}\n"
                        "\\IfFontExistsTF{Noto Sans Arabic}{\\babelfont[arabic]{rm}"
                        "[RawFeature={fallback=foilsmithmain}]{Noto Sans Arabic}"
                        "\\babelfont[arabic]{sf}[RawFeature={fallback=foilsmithmain}]"
                        "{Noto Sans Arabic}}{}\n"),
            std::string::npos);
  EXPECT_NE(arabic.find("luaotfload.add_fallback(\"foilsmithmain\", {\"Noto Sans:mode=node;\"})"),
            std::string::npos);
  EXPECT_EQ(latin.find("foilsmithmain"), std::string::npos);
  // What Noto Sans lacks comes from the other Noto fonts there are, each
  // asked for only where it is found (a fallback font that is missing
  // stops LuaTeX).
  EXPECT_NE(latin.find("\\IfFontExistsTF{Noto Sans Gothic}{\\edef\\foilsmithextra{"
                       "\\foilsmithextra\"Noto Sans Gothic:mode=node;\",}}{}"),
            std::string::npos);
  EXPECT_NE(latin.find("\\setsansfont{Noto Sans}[RawFeature={fallback=foilsmithextra}]"),
            std::string::npos);
  EXPECT_EQ(EnginePreamble(Engine::kXeLatex, kNoScript).find("fallback"), std::string::npos);
  EXPECT_EQ(arabic.find("hebrew"), std::string::npos);
  EXPECT_NE(EnginePreamble(Engine::kXeLatex, kHebrewScript).find("[bidi=default]{babel}"),
            std::string::npos);
  EXPECT_EQ(EnginePreamble(Engine::kXeLatex, kHebrewScript).find("fallback"), std::string::npos);

  const std::string hindi = EnginePreamble(Engine::kLuaLatex, kDevanagariScript);
  EXPECT_NE(hindi.find("\\usepackage{babel}\n"), std::string::npos);
  EXPECT_NE(hindi.find("{rm}[Renderer=HarfBuzz]{Noto Sans Devanagari}"), std::string::npos);
  EXPECT_EQ(EnginePreamble(Engine::kXeLatex, kDevanagariScript).find("Renderer"), std::string::npos);

  const std::string japanese = EnginePreamble(Engine::kXeLatex, kHanScript | kKanaScript);
  EXPECT_NE(japanese.find("{japanese}"), std::string::npos);
  EXPECT_NE(japanese.find("Noto Sans CJK JP"), std::string::npos);
  EXPECT_EQ(japanese.find("chinese"), std::string::npos);
  EXPECT_NE(japanese.find("\\XeTeXlinebreaklocale \"ja\"\n"), std::string::npos);
  EXPECT_EQ(EnginePreamble(Engine::kLuaLatex, kHanScript).find("XeTeX"), std::string::npos);
}

// The whole document: pdfLaTeX's preamble stays as it was; a Unicode
// engine's font lines take the place of its three and its glyph names,
// the rest the same.
TEST(EnginePreambleTest, TakesThePlaceOfTheFontLinesOnly) {
  std::ostringstream pdf, lua;
  WriteHeader(pdf);
  DocumentSettings settings;
  settings.engine = Engine::kLuaLatex;
  settings.title = "Заголовок {1}";
  WriteHeader(lua, settings, "", kNoScript);
  const std::string fonts =
      "\\usepackage[T1]{fontenc}\n"
      "\\IfFileExists{lmodern.sty}{\\usepackage{lmodern}}{}\n"
      "\\usepackage{textcomp}\n" +
      GlyphNameLines(Engine::kPdfLatex);
  std::string expected = pdf.str();
  ASSERT_NE(expected.find(fonts), std::string::npos);
  expected.replace(expected.find(fonts), fonts.size(), EnginePreamble(Engine::kLuaLatex, kNoScript));
  expected.replace(expected.find("\\title[]{TITLE}"), 15, "\\title[]{Заголовок \\{1\\}}");
  EXPECT_EQ(lua.str(), expected);
}

model::Paragraph Para(std::string text) {
  model::Paragraph p;
  p.runs.emplace_back();
  p.runs.back().text = std::move(text);
  return p;
}

// A paragraph's direction by the Unicode rule for its level: its first
// letter of a strong direction decides (digits, blanks, punctuation,
// symbols and marks before it do not), or the deck's word that it is set
// right to left; one without such a letter is left to right.
TEST(DirectionTest, TheFirstStrongLetterOrTheDecksWord) {
  const struct {
    const char* text;
    bool right_to_left;
  } cases[] = {
      {"שלום world", true},
      {"Hello שלום", false},
      {"« 12, مرحبا » and more", true},
      {"2024 — ١٢٣ ... hello", false},
      {"\xD6\xB8 Ελληνικά", false},  // a Hebrew point is a mark, not a letter
      {"ﻣﺮﺣﺒﺎ", true},              // presentation forms
      {"日本語 שלום", false},
      {"ภาษา", false},
      {"123 !?", false},
      {"", false},
      {"\xFF\xFE", false},  // malformed
  };
  for (const auto& c : cases) {
    model::Paragraph p = Para(c.text);
    EXPECT_EQ(IsRightToLeft(p), c.right_to_left) << c.text;
    // Split into runs, the direction is the same; a formula's text is not
    // read.
    model::Paragraph split;
    split.runs.resize(3);
    split.runs[0].kind = model::Run::Kind::kMath;
    split.runs[0].text = "x";
    split.runs[1].kind = model::Run::Kind::kLineBreak;
    split.runs[2].text = c.text;
    EXPECT_EQ(IsRightToLeft(split), c.right_to_left) << c.text;
    p.right_to_left = true;
    EXPECT_TRUE(IsRightToLeft(p)) << c.text;
    EXPECT_EQ(SetRightToLeft(p, TextTarget{Engine::kLuaLatex, 0}), true);
    EXPECT_EQ(SetRightToLeft(p, TextTarget{Engine::kXeLatex, 0}), true);
    EXPECT_EQ(SetRightToLeft(p, TextTarget{Engine::kPdfLatex, 0}), false);
  }
  EXPECT_EQ(StrongDirectionOf(U'a'), StrongDirection::kLeftToRight);
  EXPECT_EQ(StrongDirectionOf(U'\u05D0'), StrongDirection::kRightToLeft);
  EXPECT_EQ(StrongDirectionOf(U'\u0661'), StrongDirection::kNeither);  // Arabic-Indic digit
  EXPECT_EQ(StrongDirectionOf(U'\u2192'), StrongDirection::kNeither);
  EXPECT_EQ(StrongDirectionOf(U'\U0001F600'), StrongDirection::kNeither);
  EXPECT_EQ(StrongDirectionOf(U'\U00010900'), StrongDirection::kRightToLeft);  // Phoenician
}

// Right-to-left paragraphs under LuaLaTeX: babel's layout of lists, the
// language they are set in, and the fix for a left-to-right list inside
// one; XeLaTeX's bidi package, at the preamble's end. Thai is broken by its patterns under
// LuaLaTeX.
TEST(EnginePreambleTest, RightToLeftParagraphsAndThai) {
  const std::string lua = EnginePreamble(Engine::kLuaLatex, kHebrewScript | kRightToLeftParagraphs);
  EXPECT_NE(lua.find("\\usepackage[bidi=basic,layout=lists]{babel}\n"
                     "\\babelprovide[import,main]{english}\n"
                     "\\babelprovide[import=he]{righttoleft}\n"
                     "\\makeatletter\\def\\bbl@listparshape#1#2#3{"),
            std::string::npos)
      << lua;
  // Paragraphs marked right to left alone, without a script of their own.
  EXPECT_NE(EnginePreamble(Engine::kLuaLatex, kRightToLeftParagraphs).find("{righttoleft}"),
            std::string::npos);
  // Hebrew runs in left-to-right paragraphs only: as before.
  EXPECT_EQ(EnginePreamble(Engine::kLuaLatex, kHebrewScript).find("layout"), std::string::npos);
  // XeLaTeX's babel ends the preamble where paragraphs run right to left,
  // with its bidi package and the command that shows a frame whole; its
  // preamble is then its fonts alone.
  const std::string xe = EnginePreambleEnd(Engine::kXeLatex, kHebrewScript | kRightToLeftParagraphs);
  EXPECT_EQ(xe.rfind("\\usepackage[bidi=bidi-r]{babel}\n"
                     "\\babelprovide[import,main]{english}\n"
                     "\\babelprovide[import=he]{righttoleft}\n"
                     "\\babelprovide[import]{hebrew}\n", 0),
            0u)
      << xe;
  EXPECT_EQ(xe.find("listparshape"), std::string::npos);
  EXPECT_NE(xe.find("\\newcommand\\foilsmithwhole{"), std::string::npos);
  EXPECT_EQ(EnginePreamble(Engine::kXeLatex, kHebrewScript | kRightToLeftParagraphs),
            EnginePreamble(Engine::kXeLatex, 0));
  // Without such paragraphs, babel follows the fonts, as under LuaLaTeX.
  EXPECT_EQ(EnginePreambleEnd(Engine::kXeLatex, kHebrewScript), "");
  EXPECT_NE(EnginePreamble(Engine::kXeLatex, kHebrewScript).find("\\usepackage[bidi=default]{babel}\n"),
            std::string::npos);
  EXPECT_EQ(EnginePreambleEnd(Engine::kLuaLatex, kHebrewScript | kRightToLeftParagraphs), "");
  EXPECT_NE(EnginePreamble(Engine::kLuaLatex, kThaiScript).find("\\babelprovide[import,hyphenrules=thai]{thai}\n"),
            std::string::npos);
  EXPECT_NE(EnginePreamble(Engine::kXeLatex, kThaiScript).find("\\babelprovide[import]{thai}\n"),
            std::string::npos);
}

// Under pdfLaTeX a deck with "?" ends its report with the hint; a Unicode
// engine writes those characters and has no "?" to report.
TEST(EngineReportTest, ThePdfLatexReportSuggestsAUnicodeEngine) {
  model::Presentation deck;
  deck.slides.resize(2);
  deck.slides[0].number = 1;
  deck.slides[0].title = Para("Привет");
  deck.slides[1].number = 2;
  deck.slides[1].SetBody({Para("日本")});
  for (const Engine engine : {Engine::kPdfLatex, Engine::kLuaLatex}) {
    std::ostringstream doc, console;
    BeamerWriter writer(BeamerOutput{doc, console, false});
    DocumentSettings settings;
    settings.engine = engine;
    writer.WriteHeader(settings, "", kHanScript);
    writer.WritePresentation(deck);
    writer.WriteTrailer();
    if (engine == Engine::kPdfLatex) {
      EXPECT_EQ(writer.ReplacementReport(),
                (std::vector<std::string>{
                    "slide 1: 6 characters not in the character table, written as \"?\"",
                    "slide 2: 2 characters not in the character table, written as \"?\"",
                    kUnicodeEngineHint}));
    } else {
      EXPECT_EQ(writer.ReplacementReport(), std::vector<std::string>{});
      EXPECT_NE(doc.str().find("\\frametitle{Привет}"), std::string::npos);
      EXPECT_NE(doc.str().find("\\item \\foreignlanguage{chinese}{日本}\n"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace foilsmith
