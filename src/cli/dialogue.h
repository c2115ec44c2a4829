// The program run without arguments: one file name asked for on the
// console, that file converted, a summary, and a pause.
#ifndef FOILSMITH_CLI_DIALOGUE_H_
#define FOILSMITH_CLI_DIALOGUE_H_

#include <functional>
#include <istream>
#include <ostream>

namespace foilsmith {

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

}  // namespace foilsmith

#endif  // FOILSMITH_CLI_DIALOGUE_H_
