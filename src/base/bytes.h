// The stretch of a string whose bytes all pass a test, found sixteen
// bytes a step where the processor has SSE2 (every x86-64 one), byte by
// byte elsewhere and in strings too short for a step. Shared by the
// readers and the LaTeX wing; it holds no data of a presentation.
#ifndef FOILSMITH_BASE_BYTES_H_
#define FOILSMITH_BASE_BYTES_H_

#include <cstddef>

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#define FOILSMITH_BYTES_SSE2 1
#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#endif
#endif

namespace foilsmith::bytes {

#if FOILSMITH_BYTES_SSE2

// Sixteen bytes, and the tests a Test's Block() is made of: each gives
// 0xFF for a byte that passes and 0 for one that does not.
inline __m128i Load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline __m128i Is(__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); }
// From `low` to `high`, both ASCII (a byte beyond ASCII never passes).
inline __m128i InAscii(__m128i v, char low, char high) {
  return _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(static_cast<char>(low - 1))),
                       _mm_cmplt_epi8(v, _mm_set1_epi8(static_cast<char>(high + 1))));
}

// The position of the lowest bit set in `mask` (not 0).
inline unsigned LowestBit(unsigned mask) {
#if defined(_MSC_VER) && !defined(__clang__)
  unsigned long at;
  _BitScanForward(&at, mask);
  return static_cast<unsigned>(at);
#else
  return static_cast<unsigned>(__builtin_ctz(mask));
#endif
}

#endif  // FOILSMITH_BYTES_SSE2

// The first position from `from` of the `n` bytes at `s` whose byte does
// not pass `test`, or `n`. `Test` has `bool Passes(unsigned char) const`
// and, with SSE2, `__m128i Block(__m128i) const`, which tells the same for
// sixteen bytes at once.
template <typename Test>
size_t SpanEnd(const char* s, size_t from, size_t n, const Test& test) {
  size_t i = from;
#if FOILSMITH_BYTES_SSE2
  if (n >= 16) {
    for (; i + 16 <= n; i += 16) {
      const unsigned fails = ~static_cast<unsigned>(_mm_movemask_epi8(test.Block(Load(s + i)))) & 0xFFFFu;
      if (fails != 0) return i + LowestBit(fails);
    }
    if (i >= n) return n;
    // The last sixteen bytes, less those looked at already.
    const unsigned fails =
        (~static_cast<unsigned>(_mm_movemask_epi8(test.Block(Load(s + n - 16)))) & 0xFFFFu) >>
        (16 - (n - i));
    return fails != 0 ? i + LowestBit(fails) : n;
  }
#endif
  while (i < n && test.Passes(static_cast<unsigned char>(s[i]))) ++i;
  return i;
}

// Calls `visit(i)`, in order, for every position i below `end` of the
// string at `s` where `test` holds, until a call returns false. `Test`
// has `bool At(const char* p) const`, for the position at `p`, and, with
// SSE2, `__m128i Block(const char* p) const`, which tells the same for the
// sixteen positions from `p` at once (either may look at bytes past
// `end` that its caller knows the string holds).
template <typename Test, typename Visit>
void ForEach(const char* s, size_t end, const Test& test, const Visit& visit) {
  size_t i = 0;
#if FOILSMITH_BYTES_SSE2
  if (end >= 16) {
    for (; i + 16 <= end; i += 16) {
      for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(test.Block(s + i))); mask != 0;
           mask &= mask - 1) {
        if (!visit(i + LowestBit(mask))) return;
      }
    }
    if (i == end) return;
    // The last sixteen positions, less those looked at already.
    for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(test.Block(s + end - 16))) >>
                         (16 - (end - i));
         mask != 0; mask &= mask - 1) {
      if (!visit(i + LowestBit(mask))) return;
    }
    return;
  }
#endif
  for (; i < end; ++i) {
    if (test.At(s + i) && !visit(i)) return;
  }
}

}  // namespace foilsmith::bytes

#endif  // FOILSMITH_BASE_BYTES_H_
