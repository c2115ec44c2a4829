// The Symbol font's layout as the repository keeps it
// (src/readers/rtf/symbol_font.tsv, the file symbol_font.def is written
// from), read on its own so that the tests compare the program with the
// data rather than with itself.
#ifndef FOILSMITH_TESTS_SYMBOL_FONT_TABLE_H_
#define FOILSMITH_TESTS_SYMBOL_FONT_TABLE_H_

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>

namespace foilsmith::testing {

struct SymbolFontTable {
  std::array<char32_t, 256> character{};  // 0 where the font has none
  int rows = 0;
};

// Reads FOILSMITH_SYMBOL_FONT_TSV; a missing file or a row that does not
// read fails the calling test (call it through ASSERT_NO_FATAL_FAILURE).
inline void ReadSymbolFontTable(SymbolFontTable& table) {
  std::ifstream tsv(FOILSMITH_SYMBOL_FONT_TSV);
  ASSERT_TRUE(tsv) << "cannot read " << FOILSMITH_SYMBOL_FONT_TSV;
  std::string line;
  while (std::getline(tsv, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    unsigned code = 256;
    std::string hex, unicode;
    fields >> code >> hex >> unicode;
    ASSERT_LT(code, 256u) << line;
    ASSERT_EQ(unicode.rfind("U+", 0), 0u) << line;
    ASSERT_EQ(table.character[code], 0u) << "a second row for " << code;
    table.character[code] = static_cast<char32_t>(std::stoul(unicode.substr(2), nullptr, 16));
    ++table.rows;
  }
}

}  // namespace foilsmith::testing

#endif  // FOILSMITH_TESTS_SYMBOL_FONT_TABLE_H_
