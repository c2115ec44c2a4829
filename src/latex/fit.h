// Whether a frame's text fits its slide, and at what size. The estimate
// models the slide's height in lines at each of Beamer's sizes from the
// characters a line holds at that size (per column and list depth), the
// lines each paragraph, table row and title takes; it errs towards more
// lines than TeX sets, so that a frame it passes does fit.
//
// The readable floor is \footnotesize of the 11pt deck: 9pt on a slide
// 128mm wide, shown on a lecture room's screen about as large as 24pt
// text on paper read at arm's length, the smallest one reads from the
// back rows. A frame that needs less than the floor is set smaller still
// and reported. Every frame set below \normalsize is also given Beamer's
// shrink option, which scales its body down only when TeX finds it still
// too tall, so that no word leaves the page whatever the estimate missed.
#ifndef FOILSMITH_LATEX_FIT_H_
#define FOILSMITH_LATEX_FIT_H_

#include <cstddef>
#include <string_view>
#include <vector>

#include "model/presentation.h"

namespace foilsmith {

// A frame's text as the estimate counts it. A cell is a paragraph (a
// table cell, a list item, a line of plain text) in a share of the text
// width; a row's height is its tallest cell's; a column's rows stack; a
// band's height is its tallest column's; bands stack under the title.
struct FitCell {
  double share = 1;  // of the column's width
  int depth = 0;     // list depth: 0 for plain text or a table cell
  size_t chars = 0;  // characters, a UTF-8 sequence counting one
  int breaks = 0;    // forced line breaks within it
};
struct FitRow {
  std::vector<FitCell> cells;
  bool table = false;  // a table's row: rules and padding around it
  // A picture's row: its height as a share of the page's, which no size
  // of the text makes smaller (0 for a row of text).
  double picture = 0;
};
struct FitColumn {
  double share = 1;  // of the text width
  std::vector<FitRow> rows;
};
struct FitBand {
  std::vector<FitColumn> columns;
};
struct FrameText {
  size_t title_chars = 0;
  int title_breaks = 0;
  std::vector<FitBand> bands;

  // Appends one paragraph to the last column of the last band (making
  // them when there are none).
  void AddParagraph(int depth, size_t chars, int breaks);
};

// The most of the text's height a picture takes, as the writer sets it.
constexpr double kHighestPicture = 0.8;
// The narrowest a placeholder of a picture is set, as a share of the line.
constexpr double kNarrowestPlaceholder = 0.33;

// Beamer's text sizes, largest first; kFootnote is the readable floor.
enum class FitSize { kNormal, kSmall, kFootnote, kScript, kTiny };

struct Fit {
  FitSize size = FitSize::kNormal;
  bool below_floor = false;  // set smaller than the floor: to be reported
  bool shrink = false;       // Beamer's shrink option
  bool small_title = false;  // a title of more than two lines, set smaller
  bool overflows = false;    // more than the smallest size holds
};

// The size a frame's text is set at on a slide of Beamer's `aspect_ratio`
// (43, 169, 1610, 149, 141, 54, 32).
Fit FitFrame(const FrameText& frame, int aspect_ratio);

// For a writer that streams a frame of one column, an outline's: whether
// its paragraphs so far are more than the smallest size holds under its
// title, told as each paragraph comes, and the frame's size when it ends,
// as FitFrame finds both for the same paragraphs. It keeps its room from
// one frame to the next.
class StreamFit {
 public:
  StreamFit() = default;
  StreamFit(size_t title_chars, int title_breaks, int aspect_ratio) {
    Start(title_chars, title_breaks, aspect_ratio);
  }
  // Begins a frame under a title of `title_chars` characters and
  // `title_breaks` breaks, with no paragraphs.
  void Start(size_t title_chars, int title_breaks, int aspect_ratio);
  // Counts a paragraph at list depth `depth`; whether the frame now
  // overflows.
  bool Add(int depth, size_t chars, int breaks);
  // The size of the frame of the paragraphs counted, as FitFrame gives it.
  Fit Result() const;

 private:
  double text_width_ = 0;
  double room_ = 0;
  double lines_ = 0;
  bool small_title_ = false;
  std::vector<FitCell> cells_;  // the paragraphs, in order
};

// The size a slide's notes are set at on their notes page. The page
// shows a picture of the slide above the notes, which leave about two
// thirds of a frame's room; the notes take no more than they need, and
// the estimate counts their characters half as many again to stand for
// the room the picture takes. Notes are read from the lectern, so the
// floor is no concern of theirs.
FitSize FitNotes(const std::vector<model::Paragraph>& notes, int aspect_ratio);
// The line of the command that sets `size` ("" for the normal size).
std::string_view SizeLine(FitSize size);

// The text of a slide as the estimate counts it.
// Its pictures' heights are scaled by `picture_scale`.
FrameText FrameTextOf(const model::Slide& slide, double picture_scale = 1.0);

// The characters and line breaks of a paragraph's text.
size_t FitChars(const model::Paragraph& paragraph, int& breaks);

// What a frame's opening writes for its fit: the option after
// \begin{frame} and the line of a size command after it, both empty for
// a frame at the normal size; and the line before \begin{frame} that
// sets the frame titles' size from this frame on, when it changes
// (`small_before`: the frame before has a small title).
std::string_view FitOption(const Fit& fit);
std::string_view FitSizeLine(const Fit& fit);
std::string_view FitTitleLine(const Fit& fit, bool small_before);

// A word longer than a line (a URL, a path, an identifier) breaks at the
// line's end: copies `paragraph` into `broken` with a zero width space
// (U+200B, a place TeX may break at) after each "/", ".", "-", "_", "?",
// "&", "=", "#", ":" and "\\" inside a word of a run longer than
// kLongWord characters, and after every kLongWord/2 characters of it that
// hold none. Returns false (copying nothing) when it has no such word,
// or when its text is longer than kLongestBroken bytes: far more than
// any slide shows, and its copy would be held beside it.
constexpr size_t kLongWord = 24;
constexpr size_t kLongestBroken = size_t{64} << 10;
bool BreakLongWords(const model::Paragraph& paragraph, model::Paragraph& broken);

// The report of a frame set below the floor, without "slide N: ".
constexpr char kBelowFloorReport[] = "text set below the readable size";

}  // namespace foilsmith

#endif  // FOILSMITH_LATEX_FIT_H_
