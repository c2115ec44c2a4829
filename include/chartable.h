// The one table from Unicode characters to LaTeX. Every character it
// holds typesets with the document's fixed preamble (pdfLaTeX, its default
// input encoding) and prints as itself, or as its nearest form that does.
// Both readers go through it: the outline's escapes once they are read as
// characters, and a deck's UTF-8 text.
#ifndef FOILSMITH_CHARTABLE_H_
#define FOILSMITH_CHARTABLE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace foilsmith {

// Appends the LaTeX for the character `c` to `out`, LaTeX's special
// characters escaped. A character without a row appends "?" and returns
// false.
bool AppendCharacter(std::string& out, char32_t c);

// Appends the LaTeX for UTF-8 `text` to `out`, character by character
// through the table. A combining accent is placed on the character before
// it. A character without a row, and every malformed UTF-8 sequence,
// becomes "?"; the return value is how many were replaced so.
size_t AppendUtf8Text(std::string& out, std::string_view text);

}  // namespace foilsmith

#endif  // FOILSMITH_CHARTABLE_H_
