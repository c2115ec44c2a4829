// Text into LaTeX: a run's UTF-8 text through the character table, a
// paragraph's runs with their format wrappers, and plain text typed by a
// person. Pure functions; each returns how many characters had no LaTeX
// form and were written as "?".
#ifndef FOILSMITH_LATEX_TEXT_H_
#define FOILSMITH_LATEX_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "latex/engine.h"
#include "model/presentation.h"

namespace foilsmith {

// What the text is written for: pdfLaTeX (through the character table) by
// default; for a Unicode engine, in UTF-8 with each run of another script
// marked by its language among the `scripts` of the whole document
// (engine.h).
struct TextTarget {
  Engine engine = Engine::kPdfLatex;
  unsigned scripts = 0;
  // Whether the paragraph written is set right to left (SetRightToLeft):
  // where the engine wants it (MarksLeftToRightRuns), its stretches of
  // Latin, Greek and Cyrillic letters are marked as English.
  bool right_to_left = false;
};

// Appends UTF-8 `text` to `out` as a Unicode engine reads it: each
// character as itself but LaTeX's special characters (the table's ASCII
// rows), the no-break space ("~") and the soft hyphen ("\-"); a control
// character without a row, a noncharacter and every malformed sequence
// become "?". A stretch in a script of engine.h is wrapped in
// "\foreignlanguage{LANGUAGE}{...}", the blanks, digits and punctuation
// between its characters inside it. Returns the characters written as "?".
size_t AppendUnicodeText(std::string& out, std::string_view text, unsigned scripts);

// Appends the LaTeX for UTF-8 `text` to `out`, character by character
// through the table; a stretch of ASCII that the table writes as itself is
// copied whole. A combining accent is placed on the character before it
// within `text`. A character without a row, and every malformed UTF-8
// sequence, becomes "?".
size_t AppendUtf8Text(std::string& out, std::string_view text);

// Appends the LaTeX of a paragraph's runs. Each span of one format is
// wrapped as "\textsuperscript{" or "\textsubscript{" around "\textbf{"
// around "\emph{" (nothing is added for a span without format, not even a
// blank). A span is a text run, with the tab runs and text runs that
// follow it joined by tabs in its format: two text runs next to each
// other are two spans. A tab run is written as a tab, a line break as
// "\newline ".
size_t AppendParagraph(std::string& out, const model::Paragraph& paragraph,
                       const TextTarget& target = {});

// What the fit estimate counts of a paragraph, as FitChars (fit.h) gives
// it: its characters and its forced line breaks.
struct TextCounts {
  size_t chars = 0;
  int breaks = 0;
};

// As AppendParagraph, adding to `replaced`, unless `out` would grow longer
// than `limit` bytes: then returns false, and `out` holds the LaTeX cut
// short (at most one character's LaTeX past the limit). With `counts`,
// adds the paragraph's counts to it as the text is written (meaningful
// only when it returns true).
bool AppendParagraph(std::string& out, const model::Paragraph& paragraph, size_t limit,
                     size_t& replaced, const TextTarget& target = {},
                     TextCounts* counts = nullptr);

// The characters of UTF-8 `text` as the fit estimate counts them: its
// bytes less those that go on a character (10xxxxxx).
size_t Utf8Characters(std::string_view text);

// How many bytes AppendParagraph writes for `paragraph`.
size_t ParagraphLatexBytes(const model::Paragraph& paragraph);

// Appends the LaTeX for plain UTF-8 text typed by a person (the deck's
// title data) to `out`: every character prints as itself, LaTeX's special
// characters, the backslash and braces included, and nothing in it is read
// as LaTeX.
size_t AppendPlainText(std::string& out, std::string_view utf8, const TextTarget& target = {});

// How many characters of `utf8` AppendPlainText writes as "?".
size_t CharactersWithoutLatex(std::string_view utf8, const TextTarget& target = {});

// Whether the paragraph's text runs right to left as a whole, by the
// Unicode bidi rule for a paragraph's level: the deck sets it so, or the
// first character of its text with a strong direction (engine.h) is a
// right-to-left one.
bool IsRightToLeft(const model::Paragraph& paragraph);

// Whether the paragraph is set right to left for `target`: it is so
// (IsRightToLeft), and the target's engine sets such paragraphs
// (SetsRightToLeftParagraphs).
inline bool SetRightToLeft(const model::Paragraph& paragraph, const TextTarget& target) {
  return SetsRightToLeftParagraphs(target.engine) && IsRightToLeft(paragraph);
}

}  // namespace foilsmith

#endif  // FOILSMITH_LATEX_TEXT_H_
