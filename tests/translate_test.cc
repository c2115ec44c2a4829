#include "translate.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace foilsmith {
namespace {

using namespace std::string_literals;

struct Case {
  std::string in;
  std::string out;
};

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
      {"\\f1\\super \\'9634", "\\textsuperscript{\\'9634}"},
      {"\\b \\f1 text", "\\textbf{text}"},
      // No blank after the control words: the whole clause is the text, and
      // its control words go.
      {"\\b\\f1", "\\textbf{}"},
      {"\\b\\f1 ", "\\textbf{}"},
      {"\\f1\\super", ""},
      {"\\tab", "\\tab"},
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
      {"\\field{\\*\\fldinst SYMBOL 97 \\\\s 12", "\\'e1"},
      {"\\field{\\*\\fldinst PAGE", ""},
      {"\\f1\\fs20 see \\field SYMBOL 103 x", "\\'e3"},
      // Bytes outside ASCII and control bytes pass through.
      {"\\f1\\fs20 a\x80\xff\x7f"s + '\0' + "b", "a\x80\xff\x7f"s + '\0' + "b"},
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
      {"a\\u8212?b", "a?b"},
      {"a\\par  b", "a b"},
      {"\\input{secret}\\def\\x{y}", "secrety"},
      // "\tab" stays for the tab pass; a longer word is another control word.
      {"A\\tabB", "A"},
      {"a\\tab b\\tab", "a\\tab b\\tab"},
      {"a\\tab2 b\\tab3", "a\\tab b\\tab"},
      // Hexadecimal escapes stay for the escape passes; malformed ones go.
      {"\\'e1\\'E1\\'91", "\\'e1\\'E1\\'91"},
      {"\\'zz \\'9", "zz 9"},
      {"x\\'", "x"},
      // Control symbols without a meaning, bare braces, a final backslash.
      {"a\\*b\\:c\\|d\\ e", "abcde"},
      {"{a}b{", "ab"},
      {"end\\", "end"},
      {"\\", ""},
      {"a\\\x80\xff", "a\xff"},
      // Special characters around the syntax are still escaped.
      {"50%\\b\\~$", "50\\%~\\$"},
      {"\x00\x7f\x80\xff"s, "\x00\x7f\x80\xff"s},
  };
  for (const Case& c : cases) {
    std::string out;
    AppendRtfText(out, c.in);
    EXPECT_EQ(out, c.out) << "text: " << c.in;
  }
}

// Special characters ---------------------------------------------------------

TEST(SpecialsTest, EscapesEveryOccurrenceOfTheSpecialCharacters) {
  const Case cases[] = {
      {"", ""},
      {"50% & more", "50\\% \\& more"},
      {"$5 and $6", "\\$5 and \\$6"},
      {"x_1^2 ~y", "x\\_1\\textasciicircum{}2 \\textasciitilde{}y"},
      {"#$%&~_^", "\\#\\$\\%\\&\\textasciitilde{}\\_\\textasciicircum{}"},
      {"p < 0.05 | q > 1", "p \\textless{} 0.05 \\textbar{} q \\textgreater{} 1"},
      {"~}", "\\textasciitilde{}}"},
      // Backslashes and braces are left alone; an escaped character is
      // escaped again.
      {"a\\tab{b}", "a\\tab{b}"},
      {"\\#", "\\\\#"},
      {"\x00\x7f\x80\xff"s, "\x00\x7f\x80\xff"s},
  };
  for (const Case& c : cases) EXPECT_EQ(specials(c.in), c.out) << "text: " << c.in;
}

// Symbol-font fields ---------------------------------------------------------

// What a Symbol-font field finally becomes, after both escape passes.
std::string SymbolAsLatex(int code) {
  std::string text = symbol("\\field{\\*\\fldinst SYMBOL " + std::to_string(code) +
                            " \\\\f \"Symbol\" \\\\s 12");
  charedit(text);
  Greek(text);
  return text;
}

TEST(SymbolTest, EveryLetterOfTheSymbolFontBecomesItsGreekLetter) {
  const char* const capitals[] = {
      "A",        "B",          "X",         "$\\Delta$",   "E",        "$\\Phi$",
      "$\\Gamma$", "H",          "I",         "$\\vartheta$", "K",       "$\\Lambda$",
      "M",        "N",          "O",         "$\\Pi$",      "$\\Theta$", "P",
      "$\\Sigma$", "T",          "$\\Upsilon$", "$\\varsigma$", "$\\Omega$", "$\\Xi$",
      "$\\Psi$",   "Z"};
  const char* const small[] = {
      "$\\alpha$", "$\\beta$",  "$\\chi$",    "$\\delta$",  "$\\epsilon$", "$\\phi$",
      "$\\gamma$", "$\\eta$",   "$\\iota$",   "$\\varphi$", "$\\kappa$",   "$\\lambda$",
      "$\\mu$",    "$\\nu$",    "o",          "$\\pi$",     "$\\theta$",   "$\\rho$",
      "$\\sigma$", "$\\tau$",   "$\\upsilon$", "$\\varpi$", "$\\omega$",   "$\\xi$",
      "$\\psi$",   "$\\zeta$"};
  for (int i = 0; i < 26; ++i) {
    EXPECT_EQ(SymbolAsLatex(65 + i), capitals[i]) << "code " << 65 + i;
    EXPECT_EQ(SymbolAsLatex(97 + i), small[i]) << "code " << 97 + i;
  }
}

