// Converts one picture file as a deck's picture would be:
//   convert_picture INPUT OUTPUT_STEM [REPEAT]
// writes OUTPUT_STEM.EXT and prints "FORMAT STATUS EXT WIDTH HEIGHT".
// With REPEAT, converts that many times first and prints the seconds each
// took, for a rough measure of the cost.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "readers/deck/picture.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: convert_picture INPUT OUTPUT_STEM [REPEAT]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (argc > 3) {
    const int repeat = std::atoi(argv[3]);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeat; ++i) foilsmith::ConvertPicture(bytes);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%.6f s each\n", took.count() / repeat);
  }
  const foilsmith::ConvertedPicture out = foilsmith::ConvertPicture(bytes);
  std::printf("%s %s %s %g %g\n", foilsmith::PictureFormatName(out.format),
              foilsmith::PictureStatusName(out.status), out.extension.c_str(), out.width,
              out.height);
  if (out.status != foilsmith::PictureStatus::kOk) return 1;
  std::ofstream(std::string(argv[2]) + "." + out.extension, std::ios::binary) << out.bytes;
  return 0;
}
