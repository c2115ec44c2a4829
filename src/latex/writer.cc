#include "latex/writer.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "latex/text.h"

namespace foilsmith {
namespace {

// The document's fixed opening: class, theme, list abbreviations, title
// data, title and outline frames, and an outline frame at the start of
// every section. The title data lies between the two halves.
constexpr std::string_view kPreambleHead =
    "\\documentclass{beamer} %Converted by Foilsmith\n"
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
// in place. At most three lists close or open on the way (the writer keeps
// `lastlevel` within the deepest level), so they are short.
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
  char lines_[256];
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

}  // namespace

void WriteHeader(std::ostream& Outfile, const TitleData& title_data) {
  const std::optional<std::string>* texts[] = {&title_data.title, &title_data.author,
                                               &title_data.institute, &title_data.date};
  Outfile << kPreambleHead;
  for (size_t i = 0; i < std::size(kTitleLines); ++i) {
    const auto& [command, placeholder] = kTitleLines[i];
    Outfile << command << '{';
    if (texts[i]->has_value()) {
      std::string latex;
      AppendPlainText(latex, **texts[i]);
      Outfile << latex;
    } else {
      Outfile << placeholder;
    }
    Outfile << "}\n";
  }
  Outfile << kPreambleTail;
}

void newframe(ConversionState& st, const BeamerOutput& out,
              std::string_view text) {
  ++st.frames;
  Lines slide;
  slide.Append("Slide: ");
  slide.AppendNumber(st.frames);
  slide.Append(" ");
  WritePieces(out.Console, {slide.view(), text, "\n"});
  if (out.live_console) out.Console.flush();

  // Innermost list first, each "\ei" with the indent of the list it closes.
  Lines lines;
  const int last = std::min(st.lastlevel, kDeepestBulletLevel);
  for (int i = 2; i <= last; ++i) {
    lines.AppendIndent(last - i + 2);
    lines.Append("\\ei\n");
  }
  if (st.frameopen) lines.Append("\\end{frame}\n\n");
  st.frameopen = true;
  if ((st.frames - 1) % 10 == 0) {
    ++st.section;
    lines.Append("\\section{");
    lines.AppendNumber(st.section);
    lines.Append("}\n");
  }
  lines.Append("\\begin{frame}\n\\frametitle{");
  WritePieces(out.Outfile, {lines.view(), text, "}\n\\pause\n"});
  st.lastlevel = 1;
  out.Outfile.flush();
}

void item(ConversionState& st, const BeamerOutput& out, int style,
          std::string_view text) {
  // A list item needs a frame around it.
  if (!st.frameopen) newframe(st, out, "");
  style = std::clamp(style, kFirstBulletLevel, kDeepestBulletLevel);
  // Going up, every "\ei" takes the indent of the deeper level left behind;
  // going down, every "\bi " takes the indent of the new level. A list
  // opened on the way down to a deeper one gets an item that shows nothing
  // and is there from the first overlay, so that it takes no uncovering
  // step: LaTeX wants an item before a nested list.
  Lines lines;
  const int last = std::min(st.lastlevel, kDeepestBulletLevel);
  for (int i = style + 1; i <= last; ++i) {
    lines.AppendIndent(last);
    lines.Append("\\ei\n");
  }
  for (int i = last + 1; i <= style; ++i) {
    lines.AppendIndent(style);
    lines.Append("\\bi \n");
    if (i < style) {
      lines.AppendIndent(style);
      lines.Append("\\item<1->[]\n");
    }
  }
  lines.AppendIndent(style);
  lines.Append("\\item ");
  WritePieces(out.Outfile, {lines.view(), text, "\n"});
  st.lastlevel = style;
  out.Outfile.flush();
}

void WriteTrailer(const ConversionState& st, std::ostream& Outfile) {
  if (st.lastlevel >= 2) {
    // Every list but the outermost closes with five spaces, whatever its
    // level; the outermost with three.
    for (int i = 2; i <= st.lastlevel - 1; ++i) Outfile << "     \\ei\n";
    Outfile << "   \\ei\n";
  }
  if (st.frameopen) Outfile << "\\end{frame}\n";
  Outfile << "\\end{document}\n";
  Outfile.flush();
}

void BeamerWriter::WriteHeader(const TitleData& title_data) {
  foilsmith::WriteHeader(out_.Outfile, title_data);
}

void BeamerWriter::Title(const model::Paragraph& title, IfEmpty if_empty) {
  text_.clear();
  AppendParagraph(text_, title);
  if (text_.empty() && if_empty == IfEmpty::kDrop) return;
  newframe(st_, out_, text_);
}

void BeamerWriter::Body(const model::Paragraph& paragraph) {
  text_.clear();
  AppendParagraph(text_, paragraph);
  if (!text_.empty()) WriteBody(paragraph);
}

void BeamerWriter::WriteBody(const model::Paragraph& paragraph) {
  // The title is style 1, the outermost list style 2.
  item(st_, out_, std::clamp(paragraph.level, 1, 8) + 1, text_);
}

void BeamerWriter::WritePresentation(const model::Presentation& presentation) {
  for (const model::Slide& slide : presentation.slides) {
    text_.clear();
    size_t replaced = AppendParagraph(text_, slide.title);
    newframe(st_, out_, text_);
    for (const model::Paragraph& paragraph : slide.body) {
      text_.clear();
      replaced += AppendParagraph(text_, paragraph);
      WriteBody(paragraph);
    }
    if (replaced > 0) replaced_.push_back({slide.number, replaced});
  }
}

void BeamerWriter::WriteTrailer() { foilsmith::WriteTrailer(st_, out_.Outfile); }

std::vector<std::string> BeamerWriter::ReplacementReport() const {
  std::vector<std::string> lines;
  for (const Replaced& r : replaced_) {
    lines.push_back("slide " + std::to_string(r.slide) + ": " + std::to_string(r.characters) +
                    (r.characters == 1 ? " character" : " characters") +
                    " not in the character table, written as \"?\"");
  }
  return lines;
}

}  // namespace foilsmith
