// The state that carries the writer's position from one paragraph to the
// next. A run makes one of these, starting at zero, and never resets it.
#ifndef FOILSMITH_LATEX_CONVERSION_STATE_H_
#define FOILSMITH_LATEX_CONVERSION_STATE_H_

#include <ostream>

#include "latex/engine.h"

namespace foilsmith {

struct ConversionState {
  int lastlevel = 0;       // level last written: 0 before any, 1 after a title
  int frames = 0;          // frames begun so far
  int section = 0;         // number of the last \section line written
  bool frameopen = false;  // a frame has been begun (and so is open)
  // Whether a numbered section begins before frames 1, 11, 21...: not in
  // a deck that names its own sections.
  bool numbered_sections = true;
  // The frame titles are set smaller than the theme's, for a long one.
  bool small_titles = false;
  // The engine the document is written for, and the scripts (engine.h)
  // its preamble has set up.
  Engine engine = Engine::kPdfLatex;
  unsigned scripts = 0;
  // The direction of each list open, by its level (2 the outermost; 1 is
  // the frame's, left to right): right to left where set. A list whose
  // direction is not that of the level around it stands in the language
  // of its direction (writer.h).
  bool right_to_left[5] = {};
};

// Where the writer sends its lines: the document and the console's
// progress lines.
struct BeamerOutput {
  std::ostream& Outfile;
  std::ostream& Console;
  // Flush every progress line as its frame begins, for a person watching a
  // terminal; into a file or a pipe the lines go out in blocks, which
  // spares a write per frame.
  bool live_console = true;
};

}  // namespace foilsmith

#endif  // FOILSMITH_LATEX_CONVERSION_STATE_H_
