// The Beamer writer: every line of the output document, and one console
// progress line per frame. BeamerWriter takes the slide model (an outline
// streamed paragraph by paragraph, or a whole presentation) and makes its
// LaTeX; newframe and item write LaTeX they are given as it is, but that
// an empty group keeps "!" or "?" and a backquote after it from making
// TeX's Spanish marks, and keeps an item's text that begins with "[" or
// "<" from being read as the item's label or overlay.
#ifndef FOILSMITH_LATEX_WRITER_H_
#define FOILSMITH_LATEX_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "latex/conversion_state.h"
#include "latex/engine.h"
#include "latex/fit.h"
#include "latex/text.h"
#include "model/presentation.h"

namespace foilsmith {

// The longest LaTeX a paragraph may become. A character may become 25
// bytes of LaTeX ("\'e0" of a Greek font is $\acute{\ddot{\upsilon}}$),
// so without it a long line of such characters would take gigabytes.
constexpr size_t kMaxParagraphLatexBytes = size_t{256} << 20;
constexpr char kLatexTooLongReason[] = "a paragraph's LaTeX would be longer than 256 MiB";

// The last line of a deck's report when pdfLaTeX could not print some of
// its characters.
constexpr char kUnicodeEngineHint[] =
    "characters written as \"?\" print as themselves with --engine=lualatex";

// What the user chose for the document as a whole.
// - The title data as typed: plain UTF-8 text, written so that every
//   character prints as itself. An unset field keeps the preamble's
//   placeholder ("TITLE", "AUTHOR", "INSTITUTION", "\today").
// - The slide shape, as Beamer's aspectratio option names it (169 for
//   16:9, 1610, 149, 141, 54, 32; 43 is Beamer's own shape); unset takes
//   the shape of the presentation read, and 4:3 for an outline.
// - Handout: every frame one page with all of it shown.
// - The engine: pdfLaTeX writes the text through the character table,
//   LuaLaTeX and XeLaTeX in UTF-8 with fonts for every script (engine.h).
struct DocumentSettings {
  std::optional<std::string> title;
  std::optional<std::string> author;
  std::optional<std::string> institute;
  std::optional<std::string> date;
  std::optional<int> aspect_ratio;
  bool handout = false;
  Engine engine = Engine::kPdfLatex;
};

// Beamer's aspectratio for a slide `width` by `height` (in any one unit):
// the nearest of its shapes within 3%, or 43 (its default) for none.
int AspectRatioOf(int64_t width, int64_t height);

// The text of a title or an item as newframe and item write it: `text`
// itself, or a copy made in `guarded` with an empty group before each
// "[" or "<" that would be read as an argument or an overlay and each
// backquote that would make a Spanish mark. `item`: the text follows
// "\item".
std::string_view GuardText(std::string_view text, bool item, std::string& guarded);

// Writes the preamble with the document settings, and `packages` (lines
// loading packages a deck needs) after its list abbreviations. Does not
// flush. For a Unicode engine its three font lines give way to the
// engine's, set up for `scripts` (engine.h).
void WriteHeader(std::ostream& Outfile, const DocumentSettings& settings = {},
                 std::string_view packages = {}, unsigned scripts = 0);

// Begins frame number ++frames with the title `text`: closes open lists and
// the previous frame, starts a numbered section before frames 1, 11, 21...
// and prints "Slide: N text" on the console. A frame set smaller than
// the normal size has its option, size line and title prefix (fit.h).
// A frame shown `whole` (ShowsRightToLeftFramesWhole, engine.h) has one
// slide, "<1>", and kWholeFrameCommand on the line after its opening. A
// title that runs right to left (`title_right_to_left`, SetRightToLeft)
// stands in "\foreignlanguage{righttoleft}{...}" inside \frametitle;
// the console shows its text alone.
void newframe(ConversionState& st, const BeamerOutput& out,
              std::string_view text, const Fit& fit = {}, bool whole = false,
              bool title_right_to_left = false);

// Writes one bullet at level `style` (2 for the outermost list), closing or
// opening itemize lists on the way from the previous level. A bullet while
// no frame is open first begins one with an empty title. Levels below 2
// are written at 2, levels beyond Beamer's three lists at 4; a level more
// than one below the previous line opens its lists with an empty item in
// each but the last.
// A bullet set right to left (`right_to_left`, under LuaLaTeX) is an item
// of a list set so: a list at its level set the other way is closed
// first, and the lists opened for it are set right to left. A list set
// otherwise than the level around it (the frame: left to right) opens
// inside "\begin{otherlanguage}{righttoleft}" (or "{english}", left to
// right inside right to left) and closes with "\end{otherlanguage}" after
// its "\ei"; babel then sets its items, bullets and nested levels from
// the right.
void item(ConversionState& st, const BeamerOutput& out, int style,
          std::string_view text, bool right_to_left = false);

// What follows "\ei" when the list at `level` (2 the outermost) closes:
// "\end{otherlanguage}" when it stands in a language of its direction,
// else nothing.
std::string_view ListLanguageEnd(const ConversionState& st, int level);

// What goes before the opening of a list set `right_to_left` inside one
// set `outside` (the frame's: left to right): the language of its
// direction, "\begin{otherlanguage}{righttoleft}" or
// "\begin{otherlanguage}{english}", where the two differ, else nothing.
std::string_view ListLanguageBegin(bool right_to_left, bool outside);

// Closes the open lists, the open frame and the document, then flushes.
void WriteTrailer(const ConversionState& st, std::ostream& Outfile);

// The model written as a Beamer document: a title begins a frame, a body
// paragraph is an item at the list level of its outline level (level 1
// the outermost list). Counts the characters written as "?" per slide.
class BeamerWriter : public model::OutlineSink {
 public:
  // A paragraph whose LaTeX would be longer than `latex_limit` is refused
  // with a kTooLong status, without holding more of its LaTeX than that.
  explicit BeamerWriter(const BeamerOutput& out, size_t latex_limit = kMaxParagraphLatexBytes)
      : out_(out), latex_limit_(latex_limit) {}

