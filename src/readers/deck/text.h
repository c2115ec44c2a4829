// The text of one paragraph of a slide as its runs give it, made into
// LaTeX in one step once the paragraph is complete.
#ifndef FOILSMITH_DECK_TEXT_H_
#define FOILSMITH_DECK_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace foilsmith::deck {

// The character formatting of a run that the document keeps.
struct RunFormat {
  bool bold = false;
  bool italic = false;
  int script = 0;  // 1 superscript, -1 subscript, 0 neither

  bool operator==(const RunFormat& o) const {
    return bold == o.bold && italic == o.italic && script == o.script;
  }
  bool operator!=(const RunFormat& o) const { return !(*this == o); }
};

class ParagraphText {
 public:
  // Adds UTF-8 text in the format `format`. A line feed or carriage
  // return in it is a blank.
  void Add(std::string_view text, const RunFormat& format);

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

  // Appends the LaTeX: each stretch of one format wrapped as
  // "\textsuperscript{" or "\textsubscript{" around "\textbf{" around
  // "\emph{", with no blank added; a line break as "\newline ". Breaks
  // before the first and after the last visible character are left out.
  // Returns how many characters were outside the character table and
  // written as "?".
  size_t AppendLatex(std::string& out) const;

  void Clear();

 private:
  struct Piece {
    RunFormat format;
    bool line_break = false;
    std::string text;
  };
  std::vector<Piece> pieces_;
  size_t size_ = 0;
};

}  // namespace foilsmith::deck

#endif  // FOILSMITH_DECK_TEXT_H_
