// What the deck reader shares whether or not this build reads decks: the
// test of an input, the error message, reading the input whole, and
// writing the slides through the writer.
#include <algorithm>
#include <cctype>

#include "deck.h"
#include "writer.h"

namespace foilsmith {
namespace {

constexpr std::string_view kZipSignature("PK\3\4", 4);

bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), s.end() - static_cast<long>(suffix.size()),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

// The writer's deepest style level.
constexpr int kDeepestStyle = 9;

}  // namespace

std::string DeckError::Message(std::string_view name) const {
  std::string message = headline;
  message += ": ";
  message += name;
  message += " (";
  message += reason;
  message += ')';
  return message;
}

bool IsDeckInput(std::string_view head, std::string_view name) {
  return head.substr(0, kZipSignature.size()) == kZipSignature ||
         EndsWithNoCase(name, ".pptx") || EndsWithNoCase(name, ".odp");
}

bool ReadDeck(std::istream& in, Deck& deck, DeckError& error, const DeckLimits& limits) {
  std::string bytes;
  char buffer[64 * 1024];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    const size_t n = static_cast<size_t>(in.gcount());
    // Checked before the bytes are added, so that the string never grows
    // past the limit.
    if (bytes.size() + n > limits.deck_bytes) {
      error = DeckError{"Deck too large",
                        "larger than " + std::to_string(limits.deck_bytes >> 20) + " MiB"};
      return false;
    }
    bytes.append(buffer, n);
  }
  if (in.bad()) {
    error = DeckError{"Read Failed", "the file could not be read to its end"};
    return false;
  }
  return ReadDeck(bytes, deck, error, limits);
}

void WriteDeck(const Deck& deck, ConversionState& st, const BeamerOutput& out) {
  for (const DeckSlide& slide : deck.slides) {
    newframe(st, out, slide.title);
    for (const DeckBullet& bullet : slide.bullets) {
      // Style 1 is the title; the first list level is style 2.
      item(st, out, std::clamp(bullet.depth + 1, 2, kDeepestStyle), bullet.text);
    }
  }
}

int ConvertDeck(const Deck& deck, std::ostream& Outfile, std::ostream& Console,
                bool live_console, const TitleData& title_data) {
  ConversionState st;
  const BeamerOutput out{Outfile, Console, live_console};
  WriteHeader(Outfile, title_data);
  WriteDeck(deck, st, out);
  WriteTrailer(st, Outfile);
  return st.frames;
}

std::vector<std::string> ReplacementReport(const Deck& deck) {
  std::vector<std::string> lines;
  for (const DeckSlide& slide : deck.slides) {
    if (slide.replaced == 0) continue;
    lines.push_back("slide " + std::to_string(slide.number) + ": " +
                    std::to_string(slide.replaced) +
                    (slide.replaced == 1 ? " character" : " characters") +
                    " not in the character table, written as \"?\"");
  }
  return lines;
}

}  // namespace foilsmith
