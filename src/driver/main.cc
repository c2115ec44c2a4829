// foilsmith: converts RTF presentation outlines into Beamer slide decks.
// With no arguments it asks for one outline's file name on the console;
// with arguments it converts the files they name.
#include <iostream>

#include "command_line.h"
#include "run.h"

int main(int argc, char* argv[]) {
  std::ios::sync_with_stdio(false);
  const foilsmith::Utf8Console console;
  if (argc <= 1) {
    return foilsmith::run(std::cin, std::cout, foilsmith::WaitForKey,
                          foilsmith::StdoutIsTerminal());
  }
  const foilsmith::StandardStreams io{std::cin,
                                      std::cout,
                                      std::cerr,
                                      foilsmith::StdoutIsTerminal(),
                                      foilsmith::StderrIsTerminal(),
                                      true};
  return foilsmith::RunCommandLine(argc, argv, io);
}
