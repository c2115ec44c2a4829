/*
 * Does the folder work through the wide-character Windows calls and the C runtime. Names go
 * through FilePath just before use, and Windows error codes go through ErrorNumber, so callers get
 * errno values as they do on POSIX.
 */
#include "io/folder_ops.h"

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

#include "io/file_names.h"

namespace foilsmith {
namespace {

// Codes without a close errno match become EIO, so a failure does not come back as 0.
int ErrorNumber(DWORD error) {
  switch (error) {
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return EACCES;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    default:
      return EIO;
  }
}

}  // namespace

int MakeTemporaryFolder(const std::string& name, std::string& made) {
  const size_t cut = name.find_last_of(kPathSeparators);
  const std::string folder = cut == std::string::npos ? "" : name.substr(0, cut + 1);
  const std::string base = name.substr(folder.size()).substr(0, 200);
  // Kept between calls, so each try in this process gets a new number: in process 1234 the first
  // try for "talk" is ".talk.1234-1.tmp", the next ".talk.1234-2.tmp".
  static unsigned serial = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = folder + "." + base + "." + std::to_string(_getpid()) + "-" +
                                  std::to_string(++serial) + ".tmp";
    if (CreateDirectoryW(FilePath(candidate).c_str(), nullptr)) {
      made = candidate;
      return 0;
    }
    const DWORD error = GetLastError();
    // Only a taken name is worth another try; other failures would repeat, so they end the loop at
    // once.
    if (error != ERROR_ALREADY_EXISTS) return ErrorNumber(error);
  }
  return EEXIST;
}

int WriteNewFile(const std::string& path, std::string_view bytes) {
  const int fd = _wopen(FilePath(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                        _S_IREAD | _S_IWRITE);
  if (fd < 0) return errno;
  int error = 0;
  while (!bytes.empty() && error == 0) {
    // _write takes an unsigned count but returns an int, so a piece is at most 2^30 bytes, which
    // fits both; 3 GiB goes out in three or more calls.
    const unsigned chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<unsigned>(bytes.size());
    const int n = _write(fd, bytes.data(), chunk);
    if (n < 0) error = errno;
    if (n > 0) bytes.remove_prefix(static_cast<size_t>(n));
  }
  if (_close(fd) != 0 && error == 0) error = errno;
  return error;
}

int RenameFolder(const std::string& from, const std::string& to) {
  // Without MOVEFILE_REPLACE_EXISTING an existing `to` makes it fail.
  if (MoveFileExW(FilePath(from).c_str(), FilePath(to).c_str(), 0)) return 0;
  return ErrorNumber(GetLastError());
}

// The same answer the POSIX side gives where it has no exchange call.
int ExchangeFolders(const std::string&, const std::string&) { return ENOSYS; }

}  // namespace foilsmith
