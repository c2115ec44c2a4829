// Writing through the program's own buffer to a file descriptor: the
// console's standard output and error, and (as OutputFile) the document.
#ifndef FOILSMITH_IO_FD_WRITER_H_
#define FOILSMITH_IO_FD_WRITER_H_

#include <memory>
#include <streambuf>

namespace foilsmith {

// Writes to a file descriptor through its own buffer, one system call per
// flush (or per full buffer). After the first failed write everything more
// is dropped and error() tells why; a flush then reports the failure to the
// stream. On Windows every line feed goes out as carriage return and line
// feed.
class FdWriter : public std::streambuf {
 public:
  // Writes to `fd`, which the caller keeps open and closes (the console).
  explicit FdWriter(int fd = -1);
  ~FdWriter() override;
  FdWriter(const FdWriter&) = delete;
  FdWriter& operator=(const FdWriter&) = delete;

  // The error number of the first failure, 0 while there is none.
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

  // Writes the buffer out; false (and error() set) on failure.
  bool Drain();
  void Fail(int error);

  int fd_;
  int error_ = 0;

 private:
  void WriteAll(const char* s, size_t n);
  void WriteBytes(const char* s, size_t n);

  std::unique_ptr<char[]> buffer_;
};

}  // namespace foilsmith

#endif  // FOILSMITH_IO_FD_WRITER_H_
