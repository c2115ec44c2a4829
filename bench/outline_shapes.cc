#include "outline_shapes.h"

#include <iterator>
#include <random>
#include <sstream>

namespace foilsmith::bench {
namespace {

// What a word processor writes before the first paragraph; the scanner
// skips it.
constexpr std::string_view kHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\n"
    "{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}"
    "{\\f2\\ftech Symbol;}}\n"
    "{\\stylesheet{\\s1 Title;}{\\s2 Level 1;}{\\s3 Level 2;}{\\s4 Level 3;}"
    "{\\s5 Level 4;}}\n";

constexpr std::string_view kClosing = "}\n";

constexpr std::string_view kWords[] = {
    "growth", "energy", "model",  "rays",    "data",     "phase",
    "signal", "order",  "field",  "results", "measured", "the",
    "of",     "and",    "a",      "between", "samples",  "rate",
    "method", "error",  "review", "first",   "source",   "values",
};

// The Symbol-font codes of Greek letters, capitals and small.
constexpr int kSymbolCodes[] = {68, 71, 81, 87, 97, 98, 100, 103, 108, 109, 112, 119};

// Formatting runs that follow a bullet's first run, as a word processor
// writes them; "%W" stands for a few words and "%S" for a Symbol code.
constexpr std::string_view kRuns[] = {
    "{\\b\\f1 %W}",
    "{\\i\\f1 %W}",
    "{\\f1\\super 2}",
    "{\\f1\\sub i}",
    "{\\f1  \\'93%W\\'94}",
    "{\\f1  it\\'92s %W}",
    "{\\f1  pages 10\\'9620 \\'97 %W}",
    "{\\f1  costs $5 & 10% #1 ~x_2^3}",
    "{\\f1  \\'e1 + \\'e2 = \\'c3 and \\'f9}",
    "{\\f1 \\tab %W}",
    "{\\field{\\*\\fldinst SYMBOL %S \\\\f \"Symbol\" \\\\s 12}{\\fldrslt }}",
};

class OutlineMaker {
 public:
  explicit OutlineMaker(uint32_t seed) : rng_(seed) {}

  // Appends one title paragraph and four to six bullets over levels 2 to
  // 5, each level at most one deeper than the one before.
  void AppendFrame(std::string& out) {
    out += "\\pard\\plain \\s1 {\\f1\\fs48 ";
    AppendWords(out, 2 + Pick(4));
    if (Pick(3) == 0) out += " of \\'e1 rays";
    out += "\\par}\n";
    int level = 2;
    const int bullets = 4 + static_cast<int>(Pick(3));
    for (int b = 0; b < bullets; ++b) {
      if (b > 0) {
        level += static_cast<int>(Pick(3)) - 1;
        if (level < 2) level = 2;
        if (level > 5) level = 5;
      }
      AppendBullet(out, level);
    }
  }

 private:
  uint32_t Pick(uint32_t n) { return static_cast<uint32_t>(rng_() % n); }

  void AppendWords(std::string& out, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
      if (i > 0) out += ' ';
      out += kWords[Pick(std::size(kWords))];
    }
  }

  void AppendBullet(std::string& out, int level) {
    out += "\\pard\\plain \\s";
    out += static_cast<char>('0' + level);
    out += "\\li";
    out += std::to_string(360 * (level - 1));
    out += " {\\f1\\fs28 ";
    AppendWords(out, 3 + Pick(5));
    out += '}';
    const uint32_t runs = 1 + Pick(3);
    for (uint32_t r = 0; r < runs; ++r) {
      const size_t start = out.size();
      out += kRuns[Pick(std::size(kRuns))];
      ExpandPlaceholders(out, start);
    }
    out += "{\\f1  ";
    AppendWords(out, 2 + Pick(4));
    out += "\\par}\n";
  }

  // Expands the "%W" (a few words) and "%S" (a Symbol code) of `out` from
  // `start`; any other '%' stays.
  void ExpandPlaceholders(std::string& out, size_t start) {
    for (size_t p = start; (p = out.find('%', p)) != std::string::npos;) {
      const char what = p + 1 < out.size() ? out[p + 1] : '\0';
      if (what != 'W' && what != 'S') {
        ++p;
        continue;
      }
      std::string with;
      if (what == 'W') {
        AppendWords(with, 1 + Pick(3));
      } else {
        with = std::to_string(kSymbolCodes[Pick(std::size(kSymbolCodes))]);
      }
      out.replace(p, 2, with);
      p += with.size();
    }
  }

