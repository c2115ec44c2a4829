/*
 * Answers the terminal questions through the C runtime's descriptors and switches the code page
 * through the console API, where a saved page of 0 means there is nothing to put back.
 */
#include "cli/console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace foilsmith {

bool StdoutIsTerminal() { return _isatty(_fileno(stdout)) != 0; }

bool StderrIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

void UseBinaryStandardInput() { (void)_setmode(_fileno(stdin), _O_BINARY); }

void WaitForKey(const char* command) {
  // The command writes to the console itself, so text left in this buffer would appear after its
  // prompt.
  std::cout.flush();
  (void)std::system(command);
}

Utf8Console::Utf8Console() {
  DWORD mode;
  if (!GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode)) return;
  saved_code_page_ = GetConsoleOutputCP();
  if (saved_code_page_ != 0 && !SetConsoleOutputCP(CP_UTF8)) saved_code_page_ = 0;
}

Utf8Console::~Utf8Console() {
  if (saved_code_page_ != 0) SetConsoleOutputCP(saved_code_page_);
}

}  // namespace foilsmith
