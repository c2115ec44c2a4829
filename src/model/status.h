// How an operation ended: one value for every failure of a conversion, from
// reading an input to committing its output. A kind, the file it concerns
// and the detail in a few words; no exception carries bad input.
#ifndef FOILSMITH_MODEL_STATUS_H_
#define FOILSMITH_MODEL_STATUS_H_

#include <string>
#include <utility>

namespace foilsmith {

class Status {
 public:
  enum class Kind {
    kOk,
    kOpen,             // the input cannot be opened
    kRead,             // the input cannot be read to its end
    kTooLong,          // an outline's line or paragraph beyond its limit
    kNotPresentation,  // an input read as a deck is none
    kDamagedDeck,      // a deck's archive or XML is broken
    kPasswordDeck,     // a deck saved with a password
    kDeckTooLarge,     // a deck beyond the reading limits
    kDecksUnsupported, // a build without the deck libraries
    kWrite,            // the output cannot be written
  };

  Status() = default;
  static Status Ok() { return Status(); }
  static Status Error(Kind kind, std::string file, std::string detail) {
    Status s;
    s.kind_ = kind;
    s.file_ = std::move(file);
    s.detail_ = std::move(detail);
    return s;
  }

  bool ok() const { return kind_ == Kind::kOk; }
  Kind kind() const { return kind_; }
  const std::string& file() const { return file_; }
  const std::string& detail() const { return detail_; }

  // The same failure, concerning `file` (a reader knows no file names).
  Status WithFile(std::string file) const {
    Status s = *this;
    s.file_ = std::move(file);
    return s;
  }

 private:
  Kind kind_ = Kind::kOk;
  std::string file_;
  std::string detail_;
};

}  // namespace foilsmith

#endif  // FOILSMITH_MODEL_STATUS_H_
