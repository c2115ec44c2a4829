#include "io/fd_writer.h"

#include <cerrno>
#include <cstring>

#include "io/fd.h"

namespace foilsmith {
namespace {

// Large enough that an unflushed write costs one system call per many
// lines, small enough to keep memory flat.
constexpr size_t kBlock = size_t{64} * 1024;

}  // namespace

FdWriter::FdWriter(int fd) : fd_(fd), buffer_(new char[kBlock]) {
  // The line ends are made here; the system must pass the bytes through.
  if (fd_ >= 0) UseBinaryMode(fd_);
  setp(buffer_.get(), buffer_.get() + kBlock);
}

FdWriter::~FdWriter() { Drain(); }

void FdWriter::Fail(int error) {
  if (error_ == 0) error_ = error;
}

void FdWriter::WriteAll(const char* s, size_t n) {
  if (fd_ < 0) Fail(EBADF);
  if (!kLineEndIsCrLf) {
    WriteBytes(s, n);
    return;
  }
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
}

void FdWriter::WriteBytes(const char* s, size_t n) {
  while (n > 0 && error_ == 0) {
    const long put = WriteFd(fd_, s, n);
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
  // Nothing to write may come without a buffer at all (an empty view).
  if (n <= 0) return 0;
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

}  // namespace foilsmith
