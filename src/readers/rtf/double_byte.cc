// The pairs of the double-byte code pages, from the generated cells.
#include <cstddef>

#include "readers/rtf/codepages.h"

namespace foilsmith {
namespace {

// The cells of a row lie side by side for the trail bytes first to last, both included: with first
// 0x40, the trail 0x42 reads cell start + 2.
struct DoubleByteRow {
  unsigned char lead, first, last;
  unsigned start;  // the first cell of the lead's row
};

#include "readers/rtf/double_byte.inc"

}  // namespace

// The friend that DoubleBytePairs names, and so able to fill its private arrays; it must stay
// outside the unnamed namespace, or the friend declaration would mean another type.
struct DoubleByteTables {
  DoubleBytePairs japanese, simplified_chinese, korean, traditional_chinese;

  template <size_t kRowCount>
  static DoubleBytePairs Make(const DoubleByteRow (&rows)[kRowCount], const char16_t* cells) {
    DoubleBytePairs pairs;
    // Only the pointer is kept, so the cells must outlive the pairs.
    pairs.cells_ = cells;
    for (const DoubleByteRow& row : rows) {
      pairs.first_[row.lead] = row.first;
      pairs.last_[row.lead] = row.last;
      pairs.start_[row.lead] = row.start;
    }
    return pairs;
  }

  DoubleByteTables()
      : japanese(Make(kRows932, kCells932)),
        simplified_chinese(Make(kRows936, kCells936)),
        korean(Make(kRows949, kCells949)),
        traditional_chinese(Make(kRows950, kCells950)) {}
};

const DoubleBytePairs* DoubleBytePairsOf(CharacterSet set) {
  // Built on the first call and kept until the program ends, so callers may hold the pointers.
  static const DoubleByteTables tables;
  switch (set) {
    case CharacterSet::kJapanese:
      return &tables.japanese;
    case CharacterSet::kSimplifiedChinese:
      return &tables.simplified_chinese;
    case CharacterSet::kKorean:
      return &tables.korean;
    case CharacterSet::kTraditionalChinese:
      return &tables.traditional_chinese;
    default:
      return nullptr;
  }
}

}  // namespace foilsmith