  // The preamble, as WriteHeader. For a Unicode engine, set up for the
  // `scripts` of the document (engine.h); an outline, whose text is not
  // known yet, has every script.
  void WriteHeader(const DocumentSettings& settings = {}, std::string_view packages = {},
                   unsigned scripts = kEveryScript);
  // A title that comes out empty begins a frame only with kKeep.
  Status Title(const model::Paragraph& title, IfEmpty if_empty) override;
  // A paragraph that comes out empty is not written.
  Status Body(const model::Paragraph& paragraph) override;
  // Every slide of `presentation` as a frame with everything it says, as
  // SlideWriter (slide_writer.h) writes it. A deck that needs packages
  // beyond the preamble's has them from DeckPackages in WriteHeader.
  // Its pictures' files are named by `names` (see PictureNames); without
  // it they stand as placeholders.
  void WritePresentation(const model::Presentation& presentation,
                         const std::function<std::string(int, const model::Picture&)>& names = {});
  // The end of the document, as WriteTrailer. An outline's last frame is
  // written only here (or when a paragraph is refused).
  void WriteTrailer();

  int frames() const { return st_.frames; }

  // The frames set below the readable size: "slide N: text set below the
  // readable size", N the slide's number (an outline's frame number).
  const std::vector<std::string>& FitReport() const { return fit_report_; }

  // One line per slide with characters outside the table: "slide N: K
  // characters not in the character table, written as \"?\"" (an
  // outline's slide numbered as its frame, counted as its paragraphs are
  // written), and one per slide of a presentation with pictures that
  // could not be converted: "slide N: K pictures not shown". Under
  // pdfLaTeX, when characters were written as "?", a last line suggests a
  // Unicode engine.
  std::vector<std::string> ReplacementReport() const;

 private:
  // `counts`: the paragraph's, as FitChars counts them; `right_to_left`:
  // whether it is set so (SetRightToLeft).
  void WriteBody(const model::Paragraph& paragraph, const TextCounts& counts,
                 bool right_to_left);
  // The paragraph's LaTeX in text_, its counts added to `counts`; false
  // when it would pass the limit. `right_to_left`: whether the paragraph
  // is set so.
  bool MakeText(const model::Paragraph& paragraph, size_t& replaced, TextCounts& counts,
                bool right_to_left = false);
  Status Refused();
  // Adds `characters` written as "?" to the count of the frame open.
  void CountReplaced(size_t characters);

  struct Replaced {
    int slide;
    size_t characters;
    size_t pictures = 0;
    size_t formulas = 0;  // written as their text
  };

  ConversionState st_;
  const BeamerOutput out_;
  const size_t latex_limit_;
  std::string text_;  // the paragraph's LaTeX; its room kept for the next
  std::vector<Replaced> replaced_;
  std::vector<std::string> fit_report_;
  int aspect_ratio_ = 43;
  // An outline's frame is held until its end shows how much it holds,
  // or until it holds more than fits at any size; then it streams.
  void WritePending();
  // newframe and item for the frame held, written straight into it.
  void HeldFrameOpening(std::string_view title, bool right_to_left = false);
  void HeldItem(int style, std::string_view text, bool right_to_left);
  // The frame held, its LaTeX; its room kept from one frame to the next.
  std::string held_;
  // Whether the frame held is shown whole: it holds an item set right to
  // left, under an engine that shows such frames whole.
  bool held_whole_ = false;
  // The frame held as the fit estimate counts it: whether it passes the
  // smallest size, and its size when it ends.
  StreamFit pending_fit_;
  bool holding_ = false;
};

}  // namespace foilsmith

#endif  // FOILSMITH_LATEX_WRITER_H_
