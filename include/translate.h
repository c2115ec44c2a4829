// Text translation: RTF clause and paragraph text into LaTeX text. All of
// these are pure functions of their arguments.
#ifndef FOILSMITH_TRANSLATE_H_
#define FOILSMITH_TRANSLATE_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "chartable.h"
#include "fonttable.h"

namespace foilsmith {

// What the clauses of one paragraph share: the outline's fonts, and what a
// clause leaves for the clauses after it.
struct ClauseContext {
  // The fonts of the outline's header; none: every clause in the classic
  // reading.
  const FontTable* fonts = nullptr;
  // The last field clause wrote its Symbol character, so the field's
  // stored result, which shows the same character, is dropped.
  bool symbol_written = false;
  // The longest the text may grow. A clause whose LaTeX would pass it sets
  // `too_long` and leaves the text cut short, no more than a character's
  // LaTeX past the limit.
  size_t limit = std::string::npos;
  bool too_long = false;
};

// Translates one clause (the characters between an opening brace and the
// next closing brace) read as control words, a blank and a text, as the
// first clause of a paragraph.
std::string editclause(std::string_view clause);

// Appends the translation of `clause` to `text`, without a string of its
// own; `context` carries what one clause tells the next, and the limit of
// the text.
void AppendEditedClause(std::string& text, std::string_view clause,
                        ClauseContext& context);

// Appends the text of a clause as LaTeX, read in the character set `set`:
// special characters escaped; hexadecimal escapes ("\'e9", either case),
// raw 8-bit bytes, Unicode escapes ("\uN", their fallback skipped as the
// last "\ucN" says) and the escaped braces and backslash as the characters
// they stand for, through the character table; the tab, the non-breaking
// space, the optional and the non-breaking hyphen as their LaTeX. Every
// other control word, control symbol, raw control byte and bare brace is
// dropped, and so is a "\'" without two hexadecimal digits. In the Symbol
// font every character reads through the font's layout ("a" is alpha).
void AppendRtfText(std::string& out, std::string_view text,
                   CharacterSet set = CharacterSet::kUndeclared);

// Escapes LaTeX's special characters in `text`.
std::string specials(std::string_view text);

// Appends what specials(text) returns to `out`, without a string of its own.
void AppendSpecials(std::string& out, std::string_view text);

// As AppendSpecials, unless that would make `out` longer than `limit`
// bytes: then appends nothing and returns false.
bool AppendSpecialsUpTo(std::string& out, std::string_view text, size_t limit);

// Whether specials() rewrites the byte `c`.
bool IsLatexSpecial(char c);

// Decodes the first "SYMBOL <code> " in a field clause into the LaTeX of
// the Symbol font's character at that code; "" for a code without one.
std::string symbol(std::string_view clause);

// Appends the LaTeX for plain UTF-8 text typed by a person (the deck's
// title data) to `out`: every character prints as itself, LaTeX's special
// characters, the backslash and braces included, and nothing in it is read
// as LaTeX. A character without a LaTeX form becomes "?"; the return value
// is how many did.
size_t AppendPlainText(std::string& out, std::string_view utf8);

}  // namespace foilsmith

#endif  // FOILSMITH_TRANSLATE_H_
