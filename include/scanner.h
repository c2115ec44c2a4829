// The paragraph scanner: reads the RTF outline line by line, one paragraph
// per line, and hands each translated paragraph to the writer.
#ifndef FOILSMITH_SCANNER_H_
#define FOILSMITH_SCANNER_H_

#include <istream>
#include <string>
#include <string_view>

#include "conversion_state.h"

namespace foilsmith {

// Skips the RTF header (everything before the first line holding "\pard"),
// then converts paragraphs until the input ends or a line that is exactly
// "}" is read. A carriage return before a line feed is not part of a line.
void ScanParagraphs(std::istream& Infile, ConversionState& st,
                    const BeamerOutput& out);

// Translates one assembled paragraph whose mark has already been replaced
// by "}": cuts it into clauses at its braces, translates each clause, and
// runs the escape passes over the joined text.
std::string TranslateParagraph(std::string_view newpar);

}  // namespace foilsmith

#endif  // FOILSMITH_SCANNER_H_
