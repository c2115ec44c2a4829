#include "convert/run.h"

#include <iterator>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "convert/conversion_input.h"
#include "io/error_status.h"
#include "io/fd_writer.h"
#include "io/input_file.h"
#include "io/media_folder.h"
#include "io/output_file.h"
#include "io/same_file.h"
#include "latex/slide_writer.h"
#include "latex/text.h"
#include "readers/rtf/scanner.h"

namespace foilsmith {
namespace {

// The error number that the file layer's own stream buffers took at the
// failing call; 0 for any other stream, whose failure then reads as an
// input/output error.
int RecordedError(const std::ios& stream) {
  const std::streambuf* buffer = stream.rdbuf();
  if (const auto* file = dynamic_cast<const InputFile*>(buffer)) return file->error();
  if (const auto* writer = dynamic_cast<const FdWriter*>(buffer)) return writer->error();
  return 0;
}

// Where the document goes: a file that takes the output's name only once
// it is complete, or the job's own stream.
struct Output {
  OutputFile file;
  std::ostream created{&file};
  std::ostream* stream = &created;
  bool is_input = false;  // the output name reaches the input: left unopened
};

// The input ready to be read from its first byte: the named file opened
// (kOpen, a directory included), or the job's stream tried (kRead when it
// fails at once). A file is read as bytes, in large blocks: line ends are
// handled by the scanner the same on every platform.
Status OpenInput(const FileJob& job, InputFile& file, std::istream& in) {
  if (job.input_stream == nullptr) return file.Open(job.input) ? Status::Ok() : file.status();
  in.peek();
  const int error = RecordedError(in);
  if (in.bad() || error != 0) return ErrorStatus(Status::Kind::kRead, job.input, error);
  return Status::Ok();
}

// kRead when reading the input has stopped early.
Status ReadStatus(const FileJob& job, const ConversionInput& input, const std::istream& in) {
  const int error = RecordedError(in);
  if (error == 0 && !input.read_failed()) return Status::Ok();
  return ErrorStatus(Status::Kind::kRead, job.input, error);
}

// A deck is read whole, before the output is touched: kRead when the input
// fails on the way, else the deck reader's kind of failure when what it
// holds is no deck this program reads.
Status ReadWholeDeck(const FileJob& job, ConversionInput& input, const std::istream& in) {
  DeckError deck_error;
  const bool read = input.ReadDeck(deck_error);
  if (Status read_status = ReadStatus(job, input, in); !read_status.ok()) return read_status;
  if (!read) return Status::Error(deck_error.kind, job.input, deck_error.reason);
  return Status::Ok();
}

// An output name that reaches the input would replace the outline with its
// deck: such an output is left unopened, and so reported as not written,
// like any output that cannot be created. A file output that cannot be
// created swallows the document, and its commit reports why.
void OpenOutput(const FileJob& job, Output& output) {
  if (job.output_stream != nullptr) {
    output.stream = job.output_stream;
    return;
  }
  output.is_input = job.input_is_standard_input
                        ? StandardInputIs(job.output)
                        : job.input_stream == nullptr && SameFile(job.input, job.output);
  if (!output.is_input) output.file.Open(job.output);
}

// The document written from the input, with the number of its frames;
// kTooLong, the limit named in its detail, for an outline with a line or
// paragraph, or a paragraph's LaTeX, beyond its limit.
Status WriteDocument(ConversionInput& input, std::ostream& out, std::ostream& console,
                     bool live_console, const DocumentSettings& settings, int& frames) {
  const Converted converted = input.Convert(out, console, live_console, settings);
  frames = converted.frames;
  return converted.status;
}

// The complete document put in place: flushed onto the job's stream, or
// committed to its file. kWrite with the reason of the first failure.
Status FinishOutput(const FileJob& job, Output& output) {
  if (job.output_stream != nullptr) {
    if (output.stream->flush()) return Status::Ok();
    return ErrorStatus(Status::Kind::kWrite, job.output, RecordedError(*output.stream));
  }
  if (output.is_input) return Status::Error(Status::Kind::kWrite, job.output, "it is the input file");
  return output.file.Commit() ? Status::Ok() : output.file.status();
}

// How many of the deck's pictures were converted: those are written.
size_t ShownPictures(const model::Presentation& deck) {
  size_t shown = 0;
  for (const model::Slide& slide : deck.slides) {
    model::ForEachPicture(slide, [&shown](const model::Picture& p) { shown += p.shown(); });
  }
  return shown;
}

// Pictures in formats this run could not convert (a picture library the
// build was made without, or a picture module missing from beside the
// program): said once, with the formats,
// besides each slide's count of pictures not shown. Empty when there are
// none.
std::string UnconvertedFormatsNote(const model::Presentation& deck) {
  size_t count = 0;
  std::set<std::string> formats;
  for (const model::Slide& slide : deck.slides) {
    model::ForEachPicture(slide, [&](const model::Picture& p) {
      if (!p.unconverted.empty()) {
        ++count;
        formats.insert(p.unconverted);
      }
    });
  }
  if (count == 0) return "";
  std::string list;
  for (const std::string& format : formats) list += (list.empty() ? "" : ", ") + format;
  return std::to_string(count) + (count == 1 ? " picture" : " pictures") +
         " shown as placeholders: this build does not convert " + list + " pictures";
}

// The pictures of a deck written to a file go into the folder beside it,
// which is prepared here (and an old one replaced only on commit). A deck
// written to a stream, or to a name LaTeX cannot take as a file name,
// has its pictures as placeholders, and `note` says so.
Status PreparePictures(const FileJob& job, ConversionInput& input, MediaFolder& media,
                       std::string& note) {
  const model::Presentation* deck = input.deck();
  if (deck == nullptr) return Status::Ok();
  const size_t shown = ShownPictures(*deck);
  const std::string count =
      std::to_string(shown) + (shown == 1 ? " picture" : " pictures");
  if (job.output_stream != nullptr) {
    if (shown > 0) note = count + " not written with the document on standard output: shown as placeholders";
    return Status::Ok();
  }
  const std::string name = MediaFolderName(job.output);
  const size_t cut = name.find_last_of("/\\");
  const std::string folder = cut == std::string::npos ? name : name.substr(cut + 1);
  if (shown > 0 && !PlainPictureName(folder)) {
    note = count + " not written: the folder " + folder +
           " has characters LaTeX reads specially; shown as placeholders";
    return Status::Ok();
  }
  if (shown == 0) return Status::Ok();
  if (!media.Open(name)) return media.status();
  input.SetPictureFolder(folder);
  return Status::Ok();
}

// Every converted picture into the folder, as slideN-K.ext.
Status FillPictures(const model::Presentation& deck, MediaFolder& media) {
  for (const model::Slide& slide : deck.slides) {
    bool ok = true;
    model::ForEachPicture(slide, [&](const model::Picture& p) {
      if (ok && p.shown()) ok = media.Add(MediaFileName(slide.number, p.index, p.extension), p.bytes);
    });
    if (!ok) return media.status();
  }
  return Status::Ok();
}

}  // namespace

Converted Convert(std::istream& Infile, std::ostream& Outfile, std::ostream& Console,
                  bool live_console, const DocumentSettings& settings) {
  BeamerWriter writer(BeamerOutput{Outfile, Console, live_console});
  writer.WriteHeader(settings);
  Converted converted;
  converted.status = ScanParagraphs(Infile, writer);
  if (converted.status.ok()) writer.WriteTrailer();
  converted.frames = writer.frames();
  // As a deck's: the slides with "?" (and the suggestion of a Unicode
  // engine), then those set below the readable size.
  converted.notes = writer.ReplacementReport();
  converted.notes.insert(converted.notes.end(), writer.FitReport().begin(),
                         writer.FitReport().end());
  return converted;
}

DocumentSettings SettingsFromText(const DocumentSettings& typed, size_t (&replaced)[4]) {
  DocumentSettings latex = typed;
  const std::pair<const std::optional<std::string>*, std::optional<std::string>*> fields[] = {
      {&typed.title, &latex.title},
      {&typed.author, &latex.author},
      {&typed.institute, &latex.institute},
      {&typed.date, &latex.date},
  };
  for (size_t i = 0; i < std::size(fields); ++i) {
    const auto& [text, made] = fields[i];
    replaced[i] = 0;
    if (!text->has_value()) continue;
    made->emplace(**text);
    replaced[i] = CharactersWithoutLatex(**text, TextTarget{typed.engine, kEveryScript});
  }
  return latex;
}

FileResult ConvertFile(const FileJob& job, std::ostream& console, bool live_console,
                       const DocumentSettings& settings) {
  FileResult result;
  InputFile input_file;
  std::istream opened_input(&input_file);
  std::istream& in = job.input_stream != nullptr ? *job.input_stream : opened_input;
  result.status = OpenInput(job, input_file, in);
  if (!result.status.ok()) return result;
  console << "\nFile Opened\n";

  // The first bytes and the name tell a deck from an outline.
  ConversionInput input(in, job.input);
  if (input.is_deck()) {
    result.status = ReadWholeDeck(job, input, in);
    if (!result.status.ok()) return result;
  }

  MediaFolder media;
  std::string picture_note;
  if (input.is_deck()) {
    result.status = PreparePictures(job, input, media, picture_note);
    if (!result.status.ok()) return result;
  }

  Output output;
  OpenOutput(job, output);
  result.status = WriteDocument(input, *output.stream, console, live_console, settings,
                                result.frames);
  if (result.status.ok()) result.status = ReadStatus(job, input, in);
  if (!result.status.ok()) {
    // The document would be cut short: the output name stays as it was.
    output.file.Discard();
    result.status = result.status.WithFile(job.input);
    return result;
  }
  if (media.name().empty() || output.is_input) {
    result.status = FinishOutput(job, output);
  } else {
    result.status = FillPictures(*input.deck(), media);
    if (!result.status.ok()) {
      output.file.Discard();
      return result;
    }
    result.status = CommitDocumentAndMedia(output.file, media)
                        ? Status::Ok()
                        : (output.file.status().ok() ? media.status() : output.file.status());
  }
  if (result.status.ok()) {
    if (!picture_note.empty()) result.notes.push_back(picture_note);
    if (input.is_deck()) {
      std::string unconverted = UnconvertedFormatsNote(*input.deck());
      if (!unconverted.empty()) result.notes.push_back(std::move(unconverted));
    }
    for (std::string& note : input.Notes()) result.notes.push_back(std::move(note));
  }
  return result;
}

}  // namespace foilsmith
