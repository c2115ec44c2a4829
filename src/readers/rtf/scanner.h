// The paragraph scanner: reads the RTF outline line by line, one paragraph
// per line, and hands each paragraph to a sink as soon as it is read.
#ifndef FOILSMITH_READERS_RTF_SCANNER_H_
#define FOILSMITH_READERS_RTF_SCANNER_H_

#include <cstddef>
#include <istream>
#include <string_view>

#include "model/presentation.h"
#include "model/status.h"
#include "readers/rtf/fonttable.h"

namespace foilsmith {

// The longest line, and the longest paragraph assembled from lines, that
// the scanner takes: an input that never ends (a device, a file without
// line ends) is refused instead of filling the memory.
constexpr size_t kMaxParagraphBytes = size_t{256} << 20;

// Why such an input is refused, in words for the user.
constexpr char kTooLongReason[] = "a line or paragraph is longer than 256 MiB";

// Skips the RTF header (everything before the first line holding "\pard"),
// reading only its font table, then reads paragraphs until the input ends
// or a line that is exactly "}" is read, and hands each to `sink`: a
// paragraph in style 1 as a title, any other as a body paragraph at the
// level of its style. A carriage return before a line feed is not part of
// a line. The input is read in large blocks, so it may be read past the
// "}" line. A line or paragraph longer than `limit` ends the reading with
// a kTooLong status, and a paragraph the sink refuses with the sink's
// status; what was handed on before stays handed on.
Status ScanParagraphs(std::istream& Infile, model::OutlineSink& sink,
                      size_t limit = kMaxParagraphBytes);

// Reads one assembled paragraph whose mark has already been replaced by
// "}" into `paragraph`'s runs: cuts it into clauses at its braces and
// reads each clause, its text in the character set of its font among
// `fonts`.
void ReadParagraph(std::string_view newpar, const FontTable& fonts, model::Paragraph& paragraph);

}  // namespace foilsmith

#endif  // FOILSMITH_READERS_RTF_SCANNER_H_
