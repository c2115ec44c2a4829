/*
 * Forwards each descriptor operation to its POSIX call and hands the result back as it is, so
 * short counts and EINTR are left to the caller.
 */
#include "io/fd.h"

#include <fcntl.h>
#include <unistd.h>

namespace foilsmith {

long ReadFd(int fd, char* s, size_t n) { return static_cast<long>(read(fd, s, n)); }

long WriteFd(int fd, const char* s, size_t n) { return static_cast<long>(write(fd, s, n)); }

int CloseFd(int fd) { return close(fd); }

long long FdPosition(int fd) { return static_cast<long long>(lseek(fd, 0, SEEK_CUR)); }

int OpenFdForReading(const std::string& name) { return open(name.c_str(), O_RDONLY | O_CLOEXEC); }

void UseBinaryMode(int /*fd*/) {}

const bool kLineEndIsCrLf = false;

}  // namespace foilsmith