TEST(SymbolTest, ReadsTheFirstCodeUpToItsBlank) {
  const Case cases[] = {
      {"\\field{\\*\\fldinst SYMBOL 97 \\\\s 12", "\\'e1"},
      {"SYMBOL 103 ", "\\'e3"},
      {"SYMBOL 81 ", "\\'c8"},
      {"SYMBOL 97x ", "\\'e1"},
      {"SYMBOL +97 ", "\\'e1"},
      {"SYMBOL 97 SYMBOL 98 ", "\\'e1"},
      // No character: outside the letters, or no code at all.
      {"SYMBOL 64 ", ""},
      {"SYMBOL 91 ", ""},
      {"SYMBOL 96 ", ""},
      {"SYMBOL 123 ", ""},
      {"SYMBOL 128 ", ""},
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
  for (const Case& c : cases) EXPECT_EQ(symbol(c.in), c.out) << "clause: " << c.in;
}

// Escape passes --------------------------------------------------------------

TEST(CharEditTest, QuotesDashesAndTabs) {
  const Case cases[] = {
      {"don\\'92t", "don't"},
      {"pages 10\\'9620", "pages 10--20"},
      {"\\'93Yes,\\'94 she said", "``Yes,'' she said"},
      {"now\\'97or never", "now---or never"},
      {"\\'96\\'96", "----"},
      {"Name\\tab Value", "Name  Value"},
      {"a\\tab\\tab b", "a    b"},
      {"A\\tabB", "A  B"},
      {"x\\tab", "x  "},
      // A replacement completing an occurrence with what stands before it.
      {"\\\\'9292", "'"},
      // Left alone.
      {"", ""},
      {"\\'91 \\'e1 \\'9", "\\'91 \\'e1 \\'9"},
      {"\x00\x7f\x80\xff"s, "\x00\x7f\x80\xff"s},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    charedit(text);
    EXPECT_EQ(text, c.out) << "text: " << c.in;
  }
}

TEST(GreekTest, LettersAndTheEscapesLeftAlone) {
  const Case cases[] = {
      {"\\'e1 = \\'e2", "$\\alpha$ = $\\beta$"},
      {"\\'c3(x) + \\'d9", "$\\Gamma$(x) + $\\Omega$"},
      {"caf\\'e9", "caf$\\iota$"},
      {"\\\\'e1", "\\$\\alpha$"},
      // Escapes without a row stay and the pass goes on after them.
      {"\\'e1\\'91\\'e2", "$\\alpha$\\'91$\\beta$"},
      {"\\'E1 \\'e2", "\\'E1 $\\beta$"},
      {"\\'fc\\'ef\\'c1 \\'f9", "\\'fc\\'ef\\'c1 $\\omega$"},
      {"x\\'", "x\\'"},
      {"x\\'e", "x\\'e"},
      {"", ""},
      {"\x00\x7f\x80\xff"s, "\x00\x7f\x80\xff"s},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    Greek(text);
    EXPECT_EQ(text, c.out) << "text: " << c.in;
  }
}

TEST(EscapePassesTest, BothPassesInTheirOrder) {
  const Case cases[] = {
      {"\\'93\\'e1\\'94\\tab x", "``$\\alpha$''  x"},
      {"\\'91Hi\\'92 \\'e1", "\\'91Hi' $\\alpha$"},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    charedit(text);
    Greek(text);
    EXPECT_EQ(text, c.out) << "text: " << c.in;
  }
}

// The quote, dash and tab rows as their rules read: one row after the other,
// each time replacing the leftmost occurrence and searching again from the
// start; a tab takes the blank after it with it.
std::string CharEditByRestarting(std::string text) {
  const std::pair<std::string, std::string> rows[] = {
      {"\\'92", "'"}, {"\\'96", "--"}, {"\\'93", "``"},
      {"\\'94", "''"}, {"\\'97", "---"}, {"\\tab", "  "}};
  for (const auto& [search, replacement] : rows) {
    for (size_t at = text.find(search); at != std::string::npos; at = text.find(search)) {
      size_t length = search.size();
      if (search == "\\tab" && at + length < text.size() && text[at + length] == ' ') ++length;
      text.replace(at, length, replacement);
    }
  }
  return text;
}

TEST(CharEditTest, AgreesWithRestartingFromTheStartOnRandomTexts) {
  const std::string alphabet = "\\\\\\''92346 7tab";
  std::mt19937 random(12345);
  for (int round = 0; round < 20000; ++round) {
    std::string text(random() % 16, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    std::string ours = text;
    charedit(ours);
    ASSERT_EQ(ours, CharEditByRestarting(text)) << "text: " << text;
  }
}

// The Greek pass as its rule reads, one character at a time, for texts
// made of the letters below: an escape with a letter becomes it, anything
// else is copied.
std::string GreekOneByOne(const std::string& text) {
  const std::pair<std::string, std::string> letters[] = {
      {"e1", "alpha"}, {"e3", "gamma"}, {"e9", "iota"}, {"ec", "mu"},    {"ee", "xi"},
      {"f1", "rho"},   {"f3", "sigma"}, {"f9", "omega"}, {"c3", "Gamma"}, {"ce", "Xi"}};
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    std::string name;
    if (text.compare(i, 2, "\\'") == 0 && i + 4 <= text.size()) {
      for (const auto& [code, letter] : letters) {
        if (text.compare(i + 2, 2, code) == 0) name = letter;
      }
    }
    if (name.empty()) {
      out += text[i++];
    } else {
      out += "$\\" + name + "$";
      i += 4;
    }
  }
  return out;
}

TEST(GreekTest, AgreesWithReadingOneCharacterAtATimeOnRandomTexts) {
  const std::string alphabet = "\\\\''ef139cE x";
  std::mt19937 random(54321);
  for (int round = 0; round < 20000; ++round) {
    std::string text(random() % 16, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    std::string ours = text;
    Greek(ours);
    ASSERT_EQ(ours, GreekOneByOne(text)) << "text: " << text;
  }
}

}  // namespace
}  // namespace foilsmith
