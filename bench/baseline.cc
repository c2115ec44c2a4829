// The I/O floor for the end-to-end comparison: copies a file line by line
// with the streams the converter uses, flushing after every line as the
// converter's writer does after every frame and item.
//
//   foilsmith_baseline INPUT OUTPUT
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: foilsmith_baseline INPUT OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  if (!in || !out) {
    std::cerr << "cannot open " << (!in ? argv[1] : argv[2]) << '\n';
    return 1;
  }
  std::string line;
  while (std::getline(in, line)) {
    out << line << '\n';
    out.flush();
  }
  out.close();
  return out.fail() ? 1 : 0;
}
