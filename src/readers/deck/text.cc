/*
 * Gathers a paragraph as a list of pieces, text joining the piece before it where format and link
 * agree, and copies them out as model runs when asked. Adding never trims: invisible pieces at
 * either end go only in ToParagraph, which leaves the list itself alone. size_ is a running tally,
 * so whatever changes pieces_ must keep it in step.
 */
#include "readers/deck/text.h"

#include <utility>

namespace foilsmith::deck {
namespace {

// Line feeds need no test here, since the adding methods have already made them blanks. A
// non-breaking space counts as visible: its UTF-8 bytes are neither a blank nor a tab.
bool IsVisible(std::string_view text) {
  for (char c : text) {
    if (c != ' ' && c != '\t') return true;
  }
  return false;
}

}  // namespace

// A slide-number field shows a number, whatever text it was saved with; a
// formula shows, even an empty one (it may hold only spaces).
bool ParagraphText::Shows(const Piece& piece) {
  return piece.kind == model::Run::Kind::kSlideNumber || piece.kind == model::Run::Kind::kMath ||
         (piece.kind == model::Run::Kind::kText && IsVisible(piece.text));
}

void ParagraphText::Add(std::string_view text, const RunFormat& format) {
  AddLink(text, format, {}, 0);
}

void ParagraphText::AddLink(std::string_view text, const RunFormat& format, std::string_view url,
                            int slide) {
  if (text.empty()) return;
  if (pieces_.empty() || pieces_.back().kind != model::Run::Kind::kText ||
      pieces_.back().format != format || pieces_.back().link != url ||
      pieces_.back().link_slide != slide) {
    Piece piece;
    piece.format = format;
    piece.link = std::string(url);
    piece.link_slide = slide;
    pieces_.push_back(std::move(piece));
  }
  std::string& to = pieces_.back().text;
  const size_t start = to.size();
  to.append(text);
  // Only the bytes just appended are scanned; earlier ones were handled when they came. One byte
  // replaces one, so a CR LF pair becomes two blanks and the size is unchanged.
  for (size_t i = start; i < to.size(); ++i) {
    if (to[i] == '\n' || to[i] == '\r') to[i] = ' ';
  }
  size_ += text.size();
}

void ParagraphText::AddSlideNumber(std::string_view text, const RunFormat& format) {
  Piece piece;
  piece.format = format;
  piece.kind = model::Run::Kind::kSlideNumber;
  piece.text = std::string(text);
  for (char& c : piece.text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  // The extra one makes even a field without text count.
  size_ += piece.text.size() + 1;
  pieces_.push_back(std::move(piece));
}

void ParagraphText::AddMath(std::shared_ptr<const model::Formula> formula,
                            std::string_view text) {
  if (formula == nullptr) return;
  Piece piece;
  piece.kind = model::Run::Kind::kMath;
  piece.formula = std::move(formula);
  piece.text = std::string(text);
  for (char& c : piece.text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  size_ += piece.text.size() + 1;
  pieces_.push_back(std::move(piece));
}

void ParagraphText::LineBreak() {
  Piece piece;
  piece.kind = model::Run::Kind::kLineBreak;
  pieces_.push_back(std::move(piece));
  ++size_;
}

void ParagraphText::AppendParagraph(const ParagraphText& other) {
  if (!other.Visible()) return;
  if (Visible()) LineBreak();
  // Going through the adding methods keeps size_ right. `other` must not be this object, as these
  // calls grow the vector being walked.
  for (const Piece& piece : other.pieces_) {
    if (piece.line_break()) {
      LineBreak();
    } else if (piece.kind == model::Run::Kind::kSlideNumber) {
      AddSlideNumber(piece.text, piece.format);
    } else if (piece.kind == model::Run::Kind::kMath) {
      AddMath(piece.formula, piece.text);
    } else {
      AddLink(piece.text, piece.format, piece.link, piece.link_slide);
    }
  }
}

bool ParagraphText::Visible() const {
  for (const Piece& piece : pieces_) {
    if (Shows(piece)) return true;
  }
  return false;
}

void ParagraphText::ToParagraph(model::Paragraph& out) const {
  // The stretch from the first visible piece to the last one.
  size_t first = 0;
  while (first < pieces_.size() && !Shows(pieces_[first])) ++first;
  // Only whole pieces are dropped: a blank, a break, " A" and a break give first 2 and last 3, one
  // run that keeps its leading blank. With nothing visible, first equals last and `out` gets no
  // runs.
  size_t last = pieces_.size();
  while (last > first && !Shows(pieces_[last - 1])) --last;
  out.runs.clear();
  for (size_t i = first; i < last; ++i) {
    const Piece& piece = pieces_[i];
    model::Run run;
    run.kind = piece.kind;
    if (!piece.line_break()) {
      run.format = piece.format;
      run.text = piece.text;
      run.link = piece.link;
      run.link_slide = piece.link_slide;
      run.formula = piece.formula;
    }
    out.runs.push_back(std::move(run));
  }
}

void ParagraphText::Clear() {
  pieces_.clear();
  size_ = 0;
}

}  // namespace foilsmith::deck
