// Writes an input of one of the benchmark shapes to a file, for the
// end-to-end comparison and for profiling a whole run of the program.
//
//   foilsmith_make_outline SHAPE MEGABYTES OUTPUT
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "outline_shapes.h"

int main(int argc, char** argv) {
  using foilsmith::bench::kShapeCount;
  using foilsmith::bench::kShapes;
  const long megabytes = argc == 4 ? std::strtol(argv[2], nullptr, 10) : 0;
  const foilsmith::bench::Shape* shape = nullptr;
  for (size_t s = 0; argc == 4 && s < kShapeCount; ++s) {
    if (kShapes[s].name == argv[1]) shape = &kShapes[s];
  }
  if (shape == nullptr || megabytes <= 0) {
    std::cerr << "usage: foilsmith_make_outline SHAPE MEGABYTES OUTPUT\nshapes:";
    for (size_t s = 0; s < kShapeCount; ++s) std::cerr << ' ' << kShapes[s].name;
    std::cerr << '\n';
    return 2;
  }
  const size_t bytes = static_cast<size_t>(megabytes) << 20;
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  // The typical outline is written frame by frame: it is the one made at
  // sizes far beyond the others.
  if (shape == &kShapes[0]) {
    foilsmith::bench::WriteTypicalOutline(out, bytes);
  } else {
    out << shape->make(bytes);
  }
  out.close();
  if (out.fail()) {
    std::cerr << "cannot write " << argv[3] << '\n';
    return 1;
  }
  return 0;
}
