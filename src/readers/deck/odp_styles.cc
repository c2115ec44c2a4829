/*
 * Turns the text of OpenDocument style and shape attributes into numbers, codes and list marks.
 * Lengths share one path: TakeNumber reads the digits, TakeLength applies the unit and takes both
 * off the front of the view, and the length, clip and translate parsers and OdpBoxOf build on
 * that. No state is kept here; the one thing carried between calls is the after_space flag of
 * AppendOdpText, which the caller holds. A malformed length gives false, a malformed count its
 * fallback.
 */
#include "readers/deck/odp_styles.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace foilsmith::deck {
namespace {

// A plain range test, unlike std::isdigit, ignores the locale and is defined for negative chars,
// such as the bytes of UTF-8 text.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Micrometres per unit.
constexpr std::pair<std::string_view, double> kUnits[] = {
    {"cm", 10000.0},      {"mm", 1000.0},      {"in", 25400.0},
    {"pt", 25400.0 / 72}, {"pc", 25400.0 / 6}, {"px", 25400.0 / 96},
};

constexpr std::string_view kDrawNs = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0";
constexpr std::string_view kSvgNs = "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0";

constexpr double kMostMicrometres = 1e9;  // a kilometre

// A decimal number at the front of `text` ("-2.5"), taken off it; locale-
// free, as the file's numbers are.
bool TakeNumber(std::string_view& text, double& value) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  double number = 0;
  bool digits = false;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    // Once the number reaches 1e9, further digits are read but not added. Each unit is more than
    // one micrometre, so TakeLength refuses such a number whatever its unit.
    if (number < kMostMicrometres) number = number * 10 + (text[i] - '0');
    digits = true;
  }
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    for (++i; i < text.size() && IsDigit(text[i]); ++i) {
      number += scale * (text[i] - '0');
      scale /= 10;
      digits = true;
    }
  }
  // A sign or a point alone is no number, but ".5" and "5." are. The view is still whole here,
  // since it is cut only on success.
  if (!digits) return false;
  value = negative ? -number : number;
  text.remove_prefix(i);
  return true;
}

// Reads "2.5cm, 1in" as 2.5 * 10000 = 25000 and leaves ", 1in". The unit must follow the number
// directly, so "2.5 cm" and a bare "0" fail. On failure the number may already be gone from the
// view, so callers give up at once.
bool TakeLength(std::string_view& text, int64_t& micrometres) {
  double number = 0;
  if (!TakeNumber(text, number)) return false;
  for (const auto& [unit, scale] : kUnits) {
    if (text.substr(0, unit.size()) == unit) {
      const double value = number * scale;
      // Checked before rounding, so that llround gets a value that fits.
      if (!(std::fabs(value) <= kMostMicrometres)) return false;
      micrometres = static_cast<int64_t>(std::llround(value));
      text.remove_prefix(unit.size());
      return true;
    }
  }
  return false;
}

void SkipBlanks(std::string_view& text, bool comma = false) {
  while (!text.empty() && (IsBlank(text[0]) || (comma && text[0] == ','))) text.remove_prefix(1);
}

}  // namespace

int ParseOdpWritingMode(std::string_view mode) {
  if (mode.empty() || mode == "page") return 0;
  return mode == "rl-tb" || mode == "rl" ? 2 : 1;
}

int ParseOdpWeight(std::string_view weight) {
  // The -1 makes OdpStyle::ApplyTo leave the format's bold as it is, where 0 would clear it.
  if (weight.empty()) return -1;
  if (weight == "bold") return 1;
  if (weight.size() == 3 && weight[0] >= '6' && weight[0] <= '9' && weight[1] == '0' &&
      weight[2] == '0') {
    return 1;
  }
  return 0;
}

int ParseOdpTextPosition(std::string_view position) {
  if (position.empty()) return 2;
  if (position.substr(0, 5) == "super") return 1;
  if (position.substr(0, 3) == "sub") return -1;
  // The sign lowers only if a digit other than 0 follows: "-33% 58%" gives -1, "-0% 100%" gives 0.
  if (position[0] == '-') return position.size() > 1 && position[1] != '0' ? -1 : 0;
  if (position[0] >= '1' && position[0] <= '9') return 1;
  return 0;
}

bool ParseOdpLength(std::string_view text, int64_t& micrometres) {
  SkipBlanks(text);
  int64_t value = 0;
  if (!TakeLength(text, value)) return false;
  SkipBlanks(text);
  // The length must be the whole text: "2cm 3cm" fails. The result is written only after this
  // check, so a failed parse leaves the caller's value alone, as OdpBoxOf expects for its width
  // and height.
  if (!text.empty()) return false;
  micrometres = value;
  return true;
}

