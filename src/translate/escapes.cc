#include <algorithm>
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

// What an escape becomes: "$\", the letter's name and "$"; empty for a
// code without a row.
struct GreekMath {
  char bytes[12] = {};
  size_t size = 0;
};

// The Greek table indexed by the code's byte value, replacements written
// out, for one look-up and one copy per escape however long the text.
constexpr std::array<GreekMath, 256> MakeGreekIndex() {
  std::array<GreekMath, 256> index{};
  for (const auto& [code, name] : kGreekLetters) {
    GreekMath& math = index[LowerHexValue(code[0]) * 16 + LowerHexValue(code[1])];
    math.bytes[math.size++] = '$';
    math.bytes[math.size++] = '\\';
    for (char c : name) math.bytes[math.size++] = c;
    math.bytes[math.size++] = '$';
  }
  return index;
}

constexpr std::array<GreekMath, 256> kGreekIndex = MakeGreekIndex();

// The end of the first occurrence of `search` in `text`, or npos. It looks
// for the last byte: every search string begins with a backslash, which
// can fill a text (a run of escapes) where a library find would stop and
// compare at every one.
size_t FindEnd(std::string_view text, std::string_view search) {
  const size_t n = text.size();
  size_t i = search.size() - 1;
  while (i < n) {
    const void* hit = std::memchr(text.data() + i, search.back(), n - i);
    if (hit == nullptr) return std::string::npos;
    const size_t end = static_cast<size_t>(static_cast<const char*>(hit) - text.data()) + 1;
    if (text.compare(end - search.size(), search.size(), search) == 0) return end;
    i = end;
  }
  return std::string::npos;
}

// Replaces every occurrence of `search` by `replacement`, with the results
// of always replacing the leftmost occurrence, in one pass. The output is
// a stack: an occurrence can only be completed by the next input byte equal
// to the last byte of `search`, and may begin inside earlier output (even
// inside an earlier replacement, as "\\'9292" shows). No replacement holds
// the last byte of its search string, so a replacement never completes an
// occurrence by itself. Up to the first occurrence the output equals the
// text, so that part is only searched, and a text without one is not
// copied.
void ReplaceLeftmostRepeatedly(std::string& text, std::string_view search,
                               std::string_view replacement, bool eat_blank) {
  const size_t first = FindEnd(text, search);
  if (first == std::string::npos) return;
  const char last = search.back();
  const size_t n = text.size();
  std::string out;
  out.reserve(n);
  out.append(text, 0, first);
  size_t i = first;
  while (true) {
    // `out` ends with a whole occurrence.
    out.resize(out.size() - search.size());
    out.append(replacement);
    if (eat_blank && i < n && text[i] == ' ') ++i;
    bool found = false;
    while (i < n) {
      const void* hit = std::memchr(text.data() + i, last, n - i);
      if (hit == nullptr) break;
      const size_t j = static_cast<size_t>(static_cast<const char*>(hit) - text.data());
      out.append(text, i, j - i + 1);
      i = j + 1;
      if (out.size() >= search.size() &&
          std::string_view(out).substr(out.size() - search.size()) == search) {
        found = true;
        break;
      }
    }
    if (!found) break;
  }
  out.append(text, i, n - i);
  text.swap(out);
}

// The first backslash-apostrophe pair at or after `from`, or npos.
size_t FindEscape(std::string_view text, size_t from) {
  const size_t n = text.size();
  size_t p = text.find('\\', from);
  while (p != std::string::npos && p + 1 < n) {
    if (text[p + 1] == '\'') return p;
    // Backslashes that start no pair often come close together (escaped
    // special characters): the next few bytes are looked at one by one
    // before the library search, which costs more to start than to run.
    const size_t near_end = std::min(n, p + 9);
    size_t q = p + 1;
    while (q < near_end && text[q] != '\\') ++q;
    p = q < near_end ? q : text.find('\\', near_end);
  }
  return std::string::npos;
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
  std::string out;
  size_t run = 0;  // start of the bytes not yet copied
  for (size_t p = FindEscape(text, 0); p != std::string::npos;) {
    const GreekMath* math = nullptr;
    if (p + 4 <= text.size()) {
      const int hi = LowerHexValue(text[p + 2]);
      const int lo = LowerHexValue(text[p + 3]);
      if (hi >= 0 && lo >= 0 && kGreekIndex[hi * 16 + lo].size > 0) {
        math = &kGreekIndex[hi * 16 + lo];
      }
    }
    if (math == nullptr) {
      p = FindEscape(text, p + 2);
      continue;
    }
    // Room for every escape becoming the longest replacement, ten bytes
    // for four ("$\epsilon$"), so the output is never moved while it
    // grows; the pages of it that are never written are never made
    // resident.
    if (run == 0) out.reserve(text.size() / 2 * 5 + 4);
    if (p > run) out.append(text, run, p - run);
    out.append(math->bytes, math->size);
    run = p + 4;
    p = FindEscape(text, run);
  }
  if (run == 0) return;  // nothing translated: the text stays as it is
  out.append(text, run, std::string::npos);
  text.swap(out);
}

}  // namespace foilsmith
