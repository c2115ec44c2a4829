// libFuzzer target: the whole conversion on the raw input bytes, with the
// document and the console text kept in memory. Besides crashes and the
// sanitizers' findings it stops on any broken invariant of the output.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ctime>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "convert/run.h"
#include "latex/characters.h"
#include "expected_preamble.h"
#include "text_invariants.h"

namespace {

// Longer inputs are skipped: 64 KiB holds long lines and paragraphs with
// thousands of clauses, and keeps every run short.
constexpr size_t kMaxInput = 64 * 1024;

// Linear time, measured in processor time so that a busy machine does not
// count. Under the sanitizers a conversion of 64 KiB takes well under a
// tenth of a second; a path that does a step per byte pair takes billions
// of steps there and breaks this budget. (A quadratic path built on fast
// block moves still fits in it at this size; the 50 MB cases of the test
// suite catch those. Throughput is measured in bench/.)
constexpr double kCpuSecondsBase = 0.5;
constexpr double kCpuSecondsPerByte = 10e-6;

// No input byte gives more than this many document bytes: a one-character
// text escapes to at most 17 bytes, and a paragraph line of 7 bytes can
// open or close eight lists of 24-space lines (under 40 bytes per input
// byte). A document that grows faster than that repeats text. The
// overhead covers the trailer of a short input.
constexpr size_t kMaxGrowth = 64;
constexpr size_t kMaxOverhead = 256;

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "broken invariant: %s\n", what);
  std::abort();
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Every LaTeX command the converter itself writes into a title or an item:
// its markup, and whatever the character table writes for a character
// (escaped special characters, accents, math symbols and letters).
constexpr std::string_view kMarkupCommands[] = {
    "textbf", "emph", "textsuperscript", "textsubscript",
};

// The control words and control symbols the character table writes, read
// from the table itself.
struct TableCommands {
  std::set<std::string, std::less<>> words;
  std::set<char> symbols;
};

const TableCommands& CommandsOfTheTable() {
  static const TableCommands commands = [] {
    TableCommands found;
    std::string latex;
    for (char32_t c = 0; c < 0x30000; ++c) {
      latex.clear();
      if (!foilsmith::AppendCharacter(latex, c)) continue;
      if (c >= 0x300 && c < 0x370) {
        // A combining accent: its text and math accents, over an i (which
        // loses its dot) and over a math letter.
        foilsmith::CharacterAppender accents(latex);
        for (char32_t base : {char32_t{'i'}, char32_t{0x3B1}}) {
          accents.Append(base);
          accents.Append(c);
        }
      }
      for (size_t i = 0; i + 1 < latex.size(); ++i) {
        if (latex[i] != '\\') continue;
        size_t end = i + 1;
        while (end < latex.size() && IsLetter(latex[end])) ++end;
        if (end > i + 1) {
          found.words.emplace(latex.substr(i + 1, end - i - 1));
        } else {
          found.symbols.insert(latex[i + 1]);
        }
        i = end > i + 1 ? end - 1 : i + 1;
      }
    }
    return found;
  }();
  return commands;
}

// A title's or an item's text (`item`: after "\\item "): every control
// sequence is one of the converter's own, its braces pair up, and TeX
// reads none of it as an argument or a ligature.
void CheckSlideText(std::string_view text, bool item) {
  const char* broken = foilsmith::fuzzing::TextTexReadsOtherwise(text, item);
  Require(broken == nullptr, broken);
  const TableCommands& table = CommandsOfTheTable();
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') ++depth;
    if (text[i] == '}') Require(--depth >= 0, "no closing brace without its opening one");
    if (text[i] != '\\') continue;
    Require(i + 1 < text.size(), "no backslash ends a text");
    size_t end = i + 1;
    while (end < text.size() && IsLetter(text[end])) ++end;
    if (end > i + 1) {
      const std::string_view word = text.substr(i + 1, end - i - 1);
      bool own = table.words.find(word) != table.words.end();
      for (std::string_view command : kMarkupCommands) own = own || word == command;
      Require(own, "every command in a title or an item is the converter's own");
      i = end - 1;
      continue;
    }
    Require(table.symbols.count(text[i + 1]) == 1,
            "every control symbol in a title or an item is the converter's own");
    ++i;
  }
  Require(depth == 0, "the braces of a title or an item pair up");
}

