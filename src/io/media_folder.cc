#include "io/media_folder.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "io/error_status.h"
#include "io/file_names.h"
#include "io/folder_ops.h"

namespace foilsmith {
namespace {

namespace fs = std::filesystem;

// Whether anything, even a dangling link, has the name.
bool Exists(const std::string& name) {
  std::error_code ec;
  return fs::symlink_status(FilePath(name), ec).type() != fs::file_type::not_found;
}

// Removes a folder and all in it; links inside are removed, not followed.
void RemoveTree(const std::string& name) {
  std::error_code ec;
  fs::remove_all(FilePath(name), ec);
}

}  // namespace

std::string MediaFolderName(std::string_view document_name) {
  const size_t cut = document_name.find_last_of(kPathSeparators);
  const size_t base = cut == std::string_view::npos ? 0 : cut + 1;
  size_t dot = document_name.rfind('.');
  if (dot == std::string_view::npos || dot <= base) dot = document_name.size();
  return std::string(document_name.substr(0, dot)) + "-media";
}

std::string MediaFileName(int slide, int k, std::string_view extension) {
  return "slide" + std::to_string(slide) + "-" + std::to_string(k) + "." + std::string(extension);
}

MediaFolder::~MediaFolder() {
  if (state_ == State::kPlaced) Restore();
  Discard();
}

bool MediaFolder::Open(const std::string& name) {
  if (state_ == State::kPlaced) Restore();
  Discard();
  error_ = 0;
  name_ = name;
  files_.clear();
  had_old_ = placed_new_ = false;
  // Only a folder, or a link to one, is replaced: a file of that name is
  // the user's.
  std::error_code ec;
  if (Exists(name) && !fs::is_directory(FilePath(name), ec)) {
    Fail(EEXIST);
    return false;
  }
  if (const int error = MakeTemporaryFolder(name, temporary_); error != 0) {
    Fail(error);
    return false;
  }
  aside_ = temporary_ + ".old";
  state_ = State::kOpen;
  return true;
}

bool MediaFolder::Add(const std::string& file_name, std::string_view bytes) {
  if (state_ != State::kOpen || error_ != 0) {
    Fail(EBADF);
    return false;
  }
  const bool plain = !file_name.empty() && file_name[0] != '.' &&
                     file_name.find_first_of(kPathSeparators) == std::string::npos &&
                     file_name.find(':') == std::string::npos;
  for (const std::string& f : files_) {
    if (f == file_name) {
      Fail(EEXIST);
      return false;
    }
  }
  if (!plain) {
    Fail(EINVAL);
    return false;
  }
  if (const int error = WriteNewFile(temporary_ + "/" + file_name, bytes); error != 0) {
    Fail(error);
    return false;
  }
  files_.push_back(file_name);
  return true;
}

bool MediaFolder::PutInPlace() {
  if (state_ != State::kOpen || error_ != 0) {
    Fail(EBADF);
    Discard();
    return false;
  }
  had_old_ = Exists(name_);
  int error = 0;
  if (files_.empty()) {
    // Nothing to show: the old folder goes aside, to be removed.
    if (had_old_) error = RenameFolder(name_, aside_);
    RemoveTree(temporary_);
  } else if (!had_old_) {
    error = RenameFolder(temporary_, name_);
    placed_new_ = error == 0;
  } else {
    // One step where the system has it: readers never find the name
    // missing. Else two, with the old one moved back if the second fails.
    error = ExchangeFolders(temporary_, name_);
    if (error == 0) {
      aside_ = temporary_;
    } else if (error == ENOSYS) {
      error = RenameFolder(name_, aside_);
      if (error == 0) {
        error = RenameFolder(temporary_, name_);
        if (error != 0) RenameFolder(aside_, name_);
      }
    }
    placed_new_ = error == 0;
  }
  if (error != 0) {
    Fail(error);
    had_old_ = false;
    state_ = State::kOpen;
    Discard();
    return false;
  }
  temporary_.clear();
  state_ = State::kPlaced;
  return true;
}

bool MediaFolder::Finish() {
  if (state_ != State::kPlaced) {
    Fail(EBADF);
    return false;
  }
  // The old folder is no longer wanted; a failure to remove it all leaves
  // a hidden folder behind, but the new one is in place.
  if (had_old_) RemoveTree(aside_);
  state_ = State::kClosed;
  return true;
}

void MediaFolder::Restore() {
  if (state_ != State::kPlaced) return;
  state_ = State::kClosed;
  if (placed_new_ && had_old_ && ExchangeFolders(aside_, name_) == 0) {
    RemoveTree(aside_);
    return;
  }
  const std::string new_aside = aside_ + ".new";
  if (placed_new_ && RenameFolder(name_, new_aside) != 0) return;
  if (had_old_) RenameFolder(aside_, name_);
  if (placed_new_) RemoveTree(new_aside);
}

void MediaFolder::Discard() {
  if (state_ != State::kOpen) return;
  state_ = State::kClosed;
  if (!temporary_.empty()) RemoveTree(temporary_);
  temporary_.clear();
}

Status MediaFolder::status() const {
  if (error_ == 0) return Status::Ok();
  return ErrorStatus(Status::Kind::kWrite, name_, error_);
}

bool CommitDocumentAndMedia(OutputFile& document, MediaFolder& media) {
  if (!media.PutInPlace()) {
    document.Discard();
    return false;
  }
  if (!document.Commit()) {
    media.Restore();
    return false;
  }
  return media.Finish();
}

}  // namespace foilsmith
