#include "io/fd.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>

#include "io/file_names.h"

namespace foilsmith {

// The C runtime takes an unsigned count: larger requests go in pieces.
constexpr size_t kLargestCall = size_t{1} << 30;

long ReadFd(int fd, char* s, size_t n) {
  return _read(fd, s, static_cast<unsigned>(std::min(n, kLargestCall)));
}

long WriteFd(int fd, const char* s, size_t n) {
  return _write(fd, s, static_cast<unsigned>(std::min(n, kLargestCall)));
}

int CloseFd(int fd) { return _close(fd); }

long long FdPosition(int fd) { return _lseeki64(fd, 0, SEEK_CUR); }

// Opened by its wide-character name, so that every name is reached.
int OpenFdForReading(const std::string& name) {
  return _wopen(FilePath(name).c_str(), _O_RDONLY | _O_BINARY);
}

void UseBinaryMode(int fd) { (void)_setmode(fd, _O_BINARY); }

const bool kLineEndIsCrLf = true;

}  // namespace foilsmith
