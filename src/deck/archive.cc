#include "archive.h"

#include <zip.h>

#include <memory>

#include "formats.h"

namespace foilsmith::deck {
namespace {

DeckError Damaged(std::string reason) { return DeckError{"Damaged deck", std::move(reason)}; }

DeckError TooLarge(std::string reason) { return DeckError{"Deck too large", std::move(reason)}; }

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

struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

Archive::~Archive() {
  if (zip_ != nullptr) zip_discard(zip_);
}

bool Archive::Open(std::string_view bytes, DeckError& error) {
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
    error = TooLarge("more than " + std::to_string(limits_.entries) + " entries in its archive");
    return false;
  }
  return true;
}

namespace {

// The index of the entry `name`. Part names are compared without case, but
// a search without case goes through every entry, where one with it is a
// hash look-up: that one comes first, so that a deck of many slides is
// read in linear time.
zip_int64_t Locate(zip_t* archive, const std::string& name) {
  const zip_int64_t exact = zip_name_locate(archive, name.c_str(), 0);
  return exact >= 0 ? exact : zip_name_locate(archive, name.c_str(), ZIP_FL_NOCASE);
}

}  // namespace

bool Archive::Has(const std::string& name) const { return Locate(zip_, name) >= 0; }

bool Archive::Parse(const std::string& name, XmlHandler& handler, DeckError& error) {
  const zip_int64_t index = Locate(zip_, name);
  if (index < 0) {
    error = Damaged("no part " + name);
    return false;
  }
  const zip_uint64_t at = static_cast<zip_uint64_t>(index);
  zip_stat_t stat;
  if (zip_stat_index(zip_, at, 0, &stat) == 0) {
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
      error = DeckError{"Password-protected deck", name + " is encrypted"};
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
  XmlParser parser(handler);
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
    if (!parser.Feed(std::string_view(buffer, static_cast<size_t>(n)), n == 0)) {
      error = parser.Stopped() ? handler.stop : Damaged(name + ": " + parser.Error());
      return false;
    }
    if (n == 0) return true;
  }
}

}  // namespace foilsmith::deck