  std::mt19937 rng_;
};

std::string MakeTypical(size_t bytes) {
  std::ostringstream out;
  WriteTypicalOutline(out, bytes);
  return out.str();
}

// One bullet paragraph whose text is `unit` repeated to fill `bytes`.
std::string MakeHugeParagraph(size_t bytes, std::string_view open,
                              std::string_view unit, std::string_view close) {
  std::string out(kHeader);
  out.reserve(bytes + 4096);
  out += "\\pard\\plain \\s1 {\\f1\\fs48 A title\\par}\n";
  out += open;
  while (out.size() + unit.size() + close.size() + kClosing.size() <= bytes) {
    out += unit;
  }
  out += close;
  out += kClosing;
  return out;
}

std::string MakeQuotes(size_t bytes) {
  return MakeHugeParagraph(bytes, "\\pard\\plain \\s2 {\\f1 ", "\\'92", "\\par}\n");
}
std::string MakeTabs(size_t bytes) {
  return MakeHugeParagraph(bytes, "\\pard\\plain \\s2 {\\f1 ", "\\tab ", "\\par}\n");
}
std::string MakeSpecials(size_t bytes) {
  return MakeHugeParagraph(bytes, "\\pard\\plain \\s2 {\\f1 ", "#$%&", "\\par}\n");
}
std::string MakeGreek(size_t bytes) {
  return MakeHugeParagraph(bytes, "\\pard\\plain \\s2 {\\f1 ", "\\'e1", "\\par}\n");
}
std::string MakeUnknownEscapes(size_t bytes) {
  return MakeHugeParagraph(bytes, "\\pard\\plain \\s2 {\\f1 ", "\\'fc", "\\par}\n");
}
// Pairs of a double-byte code page (a Japanese font's), both bytes escaped.
std::string MakeJapanesePairs(size_t bytes) {
  std::string out =
      MakeHugeParagraph(bytes, "\\pard\\plain \\s2 {\\f4 ", "\\'82\\'a0", "\\par}\n");
  constexpr std::string_view kSymbolFont = "Symbol;}";
  out.insert(kHeader.find(kSymbolFont) + kSymbolFont.size(), "{\\f4\\fcharset128 MS Mincho;}");
  return out;
}
std::string MakeEmptyClauses(size_t bytes) {
  return MakeHugeParagraph(bytes, "\\pard\\plain \\s2 ", "{}", "{\\f1 end\\par}\n");
}
// The paragraph mark comes only on the last line: every line before it is
// joined to the paragraph held open.
std::string MakeUnmarkedLines(size_t bytes) {
  return MakeHugeParagraph(bytes, "\\pard\\plain \\s2 {\\f1 start\n", "more text\n",
                           "end\\par}\n");
}
// Each line after the first is a paragraph of its own in the style of the
// one before.
std::string MakeLinesWithoutPard(size_t bytes) {
  return MakeHugeParagraph(bytes, "\\pard\\plain \\s2 {\\f1 First\\par}\n",
                           "{Item\\par}\n", "");
}

}  // namespace

// The typical outline comes first: the others are compared with it.
const Shape kShapes[] = {
    {"typical", MakeTypical},
    {"quotes_92", MakeQuotes},
    {"tabs", MakeTabs},
    {"specials", MakeSpecials},
    {"greek_e1", MakeGreek},
    {"unknown_fc", MakeUnknownEscapes},
    {"japanese_pairs", MakeJapanesePairs},
    {"empty_clauses", MakeEmptyClauses},
    {"unmarked_lines", MakeUnmarkedLines},
    {"lines_without_pard", MakeLinesWithoutPard},
};
const size_t kShapeCount = std::size(kShapes);

void WriteTypicalOutline(std::ostream& out, size_t bytes, uint32_t seed) {
  out << kHeader;
  size_t written = kHeader.size();
  OutlineMaker maker(seed);
  std::string frames;
  while (written + kClosing.size() < bytes) {
    frames.clear();
    while (frames.size() < (1 << 16) && written + frames.size() + kClosing.size() < bytes) {
      maker.AppendFrame(frames);
    }
    out << frames;
    written += frames.size();
  }
  out << kClosing;
}

}  // namespace foilsmith::bench
