// The document on disk, written whole or not at all.
#ifndef FOILSMITH_IO_OUTPUT_FILE_H_
#define FOILSMITH_IO_OUTPUT_FILE_H_

#include <string>

#include "io/fd_writer.h"
#include "model/status.h"

namespace foilsmith {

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

  // Ok, or kWrite on the name given to Open() with the reason of the first
  // failure.
  Status status() const;

 private:
  std::string name_;       // as given to Open()
  std::string target_;     // the file to replace: the name, links followed
  std::string temporary_;  // empty when writing in place or not open
};

}  // namespace foilsmith

#endif  // FOILSMITH_IO_OUTPUT_FILE_H_
