// The one table from Unicode characters to LaTeX. Every character it
// holds typesets with the document's fixed preamble (pdfLaTeX, its default
// input encoding) and prints as itself, or as its nearest form that does.
// Everything any reader gives goes through it.
#ifndef FOILSMITH_LATEX_CHARACTERS_H_
#define FOILSMITH_LATEX_CHARACTERS_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace foilsmith {

struct AccentRow;

// Appends the LaTeX for the character `c` to `out`, LaTeX's special
// characters escaped. A character without a row appends "?" and returns
// false. A combining accent on its own sits on an empty group.
bool AppendCharacter(std::string& out, char32_t c);

// Appends `c` in UTF-16, four hexadecimal digits a unit, as the argument
// of \fschar (the PDF's text of what it prints) has it.
void AppendUtf16Hex(std::string& out, char32_t c);

// The table's LaTeX for the ASCII character `c` ("\\#" for "#", "a" for
// "a"); empty for a control character without a row and for any byte
// beyond ASCII. Every escape of LaTeX's special characters is read here.
std::string_view AsciiLatex(unsigned char c);

// Appends characters one at a time to a string, through the table, and
// places each combining accent on the character appended before it (or on
// an empty group when there is none, or only a space).
class CharacterAppender {
 public:
  explicit CharacterAppender(std::string& out) : out_(out) {}

  // As AppendCharacter.
  bool Append(char32_t c);

  // Appends, as Append would one by one, the characters at the start of
  // `utf8` (UTF-8) up to the first that is ASCII, an accent, without a row
  // or far beyond the common blocks, and returns the bytes of `utf8` they
  // take. When their LaTeX would take more than `room` bytes, appends
  // nothing and returns std::string_view::npos.
  size_t AppendStretch(std::string_view utf8, size_t room);

  // The LaTeX of the character at `i` of `utf8` when it is one that
  // AppendStretch takes: its row, with its bytes in `length` and in
  // `blank` whether it prints no mark of its own; null for any other.
  static const std::string_view* StretchRow(std::string_view utf8, size_t i, size_t& length,
                                            bool& blank);

  // The stretch AppendStretch takes at the start of `utf8`, measured: the
  // bytes of `utf8` it takes (0 for none), with the bytes of its LaTeX in
  // `size` and its characters in `characters`.
  static size_t MeasureStretch(std::string_view utf8, size_t& size, size_t& characters);
  // Writes the LaTeX of that stretch, the first `bytes` bytes of `utf8`, at
  // `to`, as AppendStretch does; returns where the LaTeX of its last
  // character starts (from `to`), or std::string_view::npos when that
  // character prints no mark of its own.
  static size_t WriteStretch(std::string_view utf8, size_t bytes, char* to);

  // A character that prints as itself, and not blank, was appended to the
  // string at `base`, without the table: as Append would have written it.
  void Placed(size_t base) {
    base_ = base;
    stacked_ = 0;
  }

  // Something other than a character was appended to the string since
  // (a blank written as itself): an accent after this has no character
  // before it.
  void Break() { base_ = kNoBase; }

 private:
  static constexpr size_t kNoBase = std::string::npos;

  // Places a combining accent on the character before it.
  bool Accent(const AccentRow& accent);
  // Writes the LaTeX of a character's row; `blank`: it prints no mark of
  // its own.
  bool Write(bool blank, std::string_view latex);
  // Writes a character without a row: "?", and false.
  bool Unknown();

  // Each accent rewrites the LaTeX of the character below it, so a pile of
  // them on one character would cost time quadratic in its height; accents
  // above this many stand on their own.
  static constexpr int kMaxStackedAccents = 4;

  std::string& out_;
  size_t base_ = kNoBase;  // where the last character's LaTeX starts
  int stacked_ = 0;        // accents placed on it so far
};

}  // namespace foilsmith

#endif  // FOILSMITH_LATEX_CHARACTERS_H_
