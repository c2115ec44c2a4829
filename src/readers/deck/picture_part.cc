/*
 * Turns a named picture part into converted bytes or a short failure text. The first request reads
 * and converts the part; the outcome, failures included, is kept under its name, so later requests
 * repeat neither step. The limit on held bytes is applied afterwards, per request, so one part can
 * succeed first and become a placeholder later.
 */
#include "readers/deck/picture_part.h"

#include <utility>

#include "readers/deck/picture.h"

namespace foilsmith::deck {
namespace {

std::string FailureText(const ConvertedPicture& c) {
  const std::string format = PictureFormatName(c.format);
  switch (c.status) {
    case PictureStatus::kOk: break;
    case PictureStatus::kUnknownFormat: return "picture of unknown format";
    case PictureStatus::kDamaged: return "damaged " + format + " picture";
    case PictureStatus::kTooLarge: return format + " picture too large";
    case PictureStatus::kUnsupported: return format + " picture, not supported";
  }
  return "picture";
}

}  // namespace

bool PictureParts::Get(const std::string& name, model::Picture& picture, DeckError& error) {
  auto found = done_.find(name);
  if (found == done_.end()) {
    Converted made;
    std::string bytes;
    DeckError read_error;
    if (!archive_.Has(name)) {
      made.failure = "missing picture";
    } else if (!archive_.Read(name, bytes, read_error)) {
      // Past the archive's total the whole deck fails: nothing is cached and picture stays
      // untouched. Other read errors concern this part alone.
      if (archive_.PastTotal()) {
        error = read_error;
        return false;
      }
      made.failure = read_error.kind == Status::Kind::kDeckTooLarge ? "picture too large"
                                                              : "damaged picture";
    } else {
      ConvertedPicture c = ConvertPicture(bytes);
      if (c.status == PictureStatus::kOk) {
        made.bytes = std::move(c.bytes);
        made.extension = std::move(c.extension);
        made.width = c.width;
        made.height = c.height;
      } else {
        made.failure = FailureText(c);
        if (c.status == PictureStatus::kUnsupported) made.unconverted = PictureFormatName(c.format);
      }
    }
    found = done_.emplace(name, std::move(made)).first;
  }
  const Converted& c = found->second;
  // Repeats count again: a 200 MiB picture shown three times takes held_ to 200, then 400; the
  // third would make 600, over 512, and is refused. held_ stays at 400, so a smaller picture can
  // still fit.
  if (!c.bytes.empty() && held_ + c.bytes.size() > kMostHeldBytes) {
    picture.failure = "picture beyond the deck's limit";
    return true;
  }
  held_ += c.bytes.size();
  picture.bytes = c.bytes;
  picture.extension = c.extension;
  picture.failure = c.failure;
  picture.unconverted = c.unconverted;
  picture.width = c.width;
  picture.height = c.height;
  return true;
}

}  // namespace foilsmith::deck
