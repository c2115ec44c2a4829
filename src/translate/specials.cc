#include "translate.h"

#include <array>

namespace foilsmith {
namespace {

// What each byte becomes in LaTeX text; empty for bytes written as they
// are. "~" and "^" would be accent commands behind a plain backslash, and
// the default font encoding prints "<", ">" and "|" as other glyphs, so
// those five become text commands.
constexpr std::pair<char, std::string_view> kSpecials[] = {
    {'#', "\\#"},
    {'$', "\\$"},
    {'%', "\\%"},
    {'&', "\\&"},
    {'~', "\\textasciitilde{}"},
    {'_', "\\_"},
    {'^', "\\textasciicircum{}"},
    {'<', "\\textless{}"},
    {'>', "\\textgreater{}"},
    {'|', "\\textbar{}"},
};

constexpr std::array<std::string_view, 256> MakeSpecialTable() {
  std::array<std::string_view, 256> table{};
  for (const auto& [c, latex] : kSpecials) table[static_cast<unsigned char>(c)] = latex;
  return table;
}

constexpr std::array<std::string_view, 256> kSpecialTable = MakeSpecialTable();

}  // namespace

std::string specials(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  size_t run = 0;  // start of the bytes not yet copied
  for (size_t i = 0; i < text.size(); ++i) {
    const std::string_view latex = kSpecialTable[static_cast<unsigned char>(text[i])];
    if (latex.empty()) continue;
    out.append(text.substr(run, i - run));
    out.append(latex);
    run = i + 1;
  }
  out.append(text.substr(run));
  return out;
}

}  // namespace foilsmith
