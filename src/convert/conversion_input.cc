#include "convert/conversion_input.h"

#include <algorithm>

#include "io/media_folder.h"
#include "latex/slide_writer.h"
#include "latex/text.h"
#include "latex/writer.h"

namespace foilsmith {

// Gives the bytes already taken from a stream, then the rest of it. Large
// reads past the taken bytes go straight to the stream underneath, with no
// copy of their own.
class ConversionInput::Replay : public std::streambuf {
 public:
  Replay(std::string head, std::streambuf* rest) : head_(std::move(head)), rest_(rest) {
    setg(head_.data(), head_.data(), head_.data() + head_.size());
  }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    const std::streamsize n = rest_->sgetn(buffer_, sizeof buffer_);
    if (n <= 0) return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + n);
    return traits_type::to_int_type(*gptr());
  }

  // What the stream underneath says it has left.
  std::streamsize showmanyc() override { return rest_->in_avail(); }

  std::streamsize xsgetn(char* s, std::streamsize n) override {
    std::streamsize done = std::min<std::streamsize>(n, egptr() - gptr());
    std::copy(gptr(), gptr() + done, s);
    gbump(static_cast<int>(done));
    if (done < n) {
      const std::streamsize more = rest_->sgetn(s + done, n - done);
      if (more > 0) done += more;
    }
    return done;
  }

 private:
  std::string head_;
  std::streambuf* rest_;
  char buffer_[64 * 1024];
};

ConversionInput::ConversionInput(std::istream& in, std::string_view name)
    : in_(in), stream_(&in) {
  const std::istream::pos_type start = in.tellg();
  char head[4];
  in.read(head, sizeof head);
  const std::string taken(head, static_cast<size_t>(in.gcount()));
  is_deck_ = IsDeckInput(taken, name);
  if (in.bad()) return;
  in.clear();
  if (start != std::istream::pos_type(-1) && in.seekg(start)) return;
  in.clear();
  replay_ = std::make_unique<Replay>(taken, in.rdbuf());
  replayed_ = std::make_unique<std::istream>(replay_.get());
  stream_ = replayed_.get();
}

ConversionInput::~ConversionInput() = default;

bool ConversionInput::ReadDeck(DeckError& error) {
  deck_.emplace();
  // The deck's LaTeX is counted against its limit as it is read, measured
  // as the writer will write it.
  DeckLimits limits;
  limits.paragraph_latex_bytes = DeckParagraphLatexBytes;
  return foilsmith::ReadDeck(*stream_, *deck_, error, limits) && !read_failed();
}

Converted ConversionInput::Convert(std::ostream& Outfile, std::ostream& Console,
                                   bool live_console, const DocumentSettings& settings) {
  if (!deck_) {
    Converted converted = foilsmith::Convert(*stream_, Outfile, Console, live_console, settings);
    notes_ = converted.notes;
    return converted;
  }
  BeamerWriter writer(BeamerOutput{Outfile, Console, live_console});
  // The slides keep the deck's shape unless the user chose one.
  DocumentSettings deck_settings = settings;
  if (!deck_settings.aspect_ratio) {
    deck_settings.aspect_ratio = AspectRatioOf(deck_->slide_width, deck_->slide_height);
  }
  // A Unicode engine's preamble sets up the scripts the deck and its
  // title data hold, and no others.
  unsigned scripts = 0;
  if (IsUnicodeEngine(settings.engine)) {
    scripts = DeckScripts(*deck_);
    for (const auto* text : {&settings.title, &settings.author, &settings.institute, &settings.date}) {
      if (*text) AddScriptsOf(**text, scripts);
    }
  }
  writer.WriteHeader(deck_settings, DeckPackages(*deck_), scripts);
  std::function<std::string(int, const model::Picture&)> names;
  if (!picture_folder_.empty()) {
    names = [this](int slide, const model::Picture& picture) {
      return picture_folder_ + "/" + MediaFileName(slide, picture.index, picture.extension);
    };
  }
  writer.WritePresentation(*deck_, names);
  writer.WriteTrailer();
  notes_ = writer.ReplacementReport();
  notes_.insert(notes_.end(), writer.FitReport().begin(), writer.FitReport().end());
  Converted converted;
  converted.frames = writer.frames();
  return converted;
}

bool ConversionInput::read_failed() const { return in_.bad() || stream_->bad(); }

std::vector<std::string> ConversionInput::Notes() const { return notes_; }

}  // namespace foilsmith
