// The conversion run: the console dialogue, the two files, and the order of
// the writer's and scanner's work.
#ifndef FOILSMITH_RUN_H_
#define FOILSMITH_RUN_H_

#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace foilsmith {

// Converts the outline on `Infile` into a Beamer document on `Outfile`:
// preamble, paragraphs, trailer. Progress lines go to `Console`, flushed
// one by one when `live_console` is set. Returns the number of frames
// written.
int Convert(std::istream& Infile, std::ostream& Outfile, std::ostream& Console,
            bool live_console = true);

// The output name for an input name: the input up to the last "." of its
// last path component, then "B.tex".
std::string OutputName(std::string_view infilename);

// Waits for a key press; the argument is the command text a Windows console
// would run ("pause" or "PAUSE").
using PauseFn = std::function<void(const char* command)>;

// The whole dialogue: prompts on `console_out` for a file name read from
// `console_in`, converts that file into its output name, prints the summary
// and pauses. Progress lines are flushed one by one when `live_console` is
// set (a person watches the console). Returns the exit status: 0 on
// success, 1 when the input cannot be opened or the output cannot be
// written.
int run(std::istream& console_in, std::ostream& console_out, const PauseFn& pause,
        bool live_console = true);

// The console pause: "pause" on Windows; elsewhere, a single key press when
// standard input is a terminal, and no wait otherwise.
void WaitForKey(const char* command);

// Whether standard output is a terminal.
bool StdoutIsTerminal();

}  // namespace foilsmith

#endif  // FOILSMITH_RUN_H_
