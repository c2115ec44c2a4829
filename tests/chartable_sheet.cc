// Writes a Beamer document, with the converter's own preamble, that prints
// every row of the character table: each row as "ROWxxxxZ" (its code point
// in hexadecimal), the row's LaTeX, and "ZEND", on a line of its own,
// twelve to a frame. Letters bound the row so that a right-to-left letter
// (the Hebrew of the letterlike symbols) reads back in its place.
// typeset_chartable.sh typesets it and reads it back.
#include <cstdio>
#include <iostream>
#include <string>

#include "latex/characters.h"
#include "latex/writer.h"

namespace {

constexpr char32_t kCodes[] = {
#define CHAR(code, latex) code,
#include "../src/latex/characters.def"
#undef CHAR
};

constexpr int kRowsPerFrame = 12;

}  // namespace

int main() {
  std::string doc;
  char marker[16];
  int in_frame = 0;
  for (char32_t code : kCodes) {
    if (in_frame == 0) doc += "\\begin{frame}\n\\frametitle{Characters}\n";
    std::snprintf(marker, sizeof marker, "ROW%04XZ", static_cast<unsigned>(code));
    doc += marker;
    foilsmith::AppendCharacter(doc, code);
    doc += "ZEND\\par\n";
    if (++in_frame == kRowsPerFrame) {
      doc += "\\end{frame}\n";
      in_frame = 0;
    }
  }
  if (in_frame != 0) doc += "\\end{frame}\n";
  foilsmith::WriteHeader(std::cout);
  std::cout << doc << "\\end{document}\n";
  return std::cout.good() ? 0 : 1;
}
