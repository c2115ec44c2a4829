#include "run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#ifndef _WIN32
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#else
#include <fcntl.h>
#include <io.h>
#endif

namespace foilsmith {

#ifdef _WIN32

bool StdoutIsTerminal() { return _isatty(_fileno(stdout)) != 0; }

bool StderrIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

bool StandardInputIs(const std::string& /*path*/) { return false; }

void UseBinaryStandardStreams() {
  (void)_setmode(_fileno(stdin), _O_BINARY);
  (void)_setmode(_fileno(stdout), _O_BINARY);
}

void WaitForKey(const char* command) {
  std::cout.flush();
  (void)std::system(command);
}

#else

bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) != 0; }

bool StderrIsTerminal() { return isatty(STDERR_FILENO) != 0; }

bool StandardInputIs(const std::string& path) {
  struct stat in {}, named {};
  return fstat(STDIN_FILENO, &in) == 0 && stat(path.c_str(), &named) == 0 &&
         S_ISREG(in.st_mode) && in.st_dev == named.st_dev && in.st_ino == named.st_ino;
}

void UseBinaryStandardStreams() {}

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

#endif

}  // namespace foilsmith
