/*
 * Feeds a stream from a file descriptor through one block-sized buffer. Open or Adopt supplies the
 * descriptor and, for a regular file, the count of unread bytes; underflow and xsgetn then both
 * draw on ReadSome, which lowers that count and records the first read error. That error ends
 * further reading, and status() later turns it into words.
 */
#include "io/input_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "io/error_status.h"
#include "io/fd.h"

namespace foilsmith {
namespace {

// Large enough that a read costs one system call per many lines, small
// enough to keep memory flat.
constexpr size_t kBlock = size_t{64} * 1024;

}  // namespace

// An empty get area sends the first read to underflow.
InputFile::InputFile() : buffer_(new char[kBlock]) { setg(buffer_.get(), buffer_.get(), buffer_.get()); }

InputFile::~InputFile() {
  if (fd_ >= 0 && owns_fd_) CloseFd(fd_);
}

bool InputFile::Open(const std::string& name) {
  name_ = name;
  fd_ = OpenFdForReading(name);
  if (fd_ < 0) {
    error_ = errno;
    return false;
  }
  owns_fd_ = true;
  // On a folder this fails while `opened_` is still false, so status() reports an open failure,
  // not a read failure.
  if (!TakeSize()) {
    CloseFd(fd_);
    fd_ = -1;
    return false;
  }
  opened_ = true;
  return true;
}

void InputFile::Adopt(int fd, const std::string& name) {
  name_ = name;
  fd_ = fd;
  // The destructor closes only what Open opened; an adopted descriptor stays the caller's.
  owns_fd_ = false;
  opened_ = true;
  // What is left of a regular file behind the position it was given at.
  struct stat st {};
  // A 1000-byte file handed over at position 300 has 700 bytes left. A pipe has position -1 and
  // leaves `unread_` alone.
  const long long position = FdPosition(fd);
  if (fstat(fd, &st) == 0 && (st.st_mode & S_IFMT) == S_IFREG && position >= 0 &&
      position < st.st_size) {
    unread_ = static_cast<std::streamsize>(st.st_size - position);
  }
}

bool InputFile::TakeSize() {
  struct stat st {};
  if (fstat(fd_, &st) == 0 && (st.st_mode & S_IFMT) == S_IFDIR) {
    error_ = EISDIR;
    return false;
  }
  if ((st.st_mode & S_IFMT) == S_IFREG) unread_ = static_cast<std::streamsize>(st.st_size);
  return true;
}

Status InputFile::status() const {
  if (error_ == 0) return Status::Ok();
  return ErrorStatus(opened_ ? Status::Kind::kRead : Status::Kind::kOpen, name_, error_);
}

size_t InputFile::ReadSome(char* s, size_t n) {
  if (fd_ < 0 || error_ != 0) return 0;
  for (;;) {
    const long got = ReadFd(fd_, s, n);
    if (got >= 0) {
      // A file that grew after its size was taken can deliver more than was counted, so the count
      // stops at 0.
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

// The stream asks this once the get area is empty, so `unread_` leaves out bytes already buffered.
std::streamsize InputFile::showmanyc() { return error_ == 0 ? unread_ : 0; }

// Large requests go straight from the file into the caller's memory.
std::streamsize InputFile::xsgetn(char* s, std::streamsize n) {
  size_t wanted = static_cast<size_t>(n);
  size_t done = std::min(wanted, static_cast<size_t>(egptr() - gptr()));
  std::memcpy(s, gptr(), done);
  gbump(static_cast<int>(done));
  while (done < wanted) {
    // The get area is empty here, so reading past it keeps the bytes in order. With 10000 bytes
    // buffered, a request for 70000 leaves 60000, less than a block of 65536: it goes through the
    // buffer, and a full read keeps 5536 bytes for the next call.
    if (wanted - done < kBlock) {
      if (traits_type::eq_int_type(underflow(), traits_type::eof())) break;
      const size_t part = std::min(wanted - done, static_cast<size_t>(egptr() - gptr()));
      std::memcpy(s + done, gptr(), part);
      gbump(static_cast<int>(part));
      done += part;
    } else {
      const size_t got = ReadSome(s + done, wanted - done);
      // The end and an error both stop the loop; the caller gets the shorter count, and status()
      // tells them apart.
      if (got == 0) break;
      done += got;
    }
  }
  return static_cast<std::streamsize>(done);
}

}  // namespace foilsmith
