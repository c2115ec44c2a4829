// The system's calls on file descriptors, one name on every platform, for
// the file layer's own use. Each returns what the system call returned;
// on failure the caller takes the error number from errno at once, before
// any other call can change it.
#ifndef FOILSMITH_IO_FD_H_
#define FOILSMITH_IO_FD_H_

#include <cstddef>
#include <string>

namespace foilsmith {

// Reads up to `n` bytes; the count read, 0 at the end, -1 on failure.
long ReadFd(int fd, char* s, size_t n);

// Writes up to `n` bytes; the count written, -1 on failure.
long WriteFd(int fd, const char* s, size_t n);

int CloseFd(int fd);

// The position of `fd` in its file; -1 where it has none (a pipe).
long long FdPosition(int fd);

// Opens the file `name` (a UTF-8 name on Windows) for reading as bytes,
// -1 on failure.
int OpenFdForReading(const std::string& name);

// Makes the system pass bytes through `fd` unchanged: the file layer makes
// the line ends itself. Nothing to do where the system never changes them.
void UseBinaryMode(int fd);

// Whether a line feed written through FdWriter goes out as carriage return
// and line feed, the platform's text form.
extern const bool kLineEndIsCrLf;

}  // namespace foilsmith

#endif  // FOILSMITH_IO_FD_H_
