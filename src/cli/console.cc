#include "run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#ifndef _WIN32
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#else
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace foilsmith {

#ifdef _WIN32

bool StdoutIsTerminal() { return _isatty(_fileno(stdout)) != 0; }

bool StderrIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

// The same file: the same identifier on the same volume. A volume that a
// handle does not tell (0, as for standard input under wine) is taken to
// be the same: refusing an output wrongly costs a message, while writing
// over the input would empty it.
bool StandardInputIs(const std::string& path) {
  FILE_ID_INFO in_id;
  if (!GetFileInformationByHandleEx(GetStdHandle(STD_INPUT_HANDLE), FileIdInfo, &in_id,
                                    sizeof in_id)) {
    return false;
  }
  const HANDLE named = CreateFileW(FilePath(path).c_str(), 0,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  FILE_ID_INFO named_id;
  const bool known =
      GetFileInformationByHandleEx(named, FileIdInfo, &named_id, sizeof named_id) != 0;
  CloseHandle(named);
  return known &&
         std::memcmp(&in_id.FileId, &named_id.FileId, sizeof in_id.FileId) == 0 &&
         (in_id.VolumeSerialNumber == named_id.VolumeSerialNumber ||
          in_id.VolumeSerialNumber == 0 || named_id.VolumeSerialNumber == 0);
}

std::string FileIdentity(const std::string& path) {
  const HANDLE named = CreateFileW(FilePath(path).c_str(), 0,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
  if (named == INVALID_HANDLE_VALUE) return "";
  FILE_ID_INFO id;
  const bool known = GetFileType(named) == FILE_TYPE_DISK &&
                     GetFileInformationByHandleEx(named, FileIdInfo, &id, sizeof id) != 0;
  CloseHandle(named);
  if (!known) return "";
  std::string key(reinterpret_cast<const char*>(&id.VolumeSerialNumber),
                  sizeof id.VolumeSerialNumber);
  key.append(reinterpret_cast<const char*>(&id.FileId), sizeof id.FileId);
  return key;
}

void UseBinaryStandardInput() { (void)_setmode(_fileno(stdin), _O_BINARY); }

void WaitForKey(const char* command) {
  std::cout.flush();
  (void)std::system(command);
}

std::string TypedFileName(std::string typed) {
  if (typed.empty() ||
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, typed.data(),
                          static_cast<int>(typed.size()), nullptr, 0) > 0) {
    return typed;
  }
  // Not UTF-8: bytes as the console (or, without one, the OEM code page)
  // gives them, such as a name that "echo" pipes in.
  UINT code_page = GetConsoleCP();
  if (code_page == 0) code_page = CP_OEMCP;
  const int size = static_cast<int>(typed.size());
  const int wide_size = MultiByteToWideChar(code_page, 0, typed.data(), size, nullptr, 0);
  if (wide_size <= 0) return typed;
  std::wstring wide(static_cast<size_t>(wide_size), L'\0');
  MultiByteToWideChar(code_page, 0, typed.data(), size, wide.data(), wide_size);
  return Utf8FromWide(wide);
}

std::string Utf8FromWide(std::wstring_view wide) {
  const int size = static_cast<int>(wide.size());
  const int utf8_size =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(utf8_size > 0 ? utf8_size : 0), '\0');
  if (utf8_size > 0) {
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), utf8_size, nullptr, nullptr);
  }
  return utf8;
}

// Bytes that are not UTF-8 become U+FFFD, a name no file has, so they
// fail to open instead of reaching some other file.
std::filesystem::path FilePath(const std::string& name) {
  const int size = static_cast<int>(name.size());
  const int wide_size = MultiByteToWideChar(CP_UTF8, 0, name.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(wide_size > 0 ? wide_size : 0), L'\0');
  if (wide_size > 0) MultiByteToWideChar(CP_UTF8, 0, name.data(), size, wide.data(), wide_size);
  return std::filesystem::path(wide);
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

#else

bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) != 0; }

bool StderrIsTerminal() { return isatty(STDERR_FILENO) != 0; }

bool StandardInputIs(const std::string& path) {
  struct stat in {}, named {};
  return fstat(STDIN_FILENO, &in) == 0 && stat(path.c_str(), &named) == 0 &&
         S_ISREG(in.st_mode) && in.st_dev == named.st_dev && in.st_ino == named.st_ino;
}

std::string FileIdentity(const std::string& path) {
  struct stat named {};
  if (stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return "";
  return std::to_string(named.st_dev) + ":" + std::to_string(named.st_ino);
}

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

std::string TypedFileName(std::string typed) { return typed; }

std::filesystem::path FilePath(const std::string& name) { return name; }

Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;

#endif

}  // namespace foilsmith
