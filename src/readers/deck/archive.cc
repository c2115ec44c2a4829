#include "readers/deck/archive.h"

#include <zip.h>

#include <algorithm>
#include <memory>

#include "readers/deck/formats.h"

namespace foilsmith::deck {
namespace {

DeckError Damaged(std::string reason) { return DeckError{Status::Kind::kDamagedDeck, std::move(reason)}; }

DeckError TooLarge(std::string reason) { return DeckError{Status::Kind::kDeckTooLarge, std::move(reason)}; }

DeckError TooManyEntries(uint64_t limit) {
  return TooLarge("more than " + std::to_string(limit) + " entries in its archive");
}

// Part names compare without case. Only ASCII letters are folded: the
// names presentation programs write are ASCII, and folding them is what
// keeps a deck whose relationships name "slides/slide1.xml" for an entry
// "SLIDES/SLIDE1.XML" readable.
std::string FoldCase(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

// What libzip says of an archive it could not open, in the words of a
// user who only knows that the file is a deck.
DeckError OpenError(zip_error_t* error) {
  const int code = zip_error_code_zip(error);
  std::string detail = zip_error_strerror(error);
  switch (code) {
    case ZIP_ER_NOZIP:
      return Damaged("a truncated or corrupt zip archive: no directory of its entries");
    case ZIP_ER_INCONS:
      return Damaged("a corrupt zip archive: " + detail);
    case ZIP_ER_MEMORY:
      return TooLarge("out of memory reading its directory");
    default:
      return Damaged("a zip archive that cannot be read: " + detail);
  }
}

uint64_t LittleEndian(std::string_view bytes, size_t at, int size) {
  uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
  }
  return value;
}

// The largest number of entries that any end record in the archive's tail
// claims (where the directory is read from), its 64-bit form too. libzip
// sets aside memory for that many entries as it opens an archive, so the
// number is checked first: a small crafted file could claim millions. A
// guard, not a reader: libzip reads the archive.
uint64_t ClaimedEntries(std::string_view bytes) {
  constexpr std::string_view kEndRecord("PK\5\6", 4);
  constexpr std::string_view kZip64Locator("PK\6\7", 4);
  constexpr std::string_view kZip64EndRecord("PK\6\6", 4);
  constexpr size_t kEndRecordSize = 22;
  constexpr size_t kLocatorSize = 20;
  constexpr size_t kZip64EndRecordSize = 56;
  constexpr size_t kMaxComment = 65535;
  if (bytes.size() < kEndRecordSize) return 0;
  const size_t lowest =
      bytes.size() > kEndRecordSize + kMaxComment ? bytes.size() - kEndRecordSize - kMaxComment : 0;
  uint64_t most = 0;
  size_t at = bytes.size() - kEndRecordSize;
  while ((at = bytes.rfind(kEndRecord, at)) != std::string_view::npos && at >= lowest) {
    uint64_t entries = std::max(LittleEndian(bytes, at + 8, 2), LittleEndian(bytes, at + 10, 2));
    if (at >= kLocatorSize && bytes.compare(at - kLocatorSize, 4, kZip64Locator) == 0) {
      const uint64_t record = LittleEndian(bytes, at - kLocatorSize + 8, 8);
      if (record <= bytes.size() - kZip64EndRecordSize &&
          bytes.compare(static_cast<size_t>(record), 4, kZip64EndRecord) == 0) {
        entries = std::max({entries, LittleEndian(bytes, static_cast<size_t>(record) + 24, 8),
                            LittleEndian(bytes, static_cast<size_t>(record) + 32, 8)});
      }
    }
    most = std::max(most, entries);
    if (at == 0) break;
    --at;
  }
  return most;
}

struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

Archive::~Archive() {
  if (zip_ != nullptr) zip_discard(zip_);
}

bool Archive::Open(std::string_view bytes, DeckError& error) {
  if (ClaimedEntries(bytes) > limits_.entries) {
    error = TooManyEntries(limits_.entries);
    return false;
  }
  zip_error_t zerror;
  zip_error_init(&zerror);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerror);
  if (source == nullptr) {
    error = OpenError(&zerror);
    zip_error_fini(&zerror);
    return false;
  }
  zip_ = zip_open_from_source(source, ZIP_RDONLY, &zerror);
  if (zip_ == nullptr) {
    zip_source_free(source);
    error = OpenError(&zerror);
    zip_error_fini(&zerror);
    return false;
  }
  zip_error_fini(&zerror);
  const zip_int64_t entries = zip_get_num_entries(zip_, 0);
  if (entries < 0 || static_cast<uint64_t>(entries) > limits_.entries) {
    error = TooManyEntries(limits_.entries);
    return false;
  }
  folded_.reserve(static_cast<size_t>(entries));
  for (zip_int64_t i = 0; i < entries; ++i) {
    const char* name = zip_get_name(zip_, static_cast<zip_uint64_t>(i), 0);
    // emplace keeps the first entry of a name.
    if (name != nullptr) folded_.emplace(FoldCase(name), i);
  }
  return true;
}

int64_t Archive::Locate(const std::string& name) const {
  const zip_int64_t exact = zip_name_locate(zip_, name.c_str(), 0);
  if (exact >= 0) return exact;
  const auto found = folded_.find(FoldCase(name));
  return found == folded_.end() ? -1 : found->second;
}

bool Archive::Has(const std::string& name) const { return Locate(name) >= 0; }

bool Archive::Read(const std::string& name, const Sink& sink, DeckError& error) {
  const int64_t index = Locate(name);
  if (index < 0) {
    error = Damaged("no part " + name);
    return false;
  }
  const zip_uint64_t at = static_cast<zip_uint64_t>(index);
  zip_stat_t stat;
  if (zip_stat_index(zip_, at, 0, &stat) == 0) {
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
      error = DeckError{Status::Kind::kPasswordDeck, name + " is encrypted"};
      return false;
    }
    // Decks store their parts or deflate them. Other methods are refused
    // whatever the libzip at hand could inflate, so that every build reads
    // the same decks (the Windows one has deflate alone).
    if ((stat.valid & ZIP_STAT_COMP_METHOD) && stat.comp_method != ZIP_CM_STORE &&
        stat.comp_method != ZIP_CM_DEFLATE) {
      error = Damaged(name + " uses compression method " + std::to_string(stat.comp_method) +
                      " (a deck's parts are stored or deflated)");
      return false;
    }
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > limits_.part_bytes) {
      error = TooLarge(name + " inflates past " + Mebibytes(limits_.part_bytes));
      return false;
    }
  }
  std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(zip_, at, 0));
  if (!file) {
    error = Damaged(name + " cannot be opened: " + zip_strerror(zip_));
    return false;
  }
  // The declared size above may lie: the bytes are counted as they come.
  uint64_t part = 0;
  char buffer[64 * 1024];
  for (;;) {
    const zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
    if (n < 0) {
      error = Damaged(name + " does not inflate: " + zip_file_strerror(file.get()));
      return false;
    }
    part += static_cast<uint64_t>(n);
    inflated_ += static_cast<uint64_t>(n);
    if (part > limits_.part_bytes) {
      error = TooLarge(name + " inflates past " + Mebibytes(limits_.part_bytes));
      return false;
    }
    if (inflated_ > limits_.inflated_bytes) {
      error = TooLarge("its parts inflate past " + Mebibytes(limits_.inflated_bytes));
      return false;
    }
    if (!sink(std::string_view(buffer, static_cast<size_t>(n)), n == 0, error)) return false;
    if (n == 0) return true;
  }
}

bool Archive::Read(const std::string& name, std::string& bytes, DeckError& error) {
  bytes.clear();
  return Read(
      name,
      [&bytes](std::string_view piece, bool, DeckError&) {
        bytes.append(piece);
        return true;
      },
      error);
}

}  // namespace foilsmith::deck
