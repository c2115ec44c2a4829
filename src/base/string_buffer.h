// Text written to a string in many small pieces, gathered in a buffer of
// its own and added to the string in large ones: each addition to a
// string is a call with checks of its own, and most pieces of a text are a
// few bytes. Shared by the readers and the LaTeX wing; it holds no data of
// a presentation.
#ifndef FOILSMITH_BASE_STRING_BUFFER_H_
#define FOILSMITH_BASE_STRING_BUFFER_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace foilsmith {

// Copies `n` bytes, most often a few, without a library call for them.
inline void CopyShort(char* to, const char* from, size_t n) {
  if (n < 4) {
    for (size_t k = 0; k < n; ++k) to[k] = from[k];
  } else if (n > 16) {
    std::memcpy(to, from, n);
  } else if (n >= 8) {
    // Two pieces of eight that overlap as far as they must.
    uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + n - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + n - 8, &tail, 8);
  } else if (n >= 4) {
    uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  }
}

// Appends to a string through a buffer. What writes to the string itself
// takes it through string(), which adds what the buffer holds first; the
// buffer's last bytes reach the string when the StringBuffer goes, or
// when it is given another string.
class StringBuffer {
 public:
  // The most the buffer holds.
  static constexpr size_t kRoom = 2048;

  explicit StringBuffer(std::string* out = nullptr) : out_(out) {}
  StringBuffer(const StringBuffer&) = delete;
  StringBuffer& operator=(const StringBuffer&) = delete;
  ~StringBuffer() { Flush(); }

  // Writes to `out` from now on (what was written before is in the string
  // it went to).
  void Retarget(std::string* out) {
    Flush();
    out_ = out;
  }

  // The size of the string with what the buffer holds.
  size_t size() const { return out_->size() + used_; }

  // Where `n` bytes can be written at once (Wrote(n) then counts them),
  // or null when they are more than the buffer holds.
  char* Room(size_t n) {
    if (n > kRoom - used_) {
      Flush();
      if (n > kRoom) return nullptr;
    }
    return buffer_ + used_;
  }
  void Wrote(size_t n) { used_ += n; }
  // Where `n` bytes are to be written: the buffer's room when it has it
  // (`in_buffer` true: Wrote(n) then counts them), else the end of the
  // string, grown by `n` for them.
  char* Place(size_t n, bool& in_buffer) {
    char* const room = Room(n);
    in_buffer = room != nullptr;
    if (in_buffer) return room;
    out_->resize(out_->size() + n);
    return &(*out_)[out_->size() - n];
  }

  void Append(const char* piece, size_t n) {
    char* const to = Room(n);
    if (to == nullptr) {
      out_->append(piece, n);
      return;
    }
    CopyShort(to, piece, n);
    used_ += n;
  }
  void Append(std::string_view piece) { Append(piece.data(), piece.size()); }
  void Append(size_t count, char c) {
    for (size_t k = 0; k < count; ++k) Push(c);
  }
  void Push(char c) {
    if (used_ == kRoom) Flush();
    buffer_[used_++] = c;
  }

  // The string, holding everything written so far.
  std::string& string() {
    Flush();
    return *out_;
  }
  // The string as it stands, for what only keeps it to write to later
  // through string().
  std::string& target() { return *out_; }

 private:
  void Flush() {
    if (used_ == 0) return;
    out_->append(buffer_, used_);
    used_ = 0;
  }

  std::string* out_;
  size_t used_ = 0;
  char buffer_[kRoom];
};

}  // namespace foilsmith

#endif  // FOILSMITH_BASE_STRING_BUFFER_H_
