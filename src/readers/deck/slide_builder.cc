#include "readers/deck/slide_builder.h"

#include <utility>

namespace foilsmith::deck {

void SlideBuilder::BeginSlide(int number, bool hidden) {
  slide_ = model::Slide();
  slide_.number = number;
  hidden_ = hidden;
  title_.Clear();
}

void SlideBuilder::EndSlide() {
  title_.ToParagraph(slide_.title);
  if (!budget_.Frame(slide_.title, error_)) return;
  if (!hidden_ || keep_hidden_) deck_.slides.push_back(std::move(slide_));
  slide_ = model::Slide();
}

void SlideBuilder::BeginShape(ShapeKind kind) {
  shapes_.push_back(kind);
  shape_title_.Clear();
}

void SlideBuilder::EndShape() {
  if (shapes_.empty()) return;
  // The first title shape with text gives the title.
  if (shapes_.back() == ShapeKind::kTitle && !title_.Visible()) title_ = shape_title_;
  shape_title_.Clear();
  shapes_.pop_back();
}

void SlideBuilder::BeginParagraph(int level) {
  paragraph_.Clear();
  level_ = level;
}

void SlideBuilder::Run(std::string_view text, const RunFormat& format) {
  if (text.empty()) return;
  if (!budget_.Text(text.size(), error_)) return;
  paragraph_.Add(text, format);
  budget_.Runs(paragraph_.runs(), error_);
}

void SlideBuilder::LineBreak() {
  paragraph_.LineBreak();
  budget_.Runs(paragraph_.runs(), error_);
}

void SlideBuilder::EndParagraph() {
  if (!InTextShape() || !paragraph_.Visible()) return;
  if (!budget_.Paragraph(error_)) return;
  if (shapes_.back() == ShapeKind::kTitle) {
    shape_title_.AppendParagraph(paragraph_);
    budget_.Runs(shape_title_.runs(), error_);
    return;
  }
  model::Paragraph bullet;
  bullet.level = level_;
  paragraph_.ToParagraph(bullet);
  if (!budget_.Item(bullet, error_)) return;
  slide_.body.push_back(std::move(bullet));
}

}  // namespace foilsmith::deck
