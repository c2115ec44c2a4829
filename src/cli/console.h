// The console the program talks to: whether its streams are terminals, the
// pause at the end of the dialogue, and its character set on Windows.
#ifndef FOILSMITH_CLI_CONSOLE_H_
#define FOILSMITH_CLI_CONSOLE_H_

namespace foilsmith {

// The console pause: "pause" on Windows; elsewhere, a single key press when
// standard input is a terminal, and no wait otherwise.
void WaitForKey(const char* command);

// Whether standard output is a terminal.
bool StdoutIsTerminal();

// Whether standard error is a terminal.
bool StderrIsTerminal();

// Reads standard input as bytes, without any line-end translation, where
// the platform makes a difference. Standard output keeps the platform's
// text form, so a document written there has the line ends of one written
// to a file.
void UseBinaryStandardInput();

// While it lives, a Windows console shows the program's output as UTF-8,
// names included; its code page is put back afterwards. Does nothing
// elsewhere, or when standard output is not a console.
class Utf8Console {
 public:
  Utf8Console();
  ~Utf8Console();
  Utf8Console(const Utf8Console&) = delete;
  Utf8Console& operator=(const Utf8Console&) = delete;

 private:
  [[maybe_unused]] unsigned saved_code_page_ = 0;
};

}  // namespace foilsmith

#endif  // FOILSMITH_CLI_CONSOLE_H_
