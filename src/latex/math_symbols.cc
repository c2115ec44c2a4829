// The math table (math_symbols.def) and the Mathematical Alphanumeric
// Symbols: a formula's characters as math-mode LaTeX.
#include "latex/math.h"

#include <algorithm>
#include <iterator>

#include "latex/characters.h"

namespace foilsmith {
namespace {

struct MathRow {
  char32_t code;
  std::string_view latex;
};

constexpr MathRow kMathSymbols[] = {
#define MATH(code, latex) {code, latex},
#include "latex/math_symbols.def"
#undef MATH
};

constexpr bool InCodeOrder() {
  for (size_t i = 1; i < std::size(kMathSymbols); ++i) {
    if (!(kMathSymbols[i - 1].code < kMathSymbols[i].code)) return false;
  }
  return true;
}
static_assert(InCodeOrder(), "math rows must be in code point order");

// A form that would read back as something else is written
// "\\fschar{XXXX}{form}" (the character table's command), in a group of the
// symbol's class so that scripts go on the whole; XXXX is the row's code.
constexpr bool ActualTextsAreOwn() {
  constexpr std::string_view kActualText = "\\fschar{";
  for (const MathRow& row : kMathSymbols) {
    const size_t at = row.latex.find(kActualText);
    if (at == std::string_view::npos) continue;
    char32_t code = 0;
    for (size_t i = at + kActualText.size(); i < at + kActualText.size() + 4; ++i) {
      const char c = i < row.latex.size() ? row.latex[i] : '\0';
      const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (digit < 0) return false;
      code = code << 4 | static_cast<char32_t>(digit);
    }
    if (code != row.code || row.latex.find(kActualText, at + 1) != std::string_view::npos)
      return false;
  }
  return true;
}
static_assert(ActualTextsAreOwn(),
              "a math row's \\fschar gives its own code point, in four digits");

// The blocks of Mathematical Alphanumeric Symbols: where each starts, how
// many it holds (A-Z a-z, the Greek run, or 0-9) and the style it sets.
struct AlphanumericBlock {
  char32_t first;
  enum class Set : unsigned char { kLatin, kGreek, kDigits } set;
  std::string_view style;  // the command that sets the style
};

constexpr AlphanumericBlock kAlphanumerics[] = {
    {0x1D400, AlphanumericBlock::Set::kLatin, "\\mathbf"},
    {0x1D434, AlphanumericBlock::Set::kLatin, "\\mathit"},
    {0x1D468, AlphanumericBlock::Set::kLatin, "\\boldsymbol"},
    {0x1D49C, AlphanumericBlock::Set::kLatin, "\\mathcal"},
    {0x1D4D0, AlphanumericBlock::Set::kLatin, "\\mathcal"},  // bold script
    {0x1D504, AlphanumericBlock::Set::kLatin, "\\mathfrak"},
    {0x1D538, AlphanumericBlock::Set::kLatin, "\\mathbb"},
    {0x1D56C, AlphanumericBlock::Set::kLatin, "\\mathfrak"},  // bold fraktur
    {0x1D5A0, AlphanumericBlock::Set::kLatin, "\\mathsf"},
    {0x1D5D4, AlphanumericBlock::Set::kLatin, "\\mathsf"},  // sans-serif bold
    {0x1D608, AlphanumericBlock::Set::kLatin, "\\mathsf"},  // sans-serif italic
    {0x1D63C, AlphanumericBlock::Set::kLatin, "\\mathsf"},  // sans-serif bold italic
    {0x1D670, AlphanumericBlock::Set::kLatin, "\\mathtt"},
    {0x1D6A8, AlphanumericBlock::Set::kGreek, "\\boldsymbol"},
    {0x1D6E2, AlphanumericBlock::Set::kGreek, ""},
    {0x1D71C, AlphanumericBlock::Set::kGreek, "\\boldsymbol"},
    {0x1D756, AlphanumericBlock::Set::kGreek, "\\boldsymbol"},  // sans-serif bold
    {0x1D790, AlphanumericBlock::Set::kGreek, "\\boldsymbol"},  // sans-serif bold italic
    {0x1D7CE, AlphanumericBlock::Set::kDigits, "\\mathbf"},
    {0x1D7D8, AlphanumericBlock::Set::kDigits, "\\mathbb"},
    {0x1D7E2, AlphanumericBlock::Set::kDigits, "\\mathsf"},
    {0x1D7EC, AlphanumericBlock::Set::kDigits, "\\mathsf"},
    {0x1D7F6, AlphanumericBlock::Set::kDigits, "\\mathtt"},
};

// The Greek run of a block, in its order: the capitals (with capital
// theta symbol where final sigma would be), nabla, the small letters,
// partial, and the variant forms.
constexpr char32_t kGreekRun[58] = {
    0x391, 0x392, 0x393, 0x394, 0x395, 0x396, 0x397, 0x398, 0x399, 0x39A,  0x39B,  0x39C,
    0x39D, 0x39E, 0x39F, 0x3A0, 0x3A1, 0x3F4, 0x3A3, 0x3A4, 0x3A5, 0x3A6,  0x3A7,  0x3A8,
    0x3A9, 0x2207, 0x3B1, 0x3B2, 0x3B3, 0x3B4, 0x3B5, 0x3B6, 0x3B7, 0x3B8, 0x3B9,  0x3BA,
    0x3BB, 0x3BC, 0x3BD, 0x3BE, 0x3BF, 0x3C0, 0x3C1, 0x3C2, 0x3C3, 0x3C4,  0x3C5,  0x3C6,
    0x3C7, 0x3C8, 0x3C9, 0x2202, 0x3F5, 0x3D1, 0x3F0, 0x3D5, 0x3F1, 0x3D6};

const MathRow* FindMathRow(char32_t c) {
  const MathRow* row = std::lower_bound(
      std::begin(kMathSymbols), std::end(kMathSymbols), c,
      [](const MathRow& r, char32_t code) { return r.code < code; });
  return row != std::end(kMathSymbols) && row->code == c ? row : nullptr;
}

// A Mathematical Alphanumeric Symbol as its letter or digit in its style;
// false for a code outside the block's letters and digits.
bool AppendAlphanumeric(std::string& out, char32_t c) {
  if (c < 0x1D400 || c > 0x1D7FF) return false;
  if (c == 0x1D6A4) return out.append("\\imath"), true;
  if (c == 0x1D6A5) return out.append("\\jmath"), true;
  const AlphanumericBlock* block = nullptr;
  for (const AlphanumericBlock& b : kAlphanumerics) {
    if (b.first <= c) block = &b;
  }
  if (block == nullptr) return false;
  const char32_t offset = c - block->first;
  std::string base;
  switch (block->set) {
    case AlphanumericBlock::Set::kLatin:
      if (offset >= 52) return false;
      base.push_back(static_cast<char>(offset < 26 ? 'A' + offset : 'a' + (offset - 26)));
      break;
    case AlphanumericBlock::Set::kGreek:
      if (offset >= 58) return false;
      base = std::string(FindMathRow(kGreekRun[offset])->latex);
      break;
    case AlphanumericBlock::Set::kDigits:
      if (offset >= 10) return false;
      base.push_back(static_cast<char>('0' + offset));
      break;
  }
  if (block->style.empty()) {
    out += base;
  } else {
    out.append(block->style).append("{").append(base).append("}");
  }
  return true;
}

bool IsAsciiAlnum(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Characters that take no room and say nothing a reader sees: function
// application, invisible times, separator and plus, and the joiners.
bool IsInvisible(char32_t c) {
  return c == 0x200B || c == 0x200C || c == 0x200D || c == 0x2060 || (c >= 0x2061 && c <= 0x2064) ||
         c == 0xFEFF;
}

}  // namespace

bool AppendMathCharacter(std::string& out, char32_t c) {
  if (IsAsciiAlnum(c)) {
    out.push_back(static_cast<char>(c));
    return true;
  }
  if (c == ' ' || IsInvisible(c)) return true;
  if (const MathRow* row = FindMathRow(c)) {
    out += row->latex;
    return true;
  }
  if (AppendAlphanumeric(out, c)) return true;
  // The character table's form: a row all math goes in as it is, text in
  // \text{}.
  std::string latex;
  const bool found = AppendCharacter(latex, c);
  if (latex.size() > 2 && latex.front() == '$' && latex.back() == '$' &&
      latex.find('$', 1) == latex.size() - 1) {
    out.append(latex, 1, latex.size() - 2);
    return true;
  }
  out.append("\\text{").append(latex).append("}");
  return found;
}

}  // namespace foilsmith
