// The paragraph scanner: reads the RTF outline line by line, one paragraph
// per line, and hands each translated paragraph to the writer.
#ifndef FOILSMITH_SCANNER_H_
#define FOILSMITH_SCANNER_H_

#include <istream>
#include <string>
#include <string_view>

#include "conversion_state.h"
#include "fonttable.h"

namespace foilsmith {

// Skips the RTF header (everything before the first line holding "\pard"),
// reading only its font table, then converts paragraphs until the input
// ends or a line that is exactly "}" is read. A carriage return before a
// line feed is not part of a line.
void ScanParagraphs(std::istream& Infile, ConversionState& st,
                    const BeamerOutput& out);

// Translates one assembled paragraph whose mark has already been replaced
// by "}": cuts it into clauses at its braces and translates each clause,
// its text read in the character set of its font among `fonts`.
std::string TranslateParagraph(std::string_view newpar, const FontTable& fonts = FontTable());

}  // namespace foilsmith

#endif  // FOILSMITH_SCANNER_H_
