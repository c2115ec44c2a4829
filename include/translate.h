// Text translation: RTF clause and paragraph text into LaTeX text. All of
// these are pure functions of their arguments.
#ifndef FOILSMITH_TRANSLATE_H_
#define FOILSMITH_TRANSLATE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace foilsmith {

// What a clause leaves for the clauses after it in the same paragraph.
struct ClauseContext {
  // The last field clause wrote its Symbol character, so the field's
  // stored result, which shows the same character, is dropped.
  bool symbol_written = false;
};

// Translates one clause (the characters between an opening brace and the
// next closing brace) read as control words, a blank and a text, as the
// first clause of a paragraph.
std::string editclause(std::string_view clause);

// Appends the translation of `clause` to `text`, without a string of its
// own; `context` carries what one clause tells the next.
void AppendEditedClause(std::string& text, std::string_view clause,
                        ClauseContext& context);

// Appends the text of a clause as LaTeX: special characters escaped, the
// RTF escapes of braces and backslashes and the non-breaking space, optional
// and non-breaking hyphen as their LaTeX, every other control word, control
// symbol and bare brace dropped. The tab control word and well-formed
// hexadecimal escapes are kept for charedit and Greek.
void AppendRtfText(std::string& out, std::string_view text);

// Escapes LaTeX's special characters in `text`.
std::string specials(std::string_view text);

// Appends what specials(text) returns to `out`, without a string of its own.
void AppendSpecials(std::string& out, std::string_view text);

// Decodes the first "SYMBOL <code> " in a field clause into the escape of
// the Greek letter the Symbol font shows for that code, or a plain letter
// or math command; "" for any code that is no Greek letter.
std::string symbol(std::string_view clause);

// Rewrites quote, dash and tab escapes of `text` in place.
void charedit(std::string& text);

// Rewrites Greek letter escapes ("\'e1") of `text` into math-mode letters.
void Greek(std::string& text);

// Appends the LaTeX for plain UTF-8 text typed by a person (the deck's
// title data) to `out`: every character prints as itself, LaTeX's special
// characters, the backslash and braces included, and nothing in it is read
// as LaTeX. A character without a LaTeX form becomes "?"; the return value
// is how many did.
size_t AppendPlainText(std::string& out, std::string_view utf8);

}  // namespace foilsmith

#endif  // FOILSMITH_TRANSLATE_H_
