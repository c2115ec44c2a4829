#include "files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <windows.h>

#include <filesystem>

#include "run.h"  // FilePath: names are UTF-8, opened by their wide names
#else
#include <climits>
#include <unistd.h>
#endif

namespace foilsmith {
namespace {

// Large enough that a read or an unflushed write costs one system call per
// many lines, small enough to keep memory flat.
constexpr size_t kBlock = size_t{64} * 1024;

// The temporary file of the document being written, for the signal
// handlers: they may only look at plain memory. One document is written at
// a time.
volatile std::sig_atomic_t temporary_registered = 0;

#ifdef _WIN32

wchar_t temporary_path[MAX_PATH * 2];
volatile int temporary_fd = -1;

int ReadFd(int fd, char* s, size_t n) {
  return _read(fd, s, static_cast<unsigned>(std::min(n, size_t{1} << 30)));
}
int WriteFd(int fd, const char* s, size_t n) {
  return _write(fd, s, static_cast<unsigned>(std::min(n, size_t{1} << 30)));
}
int CloseFd(int fd) { return _close(fd); }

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

// Nothing to hold back on Windows: the handlers run on a thread of their
// own and find the registration complete or empty.
class SignalsHeld {};

#else

char temporary_path[PATH_MAX];

ssize_t ReadFd(int fd, char* s, size_t n) { return read(fd, s, n); }
ssize_t WriteFd(int fd, const char* s, size_t n) { return write(fd, s, n); }
int CloseFd(int fd) { return close(fd); }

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
// need not exist. False, with errno set, when a link cannot be read or the
// chain is too long.
bool FollowLinks(const std::string& name, std::string& target, struct stat& st,
                 bool& exists) {
  target = name;
  for (int hops = 0; hops <= 40; ++hops) {
    if (lstat(target.c_str(), &st) != 0) {
      exists = false;
      return errno == ENOENT;
    }
    if (!S_ISLNK(st.st_mode)) {
      exists = true;
      return true;
    }
    std::string link(PATH_MAX, '\0');
    const ssize_t n = readlink(target.c_str(), link.data(), link.size());
    if (n < 0) return false;
    link.resize(static_cast<size_t>(n));
    target = !link.empty() && link[0] == '/' ? link : FolderOf(target) + link;
  }
  errno = ELOOP;
  return false;
}

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

#endif

}  // namespace

std::string ErrorText(int error) { return std::generic_category().message(error); }

// ---- InputFile

InputFile::InputFile() : buffer_(new char[kBlock]) { setg(buffer_.get(), buffer_.get(), buffer_.get()); }

InputFile::~InputFile() {
  if (fd_ >= 0) CloseFd(fd_);
}

bool InputFile::Open(const std::string& name) {
#ifdef _WIN32
  fd_ = _wopen(FilePath(name).c_str(), _O_RDONLY | _O_BINARY);
#else
  fd_ = open(name.c_str(), O_RDONLY | O_CLOEXEC);
#endif
  if (fd_ < 0) {
    error_ = errno;
    return false;
  }
  struct stat st {};
  if (fstat(fd_, &st) == 0 && (st.st_mode & S_IFMT) == S_IFDIR) {
    CloseFd(fd_);
    fd_ = -1;
    error_ = EISDIR;
    return false;
  }
  if ((st.st_mode & S_IFMT) == S_IFREG) unread_ = static_cast<std::streamsize>(st.st_size);
  return true;
}

size_t InputFile::ReadSome(char* s, size_t n) {
  if (fd_ < 0 || error_ != 0) return 0;
  for (;;) {
    const auto got = ReadFd(fd_, s, n);
    if (got >= 0) {
      unread_ = std::max<std::streamsize>(unread_ - got, 0);
      return static_cast<size_t>(got);
    }
    if (errno != EINTR) {
      error_ = errno;
      return 0;
    }
  }
}

InputFile::int_type InputFile::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  const size_t got = ReadSome(buffer_.get(), kBlock);
  setg(buffer_.get(), buffer_.get(), buffer_.get() + got);
  return got == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
}

// Large requests go straight from the file into the caller's memory.
std::streamsize InputFile::showmanyc() { return error_ == 0 ? unread_ : 0; }

