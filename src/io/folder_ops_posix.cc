/*
 * Builds and swaps folders with POSIX calls, turning each failure into the errno value taken right
 * after the call. New folders and files are created exclusively, so an existing name is not
 * reused.
 */
#include "io/folder_ops.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

namespace foilsmith {

int MakeTemporaryFolder(const std::string& name, std::string& made) {
  const size_t slash = name.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
  // A dot, at most 200 bytes, a dot and six characters make at most 208 bytes, within the usual
  // limit of 255 for one component.
  const std::string base = name.substr(folder.size()).substr(0, 200);
  std::string pattern = folder + "." + base + ".XXXXXX";
  if (pattern.size() >= PATH_MAX) return ENAMETOOLONG;
  // mkdtemp writes the chosen name over the X's, so it needs a writable, terminated copy.
  std::vector<char> path(pattern.begin(), pattern.end());
  path.push_back('\0');
  if (mkdtemp(path.data()) == nullptr) return errno;
  made = path.data();
  return 0;
}

int WriteNewFile(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  int error = 0;
  while (!bytes.empty() && error == 0) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    // EINTR leaves `error` at 0, so the loop tries the same bytes again; a short write drops only
    // what went out.
    if (n < 0 && errno != EINTR) error = errno;
    if (n > 0) bytes.remove_prefix(static_cast<size_t>(n));
  }
  // Closing can report a late write failure, but an earlier error is kept.
  if (close(fd) != 0 && error == 0) error = errno;
  return error;
}

int RenameFolder(const std::string& from, const std::string& to) {
  // rename() would replace an empty folder at `to`; it must not exist.
  struct stat st {};
  // lstat does not follow links, so even a dangling link counts as existing.
  if (lstat(to.c_str(), &st) == 0) return EEXIST;
  return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int ExchangeFolders(const std::string& a, const std::string& b) {
#if defined(__linux__) && defined(SYS_renameat2)
  constexpr unsigned kExchange = 1u << 1;  // RENAME_EXCHANGE
  if (syscall(SYS_renameat2, AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), kExchange) == 0) return 0;
  // An old kernel or a file system without it: the caller renames twice.
  return errno == EINVAL ? ENOSYS : errno;
#else
  (void)a;
  (void)b;
  return ENOSYS;
#endif
}

}  // namespace foilsmith
