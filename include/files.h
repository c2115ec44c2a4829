// The outline and the deck on disk: the input read in large blocks with
// every read error kept, the document written whole or not at all, and the
// console written through the same kind of buffer. All three are stream
// buffers, so the conversion itself only ever sees std::istream and
// std::ostream.
#ifndef FOILSMITH_FILES_H_
#define FOILSMITH_FILES_H_

#include <memory>
#include <streambuf>
#include <string>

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

  // The error number of the first failure, 0 while there is none.
  int error() const { return error_; }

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

  int fd_ = -1;
  int error_ = 0;
  std::unique_ptr<char[]> buffer_;
  std::streamsize unread_ = 0;  // of a regular file's size, not yet read
};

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

// The document, written whole or not at all. Open() makes a new temporary
// file in the output's folder; Commit() flushes and closes it and only then
// renames it over the output name. Until then, and after any failure, the
// output name stays as it was: missing, or the old file with its bytes.
//
// An output name that is a symbolic link has the file it points to
// replaced, and stays a link; an existing file keeps its permission bits
// (and, where allowed, its owner). An output that exists but is no regular
// file (a device such as /dev/null) is written in place. While a temporary
// file exists, SIGINT, SIGTERM and SIGHUP remove it before the program
// ends, and a file-size limit (SIGXFSZ) makes the write fail instead of
// ending the program.
class OutputFile : public FdWriter {
 public:
  OutputFile() = default;
  ~OutputFile() override;  // discards an uncommitted document

  // Prepares the temporary file for `name`. False, with error() set, when
  // it cannot be made; the stream then swallows what is written.
  bool Open(const std::string& name);

  // Puts the complete document in place. False, with error() set, when any
  // write, the close or the rename failed; the temporary file is gone
  // either way.
  bool Commit();

  // Closes and removes the temporary file, leaving the output name as it
  // was.
  void Discard();

 private:
  std::string target_;     // the file to replace: the name, links followed
  std::string temporary_;  // empty when writing in place or not open
};

// The reason for an error number, as the system words it.
std::string ErrorText(int error);

}  // namespace foilsmith

#endif  // FOILSMITH_FILES_H_
