// The clauses of an outline's paragraph read into the slide model: each
// clause (the characters between an opening brace and the next closing
// brace) gives text runs in its format, its escapes and raw bytes read as
// Unicode characters in its font's character set. Pure functions of their
// arguments.
#ifndef FOILSMITH_READERS_RTF_CLAUSE_H_
#define FOILSMITH_READERS_RTF_CLAUSE_H_

#include <cstddef>
#include <string_view>
#include <vector>

#include "model/presentation.h"
#include "readers/rtf/codepages.h"
#include "readers/rtf/fonttable.h"

namespace foilsmith {

// The runs a paragraph is read into. A run added takes the place of a
// run the paragraph held before, from `from` on, and keeps its room, so
// that reading paragraph after paragraph into one model paragraph moves
// no run and allocates little; Finish() leaves the paragraph holding just
// the runs added (and those before `from`). Runs it drops wait in `spare`,
// when given, for a later paragraph that holds more.
class RunList {
 public:
  RunList(model::Paragraph& paragraph, size_t from, std::vector<model::Run>* spare = nullptr)
      : paragraph_(paragraph), used_(from), spare_(spare) {}

  // An empty run of `kind` in `format` after those added so far.
  model::Run& Add(model::Run::Kind kind, const model::Format& format) {
    if (used_ == paragraph_.runs.size()) Grow();
    model::Run& run = paragraph_.runs[used_++];
    run.kind = kind;
    run.format = format;
    run.text.clear();
    run.link.clear();
    run.link_slide = 0;
    return run;
  }
  size_t size() const { return used_; }
  // Takes back the runs added after the first `count`.
  void TakeBack(size_t count) { used_ = count; }
  void Finish();

 private:
  // One run more at the end of the paragraph, a spare one if there is.
  void Grow();

  model::Paragraph& paragraph_;
  size_t used_;
  std::vector<model::Run>* spare_;
};

// What the clauses of one paragraph share: the outline's fonts, and what a
// clause leaves for the clauses after it.
struct ClauseContext {
  // The fonts of the outline's header; none: every clause in the classic
  // reading.
  const FontTable* fonts = nullptr;
  // The last field clause gave its Symbol character, so the field's
  // stored result, which shows the same character, is dropped.
  bool symbol_written = false;
};

// Reads one clause, read as control words, a blank and a text, and
// appends what it says to `paragraph`: nothing for a dropped destination,
// the Symbol character of a field, or else a text run in the clause's
// format (bold or italic by its first control word, a script by its
// second), followed by a tab run and a text run of the same format for
// each raw tab in it. `context` carries what one clause tells the next.
void editclause(std::string_view clause, ClauseContext& context, RunList& runs);
void editclause(std::string_view clause, ClauseContext& context, model::Paragraph& paragraph);

// Appends the text of a clause, read in the character set `set`, to
// `paragraph` as a text run in `format` (and a tab run and a text run
// for each raw tab): hexadecimal escapes ("\'e9", either case), raw 8-bit
// bytes, Unicode escapes ("\uN", their fallback skipped as the last
// "\ucN" says) and the escaped braces and backslash as the characters
// they stand for; "\tab" as the tab character, "\~", "\-" and "\_" as the
// non-breaking space, the optional and the non-breaking hyphen. Every
// other control word, control symbol, raw control byte and bare brace is
// dropped, and so is a "\'" without two hexadecimal digits. In the Symbol
// font every character reads through the font's layout ("a" is alpha).
void ReadRtfText(std::string_view text, CharacterSet set, const model::Format& format,
                 RunList& runs);
void ReadRtfText(std::string_view text, CharacterSet set, const model::Format& format,
                 model::Paragraph& paragraph);

// As ReadRtfText, but returns true, and stops reading, as soon as `text`
// shows "\field": the field's control word (or a longer one that begins
// so) or the same letters behind an escaped backslash. What was appended
// by then is left for the caller to take back.
bool ReadRtfTextSeeingField(std::string_view text, CharacterSet set, const model::Format& format,
                            RunList& runs);

// The Symbol font's character that the first "SYMBOL <code> " in a field
// clause names; 0 for none.
char32_t symbol(std::string_view clause);

}  // namespace foilsmith

#endif  // FOILSMITH_READERS_RTF_CLAUSE_H_
