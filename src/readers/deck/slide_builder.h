// The slides of a deck assembled from what a format's reader finds, in
// the order it finds it: a slide, its shapes, their paragraphs, and the
// runs and line breaks of each. Both formats drive it, so that what a
// slide keeps is decided once: the title is the first title shape with
// text, its paragraphs joined by line breaks; a body shape's paragraphs
// are the bullets; a paragraph with nothing visible is left out; and the
// text, runs, paragraphs and LaTeX are counted against the deck's budget.
#ifndef FOILSMITH_READERS_DECK_SLIDE_BUILDER_H_
#define FOILSMITH_READERS_DECK_SLIDE_BUILDER_H_

#include <string_view>
#include <vector>

#include "model/presentation.h"
#include "readers/deck/deck.h"
#include "readers/deck/formats.h"
#include "readers/deck/text.h"

namespace foilsmith::deck {

// What a shape's text is taken as.
enum class ShapeKind { kOther, kTitle, kBody };

class SlideBuilder {
 public:
  // Slides go to `deck`; a refusal by the budget goes to `error`, and
  // once it is set the reader is expected to stop. A builder that keeps
  // hidden slides adds them to `deck` too.
  SlideBuilder(model::Presentation& deck, Budget& budget, DeckError& error,
               bool keep_hidden = false)
      : deck_(deck), budget_(budget), error_(error), keep_hidden_(keep_hidden) {}

  // Starts the slide numbered `number`; a hidden one is read and counted
  // like any other, but not kept.
  void BeginSlide(int number, bool hidden);
  // Ends the slide: its title is set and counted, and a slide not hidden
  // is added to the deck.
  void EndSlide();

  // Shapes nest; text belongs to the innermost.
  void BeginShape(ShapeKind kind);
  void EndShape();
  // Whether the innermost shape's text is kept (it is a title or body).
  bool InTextShape() const { return !shapes_.empty() && shapes_.back() != ShapeKind::kOther; }

  // A paragraph of the innermost shape at outline level `level` (1 is the
  // top), which SetLevel may change until it ends.
  void BeginParagraph(int level);
  void SetLevel(int level) { level_ = level; }
  void Run(std::string_view text, const RunFormat& format);
  void LineBreak();
  void EndParagraph();

 private:
  model::Presentation& deck_;
  Budget& budget_;
  DeckError& error_;
  bool keep_hidden_;
  model::Slide slide_;
  bool hidden_ = false;
  ParagraphText title_;        // the slide's title as chosen so far
  std::vector<ShapeKind> shapes_;
  ParagraphText shape_title_;  // the title paragraphs of the shape being read
  ParagraphText paragraph_;
  int level_ = 1;
};

}  // namespace foilsmith::deck

#endif  // FOILSMITH_READERS_DECK_SLIDE_BUILDER_H_
