// The Beamer writer: every line of the output document, and one console
// progress line per frame. The text it receives is already LaTeX and is
// written unchanged, but that an empty group keeps "!" or "?" and a
// backquote after it from making TeX's Spanish marks, and keeps an item's
// text that begins with "[" or "<" from being read as the item's label or
// overlay.
#ifndef FOILSMITH_WRITER_H_
#define FOILSMITH_WRITER_H_

#include <optional>
#include <string>
#include <string_view>

#include "conversion_state.h"

namespace foilsmith {

// The deck's title data, already LaTeX. An unset field keeps the
// preamble's placeholder ("TITLE", "AUTHOR", "INSTITUTION", "\today").
struct TitleData {
  std::optional<std::string> title;
  std::optional<std::string> author;
  std::optional<std::string> institute;
  std::optional<std::string> date;
};

// Writes the 38-line preamble with the title data. Does not flush.
void WriteHeader(std::ostream& Outfile, const TitleData& title_data = {});

// Begins frame number ++frames with the title `text`: closes open lists and
// the previous frame, starts a numbered section before frames 1, 11, 21...
// and prints "Slide: N text" on the console.
void newframe(ConversionState& st, const BeamerOutput& out,
              std::string_view text);

// Writes one bullet at level `style` (2 for the outermost list), closing or
// opening itemize lists on the way from the previous level. A bullet while
// no frame is open first begins one with an empty title. Levels below 2
// are written at 2, levels beyond Beamer's three lists at 4; a level more
// than one below the previous line opens its lists with an empty item in
// each but the last.
void item(ConversionState& st, const BeamerOutput& out, int style,
          std::string_view text);

// Closes the open lists, the open frame and the document, then flushes.
void WriteTrailer(const ConversionState& st, std::ostream& Outfile);

}  // namespace foilsmith

#endif  // FOILSMITH_WRITER_H_
