// The input read in large blocks with the system's own read call, every
// read error kept. A stream buffer, so the conversion only ever sees a
// std::istream.
#ifndef FOILSMITH_IO_INPUT_FILE_H_
#define FOILSMITH_IO_INPUT_FILE_H_

#include <memory>
#include <streambuf>
#include <string>

#include "model/status.h"

namespace foilsmith {

// Reads a file in large blocks with the system's own read call. A read that
// fails ends the stream as the end of the file would; error() then tells
// that reading stopped early, and why.
class InputFile : public std::streambuf {
 public:
  InputFile();
  ~InputFile() override;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Opens `name` for reading. False, with error() set, when it cannot be
  // opened or is a directory.
  bool Open(const std::string& name);

  // Reads the open descriptor `fd` (standard input) from where it stands;
  // the caller keeps it open and closes it. `name` is what to call it. A
  // directory fails when it is read.
  void Adopt(int fd, const std::string& name);

  // The error number of the first failure, 0 while there is none.
  int error() const { return error_; }

  // Ok, or how the input failed: kOpen when it could not be opened,
  // kRead when reading it stopped early; the file as it was named.
  Status status() const;

 protected:
  int_type underflow() override;
  std::streamsize xsgetn(char* s, std::streamsize n) override;
  // What is left of a regular file, as its size said when it was opened;
  // 0 (not known) for anything else.
  std::streamsize showmanyc() override;

 private:
  // Reads up to `n` bytes into `s`, retrying interrupted calls; 0 at the
  // end of the file and after an error.
  size_t ReadSome(char* s, size_t n);
  // Takes the size of a regular file open on fd_; false (error() set)
  // for a directory.
  bool TakeSize();

  int fd_ = -1;
  bool owns_fd_ = false;
  bool opened_ = false;
  int error_ = 0;
  std::string name_;
  std::unique_ptr<char[]> buffer_;
  std::streamsize unread_ = 0;  // of a regular file's size, not yet read
};

}  // namespace foilsmith

#endif  // FOILSMITH_IO_INPUT_FILE_H_
