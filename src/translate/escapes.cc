#include <array>
#include <cstring>
#include <utility>

#include "translate.h"

namespace foilsmith {
namespace {

// Quotes and dashes of the Windows Western code page, and the tab control
// word. The rows run one after the other over the whole text, in this
// order; each row's results are what replacing the leftmost occurrence
// again and again gives.
constexpr std::pair<std::string_view, std::string_view> kCharEdits[] = {
    {"\\'92", "'"},    // right single quote
    {"\\'96", "--"},   // en dash
    {"\\'93", "``"},   // left double quote
    {"\\'94", "''"},   // right double quote
    {"\\'97", "---"},  // em dash
    {"\\tab", "  "},   // takes the blank that ends the control word with it
};

// Windows Greek code page letters with a LaTeX command; codes are two
// lower-case hexadecimal digits, matched exactly.
constexpr std::pair<std::string_view, std::string_view> kGreekLetters[] = {
    {"e1", "alpha"},   {"e2", "beta"},    {"e3", "gamma"},   {"e4", "delta"},
    {"e5", "epsilon"}, {"e6", "zeta"},    {"e7", "eta"},     {"e8", "theta"},
    {"e9", "iota"},    {"ea", "kappa"},   {"eb", "lambda"},  {"ec", "mu"},
    {"ed", "nu"},      {"ee", "xi"},      {"f0", "pi"},      {"f1", "rho"},
    {"f3", "sigma"},   {"f4", "tau"},     {"f5", "upsilon"}, {"f6", "phi"},
    {"f7", "chi"},     {"f8", "psi"},     {"f9", "omega"},   {"c3", "Gamma"},
    {"c4", "Delta"},   {"c8", "Theta"},   {"cb", "Lambda"},  {"ce", "Xi"},
    {"d0", "Pi"},      {"d3", "Sigma"},   {"d5", "Upsilon"}, {"d6", "Phi"},
    {"d8", "Psi"},     {"d9", "Omega"},
};

// Value of a lower-case hexadecimal digit, -1 for any other byte.
constexpr int LowerHexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The Greek table indexed by the code's byte value, for one look-up per
// escape however long the text.
constexpr std::array<std::string_view, 256> MakeGreekIndex() {
  std::array<std::string_view, 256> index{};
  for (const auto& [code, name] : kGreekLetters) {
    index[LowerHexValue(code[0]) * 16 + LowerHexValue(code[1])] = name;
  }
  return index;
}

constexpr std::array<std::string_view, 256> kGreekIndex = MakeGreekIndex();

// Replaces every occurrence of `search` by `replacement`, with the results
// of always replacing the leftmost occurrence, in one pass. The output is
// a stack: an occurrence can only be completed by the next input byte equal
// to the last byte of `search`, and may begin inside earlier output (even
// inside an earlier replacement, as "\\'9292" shows). No replacement holds
// the last byte of its search string, so a replacement never completes an
// occurrence by itself.
void ReplaceLeftmostRepeatedly(std::string& text, std::string_view search,
                               std::string_view replacement, bool eat_blank) {
  if (text.find(search) == std::string::npos) return;
  const char last = search.back();
  std::string out;
  out.reserve(text.size());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const void* hit = std::memchr(text.data() + i, last, n - i);
    if (hit == nullptr) {
      out.append(text, i, n - i);
      break;
    }
    const size_t j = static_cast<size_t>(static_cast<const char*>(hit) - text.data());
    out.append(text, i, j - i + 1);
    i = j + 1;
    if (out.size() >= search.size() &&
        std::string_view(out).substr(out.size() - search.size()) == search) {
      out.resize(out.size() - search.size());
      out.append(replacement);
      if (eat_blank && i < n && text[i] == ' ') ++i;
    }
  }
  text.swap(out);
}

}  // namespace

void charedit(std::string& text) {
  for (const auto& [search, replacement] : kCharEdits) {
    ReplaceLeftmostRepeatedly(text, search, replacement, search == "\\tab");
  }
}

// An escape with no row is left as it stands and the pass goes on after
// its backslash and apostrophe. A replacement begins and ends with "$", so
// it never forms a new escape with its neighbours, and one left-to-right
// pass suffices.
void Greek(std::string& text) {
  size_t p = text.find("\\'");
  if (p == std::string::npos) return;
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  size_t run = 0;  // start of the bytes not yet copied
  while (p != std::string::npos) {
    std::string_view name;
    if (p + 4 <= text.size()) {
      const int hi = LowerHexValue(text[p + 2]);
      const int lo = LowerHexValue(text[p + 3]);
      if (hi >= 0 && lo >= 0) name = kGreekIndex[hi * 16 + lo];
    }
    if (name.empty()) {
      p = text.find("\\'", p + 2);
      continue;
    }
    out.append(text, run, p - run);
    out.append("$\\").append(name).append("$");
    run = p + 4;
    p = text.find("\\'", run);
  }
  out.append(text, run, std::string::npos);
  text.swap(out);
}

}  // namespace foilsmith
