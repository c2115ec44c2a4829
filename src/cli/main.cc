// foilsmith: converts RTF presentation outlines into Beamer slide decks.
// With no arguments it asks for one outline's file name on the console;
// with arguments it converts the files they name.
#include <iostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/console.h"
#include "cli/dialogue.h"
#include "io/fd_writer.h"
#include "io/file_names.h"
#include "io/input_file.h"

namespace {

int Main(int argc, char* argv[]) {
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
  // A document read from standard input comes through the file layer too,
  // which keeps the reason a read fails.
  foilsmith::InputFile in_buffer;
  in_buffer.Adopt(0, "standard input");
  std::istream in(&in_buffer);
  const foilsmith::StandardStreams io{in,
                                      out,
                                      err,
                                      foilsmith::StdoutIsTerminal(),
                                      foilsmith::StderrIsTerminal(),
                                      true};
  return foilsmith::RunCommandLine(argc, argv, io);
}

}  // namespace

#ifdef _WIN32
// The command interpreter leaves wildcards to the program: the C runtime
// expands them in the arguments before wmain, so "foilsmith talks\*.rtf"
// converts every outline in the folder, as a Unix shell would have it.
extern "C" {
int _dowildcard = -1;
}

// The arguments as Windows holds them, in wide characters, passed on in
// UTF-8 like every file name in the program: a name in any script reaches
// its file, whatever the code page.
int wmain(int argc, wchar_t* wide_argv[]) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.push_back(foilsmith::Utf8FromWide(wide_argv[i]));
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return Main(argc, argv.data());
}
#else
int main(int argc, char* argv[]) { return Main(argc, argv); }
#endif
