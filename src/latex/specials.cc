#include "translate.h"

#include <algorithm>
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

void AppendSpecials(std::string& out, std::string_view text) {
  AppendSpecialsUpTo(out, text, std::string::npos);
}

bool AppendSpecialsUpTo(std::string& out, std::string_view text, size_t limit) {
  size_t first = 0;  // the first special character
  while (first < text.size() && kSpecialTable[static_cast<unsigned char>(text[first])].empty()) {
    ++first;
  }
  if (first == text.size()) {
    if (text.size() > limit || out.size() > limit - text.size()) return false;
    out.append(text);
    return true;
  }
  // The exact size first, so that the output grows once: a text of special
  // characters grows up to eighteen times.
  size_t size = first;
  for (size_t i = first; i < text.size(); ++i) {
    const std::string_view latex = kSpecialTable[static_cast<unsigned char>(text[i])];
    size += latex.empty() ? 1 : latex.size();
  }
  if (size > limit || out.size() > limit - size) return false;
  const size_t start = out.size();
  out.resize(start + size);
  char* to = std::copy_n(text.data(), first, out.data() + start);
  for (size_t i = first; i < text.size(); ++i) {
    const std::string_view latex = kSpecialTable[static_cast<unsigned char>(text[i])];
    if (latex.empty()) {
      *to++ = text[i];
    } else if (latex.size() == 2) {  // most of them: a backslash and the character
      to[0] = latex[0];
      to[1] = latex[1];
      to += 2;
    } else {
      to = std::copy(latex.begin(), latex.end(), to);
    }
  }
  return true;
}

bool IsLatexSpecial(char c) { return !kSpecialTable[static_cast<unsigned char>(c)].empty(); }

std::string specials(std::string_view text) {
  std::string out;
  AppendSpecials(out, text);
  return out;
}

}  // namespace foilsmith
