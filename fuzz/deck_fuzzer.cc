// libFuzzer target for the deck reader. An input that starts like a zip
// archive is read as a whole deck; any other is read as the XML of a .pptx
// slide and as the content.xml of a .odp (archives that mutate rarely keep
// their checksums, so the XML readers are reached directly too). Every
// deck read is written as a document. Besides crashes, hangs and the
// sanitizers' findings it stops on any broken invariant:
// - a slide's title and bullets hold only printable ASCII, every control
//   sequence in them is one the converter writes (its run markup, the
//   character table's own forms, and a formula's math), their braces
//   balance, and every \left in a formula has its \right;
// - the document has the preamble, one frame per slide, and its end, and
//   TeX reads its titles and items as text (no "[" where an optional
//   argument could begin, no "!`" or "?`").
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "latex/characters.h"
#include "latex/math.h"
#include "latex/text.h"
#include "latex/writer.h"
#include "readers/deck/deck.h"
#include "expected_preamble.h"
#include "readers/deck/formats.h"
#include "text_invariants.h"

namespace {

constexpr size_t kMaxInput = 256 * 1024;

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "broken invariant: %s\n", what);
  std::abort();
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The control sequences in `latex`: a backslash and its letters, or a
// backslash and one other character.
template <typename F>
void ForEachCommand(std::string_view latex, F f) {
  for (size_t i = 0; i < latex.size(); ++i) {
    if (latex[i] != '\\') continue;
    size_t end = i + 1;
    while (end < latex.size() && IsLetter(latex[end])) ++end;
    if (end == i + 1 && end < latex.size()) ++end;
    f(latex.substr(i, end - i));
    i = end - 1;
  }
}

// Every control sequence the converter writes into slide text: the run
// markup, the line break, and whatever the character table writes for any
// character.
const std::set<std::string>& OwnCommands() {
  static const std::set<std::string> commands = [] {
    std::set<std::string> own = {"\\textbf", "\\emph", "\\textsuperscript", "\\textsubscript",
                                 "\\newline"};
    // A formula's structure: math mode, fences, fractions, roots, large
    // operators, matrices, accents, braces, boxes, styles and spaces.
    for (const char* command :
         {"\\[", "\\]", "\\\\", "\\left", "\\right", "\\middle", "\\frac", "\\genfrac",
          "\\binom", "\\sqrt", "\\root", "\\of", "\\limits", "\\nolimits", "\\mathop",
          "\\begin", "\\end", "\\operatorname", "\\mathrm", "\\mathit", "\\mathbf",
          "\\boldsymbol", "\\mathbb", "\\mathcal", "\\mathfrak", "\\mathsf", "\\mathtt",
          "\\text", "\\hat", "\\widehat", "\\tilde", "\\widetilde", "\\bar", "\\overline",
          "\\vec", "\\overrightarrow", "\\overleftarrow", "\\overleftrightarrow", "\\dot",
          "\\ddot", "\\dddot", "\\ddddot", "\\check", "\\breve", "\\acute", "\\grave",
          "\\underline", "\\overbrace", "\\underbrace", "\\underrightarrow", "\\underleftarrow",
          "\\underleftrightarrow", "\\overset", "\\underset", "\\boxed", "\\phantom", "\\,",
          "\\:", "\\;", "\\!", "\\quad", "\\qquad", "\\hspace", "\\prod", "\\coprod",
          "\\sum", "\\int", "\\iint", "\\iiint", "\\iiiint", "\\oint", "\\bigwedge",
          "\\bigvee", "\\bigcap", "\\bigcup", "\\bigodot", "\\bigoplus", "\\bigotimes",
          "\\biguplus", "\\bigsqcup"}) {
      own.emplace(command);
    }
    std::string latex;
    for (char32_t c = 0; c < 0x30000; ++c) {
      latex.clear();
      foilsmith::AppendCharacter(latex, c);
      // The form a formula gives the character.
      foilsmith::AppendMathCharacter(latex, c);
      ForEachCommand(latex, [&own](std::string_view command) { own.emplace(command); });
    }
    return own;
  }();
  return commands;
}

