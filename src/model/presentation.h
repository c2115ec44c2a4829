// What a presentation says, as plain data: slides with a title and a body
// of paragraphs, each paragraph a sequence of runs of UTF-8 text with
// their format. Readers build it; the LaTeX writer reads it. It holds no
// LaTeX, no RTF and no XML, and it knows nothing of files.
#ifndef FOILSMITH_MODEL_PRESENTATION_H_
#define FOILSMITH_MODEL_PRESENTATION_H_

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "model/status.h"

namespace foilsmith::model {

enum class Script : unsigned char { kNone, kSuper, kSub };

// The character formatting a run keeps.
struct Format {
  bool bold = false;
  bool italic = false;
  Script script = Script::kNone;

  bool operator==(const Format& o) const {
    return bold == o.bold && italic == o.italic && script == o.script;
  }
  bool operator!=(const Format& o) const { return !(*this == o); }
};

// One piece of a paragraph: text in one format, a line break, or a tab.
// Runs are kept as the reader gives them: two runs of the same format
// next to each other stay two runs. A tab in the text (U+0009) is a
// character like any other; a tab run is a tab that stands between two
// text runs of its format (either may be empty) and joins them, as a raw
// tab byte does inside an outline's clause.
struct Run {
  enum class Kind : unsigned char { kText, kLineBreak, kTab };
  Kind kind = Kind::kText;
  Format format;
  std::string text;  // UTF-8, for kText only
};

// A paragraph at an outline level. Level 1 is the outermost list under a
// title, 2 the list inside it, and so on, as deep as the input has it;
// the writer decides how deep a list can go.
struct Paragraph {
  int level = 1;
  std::vector<Run> runs;

  bool empty() const { return runs.empty(); }

  // Appends an empty run of `kind` in `format`; it takes the room of a
  // run that Clear() took away, so that a reader filling paragraph after
  // paragraph does not allocate for each.
  Run& AddRun(Run::Kind kind, const Format& format) {
    if (spare_runs_.empty()) {
      runs.emplace_back();
    } else {
      runs.push_back(std::move(spare_runs_.back()));
      spare_runs_.pop_back();
    }
    Run& run = runs.back();
    run.kind = kind;
    run.format = format;
    return run;
  }

  // Empties the paragraph and keeps its room.
  void Clear() {
    level = 1;
    for (Run& run : runs) {
      run.text.clear();
      spare_runs_.push_back(std::move(run));
    }
    runs.clear();
  }

 private:
  std::vector<Run> spare_runs_;  // emptied runs, their room kept
};

// One visible slide. (Next: notes, tables, pictures, math.)
struct Slide {
  int number = 0;   // position in the presentation, hidden slides counted
  Paragraph title;  // several title paragraphs joined by line breaks
  std::vector<Paragraph> body;
};

// The visible slides of a presentation, in presentation order.
struct Presentation {
  std::vector<Slide> slides;
};

// Where a reader that streams (the RTF outline, one paragraph at a time)
// hands what it reads: a title paragraph begins a slide, a body paragraph
// joins the slide begun last (or one begun for it without a title).
class OutlineSink {
 public:
  // Whether a title that comes out empty (nothing of it is written) still
  // begins a slide: a title the outline marks as one does, so that the
  // paragraphs after it stay on a slide of their own; a stray line that
  // only goes on in a title's style does not.
  enum class IfEmpty : unsigned char { kKeep, kDrop };

  // Each returns how taking the paragraph went; a sink that cannot take it
  // (its output would pass a limit) says why, and the reading stops.
  virtual ~OutlineSink() = default;
  virtual Status Title(const Paragraph& title, IfEmpty if_empty) = 0;
  // A body paragraph that comes out empty is dropped.
  virtual Status Body(const Paragraph& paragraph) = 0;
};

}  // namespace foilsmith::model

#endif  // FOILSMITH_MODEL_PRESENTATION_H_
