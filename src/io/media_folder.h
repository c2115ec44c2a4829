// The pictures of a deck on disk: one folder beside the document, written
// whole or not at all, and put in place together with the document.
#ifndef FOILSMITH_IO_MEDIA_FOLDER_H_
#define FOILSMITH_IO_MEDIA_FOLDER_H_

#include <string>
#include <string_view>
#include <vector>

#include "io/output_file.h"
#include "model/status.h"

namespace foilsmith {

// The folder for a document: "talkB.tex" gives "talkB-media", in the
// document's own folder ("dir/talkB.tex" gives "dir/talkB-media").
std::string MediaFolderName(std::string_view document_name);

// The name of the K-th picture (from 1) of slide N (from 1) with its
// extension: "slide3-2.png". Only such names go into the folder; nothing
// from inside a deck is ever part of a file name.
std::string MediaFileName(int slide, int k, std::string_view extension);

// The folder is made as a hidden temporary folder beside its final name
// (".talkB-media.XXXXXX") and filled there. PutInPlace() moves it to its
// name and keeps the old folder, if any, aside under a hidden name; then
// either Finish() removes the old one (the document was committed) or
// Restore() puts it back and removes the new one (it was not). Until
// Finish(), and after any failure, the name holds what it held before.
// A run with no pictures leaves no folder: the old one is removed on
// Finish().
//
// A name that is taken by something other than a folder (a file, a link to
// a file) is not replaced: Open() fails. A symbolic link to a folder is
// replaced by the new folder; what it pointed to is left alone.
class MediaFolder {
 public:
  MediaFolder() = default;
  ~MediaFolder();  // Restore() when put in place, else Discard()
  MediaFolder(const MediaFolder&) = delete;
  MediaFolder& operator=(const MediaFolder&) = delete;

  // Prepares the temporary folder for `name` (see MediaFolderName). False,
  // with status() set, when it cannot be made.
  bool Open(const std::string& name);

  // Writes one file into the temporary folder. `file_name` must be a
  // plain name made by MediaFileName (no separator, no leading dot, not
  // used before); anything else is a programming error and fails.
  bool Add(const std::string& file_name, std::string_view bytes);

  // See above. Each returns false, with status() set, on failure; the
  // name then holds what it held before.
  bool PutInPlace();
  bool Finish();
  void Restore();

  // Removes the temporary folder, leaving the name as it was. Only
  // before PutInPlace().
  void Discard();

  const std::string& name() const { return name_; }
  size_t files() const { return files_.size(); }

  // Ok, or kWrite on the folder's name with the reason of the first
  // failure.
  Status status() const;

 private:
  void Fail(int error) {
    if (error_ == 0) error_ = error;
  }

  enum class State { kClosed, kOpen, kPlaced };
  State state_ = State::kClosed;
  std::string name_;
  std::string temporary_;  // the new folder, while it is not in place
  std::string aside_;      // where the old folder is kept aside
  bool had_old_ = false;   // PutInPlace() moved an old folder aside
  bool placed_new_ = false;  // PutInPlace() put a new folder at the name
  std::vector<std::string> files_;
  int error_ = 0;
};

// Commits a document and its pictures' folder together: the folder is put
// in place first, then the document; if the document cannot be committed,
// the old folder comes back. Between the two renames a reader can see the
// new folder beside the old document, never the new document without its
// pictures. False, with the failure in `document` or `media`, when either
// could not be put in place; then both names hold what they held.
bool CommitDocumentAndMedia(OutputFile& document, MediaFolder& media);

}  // namespace foilsmith

#endif  // FOILSMITH_IO_MEDIA_FOLDER_H_