void CheckText(std::string_view latex) {
  int depth = 0;
  for (size_t i = 0; i < latex.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(latex[i]);
    Require(c == '\t' || (c >= 0x20 && c < 0x7f), "slide text is printable ASCII");
    if (c == '\\') {
      ++i;  // an escaped character, or the first letter of a command
      continue;
    }
    if (c == '{') ++depth;
    if (c == '}') --depth;
    Require(depth >= 0, "no brace closes what was not opened");
  }
  Require(depth == 0, "braces balance");
  int fences = 0;
  ForEachCommand(latex, [&fences](std::string_view command) {
    const std::string name(command.substr(1));
    Require(OwnCommands().count(std::string(command)) == 1 ||
                foilsmith::model::IsFunctionName(name),
            "every control sequence is the converter's own");
    if (command == "\\left") ++fences;
    if (command == "\\middle") Require(fences > 0, "\\middle stands inside \\left ... \\right");
    if (command == "\\right") Require(--fences >= 0, "\\right closes a \\left");
  });
  Require(fences == 0, "every \\left has its \\right");
}

// The LaTeX the writer makes of a paragraph of the model.
std::string Latex(const foilsmith::model::Paragraph& paragraph) {
  std::string latex;
  foilsmith::AppendParagraph(latex, paragraph);
  return latex;
}

void CheckDeck(const foilsmith::model::Presentation& deck) {
  for (const foilsmith::model::Slide& slide : deck.slides) {
    CheckText(Latex(slide.title));
    foilsmith::model::ForEachParagraph(slide, [](const foilsmith::model::Paragraph& bullet) {
      Require(bullet.level >= 1 && bullet.level <= 9, "a bullet's level is 1 to 9");
      const std::string latex = Latex(bullet);
      Require(!latex.empty(), "no empty bullet");
      CheckText(latex);
    });
  }
  std::ostringstream document;
  std::ostringstream console;
  foilsmith::BeamerWriter writer(foilsmith::BeamerOutput{document, console, false});
  writer.WriteHeader();
  writer.WritePresentation(deck);
  writer.WriteTrailer();
  Require(writer.frames() == static_cast<int>(deck.slides.size()), "one frame per slide");
  const std::string doc = document.str();
  const std::string_view preamble = foilsmith::testing::kPreamble;
  Require(doc.compare(0, preamble.size(), preamble) == 0, "document starts with the preamble");
  constexpr std::string_view kEnd = "\\end{document}\n";
  Require(doc.size() >= kEnd.size() && doc.compare(doc.size() - kEnd.size(), kEnd.size(), kEnd) == 0,
          "document ends with \\end{document}");

  // The titles and items written after the preamble.
  std::istringstream body(doc.substr(preamble.size()));
  constexpr std::string_view kTitle = "\\frametitle{";
  constexpr std::string_view kItem = "\\item ";
  for (std::string line; std::getline(body, line);) {
    const size_t indent = std::min(line.find_first_not_of(' '), line.size());
    const std::string_view rest = std::string_view(line).substr(indent);
    const char* broken = nullptr;
    if (rest.substr(0, kTitle.size()) == kTitle && rest.back() == '}') {
      broken = foilsmith::fuzzing::TextTexReadsOtherwise(
          rest.substr(kTitle.size(), rest.size() - kTitle.size() - 1), /*item=*/false);
    } else if (rest.substr(0, kItem.size()) == kItem) {
      broken = foilsmith::fuzzing::TextTexReadsOtherwise(rest.substr(kItem.size()), /*item=*/true);
    }
    Require(broken == nullptr, broken);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // Small limits, so that every input is quick.
  foilsmith::DeckLimits limits;
  limits.part_bytes = 1u << 20;
  limits.inflated_bytes = 4u << 20;
  limits.entries = 1000;
  limits.text_bytes = 256u << 10;

  if (input.substr(0, 2) == "PK") {
    foilsmith::model::Presentation deck;
    foilsmith::DeckError error;
    if (foilsmith::ReadDeck(input, deck, error, limits)) {
      CheckDeck(deck);
    } else {
      Require(error.failed() && !error.reason.empty(), "a failure says why");
    }
    return 0;
  }

  foilsmith::DeckError error;
  foilsmith::model::Slide slide;
  bool hidden = false;
  if (foilsmith::deck::ReadPptxSlideXml(input, slide, hidden, limits.text_bytes, error)) {
    foilsmith::model::Presentation deck;
    deck.slides.push_back(slide);
    CheckDeck(deck);
  }
  foilsmith::model::Presentation deck;
  if (foilsmith::deck::ReadOdpContentXml(input, deck, limits.text_bytes, error)) CheckDeck(deck);
  return 0;
}
