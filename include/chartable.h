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
// false. A combining accent on its own sits on an empty group.
bool AppendCharacter(std::string& out, char32_t c);

// Appends the LaTeX for UTF-8 `text` to `out`, character by character
// through the table. A combining accent is placed on the character before
// it. A character without a row, and every malformed UTF-8 sequence,
// becomes "?"; the return value is how many were replaced so.
size_t AppendUtf8Text(std::string& out, std::string_view text);

enum class CharacterSet;

// Appends characters one at a time to a string, through the table, and
// places each combining accent on the character appended before it (or on
// an empty group when there is none, or only a space).
class CharacterAppender {
 public:
  explicit CharacterAppender(std::string& out) : out_(out) {}

  // As AppendCharacter.
  bool Append(char32_t c);

  // Appends the character that the byte `code` stands for in `set`, as
  // Append(DecodeByte(set, code)) would; nothing for a byte without one.
  void AppendByte(CharacterSet set, unsigned char code);

  // A character that prints as itself, and not blank, was appended to the
  // string at `base`, without the table: as Append would have written it.
  void Placed(size_t base) {
    base_ = base;
    stacked_ = 0;
  }

  // Something other than a character was appended to the string since
  // (markup): an accent after this has no character before it.
  void Break() { base_ = kNoBase; }

 private:
  static constexpr size_t kNoBase = std::string::npos;
  // Each accent rewrites the LaTeX of the character below it, so a pile of
  // them on one character would cost time quadratic in its height; accents
  // above this many stand on their own.
  static constexpr int kMaxStackedAccents = 4;

  std::string& out_;
  size_t base_ = kNoBase;  // where the last character's LaTeX starts
  int stacked_ = 0;        // accents placed on it so far
};

// The character sets a font of an outline can declare.
enum class CharacterSet {
  kUndeclared,  // no declaration: Greek where the classic Greek reading
                // has a letter, Western otherwise
  kWestern,     // Windows Western, code page 1252
  kGreek,       // Windows Greek, code page 1253
  kSymbol,      // the Symbol font's own layout
};

// The character that the byte `code` stands for in `set`; 0 where there is
// none: a control byte other than the tab, a code the code page leaves
// unassigned, a Symbol code without a glyph.
char32_t DecodeByte(CharacterSet set, unsigned char code);

// The character the Symbol font shows at `code` (0 to 255), or 0.
char32_t SymbolFontCharacter(unsigned code);

}  // namespace foilsmith

#endif  // FOILSMITH_CHARTABLE_H_
