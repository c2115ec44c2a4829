#include "readers/rtf/clause.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace foilsmith {
namespace {

using Pos = std::ptrdiff_t;  // a position in the clause; -1 when not found

constexpr std::string_view kField = "\\field";

// Finds `c` at or after `from`; a start of -1 (an earlier search that found
// nothing) searches the whole clause.
Pos Find(std::string_view s, char c, Pos from) {
  const size_t at = s.find(c, from < 0 ? 0 : static_cast<size_t>(from));
  return at == std::string_view::npos ? -1 : static_cast<Pos>(at);
}

// The first backslash or blank at or after `from`, or -1. Control words are
// short: a loop finds the end of one sooner than a library search could
// start.
Pos FindBackslashOrBlank(std::string_view s, Pos from) {
  for (size_t i = static_cast<size_t>(from); i < s.size(); ++i) {
    if (s[i] == '\\' || s[i] == ' ') return static_cast<Pos>(i);
  }
  return -1;
}

// Whether "\field" stands anywhere in `s`.
bool HoldsField(std::string_view s) {
  for (size_t i = 0; i + kField.size() <= s.size(); ++i) {
    if (s[i] == '\\' && s[i + 1] == 'f' && s.substr(i, kField.size()) == kField) return true;
  }
  return false;
}

// A field clause gives the Symbol character its instruction names, if any,
// as a run of its own.
void AppendField(std::string_view clause, ClauseContext& context, RunList& runs) {
  const char32_t character = symbol(clause);
  context.symbol_written = character != 0;
  if (character == 0) return;
  AppendUtf8(runs.Add(model::Run::Kind::kText, model::Format()).text, character);
}

// A clause whose first control word opens one of these destinations gives
// nothing: list-number text, an ignorable destination and the text before
// a list number. A field's stored result is dropped only where the field
// itself has been written (see ClauseContext).
constexpr std::string_view kDroppedDestinations[] = {"pntext", "*", "pntxtb"};
constexpr std::string_view kFieldResult = "fldrslt";

// The format a clause's first control word gives: "b" or "i".
void ReadFormatWord(std::string_view word, model::Format& format) {
  if (word == "b") format.bold = true;
  if (word == "i") format.italic = true;
}

// The script its second control word gives: "super" or "sub".
void ReadScriptWord(std::string_view word, model::Format& format) {
  if (word == "super") format.script = model::Script::kSuper;
  if (word == "sub") format.script = model::Script::kSub;
}

}  // namespace

// The clause is read by position alone: the first control word ends at the
// second backslash (or a blank before it), the second control word runs to
// the next backslash or blank after that, and the text starts after the
// first blank from the end of the first control word. Without a backslash
// after the first control word's blank, there is no first control word:
// the second then runs from the start to the first backslash or blank.
//
// A clause that holds "\field" anywhere is a field. Most clauses are read
// in one pass: the control words are found from the start, the text is
// read and checked for "\field" as it goes, and a field found in it takes
// back the runs the text added.
void editclause(std::string_view clause, ClauseContext& context, RunList& paragraph) {
  if (clause.empty()) return;
  // Most clauses begin with their first control word.
  const Pos sl1 = clause[0] == '\\' ? 0 : Find(clause, '\\', 0);
  // Without a backslash there are no control words: all of it is text, in
  // the default font.
  if (sl1 < 0) {
    ReadRtfText(clause, context.fonts ? context.fonts->DefaultSet() : CharacterSet::kUndeclared,
                model::Format(), paragraph);
    return;
  }

  const Pos after_first = FindBackslashOrBlank(clause, sl1 + 1);
  Pos sl2 = after_first;
  if (sl2 >= 0 && clause[sl2] == ' ' && Find(clause, '\\', sl2 + 1) < 0) sl2 = -1;
  std::string_view fmt;  // the first control word
  std::string_view ss;   // the second control word
  Pos blank;             // the blank before the text
  if (sl2 >= 0) {
    const Pos sl3 = FindBackslashOrBlank(clause, sl2 + 1);
    if (sl3 >= 0) ss = clause.substr(sl2 + 1, sl3 - sl2 - 1);
    if (sl2 - sl1 - 1 > 0) fmt = clause.substr(sl1 + 1, sl2 - sl1 - 1);
    if (clause[sl2] == ' ') {
      blank = sl2;
    } else if (sl3 >= 0 && clause[sl3] == ' ') {
      blank = sl3;
    } else {
      blank = sl3 < 0 ? -1 : Find(clause, ' ', sl3 + 1);
    }
  } else {
    // From a backslash at the start, the blank found after it is the first.
    const bool first_blank_found = sl1 == 0 && after_first >= 0 && clause[after_first] == ' ';
    blank = first_blank_found ? after_first : Find(clause, ' ', 0);
    ss = clause.substr(0, blank >= 0 && blank < sl1 ? blank : sl1);
  }

  // (Most clauses have no first control word: "\f1  text".)
  if (!fmt.empty()) {
    for (std::string_view dropped : kDroppedDestinations) {
      if (fmt == dropped) return;
    }
  }
  if (fmt == kFieldResult) {
    // The result that a written Symbol character stands for would show it
    // twice; any other field (a link, a date) shows only its result.
    const bool written = context.symbol_written;
    context.symbol_written = false;
    if (written) return;
  }
  const std::string_view body = blank < 0 ? clause : clause.substr(blank + 1);
  if (blank >= 0 && HoldsField(clause.substr(0, blank))) {
    AppendField(clause, context, paragraph);
    return;
  }

  model::Format format;
  ReadFormatWord(fmt, format);
  ReadScriptWord(ss, format);
  const CharacterSet set =
      context.fonts ? ClauseCharacterSet(clause, *context.fonts) : CharacterSet::kUndeclared;
  const size_t runs = paragraph.size();
  if (ReadRtfTextSeeingField(body, set, format, paragraph)) {
    paragraph.TakeBack(runs);
    AppendField(clause, context, paragraph);
  }
}

void editclause(std::string_view clause, ClauseContext& context, model::Paragraph& paragraph) {
  RunList runs(paragraph, paragraph.runs.size());
  editclause(clause, context, runs);
  runs.Finish();
}

void RunList::Grow() {
  std::vector<model::Run>& runs = paragraph_.runs;
  if (spare_ == nullptr || spare_->empty()) {
    runs.emplace_back();
  } else {
    runs.push_back(std::move(spare_->back()));
    spare_->pop_back();
  }
}

void RunList::Finish() {
  std::vector<model::Run>& runs = paragraph_.runs;
  if (spare_ != nullptr) {
    while (runs.size() > used_) {
      spare_->push_back(std::move(runs.back()));
      runs.pop_back();
    }
  }
  runs.resize(used_);
}

}  // namespace foilsmith
