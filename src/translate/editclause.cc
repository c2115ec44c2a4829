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
// nothing: list-number text, an ignorable destination and the text before
// a list number. A field's stored result is dropped only where the field
// itself has been written (see ClauseContext).
constexpr std::string_view kDroppedDestinations[] = {"pntext", "*", "pntxtb"};
constexpr std::string_view kFieldResult = "fldrslt";

// Markup around the text of a clause, chosen by a control word; the
// superscript or subscript markup encloses the bold or italic markup.
// Text-mode commands all of them, so that a script can hold italic,
// accents and anything else a text can.
struct Wrapper {
  std::string_view word, open, close;
};

// Chosen by the first control word.
constexpr Wrapper kFormatWrappers[] = {{"b", "\\textbf{", "}"}, {"i", "\\emph{", "}"}};
// Chosen by the second control word.
constexpr Wrapper kScriptWrappers[] = {{"super", "\\textsuperscript{", "}"},
                                       {"sub", "\\textsubscript{", "}"}};

// The wrapper for `word`, or one that adds nothing.
template <size_t N>
Wrapper Choose(const Wrapper (&wrappers)[N], std::string_view word) {
  for (const Wrapper& w : wrappers) {
    if (w.word == word) return w;
  }
  return {};
}

}  // namespace

// The clause is read by position alone: the first control word ends at the
// second backslash (or a blank before it), the second control word runs to
// the next backslash or blank after that, and the text starts after the
// first blank from the end of the first control word.
void AppendEditedClause(std::string& text, std::string_view clause,
                        ClauseContext& context) {
  const Pos sl1 = Find(clause, '\\', 0);
  // Without a backslash there are no control words: all of it is text, in
  // the default font.
  if (sl1 < 0) {
    AppendRtfText(text, clause, context.fonts ? context.fonts->DefaultSet() : CharacterSet::kUndeclared);
    return;
  }

  const bool field = clause.find("\\field") != std::string_view::npos;

  Pos sl2 = Find(clause, '\\', sl1 + 1);
  const Pos bl = Find(clause, ' ', sl1 + 1);
  if (bl != -1 && bl < sl2) sl2 = bl;
  Pos sl3 = Find(clause, '\\', sl2 + 1);
  const Pos bl3 = Find(clause, ' ', sl2 + 1);
  if (sl3 == -1 || (bl3 != -1 && bl3 < sl3)) sl3 = bl3;

  std::string_view ss;
  if (sl3 > sl2) ss = clause.substr(sl2 + 1, sl3 - sl2 - 1);
  std::string_view fmt;
  const Pos sl = sl2 - sl1 - 1;
  if (sl > 0) fmt = clause.substr(sl1 + 1, sl);

  for (std::string_view dropped : kDroppedDestinations) {
    if (fmt == dropped) return;
  }
  if (fmt == kFieldResult) {
    // The result that a written Symbol character stands for would show it
    // twice; any other field (a link, a date) shows only its result.
    const bool written = context.symbol_written;
    context.symbol_written = false;
    if (written) return;
  }
  if (field) {
    const std::string character = symbol(clause);
    context.symbol_written = !character.empty();
    text += character;
    return;
  }

  const Pos blank = Find(clause, ' ', sl2);
  const std::string_view body = blank == -1 ? clause : clause.substr(blank + 1);

  const Wrapper format = Choose(kFormatWrappers, fmt);
  const Wrapper script = Choose(kScriptWrappers, ss);
  const CharacterSet set =
      context.fonts ? ClauseCharacterSet(clause, *context.fonts) : CharacterSet::kUndeclared;
  // Most clauses have no markup: nothing to append then.
  if (!script.open.empty()) text.append(script.open);
  if (!format.open.empty()) text.append(format.open);
  AppendRtfText(text, body, set);
  if (!format.close.empty()) text.append(format.close);
  if (!script.close.empty()) text.append(script.close);
}

std::string editclause(std::string_view clause) {
  std::string text;
  ClauseContext context;
  AppendEditedClause(text, clause, context);
  return text;
}

}  // namespace foilsmith
