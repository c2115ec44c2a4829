// The program run with arguments: options parsed, then the help, the
// version, a usage error, or a batch of files converted without questions.
#ifndef FOILSMITH_COMMAND_LINE_H_
#define FOILSMITH_COMMAND_LINE_H_

#include <istream>
#include <ostream>

#include "options.h"

namespace foilsmith {

// The process's three standard streams, or stand-ins for them in tests.
struct StandardStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  bool out_is_terminal = false;  // progress lines are flushed one by one
  bool err_is_terminal = false;  // on a terminal only
  // `in` reads the process's standard input, a file an output may name.
  bool in_is_process_input = false;
};

// Converts each of `options.files` in turn into its document: beside the
// input under OutputName, to -o's file, or to standard output for "-".
// Each file shows "File Opened", its progress lines and a two-line
// summary, on `out`, or on `err` when a document goes to `out`; -q shows
// none of them. A file that fails gets one line on `err`,
// "foilsmith: FILE: cannot open|read|write: REASON", and the next file is
// converted. A file whose document would replace one this run has written
// (the same file, found by identity) is not converted: "foilsmith: FILE:
// not converted: its deck OUTPUT was written from EARLIER". Returns 0 when
// every document was written, 1 otherwise.
int ConvertFiles(const Options& options, const StandardStreams& io);

// The whole run for a non-empty argument list (argv[0] is the program):
// the help or version on `out` (status 0), a usage error on `err` (status
// 2), or ConvertFiles.
int RunCommandLine(int argc, char* argv[], const StandardStreams& io);

}  // namespace foilsmith

#endif  // FOILSMITH_COMMAND_LINE_H_
