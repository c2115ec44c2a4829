// foilsmith: converts an RTF presentation outline into a Beamer slide deck.
// Takes no arguments; asks for the outline's file name on the console.
#include <iostream>

#include "run.h"

int main() {
  std::ios::sync_with_stdio(false);
  return foilsmith::run(std::cin, std::cout, foilsmith::WaitForKey,
                        foilsmith::StdoutIsTerminal());
}
