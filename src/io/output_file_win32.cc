#include "io/output_file.h"

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <csignal>
#include <cwchar>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "io/file_names.h"

namespace foilsmith {
namespace {

// The temporary file of the document being written, for the signal
// handlers: they may only look at plain memory. One document is written at
// a time. Nothing needs holding back around a change here: the handlers
// run on a thread of their own and find the registration complete or
// empty.
volatile std::sig_atomic_t temporary_registered = 0;
wchar_t temporary_path[MAX_PATH * 2];
volatile int temporary_fd = -1;

extern "C" void RemoveTemporaryAndEnd(int sig) {
  if (temporary_registered) {
    // A file still open cannot be removed here.
    if (temporary_fd >= 0) _close(temporary_fd);
    _wunlink(temporary_path);
  }
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void InstallSignalHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int sig : {SIGINT, SIGTERM}) {
    if (std::signal(sig, RemoveTemporaryAndEnd) == SIG_IGN) std::signal(sig, SIG_IGN);
  }
}

}  // namespace

bool OutputFile::Open(const std::string& name) {
  Discard();
  error_ = 0;
  name_ = name;
  InstallSignalHandlers();
  // A symbolic link is followed to the file it names, which is replaced.
  namespace fs = std::filesystem;
  fs::path target = FilePath(name);
  std::error_code ec;
  for (int hops = 0; hops <= 40 && fs::is_symlink(target, ec); ++hops) {
    const fs::path link = fs::read_symlink(target, ec);
    if (ec) break;
    target = link.is_absolute() ? link : target.parent_path() / link;
  }
  target_ = target.u8string();
  if (fs::is_directory(target, ec)) {
    Fail(EISDIR);
    return false;
  }
  static unsigned serial = 0;
  int open_error = 0;
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temporary_ = target_ + "." + std::to_string(_getpid()) + "-" + std::to_string(++serial) + ".tmp";
    const std::wstring wide = FilePath(temporary_).wstring();
    if (wide.size() >= std::size(temporary_path)) {
      open_error = ENAMETOOLONG;
      break;
    }
    temporary_registered = 0;
    std::wcscpy(temporary_path, wide.c_str());
    fd_ = _wopen(temporary_path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd_ < 0) {
      open_error = errno;
      if (open_error != EEXIST) break;
    }
  }
  if (fd_ < 0) {
    Fail(open_error);
    temporary_.clear();
    return false;
  }
  temporary_fd = fd_;
  temporary_registered = 1;
  return true;
}

bool OutputFile::Commit() {
  Drain();
  if (fd_ >= 0) {
    temporary_fd = -1;
    if (_close(fd_) != 0) Fail(errno);
    fd_ = -1;
  } else {
    Fail(EBADF);
  }
  if (error_ == 0 && !temporary_.empty() &&
      !MoveFileExW(FilePath(temporary_).c_str(),
                   FilePath(target_).c_str(), MOVEFILE_REPLACE_EXISTING)) {
    Fail(EACCES);
  }
  if (error_ != 0) {
    Discard();
    return false;
  }
  temporary_registered = 0;
  temporary_.clear();
  return true;
}

void OutputFile::Discard() {
  setp(pbase(), epptr());
  if (fd_ >= 0) {
    temporary_fd = -1;
    _close(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    _wunlink(FilePath(temporary_).c_str());
    temporary_registered = 0;
    temporary_.clear();
  }
}

}  // namespace foilsmith
