#include "latex/writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "latex/slide_writer.h"
#include "latex/text.h"
#include "base/bytes.h"
#include "base/room.h"

namespace foilsmith {
namespace {

// The document's fixed opening: class, fonts, theme, list abbreviations,
// title data, title and outline frames, and an outline frame at the start
// of every section. The title data lies between the two halves, and the
// class's options between the halves of its line. The fonts come first,
// before any package or theme can load a font: T1 text fonts (Latin
// Modern where installed) hold the accented letters, guillemets, eth,
// thorn and the rest as glyphs of their own, so the PDF reads back,
// copies and hyphenates as written; the companion symbols (TS1: euro, per
// mille, degree) are the kernel's since 2020 and textcomp keeps them for
// an older one. Then what makes the PDF read back: each glyph's Unicode
// from its name (GlyphNameLines) and, for the character table's nearest
// forms, \fschar{HEX}{form}, which draws the form and gives the PDF the
// characters HEX (UTF-16, four digits a unit) as its actual text, through
// each engine's own PDF literal (the form alone in DVI), and gives
// bookmarks and the PDF's title the characters.
constexpr std::string_view kClassHead = "\\documentclass";
constexpr std::string_view kClassTail = "{beamer} %Converted by Foilsmith\n";
// pdfLaTeX's font lines, which a Unicode engine's take the place of
// (EnginePreamble); each engine's glyph names follow them.
constexpr std::string_view kPdfLatexFonts =
    "\\usepackage[T1]{fontenc}\n"
    "\\IfFileExists{lmodern.sty}{\\usepackage{lmodern}}{}\n"
    "\\usepackage{textcomp}\n";

// The rest of the opening, the same for every engine.
constexpr std::string_view kPreambleHead =
    "\\ifpdf\\ifdefined\\pdfextension\\protected\\def\\fsliteral{\\pdfextension literal page}"
    "\\else\\protected\\def\\fsliteral{\\pdfliteral page}\\fi"
    "\\else\\ifdefined\\XeTeXrevision"
    "\\protected\\def\\fsliteral#1{\\special{pdf:literal direct #1}}"
    "\\else\\protected\\def\\fsliteral#1{}\\fi\\fi\n"
    "\\DeclareRobustCommand*{\\fschar}[2]{\\ifmmode\\else\\leavevmode\\fi"
    "\\fsliteral{/Span<</ActualText<FEFF#1>>>BDC}#2\\fsliteral{EMC}}\n"
    "\\pdfstringdefDisableCommands{\\def\\fschar#1#2{\\fsunits#1\\relax}"
    "\\def\\fsunits#1#2#3#4#5\\relax{\\unichar{\"#1#2#3#4}"
    "\\ifx\\relax#5\\relax\\else\\fsunits#5\\relax\\fi}}\n"
    "\\usepackage{dcolumn}\n"
    "\\newcolumntype{.}{D{.}{.}{-1}}\n"
    "\\newcolumntype{d}[1]{D{.}{.}{#1}}\n"
    "\\usetheme{Berkeley}\n"
    "\n"
    "\\newcommand{\\be}{\\begin{enumerate}[<+->]}\n"
    "\\newcommand{\\ee}{\\end{enumerate}}\n"
    "\\newcommand{\\bq}{\\begin{quote}}\n"
    "\\newcommand{\\eq}{\\end{quote}}\n"
    "\\newcommand{\\bd}{\\begin{description}[<+->]}\n"
    "\\newcommand{\\ed}{\\end{description}}\n"
    "\\newcommand{\\bi}{\\begin{itemize}[<+->]}\n"
    "\\newcommand{\\ei}{\\end{itemize}}\n"
    "\n";

constexpr std::string_view kPreambleTail =
    "\n"
    "\\begin{document}\n"
    "\n"
    "\\begin{frame}\n"
    "   \\titlepage\n"
    "\\end{frame}\n"
    "\n"
    "\\begin{frame}\n"
    "   \\frametitle{Lecture Outline}\n"
    "   \\tableofcontents[pausesections]\n"
    "\\end{frame}\n"
    "\n"
    "\\AtBeginSection[] % Do nothing for \\section*\n"
    "{\n"
    "\\begin{frame}<beamer>\n"
    "\\frametitle{Outline}\n"
    "\\tableofcontents[currentsection]\n"
    "\\end{frame}}\n"
    "\n";

// The title data's commands and the placeholders that stand in the
// document when no text is given.
constexpr std::pair<std::string_view, std::string_view> kTitleLines[] = {
    {"\\title[]", "TITLE"},
    {"\\author", "AUTHOR"},
    {"\\institute", "INSTITUTION"},
    {"\\date", "\\today"},
};

constexpr int kIndentUnit = 3;

// Beamer nests at most three lists: bullets deeper than that are written
// at the deepest level. A bullet without a level is a first-level bullet.
constexpr int kFirstBulletLevel = 2;
constexpr int kDeepestBulletLevel = 4;

// The lines a frame's opening or a bullet writes before its text, formatted
// in place. At most three lists close or open on the way, and one more
// that is set the other way (the writer keeps `lastlevel` within the
// deepest level), so they are short.
class Lines {
 public:
  void Append(std::string_view text) {
    std::copy(text.begin(), text.end(), end_);
    end_ += text.size();
  }
  // The indent of a level: one unit per level below the title, none for
  // the title level and below.
  void AppendIndent(int level) {
    if (level > 1) end_ = std::fill_n(end_, (level - 1) * kIndentUnit, ' ');
  }
  void AppendNumber(int n) { end_ = std::to_chars(end_, std::end(lines_), n).ptr; }
  std::string_view view() const { return std::string_view(lines_, static_cast<size_t>(end_ - lines_)); }

