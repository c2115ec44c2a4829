// The two deck formats, each read from an open archive, and the XML of
// their text parts read from memory (for the fuzz target and the tests).
#ifndef FOILSMITH_READERS_DECK_FORMATS_H_
#define FOILSMITH_READERS_DECK_FORMATS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/presentation.h"
#include "readers/deck/archive.h"
#include "readers/deck/deck.h"
#include "readers/deck/xml.h"

namespace foilsmith::deck {

// What a deck costs as it is read, against its limits: the slides read,
// the paragraphs kept, the runs of one paragraph, the styles, the slide
// text, and the LaTeX the slides become. Each count returns false once
// past its limit and puts the refusal in `error`.
class Budget {
 public:
  explicit Budget(const DeckLimits& limits) : limits_(limits) {}
  const DeckLimits& limits() const { return limits_; }

  // One more slide read, hidden or not.
  bool Slide(DeckError& error);
  // `count` slides named by a deck's relationships.
  bool SlidesNamed(size_t count, DeckError& error);
  // One more paragraph kept.
  bool Paragraph(DeckError& error);
  // A paragraph or title now held in `runs` runs and line breaks.
  bool Runs(size_t runs, DeckError& error);
  // `count` styles held.
  bool Styles(size_t count, DeckError& error);
  // `bytes` more bytes of slide text.
  bool Text(size_t bytes, DeckError& error);
  // A bullet written as an item; a slide written as a frame with its
  // title. Their LaTeX is measured as DeckLimits::paragraph_latex_bytes
  // says.
  bool Item(const model::Paragraph& bullet, DeckError& error);
  bool Frame(const model::Paragraph& title, DeckError& error);

 private:
  bool Latex(uint64_t bytes, DeckError& error);

  DeckLimits limits_;
  uint64_t slides_ = 0;
  uint64_t paragraphs_ = 0;
  uint64_t text_ = 0;
  uint64_t latex_ = 0;
};

// Office Open XML: ppt/presentation.xml, its relationships, the slides.
bool ReadPptx(Archive& archive, model::Presentation& deck, DeckError& error, Budget& budget);

// OpenDocument: the pages of content.xml.
bool ReadOdp(Archive& archive, model::Presentation& deck, DeckError& error, Budget& budget);

// One slide part of a .pptx, and the content.xml of a .odp, with at most
// `text_limit` bytes of slide text and the other limits as DeckLimits has
// them.
bool ReadPptxSlideXml(std::string_view xml, model::Slide& slide, bool& hidden, size_t text_limit,
                      DeckError& error);
bool ReadOdpContentXml(std::string_view xml, model::Presentation& deck, size_t text_limit, DeckError& error);

// "N MiB", or bytes below one, for messages.
std::string Mebibytes(uint64_t bytes);

// The error of a deck with more slide text than `limit`.
DeckError TooMuchText(size_t limit);

}  // namespace foilsmith::deck

#endif  // FOILSMITH_READERS_DECK_FORMATS_H_
