// A deck's slides as Beamer frames: everything a slide says, from its
// title to its notes. The frame itself is begun by newframe (writer.h),
// so that a slide holding only a title and bullets comes out exactly as
// an outline's slide does; the rest is written here:
// - bullets as itemize lists, numbered paragraphs as enumerate lists
//   with the deck's numbering style and start, both uncovered step by
//   step; a paragraph without a mark as plain text (an item without a
//   label inside a list), never a step of its own;
// - shapes side by side as Beamer columns, in proportion to their widths;
// - tables as tabular, one wrapping column per grid column, spans as
//   \multicolumn and \multirow;
// - notes as \note, links as \href or \hyperlink, a named section as
//   \section before its first slide.
#ifndef FOILSMITH_LATEX_SLIDE_WRITER_H_
#define FOILSMITH_LATEX_SLIDE_WRITER_H_

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "latex/conversion_state.h"
#include "model/presentation.h"

namespace foilsmith {

// The most LaTeX a table writes for one grid position beside its cells'
// text: the column's width, a span's \multicolumn and \multirow, the
// bold of a header, the "&", the rule under the row. A reader counts it
// for every cell, covered ones too.
constexpr size_t kTableCellMarkup = 192;

// How many bytes of LaTeX a deck's paragraph may become as SlideWriter
// writes it: its runs with the markup of their links (the URL encoded),
// and what a numbered or unmarked paragraph adds to an item (its list's
// opening and closing). Never less than ParagraphLatexBytes.
size_t DeckParagraphLatexBytes(const model::Paragraph& paragraph);

// The preamble lines a deck needs beyond the fixed preamble: amsmath and
// amssymb when a slide holds a formula, multirow when a table has a cell
// that spans rows; empty otherwise.
std::string DeckPackages(const model::Presentation& deck);

// The scripts (engine.h) of everything the deck says: its slides' text,
// notes, section names and pictures' alternate text; and
// kRightToLeftParagraphs when a paragraph of its text blocks or notes
// runs right to left (IsRightToLeft).
unsigned DeckScripts(const model::Presentation& deck);

// Appends `url` to `out` as the first argument of \href, or returns false
// (appending nothing) when its scheme is not http, https, mailto or ftp.
// Every character that TeX or hyperref reads specially is written as
// "\%XX" (percent-encoded), but "#", "&" and a "%XX" already in the URL,
// which keep their meaning as "\#", "\&" and "\%XX".
bool AppendUrl(std::string& out, std::string_view url);

// The name of a picture's file as \includegraphics is to be given it
// (relative to the document's folder: "talkB-media/slide3-1.png"), for the
// picture of slide number `slide` with its index and extension; empty when
// the picture is not written, and then it stands as a placeholder. A name
// holds only letters, digits, ".", "-", "_" and "/"; any other is not used.
using PictureNames = std::function<std::string(int slide, const model::Picture& picture)>;

// Whether `name` holds only the characters a picture's name may have.
bool PlainPictureName(std::string_view name);

class SlideWriter {
 public:
  // `deck` says which slides are written (the targets of links to
  // slides) and whether sections are named.
  // `aspect_ratio`: the slides' shape, as Beamer names it. Pictures are
  // named by `names`; without it every picture is a placeholder.
  SlideWriter(ConversionState& st, const BeamerOutput& out, const model::Presentation& deck,
              int aspect_ratio = 43, PictureNames names = {});

  // Writes the slide as a frame; returns how many characters of its
  // text (title, content, notes, section name) were written as "?".
  size_t Write(const model::Slide& slide);
  // How many pictures of the slide written last could not be converted
  // and stand as placeholders.
  size_t pictures_not_shown() const { return not_shown_; }
  // How many formulas of the slide written last were written (in part) as
  // their text.
  size_t formulas_as_text() const { return as_text_; }

  // The numbers of the slides written below the readable size (fit.h).
  const std::vector<int>& below_floor() const { return below_floor_; }

 private:
  // The paragraph's LaTeX in text_, its links written as links.
  void MakeText(const model::Paragraph& paragraph, bool links, bool right_to_left = false);
  void WriteBlocks(const model::Column& column);
  void WriteText(const std::vector<model::Paragraph>& paragraphs, bool overlays);
  void WriteTable(const model::Table& table);
  void WritePicture(const model::Picture& picture, bool in_columns);
  void WriteNotes(const std::vector<model::Paragraph>& notes);

  ConversionState& st_;
  const BeamerOutput out_;
  const bool named_sections_;
  std::set<int> written_;  // the numbers of the slides written
  std::set<int> targets_;  // the numbers of the slides links lead to
  std::string text_;       // one paragraph's LaTeX
  std::string frame_;      // the frame's LaTeX after its title
  size_t replaced_ = 0;
  const int aspect_ratio_;
  std::vector<int> below_floor_;
  PictureNames names_;
  double picture_scale_ = 1.0;  // the slide's pictures' heights, scaled to fit
  int slide_ = 0;          // the number of the slide being written
  bool in_columns_ = false;
  size_t not_shown_ = 0;
  size_t as_text_ = 0;
};

}  // namespace foilsmith

#endif  // FOILSMITH_LATEX_SLIDE_WRITER_H_
