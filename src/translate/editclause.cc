#include "translate.h"

namespace foilsmith {
namespace {

using Pos = std::ptrdiff_t;  // a position in the clause; -1 when not found

// Finds `c` at or after `from`; a start of -1 (an earlier search that found
// nothing) searches the whole clause.
Pos Find(std::string_view s, char c, Pos from) {
  const size_t at = s.find(c, from < 0 ? 0 : static_cast<size_t>(from));
  return at == std::string_view::npos ? -1 : static_cast<Pos>(at);
}

// A clause whose first control word opens one of these destinations gives
// nothing: list-number text, an ignorable destination, the text before a
// list number, and a field's stored result.
constexpr std::string_view kDroppedDestinations[] = {"pntext", "*", "pntxtb",
                                                     "fldrslt"};

}  // namespace

// The clause is read by position alone: the first control word ends at the
// second backslash (or a blank before it), the second control word runs to
// the next backslash after that (or, with none, a blank), and the text
// starts after the first blank from the end of the first control word.
void AppendEditedClause(std::string& text, std::string_view clause) {
  const Pos sl1 = Find(clause, '\\', 0);
  // Without a backslash there are no control words: all of it is text.
  if (sl1 < 0) {
    AppendSpecials(text, clause);
    return;
  }

  const bool field = clause.find("\\field") != std::string_view::npos;

  Pos sl2 = Find(clause, '\\', sl1 + 1);
  const Pos bl = Find(clause, ' ', sl1 + 1);
  if (bl != -1 && bl < sl2) sl2 = bl;
  Pos sl3 = Find(clause, '\\', sl2 + 1);
  if (sl3 == -1) sl3 = Find(clause, ' ', sl2 + 1);

  std::string_view ss;
  if (sl3 > sl2) ss = clause.substr(sl2 + 1, sl3 - sl2 - 1);
  std::string_view fmt;
  const Pos sl = sl2 - sl1 - 1;
  if (sl > 0) fmt = clause.substr(sl1 + 1, sl);

  for (std::string_view dropped : kDroppedDestinations) {
    if (fmt == dropped) return;
  }
  if (field) {
    text += symbol(clause);
    return;
  }

  const Pos blank = Find(clause, ' ', sl2);
  std::string_view body;
  if (blank == -1) {
    body = clause;
  } else {
    body = clause.substr(blank + 1);
  }

  // Each wrapper encloses what the ones before it built: the superscript
  // or subscript markup encloses the bold or italic markup.
  std::string_view open_fmt, close_fmt, open_ss, close_ss;
  if (fmt == "b") {
    open_fmt = " \\textbf{";
    close_fmt = "}";
  }
  if (fmt == "i") {
    open_fmt = " \\emph{";
    close_fmt = "}";
  }
  if (ss == "super") {
    open_ss = " $^{";
    close_ss = "}$";
  }
  if (ss == "sub") {
    open_ss = " $_{";
    close_ss = "}$";
  }
  if (!open_ss.empty()) text.append(open_ss);
  if (!open_fmt.empty()) text.append(open_fmt);
  AppendSpecials(text, body);
  if (!close_fmt.empty()) text.append(close_fmt);
  if (!close_ss.empty()) text.append(close_ss);
}

std::string editclause(std::string_view clause) {
  std::string text;
  AppendEditedClause(text, clause);
  return text;
}

}  // namespace foilsmith