bool ParseOdpClip(std::string_view clip, double width, double height, double (&crop)[4]) {
  // Both sizes are divisors below; this form of the test also turns away NaN.
  if (!(width > 0) || !(height > 0)) return false;
  SkipBlanks(clip);
  if (clip.substr(0, 4) != "rect") return false;
  clip.remove_prefix(4);
  SkipBlanks(clip);
  if (clip.empty() || clip[0] != '(') return false;
  clip.remove_prefix(1);
  // Starts at zero, so an edge given as "auto" ends up with no crop.
  int64_t lengths[4] = {};
  for (int i = 0; i < 4; ++i) {
    // From the second edge on, commas and blanks both separate, so "rect(1cm 2cm 3cm 4cm)" reads
    // like the form with commas.
    SkipBlanks(clip, i > 0);
    // "auto" is no crop on that edge.
    if (clip.substr(0, 4) == "auto") {
      clip.remove_prefix(4);
      continue;
    }
    if (!TakeLength(clip, lengths[i])) return false;
  }
  SkipBlanks(clip);
  if (clip.empty() || clip[0] != ')') return false;
  const double sizes[4] = {height, width, height, width};  // top, right, bottom, left
  for (int i = 0; i < 4; ++i) {
    // On a picture 100000 wide and 50000 high, a top of 1cm is 10000 / 50000 = 0.2. A negative
    // length becomes 0. The array is filled before the last check, so it counts only when the
    // result is true.
    crop[i] = std::clamp(static_cast<double>(lengths[i]) / sizes[i], 0.0, 0.9);
  }
  // What is left of the picture on each axis stays something.
  if (crop[0] + crop[2] > 0.9 || crop[1] + crop[3] > 0.9) return false;
  return true;
}

bool ParseOdpTranslate(std::string_view transform, int64_t& x, int64_t& y) {
  const size_t at = transform.find("translate");
  if (at == std::string_view::npos) return false;
  std::string_view rest = transform.substr(at + 9);
  SkipBlanks(rest);
  if (rest.empty() || rest[0] != '(') return false;
  rest.remove_prefix(1);
  SkipBlanks(rest);
  int64_t tx = 0;
  int64_t ty = 0;
  if (!TakeLength(rest, tx)) return false;
  SkipBlanks(rest, true);
  // Both lengths are required, and x and y are set only once both are read.
  if (!TakeLength(rest, ty)) return false;
  x = tx;
  y = ty;
  return true;
}

Box OdpBoxOf(const XmlAttributes& atts) {
  Box box;
  int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (ParseOdpLength(atts.Get(kSvgNs, "x1"), x1) && ParseOdpLength(atts.Get(kSvgNs, "y1"), y1) &&
      ParseOdpLength(atts.Get(kSvgNs, "x2"), x2) && ParseOdpLength(atts.Get(kSvgNs, "y2"), y2)) {
    // A line may run either way: x1 of 3cm and x2 of 1cm give x 10000 and width 20000. Its
    // direction is not kept.
    box.x = std::min(x1, x2);
    box.y = std::min(y1, y2);
    box.width = std::max(x1, x2) - box.x;
    box.height = std::max(y1, y2) - box.y;
    box.known = true;
    return box;
  }
  ParseOdpLength(atts.Get(kSvgNs, "width"), box.width);
  ParseOdpLength(atts.Get(kSvgNs, "height"), box.height);
  if (box.width < 0) box.width = 0;
  if (box.height < 0) box.height = 0;
  // The transform is tried only if x and y do not both parse. Either may have been set alone by
  // then, so the position holds only when known is true.
  box.known = (ParseOdpLength(atts.Get(kSvgNs, "x"), box.x) &&
               ParseOdpLength(atts.Get(kSvgNs, "y"), box.y)) ||
              ParseOdpTranslate(atts.Get(kDrawNs, "transform"), box.x, box.y);
  return box;
}

// As the flag outlives the call, a run split over two pieces still gives one blank: "a " then " b"
// appends "a b". Starting with it true drops leading blanks.
void AppendOdpText(std::string& out, std::string_view text, bool& after_space) {
  for (char c : text) {
    if (IsBlank(c)) {
      if (!after_space) out += ' ';
      after_space = true;
    } else {
      out += c;
      after_space = false;
    }
  }
}

int ParseOdpCount(std::string_view text, int fallback, int most) {
  if (text.empty()) return fallback;
  int64_t value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return fallback;
    // Growth stops past the maximum, which keeps the value far from overflow, but the loop goes on
    // so that a later non-digit still gives the fallback. With a maximum of 100000, "1234567"
    // stops at 123456 and returns 100000.
    if (value <= most) value = value * 10 + (c - '0');
  }
  if (value < 1) return fallback;
  return value > most ? most : static_cast<int>(value);
}

model::ListMark OdpBulletMark(std::string_view bullet_char) {
  model::ListMark mark;
  // Only whether there is a character matters; which one it is is not kept.
  mark.kind = bullet_char.empty() ? model::ListMark::Kind::kNone : model::ListMark::Kind::kBullet;
  return mark;
}

model::ListMark OdpNumberMark(std::string_view format, std::string_view prefix,
                              std::string_view suffix, std::string_view start) {
  using Mark = model::ListMark;
  Mark mark;
  if (format.empty()) {
    mark.kind = Mark::Kind::kNone;
    return mark;
  }
  mark.kind = Mark::Kind::kNumber;
  // Any other format (an ordinal, another script's digits) is counted in
  // arabic numerals.
  mark.numbering = format == "a"   ? Mark::Numbering::kLowerAlpha
                   : format == "A" ? Mark::Numbering::kUpperAlpha
                   : format == "i" ? Mark::Numbering::kLowerRoman
                   : format == "I" ? Mark::Numbering::kUpperRoman
                                   : Mark::Numbering::kArabic;
  // What stands around the number; other punctuation is left out.
  mark.punctuation = prefix == "(" && suffix == ")" ? Mark::Punctuation::kParens
                     : suffix == ")"                ? Mark::Punctuation::kParenRight
                     : suffix == "."                ? Mark::Punctuation::kPeriod
                                                    : Mark::Punctuation::kPlain;
  mark.start = ParseOdpCount(start, 1, 100000);
  return mark;
}

}  // namespace foilsmith::deck
