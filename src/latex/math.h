// A formula into LaTeX math: "$...$" in its sentence, "\[...\]" set
// apart, every node kind as amsmath and amssymb write it, every character
// through the math table. Pure functions. The formula's text never
// becomes commands: what has no math form is set as text in \text{}.
#ifndef FOILSMITH_LATEX_MATH_H_
#define FOILSMITH_LATEX_MATH_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "latex/text.h"
#include "model/formula.h"
#include "model/presentation.h"

namespace foilsmith {

// Parts of a formula nested deeper than this are written as their linear
// text, upright: TeX holds only so many groups open, and a formula of real
// mathematics never comes near.
constexpr int kMaxMathDepth = 40;

// Appends the LaTeX of `formula` to `out`: "$...$", or "\[...\]" for a
// display formula. Returns how many characters had no LaTeX form at all
// and were written as "?" (inside \text{}). For a Unicode engine the text
// in \text{} is written as that engine's text is, so that a word in any
// script prints, and a character without a math form goes there as itself.
size_t AppendFormula(std::string& out, const model::Formula& formula,
                     const TextTarget& target = {});

// Appends the math-mode LaTeX of the character `c` (as a formula's text
// has it) to `out`. A character without a math form is set in \text{}
// as the character table has it; returns false when that is "?".
bool AppendMathCharacter(std::string& out, char32_t c);

// Whether some of `formula` is written as its text: a construct without a
// LaTeX form (kFallback), or parts nested deeper than kMaxMathDepth.
bool WrittenAsText(const model::Formula& formula);

// How many lines of text a formula is about as tall as: 1 for a line of
// symbols, more for a fraction, a sum with limits below and above, a
// matrix or an equation array; one more for a display formula, for the
// room set around it.
int FormulaLines(const model::Formula& formula);

// How many formulas of the paragraph WrittenAsText holds true for.
size_t FormulasWrittenAsText(const model::Paragraph& paragraph);

}  // namespace foilsmith

#endif  // FOILSMITH_LATEX_MATH_H_
