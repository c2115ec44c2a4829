// The deck reader: a presentation file (.pptx or .odp) read whole into
// the slide model. It knows nothing of files, the dialogue, the command
// line or LaTeX: the run hands it a stream or bytes.
#ifndef FOILSMITH_READERS_DECK_DECK_H_
#define FOILSMITH_READERS_DECK_DECK_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <string_view>

#include "model/presentation.h"
#include "model/status.h"

namespace foilsmith {

// Why a deck could not be read: the kind of failure (not a presentation,
// damaged, too large, ...) and the reason in a few words. The run words
// the message from the two.
struct DeckError {
  Status::Kind kind = Status::Kind::kOk;
  std::string reason;

  bool failed() const { return kind != Status::Kind::kOk; }
};

// The bounds a deck is read within. A deck beyond them is refused with a
// message, so that a crafted archive (an entry that inflates to gigabytes,
// millions of entries, slides or bullets that cost nothing in the archive)
// cannot take the machine's memory or time or fill its disk. Real decks
// stay far below every one. Within them a deck of a few megabytes is read
// and written in well under 256 MB of memory and 10 s of processor time,
// and writes less than 64 MB.
struct DeckLimits {
  // The deck file itself, which is held in memory while it is read.
  // Slides with video can make a deck large, but its text parts are small.
  uint64_t deck_bytes = uint64_t{256} << 20;
  // Entries in the archive's directory. A 1,000-slide deck with notes and
  // a picture on every slide has about 5,000.
  uint64_t entries = 65535;
  // One XML part, inflated. A slide is a few kilobytes; the content.xml of
  // a 1,000-slide OpenDocument deck a few megabytes.
  uint64_t part_bytes = uint64_t{64} << 20;
  // All XML parts read from one deck, inflated.
  uint64_t inflated_bytes = uint64_t{256} << 20;
  // How deep the elements of one XML part nest. A slide's text sits about
  // ten deep, in groups of groups some more; the parser holds every open
  // element.
  uint64_t xml_depth = 1000;
  // Slides, counted as they are read: hidden ones too, and a slide part
  // that the slide list names twice twice.
  uint64_t slides = 10000;
  // Paragraphs kept: bullets and the lines of titles.
  uint64_t paragraphs = 100000;
  // Runs of one format and line breaks in one paragraph (or title); each
  // is held apart and wrapped in its own markup.
  uint64_t paragraph_runs = 10000;
  // Styles of an OpenDocument deck, each held by its name.
  uint64_t styles = 100000;
  // The slide text kept (titles and bullets as UTF-8). The writer makes
  // LaTeX of at most 18 bytes per byte of it, usually about one.
  size_t text_bytes = size_t{4} << 20;
  // The LaTeX the slides become: titles, bullets and the markup around
  // them, each frame counted as kFrameMarkup and twice its title (the
  // console shows it too), each item as kItemMarkup and its text.
  uint64_t latex_bytes = uint64_t{32} << 20;
  // How many bytes of LaTeX a paragraph becomes, as the document will
  // have it; the reader counts them against latex_bytes. Unset, no LaTeX
  // is counted. (The reader makes no LaTeX: the run gives it the writer's
  // measure.)
  std::function<size_t(const model::Paragraph&)> paragraph_latex_bytes;
};

// The most the writer puts around a slide's title (the lists of the slide
// before closed, a section, the frame, the lists closed at the end, and
// on the console the "Slide: N" line and a line of characters written as
// "?") and around a bullet's text (the lists opened and closed on the way
// to its level, its indent and "\item").
inline constexpr size_t kFrameMarkup = 256;
inline constexpr size_t kItemMarkup = 80;

// Whether an input whose first bytes are `head` and whose name is `name`
// is read as a deck: it starts with a zip archive's signature "PK\3\4", or
// its name ends in ".pptx" or ".odp" (in any case). Anything else is an
// RTF outline.
bool IsDeckInput(std::string_view head, std::string_view name);

// Whether this build can read decks (it was built with libzip and expat).
// Without them ReadDeck reports every deck as unsupported.
bool DecksSupported();

// Reads the whole deck in `bytes` into its visible slides. On failure
// returns false and says why in `error`; `deck` then holds nothing useful.
bool ReadDeck(std::string_view bytes, model::Presentation& deck, DeckError& error,
              const DeckLimits& limits = DeckLimits());

// Reads `in` to its end, then the deck in it, as above. An input larger
// than any deck this program reads, and a read error, are failures too.
bool ReadDeck(std::istream& in, model::Presentation& deck, DeckError& error,
              const DeckLimits& limits = DeckLimits());

}  // namespace foilsmith

#endif  // FOILSMITH_READERS_DECK_DECK_H_
