// The TeX engine a deck is written for. pdfLaTeX (the default) reads the
// document's text through the character table, in ASCII; LuaLaTeX and
// XeLaTeX read it in UTF-8, each character as itself, with OpenType fonts
// that cover the scripts the deck holds.
#ifndef FOILSMITH_LATEX_ENGINE_H_
#define FOILSMITH_LATEX_ENGINE_H_

#include <string>
#include <string_view>

namespace foilsmith {

enum class Engine { kPdfLatex, kLuaLatex, kXeLatex };

// Whether the engine reads the document in UTF-8.
inline bool IsUnicodeEngine(Engine engine) { return engine != Engine::kPdfLatex; }

// The scripts that need a font or a direction of their own, as bits. Latin,
// Greek and Cyrillic (the main font's) and everything common to scripts
// (blanks, digits, punctuation) are none of them. One more bit says that
// the document has paragraphs set right to left (under LuaLaTeX, which
// sets them so).
enum ScriptBits : unsigned {
  kArabicScript = 1u << 0,
  kHebrewScript = 1u << 1,
  kDevanagariScript = 1u << 2,
  kThaiScript = 1u << 3,
  kHanScript = 1u << 4,     // ideographs, and CJK punctuation and forms
  kKanaScript = 1u << 5,    // hiragana and katakana
  kHangulScript = 1u << 6,
  kRightToLeftParagraphs = 1u << 7,
  kEveryScript = (1u << 8) - 1,
};

// A character's direction as the Unicode bidi rule for a paragraph's
// level reads it, by its block: the letters of Hebrew, Arabic and the
// other right-to-left scripts are strong right to left, every other
// letter strong left to right; digits, blanks, punctuation, symbols and
// combining marks are neither.
enum class StrongDirection : unsigned char { kNeither, kLeftToRight, kRightToLeft };
StrongDirection StrongDirectionOf(char32_t c);

// Whether the engine sets a paragraph right to left as a whole (its
// bullet on the right, its levels indented from the right): the Unicode
// engines do; pdfLaTeX prints no such script.
inline bool SetsRightToLeftParagraphs(Engine engine) { return IsUnicodeEngine(engine); }

// Whether a frame that holds a paragraph set right to left is shown whole,
// on one page without uncovering steps: under XeLaTeX, which reverses a
// right-to-left line with the marks that begin and end Beamer's covered
// text in it, so that its items would show before their step. Such a frame
// opens "\begin{frame}<1>" with "\foilsmithwhole" (EnginePreambleEnd).
inline bool ShowsRightToLeftFramesWhole(Engine engine) { return engine == Engine::kXeLatex; }

// Whether the engine sets a left-to-right stretch inside a right-to-left
// paragraph so only where it is marked, as babel's bidi package has it
// under XeLaTeX; LuaLaTeX's babel finds such stretches itself.
inline bool MarksLeftToRightRuns(Engine engine) { return engine == Engine::kXeLatex; }

// The command that uncovers everything in the frame it stands in.
inline constexpr std::string_view kWholeFrameCommand = "\\foilsmithwhole";

// The babel language a right-to-left paragraph is set in: its direction,
// with the main font, and none of the text's own languages (a run of
// Arabic or Hebrew in it keeps its \foreignlanguage).
inline constexpr char kRightToLeftLanguage[] = "righttoleft";

// What opens a title or a table cell's line that runs right to left: its
// text in that language, so that its runs stand in its order ("}" closes
// it); the place of the title or line stays as it is.
inline constexpr std::string_view kRightToLeftTextOpening = "\\foreignlanguage{righttoleft}{";

// The script of the character `c` among the above, by its Unicode block;
// 0 for any other.
unsigned ScriptOf(char32_t c);

// The scripts of the characters of UTF-8 `text`, added to `scripts`.
void AddScriptsOf(std::string_view text, unsigned& scripts);

// The language that marks a run of `script` in a document that holds
// `scripts`, as babel names it: a run of ideographs is Japanese beside
// kana, Korean beside hangul, Chinese otherwise.
std::string_view LanguageOf(unsigned script, unsigned scripts);

// The preamble's font lines for `engine`: pdfLaTeX's T1 fonts (empty
// here, the fixed preamble has them), or fontspec with a main font for
// Latin, Greek and Cyrillic, and for each of `scripts` babel's language
// with its font and, for Arabic and Hebrew, the right-to-left setting;
// under LuaLaTeX, with kRightToLeftParagraphs, the language of
// right-to-left paragraphs and babel's layout of lists for them, and for
// Thai its line breaking between words (by the Thai patterns).
// Under XeLaTeX with kRightToLeftParagraphs, babel's lines are left out
// of it: they end the preamble (EnginePreambleEnd).
std::string EnginePreamble(Engine engine, unsigned scripts);

// The lines that end the preamble, after every package and the theme:
// under XeLaTeX with kRightToLeftParagraphs, babel with its bidi package
// (which adapts the packages loaded before it), the languages, and the
// definition of kWholeFrameCommand; empty otherwise.
std::string EnginePreambleEnd(Engine engine, unsigned scripts);

// The preamble's lines that give the PDF each glyph's Unicode from its
// name, for the Type 1 fonts of pdfLaTeX and of LuaLaTeX's formulas:
// the names of the TeX distribution's list (which LaTeX's format loads
// for pdfTeX since 2021), those it lacks for glyphs the character table
// and formulas print (the math extension's operators and sized
// delimiters, some companion symbols), and capital Delta and Omega as the
// Greek letters rather than the increment and ohm signs. Empty for
// XeLaTeX, whose driver xdvipdfmx reads glyph names by its own list.
std::string GlyphNameLines(Engine engine);

}  // namespace foilsmith

#endif  // FOILSMITH_LATEX_ENGINE_H_
