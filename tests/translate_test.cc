// The clause reader's model, as the LaTeX wing writes it: each case reads
// RTF into runs and writes the runs as a paragraph's LaTeX.
#include "readers/rtf/clause.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "latex/characters.h"
#include "latex/text.h"

#include "symbol_font_table.h"

namespace foilsmith {
namespace {

using namespace std::string_literals;

struct Case {
  std::string in;
  std::string out;
};

// One clause, read as the first of its paragraph, written as LaTeX.
std::string editclause(std::string_view clause) {
  model::Paragraph paragraph;
  ClauseContext context;
  foilsmith::editclause(clause, context, paragraph);
  std::string out;
  AppendParagraph(out, paragraph);
  return out;
}

// A clause's text read in `set`, written as LaTeX.
void AppendRtfText(std::string& out, std::string_view text,
                   CharacterSet set = CharacterSet::kUndeclared) {
  model::Paragraph paragraph;
  ReadRtfText(text, set, model::Format(), paragraph);
  AppendParagraph(out, paragraph);
}

// The LaTeX of the Symbol character a field names.
std::string SymbolLatex(std::string_view clause) {
  std::string out;
  if (const char32_t c = symbol(clause)) AppendCharacter(out, c);
  return out;
}

// The model a paragraph gives ---------------------------------------------------

// A paragraph's runs as "kind format text" items: T text, B line break, |
// tab; the format as b, i, ^, _ after the kind.
std::vector<std::string> Runs(std::string_view newpar) {
  model::Paragraph paragraph;
  ClauseContext context;
  FontTable fonts;
  context.fonts = &fonts;
  size_t from = 0;
  // The clauses as the scanner cuts them: each "{...}" of `newpar`.
  while ((from = newpar.find('{', from)) != std::string_view::npos) {
    const size_t end = newpar.find('}', from);
    editclause(newpar.substr(from + 1, end - from - 1), context, paragraph);
    from = end;
  }
  std::vector<std::string> runs;
  for (const model::Run& run : paragraph.runs) {
    std::string item = run.kind == model::Run::Kind::kText  ? "T"
                       : run.kind == model::Run::Kind::kTab ? "|"
                                                            : "B";
    if (run.format.bold) item += 'b';
    if (run.format.italic) item += 'i';
    if (run.format.script == model::Script::kSuper) item += '^';
    if (run.format.script == model::Script::kSub) item += '_';
    runs.push_back(item + " " + run.text);
  }
  return runs;
}

TEST(ClauseModelTest, EachClauseIsARunOfUtf8TextInItsFormat) {
  using V = std::vector<std::string>;
  // Two clauses of one format stay two runs; a dropped destination gives
  // none; escapes are Unicode characters, never LaTeX.
  EXPECT_EQ(Runs("{\\b\\f1 a}{\\b\\f1 b}{\\pntext\\f1 1.}{\\f1\\super \\'e0%}"),
            (V{"Tb a", "Tb b", "T^ \xC3\xA0%"}));
  EXPECT_EQ(Runs("{\\i\\sub x\\{\\u8212?}"), (V{"Ti_ x{\xE2\x80\x94"}));
  // A raw tab is a tab run between two text runs of the clause's format;
  // "\tab" is the tab character in the text.
  EXPECT_EQ(Runs("{\\b\\f1 a\tb\\tab c}"), (V{"Tb a", "|b ", "Tb b\tc"}));
  EXPECT_EQ(Runs("{\\b\\f1 \t}"), (V{"Tb ", "|b ", "Tb "}));
  // An empty clause in a format is an empty run, written as empty markup.
  EXPECT_EQ(Runs("{\\b\\f1 }{\\f1 }"), (V{"Tb ", "T "}));
  // A Symbol field is its character, as a run of its own; its result goes.
  EXPECT_EQ(Runs("{\\field{\\*\\fldinst SYMBOL 97 \\\\f \"Symbol\"}{\\fldrslt\\f1 a}{\\f1 x}"),
            (V{"T \xCE\xB1", "T x"}));
  // A surrogate named by a Unicode escape is no character: U+FFFD.
  EXPECT_EQ(Runs("{\\f1 \\u-10179?}"), (V{"T \xEF\xBF\xBD"}));
}

// Clause translation ---------------------------------------------------------

TEST(EditClauseTest, ControlWordsWrappersAndDroppedDestinations) {
  const Case cases[] = {
      // Two control words, a blank, the text.
      {"\\f1\\fs24 Plain text", "Plain text"},
      {"\\b\\f1 Bold words", "\\textbf{Bold words}"},
      {"\\i\\f1 slanted", "\\emph{slanted}"},
      {"\\f1\\super 2", "\\textsuperscript{2}"},
      {"\\f1\\sub n", "\\textsubscript{n}"},
      // The script markup encloses the bold or italic markup, and a script
      // holds any text: italic, escaped special characters.
      {"\\b\\super 2", "\\textsuperscript{\\textbf{2}}"},
      {"\\i\\sub x_1", "\\textsubscript{\\emph{x\\_1}}"},
      {"\\f1\\super ~^", "\\textsuperscript{\\textasciitilde{}\\textasciicircum{}}"},
      {"\\f1\\fs24 50% & $5", "50\\% \\& \\$5"},
      // Only the first word decides bold/italic, only the second super/sub.
      {"\\super\\f1 2", "2"},
      {"\\B\\f1 x", "x"},
      {"\\f1\\superx 2", "2"},
      // The second control word ends at a blank or a backslash, whichever
      // comes first (former bugs: it ran to the next backslash).
      {"\\f1\\super 2 \\b x", "\\textsuperscript{2 x}"},
      {"\\f1\\super \\'9634", "\\textsuperscript{--34}"},
      {"\\b \\f1 text", "\\textbf{text}"},
      // No blank after the control words: the whole clause is the text, and
      // its control words go.
      {"\\b\\f1", "\\textbf{}"},
      {"\\b\\f1 ", "\\textbf{}"},
      {"\\f1\\super", ""},
      {"\\tab", "  "},
      // A raw tab stays a tab, inside its clause's markup; "\tab" is the
      // tab character, two blanks.
      {"\\b\\f1 a\tb", "\\textbf{a\tb}"},
      {"\\b\\f1 \ta\t", "\\textbf{\ta\t}"},
      {"\\b\\f1 a\\tab b", "\\textbf{a  b}"},
      // A single control word is neither markup nor a destination.
      {"\\b Bold words", "Bold words"},
      {"\\pntext 1.", "1."},
      // No backslash, no control words: all of it is text.
      {"Two words", "Two words"},
      {" are good", " are good"},
      {"sub total", "sub total"},
      {"Title", "Title"},
      {"", ""},
      // ... but a bare brace of a nested group is not.
      {"{x", "x"},
      // Dropped destinations.
      {"\\pntext\\f1 1.\\tab", ""},
      {"\\*\\bkmkstart x", ""},
      {"\\pntxtb\\f1 x", ""},
      {"\\*\\field SYMBOL 97 ", ""},
      // A field's result is text unless the field's Symbol character was
      // written (see ParagraphTest).
      {"\\fldrslt\\f3 a", "a"},
      {"\\fldrslt {\\ul\\f1\\fs32 the notes", "the notes"},
      // Fields: the Symbol character or nothing, whatever else the clause holds.
      {"\\field{\\*\\fldinst SYMBOL 97 \\\\s 12", "$\\alpha$"},
      {"\\field{\\*\\fldinst PAGE", ""},
      {"\\f1\\fs20 see \\field SYMBOL 103 x", "$\\gamma$"},
      // "\field" anywhere makes the clause a field: in its text, after
      // markup that is then not written, behind an escaped backslash, or
      // beginning a longer control word. The letters alone do not.
      {"\\b\\super x \\field SYMBOL 97 ", "$\\alpha$"},
      {"\\f1\\fs20 C:\\\\field SYMBOL 98 ", "$\\beta$"},
      {"\\f1\\fs20 x\\fieldx SYMBOL 97 y", "$\\alpha$"},
      {"\\f1\\fs20 the field is \\fiel d", "the field is d"},
      // 8-bit bytes read as their escapes would; control bytes go.
      {"\\f1\\fs20 a\x80\xff\x7f"s + '\0' + "b", "a\\texteuro{}\\\"yb"},
  };
  for (const Case& c : cases) EXPECT_EQ(editclause(c.in), c.out) << "clause: " << c.in;
}

// RTF syntax in a clause's text: escaped characters become LaTeX, every
// other control word, control symbol and bare brace goes.
TEST(RtfTextTest, EscapesBecomeLatexAndOtherSyntaxIsDropped) {
  const Case cases[] = {
      // Escaped braces and backslashes.
      {"the set \\{x : x > 0\\} is open", "the set \\{x : x \\textgreater{} 0\\} is open"},
      {"C:\\\\Users\\\\ada", "C:\\textbackslash{}Users\\textbackslash{}ada"},
      {"\\\\\\{", "\\textbackslash{}\\{"},
      {"\\\\server\\share", "\\textbackslash{}server"},
      // Control symbols with a meaning.
      {"a\\~b", "a~b"},
      {"hy\\-phen", "hy\\-phen"},
      {"non\\_breaking", "non-breaking"},
      // Control words: letters, an optional signed number, one blank.
      {"text \\ul more", "text more"},
      {"a\\fi-360 b", "ab"},
      {"a\\fi-360b", "ab"},
      {"a\\li-x", "a-x"},
      {"a\\u8212?b", "a---b"},
      {"a\\par  b", "a b"},
      {"\\input{secret}\\def\\x{y}", "secrety"},
      // "\tab" is a tab; a longer word is another control word.
      {"A\\tabB", "A"},
      {"a\\tab b\\tab", "a  b  "},
      {"a\\tab2 b\\tab3", "a  b  "},
      // Hexadecimal escapes are characters; malformed ones go.
      {"\\'e1\\'E1\\'91", "$\\alpha$$\\alpha$`"},
      {"\\'zz \\'9", "zz 9"},
      {"x\\'", "x"},
      // Control symbols without a meaning, bare braces, a final backslash.
      {"a\\*b\\:c\\|d\\ e", "abcde"},
      {"{a}b{", "ab"},
      {"end\\", "end"},
      {"\\", ""},
      {"a\\\x80\xff", "a\\\"y"},
      // Special characters around the syntax are still escaped.
      {"50%\\b\\~$", "50\\%~\\$"},
      {"\x00\x7f\x80\xff"s, "\\texteuro{}\\\"y"},
  };
  for (const Case& c : cases) {
    std::string out;
    AppendRtfText(out, c.in);
    EXPECT_EQ(out, c.out) << "text: " << c.in;
  }
}

// Special characters ---------------------------------------------------------

// The special characters, escaped wherever they stand by the table's
// rows for them.
TEST(SpecialsTest, EscapesEveryOccurrenceOfTheSpecialCharacters) {
  const Case cases[] = {
      {"", ""},
      {"50% & more", "50\\% \\& more"},
      {"$5 and $6", "\\$5 and \\$6"},
      {"x_1^2 ~y", "x\\_1\\textasciicircum{}2 \\textasciitilde{}y"},
      {"#$%&~_^", "\\#\\$\\%\\&\\textasciitilde{}\\_\\textasciicircum{}"},
      {"p < 0.05 | q > 1", "p \\textless{} 0.05 \\textbar{} q \\textgreater{} 1"},
      {"~}", "\\textasciitilde{}\\}"},
      // Backslashes and braces are characters too, and nothing is read as
      // LaTeX.
      {"a\\tab{b}", "a\\textbackslash{}tab\\{b\\}"},
      {"\\#", "\\textbackslash{}\\#"},
      // Control bytes have no row; bytes that are no UTF-8 are malformed.
      {"\x00\x7f\x80\xff"s, "????"},
  };
  for (const Case& c : cases) {
    std::string out;
    AppendUtf8Text(out, c.in);
    EXPECT_EQ(out, c.out) << "text: " << c.in;
  }
}

// Symbol-font fields ---------------------------------------------------------

std::string SymbolField(int code) {
  return SymbolLatex("\\field{\\*\\fldinst SYMBOL " + std::to_string(code) + " \\\\f \"Symbol\" \\\\s 12");
}

TEST(SymbolTest, EveryLetterOfTheSymbolFontBecomesItsGreekLetter) {
  // The capitals that look Latin are the Latin letters, with their own text.
  const char* const capitals[] = {
      "\\fschar{0391}{A}", "\\fschar{0392}{B}", "\\fschar{03A7}{X}", "$\\Delta$",
      "\\fschar{0395}{E}", "$\\Phi$",          "$\\Gamma$",         "\\fschar{0397}{H}",
      "\\fschar{0399}{I}", "$\\vartheta$",     "\\fschar{039A}{K}", "$\\Lambda$",
      "\\fschar{039C}{M}", "\\fschar{039D}{N}", "\\fschar{039F}{O}", "$\\Pi$",
      "$\\Theta$",         "\\fschar{03A1}{P}", "$\\Sigma$",         "\\fschar{03A4}{T}",
      "$\\Upsilon$",       "$\\varsigma$",     "$\\Omega$",         "$\\Xi$",
      "$\\Psi$",           "\\fschar{0396}{Z}"};
  const char* const small[] = {
      "$\\alpha$", "$\\beta$",  "$\\chi$",    "$\\delta$",  "$\\varepsilon$", "$\\varphi$",
      "$\\gamma$", "$\\eta$",   "$\\iota$",   "$\\phi$",    "$\\kappa$",   "$\\lambda$",
      "$\\mu$",    "$\\nu$",    "\\fschar{03BF}{o}", "$\\pi$",     "$\\theta$",   "$\\rho$",
      "$\\sigma$", "$\\tau$",   "$\\upsilon$", "$\\varpi$", "$\\omega$",   "$\\xi$",
      "$\\psi$",   "$\\zeta$"};
  for (int i = 0; i < 26; ++i) {
    EXPECT_EQ(SymbolField(65 + i), capitals[i]) << "code " << 65 + i;
    EXPECT_EQ(SymbolField(97 + i), small[i]) << "code " << 97 + i;
  }
}

// Every code of the font writes what the character the repository's table
// gives it writes, given as a Unicode escape, and so does the code in the
// font's private range; a code without a character writes nothing.
TEST(SymbolTest, EveryCodeOfTheSymbolFont) {
  testing::SymbolFontTable table;
  ASSERT_NO_FATAL_FAILURE(testing::ReadSymbolFontTable(table));
  for (int code = 0; code < 256; ++code) {
    const char32_t c = table.character[code];
    std::string expected;
    if (c != 0) AppendRtfText(expected, "\\u" + std::to_string(c) + "?");
    EXPECT_EQ(c != 0, !expected.empty()) << "code " << code;
    EXPECT_EQ(SymbolField(code), expected) << "code " << code;
    if (code >= 0x20) {
      std::string private_range;
      AppendRtfText(private_range, "\\u" + std::to_string(0xF000 + code) + "?");
      EXPECT_EQ(private_range, expected) << "code " << code;
    }
  }
  const Case cases[] = {
      {"SYMBOL 163 ", "$\\leq$"},  {"SYMBOL 179 ", "$\\geq$"},   {"SYMBOL 187 ", "$\\approx$"},
      {"SYMBOL 185 ", "$\\fschar{2260}{\\neq}$"},  {"SYMBOL 177 ", "$\\pm$"},    {"SYMBOL 174 ", "$\\rightarrow$"},
      {"SYMBOL 222 ", "$\\Rightarrow$"}, {"SYMBOL 165 ", "$\\infty$"}, {"SYMBOL 229 ", "$\\sum$"},
      {"SYMBOL 214 ", "$\\surd$"}, {"SYMBOL 206 ", "$\\in$"},    {"SYMBOL 34 ", "$\\forall$"},
      {"SYMBOL 176 ", "\\textdegree{}"}, {"SYMBOL 183 ", "$\\bullet$"}, {"SYMBOL 188 ", "\\dots{}"},
      {"SYMBOL 37 ", "\\%"},       {"SYMBOL 123 ", "\\{"},       {"SYMBOL 32 ", " "},
  };
  for (const Case& c : cases) EXPECT_EQ(SymbolLatex(c.in), c.out) << "clause: " << c.in;
}

TEST(SymbolTest, ReadsTheFirstCodeUpToItsBlank) {
  const Case cases[] = {
      {"\\field{\\*\\fldinst SYMBOL 97 \\\\s 12", "$\\alpha$"},
      {"SYMBOL 103 ", "$\\gamma$"},
      {"SYMBOL 81 ", "$\\Theta$"},
      {"SYMBOL 97x ", "$\\alpha$"},
      {"SYMBOL +97 ", "$\\alpha$"},
      {"SYMBOL 97 SYMBOL 98 ", "$\\alpha$"},
      // No character: a code the font leaves empty, outside it, or no code.
      {"SYMBOL 127 ", ""},
      {"SYMBOL 128 ", ""},
      {"SYMBOL 240 ", ""},
      {"SYMBOL 255 ", ""},
      {"SYMBOL 256 ", ""},
      {"SYMBOL 61473 ", ""},
      {"SYMBOL 0 ", ""},
      {"SYMBOL -97 ", ""},
      {"SYMBOL  97 ", ""},
      {"SYMBOL x ", ""},
      {"SYMBOL 99999999999999999999999 ", ""},
      {"SYMBOL 4294967393 ", ""},  // 97 plus 2 to the 32nd
      {"SYMBOL 97", ""},
      {"symbol 97 ", ""},
      {"\\field{\\*\\fldinst PAGE", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SymbolLatex(c.in), c.out) << "clause: " << c.in;
}

// Character sets --------------------------------------------------------------

std::string InSet(std::string_view text, CharacterSet set) {
  std::string out;
  AppendRtfText(out, text, set);
  return out;
}

// Without a font declaration, the escapes read as they always have: the
// quotes, dashes and Greek letters; every other code is now the Western
// character instead of an accent command the escape happened to spell.
TEST(RtfTextTest, TheClassicReadingWithoutDeclarations) {
  const Case cases[] = {
      {"don\\'92t", "don't"},
      {"pages 10\\'9620", "pages 10--20"},
      {"\\'93Yes,\\'94 she said", "``Yes,'' she said"},
      {"now\\'97or never", "now---or never"},
      {"\\'96\\'96", "----"},
      {"Name\\tab Value", "Name  Value"},
      {"a\\tab\\tab b", "a    b"},
      {"x\\tab", "x  "},
      {"\\'e1 = \\'e2", "$\\alpha$ = $\\beta$"},
      {"\\'c3(x) + \\'d9", "$\\Gamma$(x) + $\\Omega$"},
      {"caf\\'e9", "caf$\\iota$"},
      {"\\'93\\'e1\\'94\\tab x", "``$\\alpha$''  x"},
      // Codes without a Greek row: Western.
      {"\\'91Hi\\'92 \\'e1", "`Hi' $\\alpha$"},
      {"\\'e1\\'91\\'e2", "$\\alpha$`$\\beta$"},
      {"\\'fc\\'ef\\'c1 \\'f9", "\\\"u\\\"{\\i}\\'A $\\omega$"},
      {"\\'b0 \\'80 \\'df", "\\textdegree{} \\texteuro{} \\ss{}"},
      // Hexadecimal digits in either case.
      {"\\'E1 \\'e2 \\'F9", "$\\alpha$ $\\beta$ $\\omega$"},
  };
  for (const Case& c : cases) EXPECT_EQ(InSet(c.in, CharacterSet::kUndeclared), c.out) << c.in;
}

TEST(RtfTextTest, EachDeclaredCharacterSet) {
  const struct {
    CharacterSet set;
    std::string in, out;
  } cases[] = {
      {CharacterSet::kWestern, "caf\\'e9, se\\'f1or, Schr\\'f6dinger",
       "caf\\'e, se\\~nor, Schr\\\"odinger"},
      {CharacterSet::kWestern, "M\\'fcller, Gau\\'df, \\'e0 Paris", "M\\\"uller, Gau\\ss{}, \\`a Paris"},
      {CharacterSet::kWestern, "37 \\'b0C, 5 \\'b5m, 3 \\'d7 4",
       "37 \\textdegree{}C, 5 \\textmu{}m, 3 $\\times$ 4"},
      {CharacterSet::kWestern, "\\'80\\'E9\\'91\\'92\\'93\\'94\\'96\\'97",
       "\\texteuro{}\\'e`'``''-----"},
      {CharacterSet::kWestern, "\\'81\\'8d", ""},  // unassigned codes
      {CharacterSet::kWestern, "a b", "a b"},
      {CharacterSet::kGreek, "\\'e1\\'dc\\'c1\\'92 \\'f2",
       "$\\alpha$$\\acute{\\alpha}$\\fschar{0391}{A}' $\\varsigma$"},
      {CharacterSet::kGreek, "\\'a2\\'fe\\'c0",
       "\\fschar{0386}{\\'A}$\\acute{\\omega}$$\\fschar{0390}{\\acute{\\ddot{\\iota}}}$"},
      {CharacterSet::kGreek, "a b", "a b"},
      // The Symbol font: letters too, and the escapes of its symbols.
      {CharacterSet::kSymbol, "a + b", "$\\alpha$ + $\\beta$"},
      {CharacterSet::kSymbol, "p \\'a3 0.05", "$\\pi$ $\\leq$ 0.05"},
      {CharacterSet::kSymbol, "\\'b3\\'b9\\'ae\\'a5\\'e5\\'f2", "$\\geq$$\\fschar{2260}{\\neq}$$\\rightarrow$$\\infty$$\\sum$$\\int$"},
      {CharacterSet::kSymbol, "\"\\'7f\\'f0\\\\", "$\\forall$$\\therefore$"},
      {CharacterSet::kSymbol, "a\tb", "$\\alpha$\t$\\beta$"},
  };
  for (const auto& c : cases) EXPECT_EQ(InSet(c.in, c.set), c.out) << c.in;
}

// Raw bytes read as the escape of the same code would, in each set (in a
// double-byte code page, a lead byte with the "y" after it).
TEST(RtfTextTest, RawBytesReadAsTheirEscapes) {
  for (size_t index = 0; index < kCharacterSets; ++index) {
    const auto set = static_cast<CharacterSet>(index);
    for (int code = 0x80; code < 0x100; ++code) {
      const char hex[] = "0123456789abcdef";
      const std::string escape = std::string("x\\'") + hex[code / 16] + hex[code % 16] + "y";
      const std::string raw = std::string("x") + static_cast<char>(code) + "y";
      EXPECT_EQ(InSet(raw, set), InSet(escape, set)) << static_cast<int>(set) << " " << code;
    }
  }
  // Control bytes go, whatever the set; the tab stays.
  EXPECT_EQ(InSet("a\x01\x1f\x7f\r\nb\tc"s + '\0', CharacterSet::kWestern), "ab\tc");
}

// A byte read in a character set writes what its character would, and an
// accent after it sits where it would: on it, or alone after a blank.
TEST(RtfTextTest, AByteWritesAsItsCharacter) {
  for (CharacterSet set : {CharacterSet::kUndeclared, CharacterSet::kWestern, CharacterSet::kGreek,
                           CharacterSet::kSymbol}) {
    for (unsigned code = 0; code < 256; ++code) {
      if (code == '\t') continue;  // a raw tab is a tab run of its own
      const auto byte = static_cast<unsigned char>(code);
      const char hex[] = "0123456789abcdef";
      const std::string escape = std::string("\\'") + hex[code / 16] + hex[code % 16];
      std::string by_byte;
      AppendRtfText(by_byte, "\\'78" + escape + "\\u769?", set);
      std::string by_character;
      CharacterAppender characters(by_character);
      characters.Append(DecodeByte(set, 'x'));
      if (const char32_t c = DecodeByte(set, byte); c != 0) characters.Append(c);
      characters.Append(0x0301);  // combining acute accent
      EXPECT_EQ(by_byte, by_character) << static_cast<int>(set) << " " << std::hex << code;
    }
  }
}

TEST(RtfTextTest, UnicodeEscapesAndTheirFallback) {
  const Case cases[] = {
      {"\\u945\\'e1-decay", "$\\alpha$-decay"},
      {"it\\u8217\\'92s", "it's"},
      {"x \\u8804\\'3f 1", "x $\\leq$ 1"},
      {"\\u233?t\\u233?", "\\'et\\'e"},
      // "\ucN": how many characters the fallback takes.
      {"\\uc0\\u945 a", "$\\alpha$a"},
      {"\\uc1\\u945 ab", "$\\alpha$b"},
      {"\\uc2\\u945\\'e1\\'e1b", "$\\alpha$b"},
      {"\\uc2\\u945 abc", "$\\alpha$c"},
      {"\\uc2\\u945 ab\\u946 cd", "$\\alpha$$\\beta$"},
      {"\\uc2\\u945 a\\u946 bc", "$\\alpha$bc"},  // the second one is fallback
      // A control word or symbol counts as one; a brace ends the fallback.
      {"\\u8212\\~x", "---x"},
      {"\\u8212\\b x", "---x"},
      {"\\u8212{x", "---x"},
      {"\\uc3\\u8212 a}b", "---b"},
      // A negative N is N + 65536; the Symbol font's private range.
      {"\\u-3913?", "$\\bullet$"},
      {"\\u-3919?", "$\\pm$"},
      {"\\u61603?", "$\\leq$"},
      {"\\u61599?", ""},  // a Symbol code without a character
      {"\\u-1?", "?"},
      // Out of range, or no row: "?".
      {"\\u99999999?", "?"},
      {"\\u70000?", "?"},
      {"\\u-10179?\\u-8704?", "??"},  // the halves of a character beyond the table
      // A combining accent goes on the character before.
      {"e\\u769?", "\\'e"},
      {"x\\u772?", "\\=x"},
      {"\\u945?\\u769?", "$\\acute{\\alpha}$"},
      {"\\u769?", "\\'{}"},
      // Not a Unicode escape.
      {"\\u x\\ux1", "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(InSet(c.in, CharacterSet::kWestern), c.out) << c.in;
}

}  // namespace
}  // namespace foilsmith
