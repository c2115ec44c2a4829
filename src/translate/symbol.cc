#include "translate.h"

#include <cstdint>

namespace foilsmith {
namespace {

// What the Symbol font shows at codes 65-90 and 97-122, as text for the
// escape passes: the escape of the letter's Windows Greek code where the
// Greek pass has a row for it; the Latin letter where the Greek capital (or
// small omicron) looks the same; the math form for the variant letters.
constexpr std::string_view kSymbolCapitals[26] = {
    "A",              // 65 Alpha
    "B",              // 66 Beta
    "X",              // 67 Chi
    "\\'c4",          // 68 Delta
    "E",              // 69 Epsilon
    "\\'d6",          // 70 Phi
    "\\'c3",          // 71 Gamma
    "H",              // 72 Eta
    "I",              // 73 Iota
    "$\\vartheta$",   // 74
    "K",              // 75 Kappa
    "\\'cb",          // 76 Lambda
    "M",              // 77 Mu
    "N",              // 78 Nu
    "O",              // 79 Omicron
    "\\'d0",          // 80 Pi
    "\\'c8",          // 81 Theta
    "P",              // 82 Rho
    "\\'d3",          // 83 Sigma
    "T",              // 84 Tau
    "\\'d5",          // 85 Upsilon
    "$\\varsigma$",   // 86 final sigma
    "\\'d9",          // 87 Omega
    "\\'ce",          // 88 Xi
    "\\'d8",          // 89 Psi
    "Z",              // 90 Zeta
};

constexpr std::string_view kSymbolSmall[26] = {
    "\\'e1",        // 97 alpha
    "\\'e2",        // 98 beta
    "\\'f7",        // 99 chi
    "\\'e4",        // 100 delta
    "\\'e5",        // 101 epsilon
    "\\'f6",        // 102 phi
    "\\'e3",        // 103 gamma
    "\\'e7",        // 104 eta
    "\\'e9",        // 105 iota
    "$\\varphi$",   // 106 straight phi
    "\\'ea",        // 107 kappa
    "\\'eb",        // 108 lambda
    "\\'ec",        // 109 mu
    "\\'ed",        // 110 nu
    "o",            // 111 omicron
    "\\'f0",        // 112 pi
    "\\'e8",        // 113 theta
    "\\'f1",        // 114 rho
    "\\'f3",        // 115 sigma
    "\\'f4",        // 116 tau
    "\\'f5",        // 117 upsilon
    "$\\varpi$",    // 118
    "\\'f9",        // 119 omega
    "\\'ee",        // 120 xi
    "\\'f8",        // 121 psi
    "\\'e6",        // 122 zeta
};

bool IsBlankSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads a decimal code the way atoi does (white space, one sign, digits up
// to the first non-digit; no digits reads as 0), but saturates instead of
// overflowing: any value outside the tables is as good as another.
int64_t ReadCode(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && IsBlankSpace(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int64_t value = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    if (value < 1000000) value = value * 10 + (s[i] - '0');
  }
  return negative ? -value : value;
}

}  // namespace

std::string symbol(std::string_view clause) {
  constexpr std::string_view kKey = "SYMBOL ";
  const size_t pos = clause.find(kKey);
  if (pos == std::string_view::npos) return "";
  const size_t start = pos + kKey.size();
  const size_t sp = clause.find(' ', start);
  if (sp == std::string_view::npos) return "";
  const int64_t code = ReadCode(clause.substr(start, sp - start));
  if (code >= 'A' && code <= 'Z') return std::string(kSymbolCapitals[code - 'A']);
  if (code >= 'a' && code <= 'z') return std::string(kSymbolSmall[code - 'a']);
  return "";
}

}  // namespace foilsmith