 private:
  char lines_[512];
  char* end_ = lines_;
};

// Writes the pieces of a line as one unformatted output: the stream is
// checked once for them all, not once for each.
void WritePieces(std::ostream& out, std::initializer_list<std::string_view> pieces) {
  const std::ostream::sentry ready(out);
  if (!ready) return;
  for (const std::string_view piece : pieces) {
    const auto size = static_cast<std::streamsize>(piece.size());
    if (out.rdbuf()->sputn(piece.data(), size) != size) {
      out.setstate(std::ios::badbit);
      return;
    }
  }
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether the "[" at `at` in `text` would be read as an optional argument:
// the text before it, past blanks, is a control word's letters, or the
// start of an item's text. The look-back stops at the first character
// that is neither, so all of them cost one pass over the text.
bool OpensArgument(std::string_view text, size_t at, bool item) {
  size_t before = at;
  while (before > 0 && (text[before - 1] == ' ' || text[before - 1] == '\t')) --before;
  if (before == 0) return item;
  size_t letters = before;
  while (letters > 0 && IsAsciiLetter(text[letters - 1])) --letters;
  return letters < before && letters > 0 && text[letters - 1] == '\\';
}

// The test for the characters GuardText looks at.
struct BracketOrQuote {
  bool At(const char* p) const { return *p == '[' || *p == '`' || *p == ','; }
#if FOILSMITH_BYTES_SSE2
  __m128i Block(const char* p) const {
    const __m128i v = bytes::Load(p);
    return _mm_or_si128(_mm_or_si128(bytes::Is(v, '['), bytes::Is(v, '`')), bytes::Is(v, ','));
  }
#endif
};

}  // namespace

// The text comes as LaTeX and is written as it is, but for what TeX would
// read in it otherwise; an empty group goes before each such character:
// - a "[" after "\item" or after a control word would be an optional
//   argument (an item's label: its text lost, or no document at all
//   without a "]"), and so would a "<" after "\item" (an overlay);
// - "!`" and "?`" are TeX's ligatures for the Spanish marks, which no
//   text means (the table writes those marks as commands), so a backquote,
//   or an opening quote made of backquotes, after "!" or "?";
// - ",," is the T1 fonts' ligature for the low double quote: the second
//   of two commas.
// `item`: the text follows "\item". Returns `text` itself when none of
// these is in it, and otherwise the guarded copy made in `guarded`.
std::string_view GuardText(std::string_view text, bool item, std::string& guarded) {
  size_t run = 0;  // start of the text not yet copied into `guarded`
  bool copying = false;
  const auto group_before = [&](size_t at) {
    if (!copying) {
      guarded.clear();
      guarded.reserve(text.size() + 8);
      copying = true;
    }
    guarded.append(text, run, at - run).append("{}");
    run = at;
  };
  if (item) {
    size_t first = 0;
    while (first < text.size() && (text[first] == ' ' || text[first] == '\t')) ++first;
    if (first < text.size() && text[first] == '<') group_before(first);
  }
  // Most texts hold neither character, and the others few of them: one
  // search, sixteen bytes a step, goes from one to the next.
  bytes::ForEach(text.data(), text.size(), BracketOrQuote(), [&](size_t at) {
    if (text[at] == '[') {
      if (OpensArgument(text, at, item)) group_before(at);
    } else if (text[at] == ',') {
      if (at > 0 && text[at - 1] == ',') group_before(at);
    } else if (at > 0 && (text[at - 1] == '!' || text[at - 1] == '?')) {
      group_before(at);
    }
    return true;
  });
  if (!copying) return text;
  guarded.append(text, run, std::string_view::npos);
  return guarded;
}

void WriteHeader(std::ostream& Outfile, const DocumentSettings& settings,
                 std::string_view packages, unsigned scripts) {
  const std::optional<std::string>* texts[] = {&settings.title, &settings.author,
                                               &settings.institute, &settings.date};
  Outfile << kClassHead;
  const int aspect = settings.aspect_ratio.value_or(43);
  if (settings.handout || aspect != 43) {
    Outfile << '[';
    if (settings.handout) Outfile << "handout" << (aspect != 43 ? "," : "");
    if (aspect != 43) Outfile << "aspectratio=" << aspect;
    Outfile << ']';
  }
  Outfile << kClassTail;
  if (IsUnicodeEngine(settings.engine)) {
    Outfile << EnginePreamble(settings.engine, scripts);
  } else {
    Outfile << kPdfLatexFonts << GlyphNameLines(settings.engine);
  }
  Outfile << kPreambleHead;
  Outfile << packages;
  for (size_t i = 0; i < std::size(kTitleLines); ++i) {
    const auto& [command, placeholder] = kTitleLines[i];
    Outfile << command << '{';
    if (texts[i]->has_value()) {
      std::string latex, guarded;
      AppendPlainText(latex, **texts[i], TextTarget{settings.engine, scripts});
      Outfile << GuardText(latex, /*item=*/false, guarded);
    } else {
      Outfile << placeholder;
    }
    Outfile << "}\n";
  }
  Outfile << EnginePreambleEnd(settings.engine, scripts);
  Outfile << kPreambleTail;
}

int AspectRatioOf(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0) return 43;
  // Beamer's shapes, wide to narrow.
  constexpr struct {
    int option;
    double ratio;
  } kShapes[] = {{169, 16.0 / 9}, {1610, 16.0 / 10}, {149, 14.0 / 9}, {32, 3.0 / 2},
                 {141, 1.41}, {43, 4.0 / 3}, {54, 5.0 / 4}};
  const double ratio = static_cast<double>(width) / static_cast<double>(height);
  int best = 43;
  double nearest = 0.03;
  for (const auto& shape : kShapes) {
    const double off = std::abs(ratio / shape.ratio - 1);
    if (off <= nearest) {
      nearest = off;
      best = shape.option;
    }
  }
  return best;
}

namespace {

// The console's progress line of frame number ++frames, and the lines
// of the frame's opening up to its "\begin{frame}" (the previous frame's
// lists and end, a section); the state moves to the new frame.
void OpenFrame(ConversionState& st, const BeamerOutput& out, std::string_view text,
               const Fit& fit, Lines& lines) {
  // (Of `out` only the console is written.)
  ++st.frames;
  Lines slide;
  slide.Append("Slide: ");
  slide.AppendNumber(st.frames);
  slide.Append(" ");
  WritePieces(out.Console, {slide.view(), text, "\n"});
  if (out.live_console) out.Console.flush();

  // Innermost list first, each "\ei" with the indent of the list it closes.
  const int last = std::min(st.lastlevel, kDeepestBulletLevel);
  for (int i = 2; i <= last; ++i) {
    lines.AppendIndent(last - i + 2);
    lines.Append("\\ei");
    lines.Append(ListLanguageEnd(st, last - i + 2));
    lines.Append("\n");
  }
  if (st.frameopen) lines.Append("\\end{frame}\n\n");
  st.frameopen = true;
  if (st.numbered_sections && (st.frames - 1) % 10 == 0) {
    ++st.section;
    lines.Append("\\section{");
    lines.AppendNumber(st.section);
    lines.Append("}\n");
  }
  lines.Append(FitTitleLine(fit, st.small_titles));
  st.small_titles = fit.small_title;
  lines.Append("\\begin{frame}");
  st.lastlevel = 1;
}

// The lines before an item's text at level `style` (already within the
// bullet levels), set right to left where `right_to_left` says so, from
// the level of the line before; the state moves to the item's level.
void OpenItem(ConversionState& st, int style, bool right_to_left, Lines& lines) {
  // Going up, every "\ei" takes the indent of the deeper level left behind;
  // going down, every "\bi " takes the indent of the new level. A list
  // opened on the way down to a deeper one gets an item that shows nothing
  // and is there from the first overlay, so that it takes no uncovering
  // step: LaTeX wants an item before a nested list.
  const int last = std::min(st.lastlevel, kDeepestBulletLevel);
  for (int level = last; level > style; --level) {
    lines.AppendIndent(last);
    lines.Append("\\ei");
    lines.Append(ListLanguageEnd(st, level));
    lines.Append("\n");
  }
  // A list of the other direction at the item's level makes way for one
  // of its own.
  int open_from = last + 1;
  if (style <= last && st.right_to_left[style] != right_to_left) {
    lines.AppendIndent(style);
    lines.Append("\\ei");
    lines.Append(ListLanguageEnd(st, style));
    lines.Append("\n");
    open_from = style;
  }
  for (int i = open_from; i <= style; ++i) {
    lines.AppendIndent(style);
    lines.Append(ListLanguageBegin(right_to_left, st.right_to_left[i - 1]));
    st.right_to_left[i] = right_to_left;
    lines.Append("\\bi \n");
    if (i < style) {
      lines.AppendIndent(style);
      lines.Append("\\item<1->[]\n");
    }
  }
  lines.AppendIndent(style);
  lines.Append("\\item ");
  st.lastlevel = style;
}

}  // namespace

std::string_view ListLanguageEnd(const ConversionState& st, int level) {
  if (level < kFirstBulletLevel || level > kDeepestBulletLevel) return {};
  return st.right_to_left[level] != st.right_to_left[level - 1] ? "\\end{otherlanguage}"
                                                                 : std::string_view();
}

std::string_view ListLanguageBegin(bool right_to_left, bool outside) {
  if (right_to_left == outside) return {};
  return right_to_left ? "\\begin{otherlanguage}{righttoleft}" : "\\begin{otherlanguage}{english}";
}

namespace {

// What a frame shown whole has after its "\\begin{frame}": its one slide,
// and the line after its opening.
std::string_view WholeFrameSlides(bool whole) { return whole ? "<1>" : ""; }
std::string_view WholeFrameCommand(bool whole) { return whole ? kWholeFrameCommand : ""; }
std::string_view WholeFrameEnd(bool whole) { return whole ? "\n" : ""; }

// What goes around a frame's title that runs right to left: babel's
// language of that direction, so that its runs stand in its order.
std::string_view TitleOpening(bool right_to_left) {
  return right_to_left ? kRightToLeftTextOpening : std::string_view();
}
std::string_view TitleClosing(bool right_to_left) { return right_to_left ? "}" : ""; }

}  // namespace

void newframe(ConversionState& st, const BeamerOutput& out,
              std::string_view title, const Fit& fit, bool whole, bool title_right_to_left) {
  std::string guarded;
  const std::string_view text = GuardText(title, /*item=*/false, guarded);
  Lines lines;
  OpenFrame(st, out, text, fit, lines);
  WritePieces(out.Outfile, {lines.view(), WholeFrameSlides(whole), FitOption(fit), "\n",
                            WholeFrameCommand(whole), WholeFrameEnd(whole), FitSizeLine(fit),
                            "\\frametitle{", TitleOpening(title_right_to_left), text,
                            TitleClosing(title_right_to_left), "}\n\\pause\n"});
  out.Outfile.flush();
}

void item(ConversionState& st, const BeamerOutput& out, int style,
          std::string_view text, bool right_to_left) {
  // A list item needs a frame around it.
  if (!st.frameopen) newframe(st, out, "");
  Lines lines;
  OpenItem(st, std::clamp(style, kFirstBulletLevel, kDeepestBulletLevel), right_to_left, lines);
  std::string guarded;
  WritePieces(out.Outfile, {lines.view(), GuardText(text, /*item=*/true, guarded), "\n"});
  out.Outfile.flush();
}

void BeamerWriter::HeldFrameOpening(std::string_view title, bool right_to_left) {
  // As newframe writes it into the frame held, straight into its text.
  std::string guarded;
  const std::string_view text = GuardText(title, /*item=*/false, guarded);
  Lines lines;
  const Fit fit;
  held_whole_ = false;
  OpenFrame(st_, out_, text, fit, lines);
  lines.Append(FitOption(fit));
  lines.Append("\n");
  lines.Append(FitSizeLine(fit));
  lines.Append("\\frametitle{");
  lines.Append(TitleOpening(right_to_left));
  held_.append(lines.view()).append(text).append(TitleClosing(right_to_left)).append("}\n\\pause\n");
}

void BeamerWriter::HeldItem(int style, std::string_view text, bool right_to_left) {
  // As item writes it into the frame held (whose frame is open), straight
  // into its text.
  Lines lines;
  OpenItem(st_, std::clamp(style, kFirstBulletLevel, kDeepestBulletLevel), right_to_left, lines);
  if (right_to_left && ShowsRightToLeftFramesWhole(st_.engine)) held_whole_ = true;
  std::string guarded;
  held_.append(lines.view()).append(GuardText(text, /*item=*/true, guarded)).push_back('\n');
}

void WriteTrailer(const ConversionState& st, std::ostream& Outfile) {
  if (st.lastlevel >= 2) {
    // Every list but the outermost closes with five spaces, whatever its
    // level; the outermost with three.
    for (int level = st.lastlevel; level >= 3; --level) {
      Outfile << "     \\ei" << ListLanguageEnd(st, level) << '\n';
    }
    Outfile << "   \\ei" << ListLanguageEnd(st, 2) << '\n';
  }
  if (st.frameopen) Outfile << "\\end{frame}\n";
  Outfile << "\\end{document}\n";
  Outfile.flush();
}

void BeamerWriter::WriteHeader(const DocumentSettings& settings, std::string_view packages,
                               unsigned scripts) {
  aspect_ratio_ = settings.aspect_ratio.value_or(43);
  st_.engine = settings.engine;
  st_.scripts = IsUnicodeEngine(settings.engine) ? scripts : 0;
  foilsmith::WriteHeader(out_.Outfile, settings, packages, st_.scripts);
}

bool BeamerWriter::MakeText(const model::Paragraph& paragraph, size_t& replaced,
                            TextCounts& counts, bool right_to_left) {
  // The room of a huge paragraph's LaTeX is not kept for the next.
  constexpr size_t kKeptRoom = size_t{16} << 20;
  if (text_.capacity() > kKeptRoom) std::string().swap(text_);
  text_.clear();
  // A long paragraph's LaTeX gets its room at once, at most up to the
  // limit (and the one character that may pass it), so that it is never
  // held twice while it grows: four bytes for each byte of its text, what
  // a Greek letter takes ("$\alpha$" for two bytes of UTF-8).
  constexpr size_t kLongText = size_t{64} << 10;
  constexpr size_t kPastTheLimit = 256;
  size_t text_bytes = 0;
  for (const model::Run& run : paragraph.runs) text_bytes += run.text.size();
  if (text_bytes >= kLongText) {
    Reserve(text_, std::min(latex_limit_ + kPastTheLimit, 4 * text_bytes));
  }
  return AppendParagraph(text_, paragraph, latex_limit_, replaced,
                         TextTarget{st_.engine, st_.scripts, right_to_left}, &counts);
}

Status BeamerWriter::Refused() {
  // What came before the refused paragraph is written.
  WritePending();
  return Status::Error(Status::Kind::kTooLong, "", kLatexTooLongReason);
}

void BeamerWriter::CountReplaced(size_t characters) {
  if (characters == 0) return;
  // The frame's count grows as its paragraphs are written.
  if (replaced_.empty() || replaced_.back().slide != st_.frames) {
    replaced_.push_back({st_.frames, 0});
  }
  replaced_.back().characters += characters;
}

Status BeamerWriter::Title(const model::Paragraph& title, IfEmpty if_empty) {
  size_t replaced = 0;
  TextCounts counts;  // as FitChars counts the title
  const bool right_to_left = SetRightToLeft(title, TextTarget{st_.engine, st_.scripts});
  if (!MakeText(title, replaced, counts, right_to_left)) return Refused();
  if (text_.empty() && if_empty == IfEmpty::kDrop) return Status::Ok();
  WritePending();
  pending_fit_.Start(counts.chars, counts.breaks, aspect_ratio_);
  holding_ = true;
  HeldFrameOpening(text_, right_to_left);
  CountReplaced(replaced);
  return Status::Ok();
}

Status BeamerWriter::Body(const model::Paragraph& whole) {
  // Long words break at the line's end (a title's LaTeX is the console's
  // line too, and keeps its words whole).
  model::Paragraph broken;
  const model::Paragraph& paragraph = BreakLongWords(whole, broken) ? broken : whole;
  size_t replaced = 0;
  TextCounts counts;  // as FitChars counts the paragraph
  const bool right_to_left = SetRightToLeft(paragraph, TextTarget{st_.engine, st_.scripts});
  if (!MakeText(paragraph, replaced, counts, right_to_left)) return Refused();
  if (!text_.empty()) {
    WriteBody(paragraph, counts, right_to_left);
    CountReplaced(replaced);
  }
  return Status::Ok();
}

void BeamerWriter::WriteBody(const model::Paragraph& paragraph, const TextCounts& counts,
                             bool right_to_left) {
  if (!st_.frameopen) {
    // The item begins a frame with an empty title.
    WritePending();
    pending_fit_.Start(0, 0, aspect_ratio_);
    holding_ = true;
    HeldFrameOpening("");
  }
  // The title is style 1, the outermost list style 2.
  const int style = std::clamp(paragraph.level, 1, 8) + 1;
  if (holding_) {
    const size_t chars = counts.chars;
    const int breaks = counts.breaks;
    const int depth = std::min(style - 1, 3);
    // More than any size holds: the frame's opening is known, and the
    // rest of it streams.
    if (pending_fit_.Add(depth, chars, breaks)) WritePending();
  }
  if (holding_) {
    HeldItem(style, text_, right_to_left);
  } else {
    item(st_, out_, style, text_, right_to_left);
  }
}

void BeamerWriter::WritePending() {
  if (!holding_) return;
  holding_ = false;
  const Fit fit = pending_fit_.Result();
  std::string& held = held_;
  if (fit.shrink || fit.small_title || held_whole_) {
    // The frame's opening follows the previous frame's end and section.
    constexpr std::string_view kOpening = "\\begin{frame}\n";
    size_t at = held.find("\\begin{frame}\n\\frametitle{");
    if (at != std::string::npos) {
      // newframe put the titles back to their size before the frame; a
      // small title takes that line back rather than following it.
      const Fit normal;
      const std::string_view back = FitTitleLine(normal, true);
      bool small_before = st_.small_titles;
      if (fit.small_title && at >= back.size() &&
          held.compare(at - back.size(), back.size(), back) == 0) {
        at -= back.size();
        held.erase(at, back.size());
        small_before = true;
      }
      std::string opening(FitTitleLine(fit, small_before));
      st_.small_titles = fit.small_title;
      opening += "\\begin{frame}";
      opening += WholeFrameSlides(held_whole_);
      opening += FitOption(fit);
      opening += '\n';
      opening += WholeFrameCommand(held_whole_);
      opening += WholeFrameEnd(held_whole_);
      opening += FitSizeLine(fit);
      held.replace(at, kOpening.size(), opening);
    }
  }
  out_.Outfile.write(held.data(), static_cast<std::streamsize>(held.size()));
  out_.Outfile.flush();
  held.clear();
  if (fit.below_floor) {
    fit_report_.push_back("slide " + std::to_string(st_.frames) + ": " + kBelowFloorReport);
  }
}

void BeamerWriter::WritePresentation(
    const model::Presentation& presentation,
    const std::function<std::string(int, const model::Picture&)>& names) {
  // A deck is bounded as it is read, its LaTeX included: no paragraph of
  // it comes near the limit.
  SlideWriter slides(st_, out_, presentation, aspect_ratio_, names);
  for (const model::Slide& slide : presentation.slides) {
    const size_t replaced = slides.Write(slide);
    const size_t pictures = slides.pictures_not_shown();
    const size_t formulas = slides.formulas_as_text();
    if (replaced > 0 || pictures > 0 || formulas > 0) {
      replaced_.push_back({slide.number, replaced, pictures, formulas});
    }
  }
  for (const int number : slides.below_floor()) {
    fit_report_.push_back("slide " + std::to_string(number) + ": " + kBelowFloorReport);
  }
}

void BeamerWriter::WriteTrailer() {
  WritePending();
  foilsmith::WriteTrailer(st_, out_.Outfile);
}

std::vector<std::string> BeamerWriter::ReplacementReport() const {
  std::vector<std::string> lines;
  bool question_marks = false;
  for (const Replaced& r : replaced_) {
    question_marks = question_marks || r.characters > 0;
    if (r.characters > 0) {
      lines.push_back("slide " + std::to_string(r.slide) + ": " + std::to_string(r.characters) +
                      (r.characters == 1 ? " character" : " characters") +
                      " not in the character table, written as \"?\"");
    }
    if (r.formulas > 0) {
      lines.push_back("slide " + std::to_string(r.slide) + ": " + std::to_string(r.formulas) +
                      (r.formulas == 1 ? " formula" : " formulas") + " written as text");
    }
    if (r.pictures > 0) {
      lines.push_back("slide " + std::to_string(r.slide) + ": " + std::to_string(r.pictures) +
                      (r.pictures == 1 ? " picture" : " pictures") + " not shown");
    }
  }
  if (question_marks && !IsUnicodeEngine(st_.engine)) lines.push_back(kUnicodeEngineHint);
  return lines;
}

}  // namespace foilsmith
