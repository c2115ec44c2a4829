// The paragraph scanner: reads the RTF outline line by line, one paragraph
// per line, and hands each translated paragraph to the writer.
#ifndef FOILSMITH_SCANNER_H_
#define FOILSMITH_SCANNER_H_

#include <cstddef>
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "conversion_state.h"
#include "fonttable.h"

namespace foilsmith {

// The longest line, and the longest paragraph assembled from lines, that
// the scanner takes: an input that never ends (a device, a file without
// line ends) is refused instead of filling the memory.
constexpr size_t kMaxParagraphBytes = size_t{256} << 20;

// The longest LaTeX a paragraph may become. A character may become 25
// bytes of LaTeX ("\'e0" of a Greek font is $\acute{\ddot{\upsilon}}$),
// so without it a long line of such characters would take gigabytes.
constexpr size_t kMaxParagraphLatexBytes = size_t{256} << 20;

// Why such an input is refused, in words for the user.
constexpr char kTooLongReason[] = "a line or paragraph is longer than 256 MiB";
constexpr char kLatexTooLongReason[] = "a paragraph's LaTeX would be longer than 256 MiB";

// Thrown by ScanParagraphs when a line or an assembled paragraph, or the
// LaTeX of a paragraph, is longer than its limit; what() is the reason.
// What was converted before stays written.
class InputTooLong : public std::length_error {
 public:
  explicit InputTooLong(const char* reason = kTooLongReason) : std::length_error(reason) {}
};

// Skips the RTF header (everything before the first line holding "\pard"),
// reading only its font table, then converts paragraphs until the input
// ends or a line that is exactly "}" is read. A carriage return before a
// line feed is not part of a line. The input is read in large blocks, so
// it may be read past the "}" line. Throws InputTooLong for a line or
// paragraph longer than `limit`, or a paragraph whose LaTeX would be
// longer than `latex_limit`.
void ScanParagraphs(std::istream& Infile, ConversionState& st,
                    const BeamerOutput& out, size_t limit = kMaxParagraphBytes,
                    size_t latex_limit = kMaxParagraphLatexBytes);

// Translates one assembled paragraph whose mark has already been replaced
// by "}": cuts it into clauses at its braces and translates each clause,
// its text read in the character set of its font among `fonts`.
std::string TranslateParagraph(std::string_view newpar, const FontTable& fonts = FontTable());

// As TranslateParagraph, appending the translation to `text`. False when
// that would make `text` longer than `limit`: the translation then stops
// early, and what it appended is incomplete.
bool AppendParagraphText(std::string& text, std::string_view newpar, const FontTable& fonts,
                         size_t limit = std::string::npos);

}  // namespace foilsmith

#endif  // FOILSMITH_SCANNER_H_
