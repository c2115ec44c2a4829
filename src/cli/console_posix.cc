#include "cli/console.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

namespace foilsmith {

bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) != 0; }

bool StderrIsTerminal() { return isatty(STDERR_FILENO) != 0; }

void UseBinaryStandardInput() {}

// There is no pause command here: when a person sits at a terminal, wait
// for one key press without echo or Enter, ignoring keys typed before the
// prompt; a pipe, a file or a closed input never waits.
void WaitForKey(const char* /*command*/) {
  termios saved{};
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved) != 0) return;
  std::cout << "Press any key to continue . . ." << std::flush;
  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  tcflush(STDIN_FILENO, TCIFLUSH);
  char key;
  while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  std::cout << '\n' << std::flush;
}

Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;

}  // namespace foilsmith
