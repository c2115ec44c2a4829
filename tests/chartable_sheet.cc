// Writes a Beamer document, with the converter's own preamble, that prints
// every row of the character table: each row as "ROWxxxxZ" (its code point
// in hexadecimal), the row's LaTeX, and "ZEND", on a line of its own,
// twelve to a frame. Letters bound the row so that a right-to-left letter
// (the Hebrew of the letterlike symbols) reads back in its place.
// Then every row of the math table in a formula, as "MATHxxxxZ", the
// formula and "ZEND", and a frame of combining sequences, each as "SEQxxxx-yyyyZ" (its code
// points), its LaTeX and "ZEND": the accents the table places. The deck's
// title holds nearest forms, for the PDF's title to read back.
// typeset_chartable.sh typesets it and reads it back. With an argument,
// "lualatex" or "xelatex", the document is for that engine and each row is
// the character as that engine's text has it.
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>

#include "latex/characters.h"
#include "latex/engine.h"
#include "latex/math.h"
#include "latex/text.h"
#include "latex/writer.h"

namespace {

constexpr char32_t kCodes[] = {
#define CHAR(code, latex) code,
#include "../src/latex/characters.def"
#undef CHAR
};

constexpr char32_t kMathCodes[] = {
#define MATH(code, latex) code,
#include "../src/latex/math_symbols.def"
#undef MATH
};

constexpr int kRowsPerFrame = 12;

// Combining sequences: an accent T1 has a letter for over a dotless i,
// accents it has none for over a dotless i and j, and accents on nearest
// forms (a letter, a math relation).
constexpr std::u32string_view kSequences[] = {
    U"i\u0301", U"i\u0303", U"j\u030C", U"\u0180\u0301", U"\u0129\u0301", U"\u2260\u0307",
};

// The title: nearest forms in text and in math, and a letter T1 has.
constexpr char kTitle[] = "\xC6\x80 \xCE\x91 \xE2\x89\xA0 \xC3\xA9";  // ƀ Α ≠ é

std::string Utf8(char32_t code) {
  std::string utf8;
  const auto c = static_cast<uint32_t>(code);
  if (c < 0x80) {
    utf8 += static_cast<char>(c);
  } else if (c < 0x800) {
    utf8 += static_cast<char>(0xC0 | (c >> 6));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    utf8 += static_cast<char>(0xE0 | (c >> 12));
    utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    utf8 += static_cast<char>(0xF0 | (c >> 18));
    utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  }
  return utf8;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::string engine_name = argc > 1 ? argv[1] : "pdflatex";
  foilsmith::DocumentSettings settings;
  if (engine_name == "lualatex") settings.engine = foilsmith::Engine::kLuaLatex;
  if (engine_name == "xelatex") settings.engine = foilsmith::Engine::kXeLatex;
  const bool unicode = foilsmith::IsUnicodeEngine(settings.engine);
  // The scripts the rows hold (the full-width forms are CJK), set up in
  // the preamble as a deck holding them would have them.
  unsigned scripts = 0;
  if (unicode) {
    for (char32_t code : kCodes) foilsmith::AddScriptsOf(Utf8(code), scripts);
  }
  std::string doc;
  char marker[16];
  int in_frame = 0;
  for (char32_t code : kCodes) {
    if (in_frame == 0) doc += "\\begin{frame}\n\\frametitle{Characters}\n";
    std::snprintf(marker, sizeof marker, "ROW%04XZ", static_cast<unsigned>(code));
    doc += marker;
    if (unicode) {
      foilsmith::AppendUnicodeText(doc, Utf8(code), scripts);
    } else {
      foilsmith::AppendCharacter(doc, code);
    }
    doc += "ZEND\\par\n";
    if (++in_frame == kRowsPerFrame) {
      doc += "\\end{frame}\n";
      in_frame = 0;
    }
  }
  if (in_frame != 0) doc += "\\end{frame}\n";
  in_frame = 0;
  for (char32_t code : kMathCodes) {
    if (in_frame == 0) doc += "\\begin{frame}\n\\frametitle{Formulas}\n";
    std::snprintf(marker, sizeof marker, "MATH%04XZ$", static_cast<unsigned>(code));
    doc += marker;
    foilsmith::AppendMathCharacter(doc, code);
    doc += "$ZEND\\par\n";
    if (++in_frame == kRowsPerFrame) {
      doc += "\\end{frame}\n";
      in_frame = 0;
    }
  }
  if (in_frame != 0) doc += "\\end{frame}\n";
  doc += "\\begin{frame}\n\\frametitle{Sequences}\n";
  for (std::u32string_view sequence : kSequences) {
    std::string utf8;
    doc += "SEQ";
    for (char32_t code : sequence) {
      std::snprintf(marker, sizeof marker, "%s%04X", utf8.empty() ? "" : "-",
                    static_cast<unsigned>(code));
      doc += marker;
      utf8 += Utf8(code);
    }
    doc += "Z";
    foilsmith::AppendPlainText(doc, utf8, foilsmith::TextTarget{settings.engine, 0});
    doc += "ZEND\\par\n";
  }
  doc += "\\end{frame}\n";
  settings.title = kTitle;
  foilsmith::WriteHeader(std::cout, settings, {}, scripts);
  std::cout << doc << "\\end{document}\n";
  return std::cout.good() ? 0 : 1;
}
