// foilsmith: converts RTF presentation outlines into Beamer slide decks.
// With no arguments it asks for one outline's file name on the console;
// with arguments it converts the files they name.
#include <iostream>

#include "command_line.h"
#include "files.h"
#include "run.h"

int main(int argc, char* argv[]) {
  std::ios::sync_with_stdio(false);
  const foilsmith::Utf8Console console;
  // Standard output and standard error go through the program's own
  // buffers, like the document file; everything written to them is
  // flushed before the program waits or ends.
  foilsmith::FdWriter out_buffer(1);
  foilsmith::FdWriter err_buffer(2);
  std::ostream out(&out_buffer);
  std::ostream err(&err_buffer);
  if (argc <= 1) {
    return foilsmith::run(std::cin, out, foilsmith::WaitForKey, foilsmith::StdoutIsTerminal());
  }
  const foilsmith::StandardStreams io{std::cin,
                                      out,
                                      err,
                                      foilsmith::StdoutIsTerminal(),
                                      foilsmith::StderrIsTerminal(),
                                      true};
  return foilsmith::RunCommandLine(argc, argv, io);
}
