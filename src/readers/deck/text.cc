#include "readers/deck/text.h"

#include <utility>

namespace foilsmith::deck {
namespace {

bool IsVisible(std::string_view text) {
  for (char c : text) {
    if (c != ' ' && c != '\t') return true;
  }
  return false;
}

}  // namespace

void ParagraphText::Add(std::string_view text, const RunFormat& format) {
  if (text.empty()) return;
  if (pieces_.empty() || pieces_.back().line_break || pieces_.back().format != format) {
    pieces_.push_back(Piece{format, false, std::string()});
  }
  std::string& to = pieces_.back().text;
  const size_t start = to.size();
  to.append(text);
  for (size_t i = start; i < to.size(); ++i) {
    if (to[i] == '\n' || to[i] == '\r') to[i] = ' ';
  }
  size_ += text.size();
}

void ParagraphText::LineBreak() {
  pieces_.push_back(Piece{RunFormat(), true, std::string()});
  ++size_;
}

void ParagraphText::AppendParagraph(const ParagraphText& other) {
  if (!other.Visible()) return;
  if (Visible()) LineBreak();
  for (const Piece& piece : other.pieces_) {
    if (piece.line_break) {
      LineBreak();
    } else {
      Add(piece.text, piece.format);
    }
  }
}

bool ParagraphText::Visible() const {
  for (const Piece& piece : pieces_) {
    if (!piece.line_break && IsVisible(piece.text)) return true;
  }
  return false;
}

void ParagraphText::ToParagraph(model::Paragraph& out) const {
  // The stretch from the first visible piece to the last one.
  size_t first = 0;
  while (first < pieces_.size() &&
         (pieces_[first].line_break || !IsVisible(pieces_[first].text))) {
    ++first;
  }
  size_t last = pieces_.size();
  while (last > first && (pieces_[last - 1].line_break || !IsVisible(pieces_[last - 1].text))) {
    --last;
  }
  out.runs.clear();
  for (size_t i = first; i < last; ++i) {
    const Piece& piece = pieces_[i];
    model::Run run;
    if (piece.line_break) {
      run.kind = model::Run::Kind::kLineBreak;
    } else {
      run.format = piece.format;
      run.text = piece.text;
    }
    out.runs.push_back(std::move(run));
  }
}

void ParagraphText::Clear() {
  pieces_.clear();
  size_ = 0;
}

}  // namespace foilsmith::deck