std::streamsize InputFile::xsgetn(char* s, std::streamsize n) {
  size_t wanted = static_cast<size_t>(n);
  size_t done = std::min(wanted, static_cast<size_t>(egptr() - gptr()));
  std::memcpy(s, gptr(), done);
  gbump(static_cast<int>(done));
  while (done < wanted) {
    if (wanted - done < kBlock) {
      if (traits_type::eq_int_type(underflow(), traits_type::eof())) break;
      const size_t part = std::min(wanted - done, static_cast<size_t>(egptr() - gptr()));
      std::memcpy(s + done, gptr(), part);
      gbump(static_cast<int>(part));
      done += part;
    } else {
      const size_t got = ReadSome(s + done, wanted - done);
      if (got == 0) break;
      done += got;
    }
  }
  return static_cast<std::streamsize>(done);
}

// ---- FdWriter

FdWriter::FdWriter(int fd) : fd_(fd), buffer_(new char[kBlock]) {
#ifdef _WIN32
  // The line ends are made here; the system must pass the bytes through.
  if (fd_ >= 0) _setmode(fd_, _O_BINARY);
#endif
  setp(buffer_.get(), buffer_.get() + kBlock);
}

FdWriter::~FdWriter() { Drain(); }

void FdWriter::Fail(int error) {
  if (error_ == 0) error_ = error;
}

void FdWriter::WriteAll(const char* s, size_t n) {
  if (fd_ < 0) Fail(EBADF);
#ifdef _WIN32
  // Every line feed becomes carriage return and line feed on its way out;
  // the bytes between go as they are.
  const char crlf[2] = {'\r', '\n'};
  while (n > 0 && error_ == 0) {
    const char* feed = static_cast<const char*>(std::memchr(s, '\n', n));
    const size_t run = feed == nullptr ? n : static_cast<size_t>(feed - s);
    WriteBytes(s, run);
    if (feed == nullptr) break;
    WriteBytes(crlf, 2);
    s += run + 1;
    n -= run + 1;
  }
#else
  WriteBytes(s, n);
#endif
}

void FdWriter::WriteBytes(const char* s, size_t n) {
  while (n > 0 && error_ == 0) {
    const auto put = WriteFd(fd_, s, n);
    if (put < 0) {
      if (errno != EINTR) Fail(errno);
    } else if (put == 0) {
      Fail(EIO);
    } else {
      s += put;
      n -= static_cast<size_t>(put);
    }
  }
}

bool FdWriter::Drain() {
  const size_t pending = static_cast<size_t>(pptr() - pbase());
  if (pending > 0 && error_ == 0) WriteAll(pbase(), pending);
  setp(buffer_.get(), buffer_.get() + kBlock);
  return error_ == 0;
}

int FdWriter::sync() { return Drain() ? 0 : -1; }


FdWriter::int_type FdWriter::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

std::streamsize FdWriter::xsputn(const char* s, std::streamsize n) {
  const size_t size = static_cast<size_t>(n);
  if (size > static_cast<size_t>(epptr() - pptr())) {
    if (!Drain()) return 0;
    // What would fill the buffer goes out directly, in one call.
    if (size >= kBlock) {
      WriteAll(s, size);
      return error_ == 0 ? n : 0;
    }
  }
  std::memcpy(pptr(), s, size);
  pbump(static_cast<int>(size));
  return n;
}

// ---- OutputFile

OutputFile::~OutputFile() { Discard(); }

#ifdef _WIN32

bool OutputFile::Open(const std::string& name) {
  Discard();
  error_ = 0;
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
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temporary_ = target_ + "." + std::to_string(_getpid()) + "-" + std::to_string(++serial) + ".tmp";
    const std::wstring wide = FilePath(temporary_).wstring();
    if (wide.size() >= std::size(temporary_path)) break;
    temporary_registered = 0;
    std::wcscpy(temporary_path, wide.c_str());
    fd_ = _wopen(temporary_path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    Fail(errno);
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

#else

bool OutputFile::Open(const std::string& name) {
  Discard();
  error_ = 0;
  InstallSignalHandlers();
  struct stat st {};
  bool exists = false;
  if (!FollowLinks(name, target_, st, exists)) {
    Fail(errno);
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

#endif

}  // namespace foilsmith
