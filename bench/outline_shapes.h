// Inputs for the benchmarks, made in memory: a typical outline and the
// pathological shapes that could make a conversion slower than linear.
#ifndef FOILSMITH_BENCH_OUTLINE_SHAPES_H_
#define FOILSMITH_BENCH_OUTLINE_SHAPES_H_

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace foilsmith::bench {

// One input shape: its name (used in benchmark names) and a maker that
// returns a whole RTF input of about `bytes` bytes (a header, the body
// and the closing "}" line).
struct Shape {
  std::string_view name;
  std::string (*make)(size_t bytes);
};

// Every shape, the typical outline first.
extern const Shape kShapes[];
extern const size_t kShapeCount;

// Writes a typical outline of at least `bytes` bytes to `out` frame by
// frame, so that files far larger than memory budgets can be made. The
// same seed gives the same bytes.
void WriteTypicalOutline(std::ostream& out, size_t bytes, uint32_t seed = 1);

}  // namespace foilsmith::bench

#endif  // FOILSMITH_BENCH_OUTLINE_SHAPES_H_