// The lines of `s`, split at line feeds; a final line feed ends the last
// line rather than starting an empty one.
std::vector<std::string_view> Lines(std::string_view s) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < s.size()) {
    size_t end = s.find('\n', start);
    if (end == std::string_view::npos) end = s.size();
    lines.push_back(s.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

struct Result {
  int frames = 0;
  std::string document;
  std::string console;
};

Result Run(const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream console;
  Result r;
  r.frames = foilsmith::Convert(in, out, console).frames;
  r.document = out.str();
  r.console = console.str();
  return r;
}

void CheckResult(const std::string& input, const Result& r) {
  const std::string_view preamble = foilsmith::testing::kPreamble;
  const std::string_view doc = r.document;
  Require(StartsWith(doc, preamble), "document starts with the preamble");
  constexpr std::string_view kEnd = "\\end{document}\n";
  Require(doc.size() >= preamble.size() + kEnd.size() &&
              doc.substr(doc.size() - kEnd.size()) == kEnd,
          "document ends with \\end{document} and a line feed");
  Require(doc.size() <= preamble.size() + kMaxOverhead + kMaxGrowth * input.size(),
          "document grows at most linearly with the input");

  // One progress line per frame, numbered from 1, each ended by a line feed.
  Require(r.console.empty() || r.console.back() == '\n', "console ends its last line");
  const std::vector<std::string_view> console = Lines(r.console);
  Require(static_cast<int>(console.size()) == r.frames,
          "one console line per frame counted");
  std::vector<std::string_view> titles;
  for (size_t i = 0; i < console.size(); ++i) {
    const std::string prefix = "Slide: " + std::to_string(i + 1) + " ";
    Require(StartsWith(console[i], prefix), "console line is \"Slide: N title\"");
    titles.push_back(console[i].substr(prefix.size()));
  }

  // The frames written after the preamble: the titles shown on the console,
  // in order, a section before frames 1, 11, 21, ... Every line is one the
  // writer makes, and the lists nest as LaTeX and Beamer accept them: within
  // a frame, at most three deep, every list beginning with an item.
  const std::vector<std::string_view> body = Lines(doc.substr(preamble.size()));
  size_t frames = 0;
  size_t sections = 0;
  bool in_frame = false;
  int lists = 0;
  for (size_t i = 0; i < body.size(); ++i) {
    const std::string_view line = body[i];
    const size_t indent = std::min(line.find_first_not_of(' '), line.size());
    const std::string_view rest = line.substr(indent);
    if (rest == "\\bi ") {
      Require(in_frame, "a list is opened inside a frame");
      Require(++lists <= 3, "at most three lists are nested");
      Require(i + 1 < body.size() && StartsWith(body[i + 1], line.substr(0, indent)) &&
                  StartsWith(body[i + 1].substr(indent), "\\item"),
              "a list begins with an item");
      continue;
    }
    if (rest == "\\ei") {
      Require(--lists >= 0, "a list is closed only when open");
      continue;
    }
    if (rest == "\\item<1->[]") {
      Require(lists > 0, "an item stands in a list");
      continue;
    }
    if (StartsWith(rest, "\\item ")) {
      Require(lists > 0, "an item stands in a list");
      CheckSlideText(rest.substr(6), /*item=*/true);
      continue;
    }
    Require(indent == 0, "only list lines are indented");
    if (line == "\\end{frame}" || line == "\\end{document}") {
      Require(lists == 0, "every list is closed before its frame ends");
      in_frame = false;
      continue;
    }
    if (line.empty() || line == "\\pause" || StartsWith(line, "\\frametitle{")) continue;
    // The frame titles' size, set before a frame whose title is long and
    // back before the next one that is not.
    const auto is_title_size = [](std::string_view l) {
      return l == "\\setbeamerfont{frametitle}{size=\\normalsize}" ||
             l == "\\setbeamerfont{frametitle}{size=\\Large}";
    };
    const auto is_frame = [](std::string_view l) {
      return l == "\\begin{frame}" || l == "\\begin{frame}[shrink]";
    };
    if (in_frame && i > 0 && body[i - 1] == "\\begin{frame}[shrink]") continue;  // its size
    if (is_title_size(line)) {
      Require(!in_frame, "a title size is set between frames");
      Require(i + 1 < body.size() && is_frame(body[i + 1]), "a title size comes before a frame");
      continue;
    }
    if (StartsWith(line, "\\section{")) {
      ++sections;
      Require(line == "\\section{" + std::to_string(sections) + "}",
              "sections are numbered 1, 2, 3, ...");
      const size_t next = i + 1 < body.size() && is_title_size(body[i + 1]) ? i + 2 : i + 1;
      Require(next < body.size() && is_frame(body[next]),
              "a section line comes right before a frame");
      continue;
    }
    Require(is_frame(line), "every line is one the writer makes");
    Require(frames < titles.size(), "no more frames than console lines");
    // A frame set smaller has shrink and its size on the next line.
    size_t at = i + 1;
    if (line != "\\begin{frame}") {
      Require(at < body.size() && (body[at] == "\\small" || body[at] == "\\footnotesize" ||
                                   body[at] == "\\scriptsize" || body[at] == "\\tiny"),
              "a frame that shrinks is set at a smaller size");
      ++at;
    }
    Require(at + 1 < body.size() &&
                body[at] == "\\frametitle{" + std::string(titles[frames]) + "}" &&
                body[at + 1] == "\\pause",
            "a frame has its console title and a pause");
    CheckSlideText(titles[frames], /*item=*/false);
    in_frame = true;
    ++frames;
    size_t before = i;
    if (before > 0 && is_title_size(body[before - 1])) --before;
    Require(((frames - 1) % 10 == 0) == (before > 0 && StartsWith(body[before - 1], "\\section{")),
            "a section begins before frames 1, 11, 21, ...");
  }
  Require(frames == titles.size(), "\\begin{frame} lines match the frame count");
  Require(sections == (frames + 9) / 10, "one section per ten frames");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::clock_t start = std::clock();
  const Result r = Run(input);
  const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  Require(seconds <= kCpuSecondsBase + kCpuSecondsPerByte * static_cast<double>(size),
          "conversion time grows linearly with the input");
  CheckResult(input, r);

  // The same outline saved with CR LF line ends converts to the same bytes.
  // A run also carries no state into the next one, which the second run
  // shows when the input already has carriage returns.
  std::string again;
  if (input.find('\r') == std::string::npos) {
    again.reserve(input.size() + input.size() / 8);
    for (char c : input) {
      if (c == '\n') again.push_back('\r');
      again.push_back(c);
    }
  } else {
    again = input;
  }
  const Result r2 = Run(again);
  Require(r2.frames == r.frames && r2.document == r.document && r2.console == r.console,
          "CR LF input and a second run give the same conversion");
  return 0;
}
