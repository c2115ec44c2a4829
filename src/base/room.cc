#include "base/room.h"

#include <algorithm>
#include <cstdint>

#ifdef __linux__
#include <linux/mman.h>
#include <sys/mman.h>
#endif

namespace foilsmith {

// The room for a long line or the text read from it is new memory, and filling
// it page by page costs a page fault every 4 KiB, which on some machines is
// most of the time a long paragraph takes. Where the system offers huge
// pages, room of half a megabyte or more is made in whole huge pages and
// asked for as such.
void Reserve(std::string& s, size_t size) {
  if (size <= s.capacity()) return;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr size_t kPage = 4096;
  constexpr size_t kHugePage = size_t{2} << 20;
  if (size >= kHugePage / 4) {
    // The allocation, with the page the allocator keeps for itself, ends
    // on a huge-page boundary, and so (on current systems) begins on one.
    s.reserve((size + kPage + kHugePage - 1) / kHugePage * kHugePage - kPage);
    const auto begin = reinterpret_cast<uintptr_t>(s.data()) & ~uintptr_t{kPage - 1};
    const auto end = reinterpret_cast<uintptr_t>(s.data()) + s.capacity();
    // Only hints: without huge pages the room works the same. Making the
    // room has already written to its first page, which keeps the first
    // huge page from being made when it is filled: it is made now.
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#ifdef MADV_COLLAPSE
    madvise(reinterpret_cast<void*>(begin), std::min(end - begin, uintptr_t{kHugePage}), MADV_COLLAPSE);
#endif
    return;
  }
#endif
  s.reserve(size);
}

}  // namespace foilsmith
