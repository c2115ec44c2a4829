// What a presentation says, as plain data: slides with a title and a body
// of paragraphs, each paragraph a sequence of runs of UTF-8 text with
// their format. Readers build it; the LaTeX writer reads it. It holds no
// LaTeX, no RTF and no XML, and it knows nothing of files.
#ifndef FOILSMITH_MODEL_PRESENTATION_H_
#define FOILSMITH_MODEL_PRESENTATION_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/formula.h"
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
// A field is a placeholder for what the presentation program fills in
// when it shows the slide: the slide's number is one (its text is what
// the field showed when the deck was saved); other fields are kept as
// the text they showed.
// A math run holds a formula; its `text` may hold the formula's linear
// text, for what counts characters.
struct Run {
  enum class Kind : unsigned char { kText, kLineBreak, kTab, kSlideNumber, kMath };
  Kind kind = Kind::kText;
  Format format;
  std::string text;  // UTF-8, for kText (and what a kSlideNumber showed)
  // Where a run that is a link leads: a URL as the deck gives it, or
  // another slide of the same deck by its number (hidden ones counted).
  // The text is the link's; the target is data, never markup.
  std::string link;
  int link_slide = 0;  // 0: no slide
  std::shared_ptr<const Formula> formula;  // kMath
};

// How a paragraph is marked: a bullet, a number, or nothing at all.
struct ListMark {
  enum class Kind : unsigned char { kBullet, kNone, kNumber };
  enum class Numbering : unsigned char {
    kArabic, kLowerAlpha, kUpperAlpha, kLowerRoman, kUpperRoman
  };
  // What stands around the number: "1.", "1)", "(1)" or "1".
  enum class Punctuation : unsigned char { kPeriod, kParenRight, kParens, kPlain };

  Kind kind = Kind::kBullet;
  Numbering numbering = Numbering::kArabic;
  Punctuation punctuation = Punctuation::kPeriod;
  int start = 1;  // the number of the list's first item

  bool operator==(const ListMark& o) const {
    return kind == o.kind && numbering == o.numbering && punctuation == o.punctuation &&
           start == o.start;
  }
  bool operator!=(const ListMark& o) const { return !(*this == o); }
};

// A paragraph at an outline level. Level 1 is the outermost list under a
// title, 2 the list inside it, and so on, as deep as the input has it;
// the writer decides how deep a list can go.
// Consecutive numbered paragraphs of one level and numbering are one
// list, counted from the first one's start.
// A paragraph the deck sets right to left (as Arabic and Hebrew text is)
// says so; one that does not say, or says left to right (which decks
// write as a default), goes by its text (the writer decides).
struct Paragraph {
  int level = 1;
  ListMark mark;
  bool right_to_left = false;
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
    mark = ListMark();
    right_to_left = false;
    for (Run& run : runs) {
      run.text.clear();
      run.link.clear();
      run.link_slide = 0;
      run.formula.reset();
      spare_runs_.push_back(std::move(run));
    }
    runs.clear();
  }

 private:
  std::vector<Run> spare_runs_;  // emptied runs, their room kept
};

// One cell of a table. A cell that spans several grid columns or rows
// stands at its top left; the cells it covers are kept, marked `covered`,
// so that every row has one cell per grid column.
struct Cell {
  std::vector<Paragraph> paragraphs;
  int column_span = 1;
  int row_span = 1;
  bool covered = false;
};

// A table: the widths of its grid columns (in any one unit: only their
// proportions count) and its rows of cells.
struct Table {
  std::vector<int64_t> column_widths;
  std::vector<std::vector<Cell>> rows;
  bool header_row = false;  // the first row is marked as the table's header
};

// A picture of a slide, converted to a file format pdfTeX takes (or the
// reason it could not be), with where it stands. It holds no file name:
// the run names the file (after the slide's number and `index`) and the
// writer is told the name.
struct Picture {
  // The file's bytes and extension ("png", "jpg", "pdf"); empty when the
  // picture could not be converted, and then `failure` says why in a few
  // words ("damaged png", "chart", "embedded object").
  std::string bytes;
  std::string extension;
  std::string failure;
  // The format's name ("gif") when this build or run has no converter for
  // it (a picture library left out, or the picture module missing); empty
  // otherwise.
  std::string unconverted;
  // Its size for the aspect ratio, in pixels or points; 0 where unknown.
  double width = 0;
  double height = 0;
  // What is cut off each edge, as fractions of the picture's size.
  double crop_left = 0, crop_top = 0, crop_right = 0, crop_bottom = 0;
  std::string alt;  // its alternate text, UTF-8; may be empty
  // Its width and height as shares of the slide's (0 where unknown).
  double width_share = 0;
  double height_share = 0;
  // Its number among the converted pictures of its slide, in reading
  // order, from 1; 0 for one not converted.
  int index = 0;

  bool shown() const { return !bytes.empty(); }
};

// What one shape of a slide holds: paragraphs of text, a table, or a
// picture.
struct Block {
  enum class Kind : unsigned char { kText, kTable, kPicture };
  Kind kind = Kind::kText;
  std::vector<Paragraph> paragraphs;  // kText
  Table table;                        // kTable
  Picture picture;                    // kPicture
};

// Shapes that stand one above the other, in reading order, taking
// `share` of the slide's width beside others.
struct Column {
  double share = 1.0;
  std::vector<Block> blocks;
};

// A band across the slide: one column, or several side by side (left to
// right) when shapes stand beside each other.
struct Band {
  std::vector<Column> columns;
};

// One visible slide: its title, its content top to bottom, the speaker's
// notes, and the name of the section it opens.
struct Slide {
  int number = 0;   // position in the presentation, hidden slides counted
  Paragraph title;  // several title paragraphs joined by line breaks
  std::vector<Band> bands;
  std::vector<Paragraph> notes;
  std::optional<std::string> section;  // the named section that begins here

  // A slide holding `body` as one column of text (its paragraphs in
  // reading order), as an outline gives it.
  void SetBody(std::vector<Paragraph> body) {
    bands.clear();
    if (body.empty()) return;
    Block block;
    block.paragraphs = std::move(body);
    bands.emplace_back();
    bands.back().columns.emplace_back();
    bands.back().columns.back().blocks.push_back(std::move(block));
  }
};

// Calls `f` with every paragraph of the slide's content (not its title or
// notes) in reading order: bands top to bottom, columns left to right,
// table cells row by row.
template <typename F>
void ForEachParagraph(const Slide& slide, F&& f) {
  for (const Band& band : slide.bands) {
    for (const Column& column : band.columns) {
      for (const Block& block : column.blocks) {
        for (const Paragraph& p : block.paragraphs) f(p);
        for (const auto& row : block.table.rows) {
          for (const Cell& cell : row) {
            for (const Paragraph& p : cell.paragraphs) f(p);
          }
        }
      }
    }
  }
}

// Calls `f` with every picture block of the slide in reading order.
template <typename F>
void ForEachPicture(const Slide& slide, F&& f) {
  for (const Band& band : slide.bands) {
    for (const Column& column : band.columns) {
      for (const Block& block : column.blocks) {
        if (block.kind == Block::Kind::kPicture) f(block.picture);
      }
    }
  }
}

// The visible slides of a presentation, in presentation order.
struct Presentation {
  std::vector<Slide> slides;
  // Whether the presentation names its sections: then a slide opens a
  // section where its `section` says so, and only there.
  bool named_sections = false;
  // The slides' size in the presentation's own unit (only the shape
  // counts); 0 where it does not say.
  int64_t slide_width = 0;
  int64_t slide_height = 0;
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
