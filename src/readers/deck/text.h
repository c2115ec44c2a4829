// The text of one paragraph of a slide as its runs give it, made into a
// paragraph of the model in one step once it is complete.
#ifndef FOILSMITH_READERS_DECK_TEXT_H_
#define FOILSMITH_READERS_DECK_TEXT_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/presentation.h"

namespace foilsmith::deck {

// The character formatting of a run that the model keeps.
using RunFormat = model::Format;

// A script from a signed position: above the line for a positive one.
inline model::Script ScriptOf(int position) {
  return position > 0 ? model::Script::kSuper
                      : position < 0 ? model::Script::kSub : model::Script::kNone;
}

class ParagraphText {
 public:
  // Adds UTF-8 text in the format `format`. A line feed or carriage
  // return in it is a blank.
  void Add(std::string_view text, const RunFormat& format);

  // Adds text that is a link to `url` or to slide `slide` (0: none): a
  // run of its own, joined to the run before it only when that leads to
  // the same place.
  void AddLink(std::string_view text, const RunFormat& format, std::string_view url, int slide);

  // Adds a slide-number field that showed `text`.
  void AddSlideNumber(std::string_view text, const RunFormat& format);

  // Adds a formula, `text` its linear text (a line feed in it a blank).
  void AddMath(std::shared_ptr<const model::Formula> formula, std::string_view text);

  // Adds a line break.
  void LineBreak();

  // Adds the pieces of `other` after a line break (a second paragraph of
  // a title).
  void AppendParagraph(const ParagraphText& other);

  // Whether the paragraph holds anything but blanks, tabs and breaks.
  bool Visible() const;

  // How many bytes of text it holds.
  size_t size() const { return size_; }

  // How many runs of one format and line breaks it is held in.
  size_t runs() const { return pieces_.size(); }

  // Gives the paragraph's runs to `out` (its level is left alone): a text
  // run for each stretch of one format, a line-break run for each break.
  // Stretches and breaks before the first and after the last visible
  // character are left out.
  void ToParagraph(model::Paragraph& out) const;

  void Clear();

 private:
  struct Piece {
    RunFormat format;
    model::Run::Kind kind = model::Run::Kind::kText;
    std::string text;
    std::string link;
    int link_slide = 0;
    std::shared_ptr<const model::Formula> formula;  // kMath
    bool line_break() const { return kind == model::Run::Kind::kLineBreak; }
  };
  static bool Shows(const Piece& piece);

  std::vector<Piece> pieces_;
  size_t size_ = 0;
};

}  // namespace foilsmith::deck

#endif  // FOILSMITH_READERS_DECK_TEXT_H_
