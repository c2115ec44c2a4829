// The slides of a deck assembled from what a format's reader finds, in
// the order it finds it: a slide, its shapes, their paragraphs, and the
// runs and line breaks of each. Both formats drive it, so that what a
// slide keeps is decided once:
// - the title is the first title shape with text, its paragraphs joined
//   by line breaks;
// - every other shape with text (a body placeholder, a text box, a table,
//   a diagram's text) is a block of the slide, and the blocks are put in
//   reading order by their places on the slide: top to bottom, and those
//   that stand beside each other in columns, left to right;
// - a paragraph with nothing visible is left out;
// - the notes page's text goes to the slide's notes;
// - the text, runs, paragraphs and LaTeX are counted against the deck's
//   budget.
#ifndef FOILSMITH_READERS_DECK_SLIDE_BUILDER_H_
#define FOILSMITH_READERS_DECK_SLIDE_BUILDER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/presentation.h"
#include "readers/deck/deck.h"
#include "readers/deck/formats.h"
#include "readers/deck/text.h"

namespace foilsmith::deck {

// What a shape's text is taken as.
// - kOther: nothing of it is kept (a footer, a date, a slide number, the
//   slide image of a notes page).
// - kTitle: the slide's title.
// - kBody: a body placeholder: its paragraphs are bullets unless a
//   paragraph says otherwise.
// - kText: a text box or any other shape with text: its paragraphs are
//   plain unless a paragraph asks for a bullet or a number.
enum class ShapeKind { kOther, kTitle, kBody, kText };

// Where a shape stands on the slide, in the deck's own unit (EMU, or any
// one unit for the whole slide); `known` is false for a shape whose place
// the deck does not give, which then stays where it comes in the order
// the shapes were read.
struct Box {
  int64_t x = 0;
  int64_t y = 0;
  int64_t width = 0;
  int64_t height = 0;
  bool known = false;
};

class SlideBuilder {
 public:
  // Slides go to `deck`; a refusal by the budget goes to `error`, and
  // once it is set the reader is expected to stop. A builder that keeps
  // hidden slides adds them to `deck` too.
  SlideBuilder(model::Presentation& deck, Budget& budget, DeckError& error,
               bool keep_hidden = false)
      : deck_(deck), budget_(budget), error_(error), keep_hidden_(keep_hidden) {}

  // A named section begins with the next slide kept; the deck is marked
  // as one with named sections.
  void BeginSection(std::string_view name);

  // Starts the slide numbered `number`; a hidden one is read and counted
  // like any other, but not kept. SetHidden may change that until it ends.
  void BeginSlide(int number, bool hidden);
  void SetHidden(bool hidden) { hidden_ = hidden; }
  // Ends the slide: its title is set and counted, its blocks put in
  // reading order, and a slide not hidden is added to the deck.
  void EndSlide();

  // Between these, the shapes read are the slide's notes page: the text of
  // its body placeholders and text boxes becomes the slide's notes.
  void BeginNotes();
  void EndNotes();

  // Shapes nest (a shape inside a group, a text box inside a frame); text
  // belongs to the innermost. A shape's box is where it stands on the
  // slide, groups already resolved by the reader.
  void BeginShape(ShapeKind kind, const Box& box = Box());
  void EndShape();
  // Whether the innermost shape's text is kept.
  bool InTextShape() const;

  // A table standing at `box`: its grid's column widths, and whether its
  // first row is a header. Its cells hold paragraphs as shapes do.
  void BeginTable(const Box& box, std::vector<int64_t> column_widths, bool header_row);
  void BeginRow();
  // A cell spanning `column_span` grid columns and `row_span` rows; a
  // covered cell is one that a span of another cell takes in.
  void BeginCell(int column_span, int row_span, bool covered);
  void EndCell();
  void EndRow();
  void EndTable();

  // A picture standing at `box`, a block of its own; on a notes page it
  // is left out. Its shares of the slide's size are set from the box, and
  // its index once the slide's blocks are in reading order.
  void Picture(const Box& box, model::Picture picture);
  // The slide's size in the unit of the boxes; pictures are sized by it.
  void SetSlideSize(int64_t width, int64_t height) {
    slide_width_ = width;
    slide_height_ = height;
  }
  // Whether the slide being read is hidden: its pictures need not be read.
  bool hidden() const { return hidden_; }

  // A paragraph of the innermost shape (or cell) at outline level `level`
  // (1 is the top), which SetLevel, SetMark and SetRightToLeft may change
  // until it ends.
  // Without SetMark a body placeholder's paragraph is a bullet and any
  // other's has no mark.
  void BeginParagraph(int level);
  void SetLevel(int level) { level_ = level; }
  void SetMark(const model::ListMark& mark) { mark_ = mark; }
  // The deck sets the paragraph right to left.
  void SetRightToLeft(bool right_to_left) { right_to_left_ = right_to_left; }
  // Text in `format`; `link` is where it leads, if anywhere (a URL or a
  // slide number in model::Run's terms).
  void Run(std::string_view text, const RunFormat& format);
  void LinkRun(std::string_view text, const RunFormat& format, std::string_view url,
               int slide);
  // A slide-number field showing `text`.
  void SlideNumber(std::string_view text, const RunFormat& format);
  // A formula, `text` its linear text; `nodes` how many nodes its tree
  // holds, counted against the budget with the text.
  void Math(model::Formula formula, std::string_view text, size_t nodes);
  void LineBreak();
  void EndParagraph();

  // How many pieces of content (text, slide numbers, formulas, pictures)
  // have been handed to the builder so far: a reader compares two counts
  // to tell whether what it read between them said anything.
  size_t content() const { return content_; }

 private:
  struct PlacedBlock {
    Box box;
    size_t order = 0;  // the order it was read in
    model::Block block;
  };
  struct OpenShape {
    ShapeKind kind;
    Box box;
    std::vector<model::Paragraph> paragraphs;  // kept of a body or text shape
  };
  void Keep(model::Paragraph paragraph);
  void Arrange();

  model::Presentation& deck_;
  Budget& budget_;
  DeckError& error_;
  bool keep_hidden_;
  int64_t slide_width_ = 0;
  int64_t slide_height_ = 0;
  model::Slide slide_;
  bool hidden_ = false;
  bool in_notes_ = false;
  std::optional<std::string> section_;  // waits for the next slide kept
  ParagraphText title_;                 // the slide's title as chosen so far
  std::vector<OpenShape> shapes_;
  ParagraphText shape_title_;  // the title paragraphs of the shape being read
  std::vector<PlacedBlock> blocks_;
  // The table being read, and its cell.
  bool in_table_ = false;
  Box table_box_;
  model::Table table_;
  bool in_cell_ = false;
  ParagraphText paragraph_;
  int level_ = 1;
  std::optional<model::ListMark> mark_;
  bool right_to_left_ = false;
  size_t content_ = 0;
};

}  // namespace foilsmith::deck

#endif  // FOILSMITH_READERS_DECK_SLIDE_BUILDER_H_
