#include "io/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

namespace foilsmith {
namespace {

// The temporary file of the document being written, for the signal
// handlers: they may only look at plain memory. One document is written at
// a time.
volatile std::sig_atomic_t temporary_registered = 0;
char temporary_path[PATH_MAX];

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void RemoveTemporaryAndEnd(int sig) {
  if (temporary_registered) unlink(temporary_path);
  // End the way the signal would have ended the program.
  signal(sig, SIG_DFL);
  raise(sig);
}

// Once per process: the ending signals remove the temporary file (where
// they are not ignored, as under nohup), and a file-size limit makes a
// write fail instead of ending the program.
void InstallSignalHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int sig : kEndingSignals) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
    struct sigaction now {};
    now.sa_handler = RemoveTemporaryAndEnd;
    sigemptyset(&now.sa_mask);
    sigaction(sig, &now, nullptr);
  }
  signal(SIGXFSZ, SIG_IGN);
}

// Holds the ending signals back for its lifetime, so that the file and its
// registration change together: a signal arriving meanwhile is handled
// right after.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kEndingSignals) sigaddset(&set, sig);
    sigprocmask(SIG_BLOCK, &set, &saved_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t saved_;
};

// The folder part of `path` with its final "/", or "" for a bare name.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Follows `name` through symbolic links to the file they lead to, which
// need not exist. Returns 0, or the error number when a link cannot be
// read or the chain is too long.
int FollowLinks(const std::string& name, std::string& target, struct stat& st, bool& exists) {
  target = name;
  for (int hops = 0; hops <= 40; ++hops) {
    if (lstat(target.c_str(), &st) != 0) {
      exists = false;
      return errno == ENOENT ? 0 : errno;
    }
    if (!S_ISLNK(st.st_mode)) {
      exists = true;
      return 0;
    }
    std::string link(PATH_MAX, '\0');
    const ssize_t n = readlink(target.c_str(), link.data(), link.size());
    if (n < 0) return errno;
    link.resize(static_cast<size_t>(n));
    target = !link.empty() && link[0] == '/' ? link : FolderOf(target) + link;
  }
  return ELOOP;
}

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

}  // namespace

bool OutputFile::Open(const std::string& name) {
  Discard();
  error_ = 0;
  name_ = name;
  InstallSignalHandlers();
  struct stat st {};
  bool exists = false;
  if (const int error = FollowLinks(name, target_, st, exists); error != 0) {
    Fail(error);
    return false;
  }
  if (exists && S_ISDIR(st.st_mode)) {
    Fail(EISDIR);
    return false;
  }
  if (exists && !S_ISREG(st.st_mode)) {
    // A device or a pipe cannot be replaced, only written.
    fd_ = open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) Fail(errno);
    return fd_ >= 0;
  }

  // A hidden name beside the target, cut short enough to be a valid name.
  const std::string folder = FolderOf(target_);
  const std::string base = target_.substr(folder.size()).substr(0, 200);
  const std::string pattern = folder + "." + base + ".XXXXXX";
  if (pattern.size() >= sizeof temporary_path) {
    Fail(ENAMETOOLONG);
    return false;
  }
  {
    const SignalsHeld held;
    std::memcpy(temporary_path, pattern.c_str(), pattern.size() + 1);
    fd_ = mkstemp(temporary_path);
    if (fd_ < 0) {
      Fail(errno);
      return false;
    }
    temporary_registered = 1;
    temporary_ = temporary_path;
  }
  fcntl(fd_, F_SETFD, FD_CLOEXEC);
  // The new file gets the old one's owner and permission bits, or those a
  // newly created file would get.
  if (exists && (st.st_uid != geteuid() || st.st_gid != getegid())) {
    if (fchown(fd_, st.st_uid, st.st_gid) != 0) {
      // Not allowed to give it away: it stays the user's own.
    }
  }
  const mode_t mode = exists ? (st.st_mode & 07777) : (0666 & ~CurrentUmask());
  fchmod(fd_, mode);
  return true;
}

bool OutputFile::Commit() {
  Drain();
  if (fd_ < 0) {
    Fail(EBADF);
  } else {
    if (close(fd_) != 0) Fail(errno);
    fd_ = -1;
  }
  if (error_ == 0 && !temporary_.empty()) {
    const SignalsHeld held;
    if (rename(temporary_.c_str(), target_.c_str()) != 0) {
      Fail(errno);
    } else {
      temporary_registered = 0;
      temporary_.clear();
    }
  }
  if (error_ != 0) {
    Discard();
    return false;
  }
  return true;
}

void OutputFile::Discard() {
  setp(pbase(), epptr());
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    const SignalsHeld held;
    unlink(temporary_.c_str());
    temporary_registered = 0;
    temporary_.clear();
  }
}

}  // namespace foilsmith
